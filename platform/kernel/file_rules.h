// What the kernel's file functions have in common: open-file objects, the rules for
// replacing and deleting (read-only, in use, open elsewhere), attributes, file times.
#pragma once

#include <sys/types.h>

#include <string>

#include "platform/kernel/handles.h"
#include "platform/kernel/types.h"

struct stat;

namespace platform {

// An open file: a host descriptor with the access and sharing it was opened with.
class FileObject : public KernelObject {
 public:
  FileObject(int fd, std::string host, DWORD access, DWORD share, dev_t dev, ino_t ino)
      : fd(fd), host(std::move(host)), access(access), share(share), dev(dev), ino(ino) {}
  ~FileObject() override;

  int fd;
  std::string host;
  DWORD access;  // GENERIC_READ / GENERIC_WRITE
  DWORD share;   // FILE_SHARE_*
  dev_t dev;
  ino_t ino;
};

// ERROR_FILE_NOT_FOUND when the host path's directory exists, else ERROR_PATH_NOT_FOUND.
DWORD MissingFileError(const std::string& host);

// Whether the host file is read-only (its owner write bit is clear).
bool IsReadOnly(const struct stat& st);

// Whether an open handle forbids what `access` (GENERIC_*) asks of the file, or whether
// opening with `share` would deny what an open handle does. Returns 0 or
// ERROR_SHARING_VIOLATION.
DWORD CheckSharing(const struct stat& st, DWORD access, DWORD share);

// Whether the file may be deleted or replaced: ERROR_SHARING_VIOLATION when the machine
// holds it in use or a handle has it open without FILE_SHARE_DELETE; else 0.
DWORD CheckRemovable(const std::string& host, const struct stat& st);

// The Windows attributes of a host file: DIRECTORY, READONLY (owner write bit),
// HIDDEN/SYSTEM/ARCHIVE from the machine; NORMAL when none applies.
DWORD AttributesOf(const std::string& host, const struct stat& st);

// FILETIME (100 ns since 1601) and host times (since 1970).
FILETIME FileTimeFromHost(const struct timespec& ts);
struct timespec HostTimeFromFileTime(const FILETIME& ft);

// Copies a host file's bytes, permission bits and times to `to`: written beside it
// first, then renamed over it, so `to` is either the old file or the whole copy.
// Returns 0 or the Windows error (nothing is left behind).
DWORD CopyHostFile(const std::string& from, const std::string& to);

// A name for a temporary file beside `host` (same directory).
std::string TemporaryBeside(const std::string& host);

// Copies `text` to a caller's buffer the Windows way: when it fits (with its zero),
// returns its length; otherwise returns the size needed, zero included.
DWORD CopyOut(const std::string& text, LPSTR buffer, DWORD size);

// Sets the last error and returns `result`, for one-line failure returns.
template <typename T>
T Fail(DWORD error, T result) {
  SetLastError(error);
  return result;
}

}  // namespace platform
