// Directories and the current directory.
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/kernel/dos_path.h"
#include "platform/kernel/file_rules.h"
#include "platform/kernel/host_file.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/machine.h"

using platform::Fail;

// Any existing entry at the path, file or directory, is refused with ERROR_ALREADY_EXISTS before
// mkdir runs; a missing parent (ENOENT) or a parent that is a file (ENOTDIR) becomes
// ERROR_PATH_NOT_FOUND, and other errno values go through Win32FromErrno.
BOOL WINAPI CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES) {
  std::string host;
  if (DWORD err = platform::DosToHost(lpPathName, &host)) return Fail(err, FALSE);
  struct stat st;
  if (stat(host.c_str(), &st) == 0) return Fail(ERROR_ALREADY_EXISTS, FALSE);
  if (mkdir(host.c_str(), 0777) != 0) {
    return Fail(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND
                                                    : platform::Win32FromErrno(errno),
                FALSE);
  }
  return TRUE;
}

BOOL WINAPI RemoveDirectoryA(LPCSTR lpPathName) {
  std::string host;
  if (DWORD err = platform::DosToHost(lpPathName, &host)) return Fail(err, FALSE);
  struct stat st;
  if (stat(host.c_str(), &st) != 0) return Fail(platform::MissingFileError(host), FALSE);
  // A path that names a file rather than a directory fails with ERROR_DIRECTORY before rmdir is
  // tried.
  if (!S_ISDIR(st.st_mode)) return Fail(ERROR_DIRECTORY, FALSE);
  if (rmdir(host.c_str()) != 0) {
    // POSIX lets rmdir report a non-empty directory with either ENOTEMPTY or EEXIST, so both
    // become ERROR_DIR_NOT_EMPTY.
    return Fail(errno == ENOTEMPTY || errno == EEXIST ? ERROR_DIR_NOT_EMPTY
                                                      : platform::Win32FromErrno(errno),
                FALSE);
  }
  // The machine's stored attributes for the path are forgotten only after rmdir succeeds; a failed
  // removal keeps them.
  platform::Machine::Current().ForgetAttributes(host);
  return TRUE;
}

BOOL WINAPI SetCurrentDirectoryA(LPCSTR lpPathName) {
  std::string full;
  if (DWORD err = platform::FullDosPath(lpPathName, &full)) return Fail(err, FALSE);
  std::string host;
  if (DWORD err = platform::DosToHost(full.c_str(), &host)) {
    // DosToHost reports an unmapped drive as ERROR_PATH_NOT_FOUND, so that case is told apart here
    // with FindDrive on full[0], the upper-case letter FullDosPath wrote, and reported as
    // ERROR_INVALID_DRIVE.
    return Fail(err == ERROR_PATH_NOT_FOUND && !platform::Machine::Current().FindDrive(full[0])
                    ? static_cast<DWORD>(ERROR_INVALID_DRIVE)
                    : err,
                FALSE);
  }
  struct stat st;
  if (stat(host.c_str(), &st) != 0) return Fail(platform::MissingFileError(host), FALSE);
  if (!S_ISDIR(st.st_mode)) return Fail(ERROR_DIRECTORY, FALSE);
  // The DOS path is stored rather than the host path, so it keeps the case the caller gave:
  // "c:\setup" is stored as "C:\setup".
  platform::SetCurrentDosDirectory(full);
  return TRUE;
}

DWORD WINAPI GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer) {
  return platform::CopyOut(platform::CurrentDosDirectory(), lpBuffer, nBufferLength);
}

DWORD WINAPI GetFullPathNameA(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer,
                              LPSTR* lpFilePart) {
  std::string full;
  if (DWORD err = platform::FullDosPath(lpFileName, &full)) return Fail(err, 0u);
  DWORD n = platform::CopyOut(full, lpBuffer, nBufferLength);
  // lpFilePart points into lpBuffer just past the last backslash, and is set only when n is below
  // the buffer length; for a root such as "C:\" the backslash is the last character, so it is
  // null.
  if (lpFilePart && n < nBufferLength) {
    size_t slash = full.rfind('\\');
    *lpFilePart = slash + 1 < full.size() ? lpBuffer + slash + 1 : nullptr;
  }
  return n;
}
