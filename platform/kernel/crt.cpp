/*
 * Provides Microsoft C runtime functions on top of the kernel's Windows-style file calls and DOS
 * path helpers. File operations call the Windows function and, on failure, turn GetLastError into
 * errno through Failed and ErrnoFromWin32, so any saved error must be restored before Failed runs.
 * Path splitting and joining are string work that truncates each part with CopyCut. _stat resolves
 * the DOS path to a host path and builds its fields from the host's stat, and ms_rand and ms_srand
 * share the single generator state g_rand_state.
 */
#include "platform/kernel/crt.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/kernel/dos_path.h"
#include "platform/kernel/file_rules.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/machine.h"

namespace platform {

int ErrnoFromWin32(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_NO_MORE_FILES:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
      return ENOENT;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_ACCESS_DENIED:
    case ERROR_CURRENT_DIRECTORY:
    case ERROR_CANNOT_MAKE:
      return EACCES;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_NOT_SAME_DEVICE:
      return EXDEV;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
      return ENOSPC;
    case ERROR_BROKEN_PIPE:
      return EPIPE;
    case ERROR_DIR_NOT_EMPTY:
      return ENOTEMPTY;
    default:
      // Write protection through lock violations and the like: no access.
      if (error >= ERROR_WRITE_PROTECT && error <= 36) return EACCES;
      // Every error not listed above, and not in that range, becomes EINVAL.
      return EINVAL;
  }
}

}  // namespace platform

namespace {

// -1 with errno set from the last Windows error.
int Failed() {
  errno = platform::ErrnoFromWin32(GetLastError());
  return -1;
}

// A null out skips that part; otherwise at most max - 1 characters are copied and then terminated,
// so max must be at least 1.
void CopyCut(char* out, const char* from, size_t length, size_t max) {
  if (!out) return;
  size_t n = std::min(length, max - 1);
  memcpy(out, from, n);
  out[n] = '\0';
}

int FoldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

unsigned int g_rand_state = 1;

}  // namespace

void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext) {
  const char* p = path ? path : "";
  // A drive is taken only when the second character is a colon; otherwise the drive output is set
  // to empty.
  if (p[0] && p[1] == ':') {
    CopyCut(drive, p, 2, _MAX_DRIVE);
    p += 2;
  } else {
    CopyCut(drive, p, 0, _MAX_DRIVE);
  }
  const char* last_slash = nullptr;
  const char* last_dot = nullptr;
  for (const char* q = p; *q; ++q) {
    if (*q == '\\' || *q == '/') {
      last_slash = q;
      // A separator clears the last dot, so a dot inside a directory name is never taken for the
      // extension: C:\a.b\file splits into C:, \a.b\, file and an empty extension.
      last_dot = nullptr;
    } else if (*q == '.') {
      last_dot = q;
    }
  }
  const char* name = last_slash ? last_slash + 1 : p;
  CopyCut(dir, p, static_cast<size_t>(name - p), _MAX_DIR);
  const char* end = name + strlen(name);
  const char* dot = last_dot ? last_dot : end;
  CopyCut(fname, name, static_cast<size_t>(dot - name), _MAX_FNAME);
  CopyCut(ext, dot, static_cast<size_t>(end - dot), _MAX_EXT);
}

void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext) {
  std::string out;
  if (drive && *drive) {
    // Only the drive's first character is used, followed by a colon.
    out += drive[0];
    out += ':';
  }
  if (dir && *dir) {
    out += dir;
    if (out.back() != '\\' && out.back() != '/') out += '\\';
  }
  if (fname) out += fname;
  if (ext && *ext) {
    if (*ext != '.') out += '.';
    out += ext;
  }
  CopyCut(path, out.data(), out.size(), _MAX_PATH);
}

int _mkdir(const char* dirname) { return CreateDirectoryA(dirname, nullptr) ? 0 : Failed(); }

int _rmdir(const char* dirname) { return RemoveDirectoryA(dirname) ? 0 : Failed(); }

int _chdir(const char* dirname) { return SetCurrentDirectoryA(dirname) ? 0 : Failed(); }

int _stat(const char* path, struct _stat* buffer) {
  std::string full;
  std::string given = path ? path : "";
  // Wildcards name no file, and only a root may end in a backslash.
  if (given.find_first_of("*?") != std::string::npos || platform::FullDosPath(given.c_str(), &full) != 0 ||
      ((given.back() == '\\' || given.back() == '/') && full.size() != 3)) {
    errno = ENOENT;
    return -1;
  }
  std::string host;
  // The conversion error is made the last error so that Failed maps it like any Windows error.
  if (DWORD err = platform::DosToHost(full.c_str(), &host)) {
    SetLastError(err);
    return Failed();
  }
  struct stat st;
  // Any host stat failure is reported as ENOENT.
  if (stat(host.c_str(), &st) != 0) {
    errno = ENOENT;
    return -1;
  }
  bool directory = S_ISDIR(st.st_mode);
  unsigned short mode = directory ? (_S_IFDIR | _S_IEXEC) : _S_IFREG;
  mode |= _S_IREAD;
  if (!platform::IsReadOnly(st)) mode |= _S_IWRITE;
  // Only the last four characters are compared, without regard to case, so RUN.BAT counts as
  // executable.
  std::string ext = full.size() > 4 ? full.substr(full.size() - 4) : "";
  for (const char* exe : {".exe", ".com", ".bat", ".cmd"}) {
    if (_stricmp(ext.c_str(), exe) == 0) mode |= _S_IEXEC;
  }
  // Copies the owner bits to group and others: read and write, 0600 octal, become 0666.
  mode |= (mode & 0700) >> 3;
  mode |= (mode & 0700) >> 6;
  memset(buffer, 0, sizeof *buffer);
  buffer->st_dev = buffer->st_rdev = static_cast<unsigned>(full[0] - 'A');
  buffer->st_mode = mode;
  buffer->st_nlink = 1;
  // Directories report size 0, and file sizes are cut to 32 bits.
  buffer->st_size = directory ? 0 : static_cast<int32_t>(st.st_size);
  buffer->st_atime = st.st_atim.tv_sec;
  buffer->st_mtime = st.st_mtim.tv_sec;
  buffer->st_ctime = st.st_mtim.tv_sec;
  return 0;
}

