// The C runtime behaviour the program relies on, with DOS paths and the Microsoft
// runtime's rules: path splitting and joining, directories, file status and times,
// case, number formatting and the pseudo-random generator.
//
// errno: the functions set the host's errno constants (ENOENT, EACCES, EEXIST, ENOSPC,
// EINVAL, EMFILE, EBADF, EXDEV, ENOTEMPTY, ...), chosen from the Windows error as the
// Microsoft runtime chooses them; the classic values (ENOENT 2, EACCES 13, EEXIST 17,
// ENOSPC 28) are the same numbers there and here.
//
// rand and srand: the program's rand()/srand() are the Microsoft runtime's generator
// (ms_rand/ms_srand below). This header maps the two names to them, so every file that
// includes it draws from that sequence; std::rand names the same function.
//
// struct _stat: its st_atime, st_mtime and st_ctime are plain members. The host's
// <sys/stat.h> makes those names macros; this header includes it first and undoes the
// macros, so a file that includes this header reads a host `struct stat`'s times as
// st_atim.tv_sec and so on.
#pragma once

#include <errno.h>
#include <stddef.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>

#include <cstdlib>

#include "platform/kernel/types.h"

#undef st_atime
#undef st_mtime
#undef st_ctime

#define _MAX_PATH 260
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256

// Splits a path: drive with its colon ("C:"), directory up to and with its last
// backslash or slash, base name, extension with its dot (from the last dot of the
// name). Any output may be null; each is cut to its _MAX_ size.
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);
// Joins the parts: a colon after the drive letter, a backslash after a directory that
// lacks one, a dot before an extension that lacks one. Null or empty parts are left
// out. `path` must hold _MAX_PATH characters.
void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext);

// 0 on success; -1 with errno (EEXIST, ENOENT, EACCES, ENOTEMPTY, ENOSPC, ...).
int _mkdir(const char* dirname);
int _rmdir(const char* dirname);
int _chdir(const char* dirname);

#define _S_IFMT 0xF000
#define _S_IFDIR 0x4000
#define _S_IFREG 0x8000
#define _S_IREAD 0x0100
#define _S_IWRITE 0x0080
#define _S_IEXEC 0x0040

struct _stat {
  unsigned int st_dev;     // drive number, 0 for A:
  unsigned short st_ino;   // 0
  unsigned short st_mode;  // _S_IFDIR or _S_IFREG with _S_IREAD/_S_IWRITE/_S_IEXEC (for all)
  short st_nlink;          // 1
  short st_uid;            // 0
  short st_gid;            // 0
  unsigned int st_rdev;    // as st_dev
  int32_t st_size;         // bytes
  time_t st_atime;         // seconds since 1970 (UTC)
  time_t st_mtime;
  time_t st_ctime;         // creation: the last-write time on this machine
};
// 0 with *buffer filled, or -1 with errno ENOENT (no such file, wildcards, a
// trailing backslash other than a root's).
int _stat(const char* path, struct _stat* buffer);

struct _utimbuf {
  time_t actime;
  time_t modtime;
};
// Sets the access and modification times (null: now). 0, or -1 with errno: ENOENT,
// EACCES (read-only, directory or in use).
int _utime(const char* filename, struct _utimbuf* times);

// mode 0: exists; 2: writable; 4: readable; 6: both. 0, or -1 with errno ENOENT,
// EACCES (write asked of a read-only file) or EINVAL (another mode).
int _access(const char* path, int mode);

// The full path of `relative` (null or empty: the current directory) in `absolute`
// (null: a new malloc'd buffer of _MAX_PATH or max_length). Null when it does not fit
// (errno ERANGE) or cannot be formed (errno from the Windows error).
char* _fullpath(char* absolute, const char* relative, size_t max_length);

// Letter case as the runtime's "C" locale has it: A-Z and a-z only.
char* _strlwr(char* s);
char* _strupr(char* s);
int _stricmp(const char* a, const char* b);
int _strnicmp(const char* a, const char* b, size_t count);

// Numbers in radix 2..36 into `buffer`; a minus sign only in radix 10, otherwise the
// 32-bit two's complement value ("ffffffff" for -1 in radix 16). Returns buffer.
char* _itoa(int value, char* buffer, int radix);
char* _ltoa(long value, char* buffer, int radix);
char* _ultoa(unsigned long value, char* buffer, int radix);

// The Microsoft runtime's generator: state = state * 214013 + 2531011, result bits
// 16..30 of the state (0..0x7FFF); the state starts as if srand(1) had been called.
int ms_rand();
void ms_srand(unsigned int seed);
#define RAND_MAX_MS 0x7FFF

namespace std {
using ::ms_rand;
using ::ms_srand;
}  // namespace std
#define rand ms_rand
#define srand ms_srand

namespace platform {
// The errno value the Microsoft runtime gives a Windows error.
int ErrnoFromWin32(DWORD error);
}  // namespace platform