int _utime(const char* filename, struct _utimbuf* times) {
  // Opening for writing makes a read-only file fail here, with an error that Failed maps; the
  // creation time is left unchanged.
  HANDLE file = CreateFileA(filename, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Failed();
  time_t now = time(nullptr);
  FILETIME access = platform::FileTimeFromHost(timespec{times ? times->actime : now, 0});
  FILETIME modified = platform::FileTimeFromHost(timespec{times ? times->modtime : now, 0});
  BOOL ok = SetFileTime(file, nullptr, &access, &modified);
  // Saved because CloseHandle may change the last error before Failed reads it.
  DWORD error = GetLastError();
  CloseHandle(file);
  if (!ok) {
    SetLastError(error);
    return Failed();
  }
  return 0;
}

int _access(const char* path, int mode) {
  if (mode != 0 && mode != 2 && mode != 4 && mode != 6) {
    errno = EINVAL;
    return -1;
  }
  DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return Failed();
  if ((mode & 2) && (attributes & FILE_ATTRIBUTE_READONLY)) {
    errno = EACCES;
    return -1;
  }
  return 0;
}

char* _fullpath(char* absolute, const char* relative, size_t max_length) {
  std::string full;
  if (!relative || !*relative) {
    full = platform::CurrentDosDirectory();
  } else if (DWORD err = platform::FullDosPath(relative, &full)) {
    errno = platform::ErrnoFromWin32(err);
    return nullptr;
  }
  if (!absolute) {
    // The buffer allocated is at least _MAX_PATH bytes, and larger when max_length asks for more.
    max_length = std::max<size_t>(max_length, _MAX_PATH);
    absolute = static_cast<char*>(malloc(max_length));
    if (!absolute) {
      errno = ENOMEM;
      return nullptr;
    }
  }
  if (full.size() + 1 > max_length) {
    errno = ERANGE;
    return nullptr;
  }
  memcpy(absolute, full.c_str(), full.size() + 1);
  return absolute;
}

char* _strlwr(char* s) {
  for (char* p = s; *p; ++p) *p = static_cast<char>(FoldAscii(static_cast<unsigned char>(*p)));
  return s;
}

char* _strupr(char* s) {
  for (char* p = s; *p; ++p) {
    if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 32);
  }
  return s;
}

// The largest size_t count means only a difference or a terminator stops the comparison.
int _stricmp(const char* a, const char* b) { return _strnicmp(a, b, static_cast<size_t>(-1)); }

int _strnicmp(const char* a, const char* b, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    int ca = FoldAscii(static_cast<unsigned char>(a[i]));
    int cb = FoldAscii(static_cast<unsigned char>(b[i]));
    // Stops at the first difference or at a shared terminator and returns the difference of the
    // lower-case values: "a" against "B" gives -1.
    if (ca != cb || ca == 0) return ca - cb;
  }
  return 0;
}

char* _ultoa(unsigned long value, char* buffer, int radix) {
  if (radix < 2 || radix > 36) {
    buffer[0] = '\0';
    return buffer;
  }
  uint32_t v = static_cast<uint32_t>(value);
  // At most thirty-two digits, for radix 2; digits above 9 are lower-case letters, so 255 in radix
  // 16 is "ff".
  char digits[33];
  int n = 0;
  do {
    int d = static_cast<int>(v % static_cast<uint32_t>(radix));
    digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
    v /= static_cast<uint32_t>(radix);
  } while (v);
  for (int i = 0; i < n; ++i) buffer[i] = digits[n - 1 - i];
  buffer[n] = '\0';
  return buffer;
}

char* _ltoa(long value, char* buffer, int radix) {
  int32_t v = static_cast<int32_t>(value);
  if (radix == 10 && v < 0) {
    buffer[0] = '-';
    // The magnitude is taken in unsigned arithmetic so the most negative value also works:
    // -2147483648 gives "-2147483648".
    _ultoa(0u - static_cast<uint32_t>(v), buffer + 1, radix);
    return buffer;
  }
  return _ultoa(static_cast<uint32_t>(v), buffer, radix);
}

char* _itoa(int value, char* buffer, int radix) { return _ltoa(value, buffer, radix); }

int ms_rand() {
  // The arithmetic wraps modulo 2^32; from the initial state 1, the state becomes 2745024 and the
  // first result is 41.
  g_rand_state = g_rand_state * 214013u + 2531011u;
  return static_cast<int>((g_rand_state >> 16) & 0x7FFF);
}

void ms_srand(unsigned int seed) { g_rand_state = seed; }
