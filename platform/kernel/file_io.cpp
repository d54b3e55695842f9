// CreateFileA and the functions on open file handles.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/kernel/dos_path.h"
#include "platform/kernel/file_rules.h"
#include "platform/kernel/host_file.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/machine.h"

using platform::Fail;
using platform::FileObject;
using platform::Machine;

namespace {

// The only attribute bits taken from dwFlagsAndAttributes when a file is created or truncated;
// every other bit is ignored, and ARCHIVE is always added.
constexpr DWORD kCreationAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                      FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

// Returns null both when the lookup fails, leaving whatever error the lookup set, and when the
// handle was opened without GENERIC_WRITE, with ERROR_ACCESS_DENIED.
FileObject* WritableFile(HANDLE handle) {
  FileObject* file = platform::LookupHandleAs<FileObject>(handle);
  if (file && !(file->access & GENERIC_WRITE)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return file;
}

// Changes the size of an open file's share of its drive from `old_size` to `new_size`:
// growth is reserved first and refused when the drive is full.
DWORD Resize(const FileObject& file, uint64_t old_size, uint64_t new_size) {
  if (new_size > old_size) return Machine::Current().Reserve(file.host, new_size - old_size);
  // Shrinking releases the difference, which is zero when the sizes match; only growth can fail.
  Machine::Current().Release(file.host, old_size - new_size);
  return 0;
}

}  // namespace

HANDLE WINAPI CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                          LPSECURITY_ATTRIBUTES, DWORD dwCreationDisposition,
                          DWORD dwFlagsAndAttributes, HANDLE) {
  // The dispositions CREATE_NEW through TRUNCATE_EXISTING are consecutive values, so a range check
  // covers them all, and TRUNCATE_EXISTING also needs GENERIC_WRITE.
  if (dwCreationDisposition < CREATE_NEW || dwCreationDisposition > TRUNCATE_EXISTING ||
      (dwCreationDisposition == TRUNCATE_EXISTING && !(dwDesiredAccess & GENERIC_WRITE)))
    return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
  std::string host;
  if (DWORD err = platform::DosToHost(lpFileName, &host)) return Fail(err, INVALID_HANDLE_VALUE);

  Machine& machine = Machine::Current();
  struct stat st;
  bool exists = stat(host.c_str(), &st) == 0;
  // Only an existing file is truncated, and only under CREATE_ALWAYS or TRUNCATE_EXISTING;
  // OPEN_ALWAYS keeps its contents.
  bool truncate = exists && (dwCreationDisposition == CREATE_ALWAYS ||
                             dwCreationDisposition == TRUNCATE_EXISTING);
  if (exists) {
    if (S_ISDIR(st.st_mode)) return Fail(ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE);
    if (dwCreationDisposition == CREATE_NEW) return Fail(ERROR_FILE_EXISTS, INVALID_HANDLE_VALUE);
    // A read-only file refuses both write access and truncation, so CREATE_ALWAYS cannot replace
    // it.
    if (platform::IsReadOnly(st) && ((dwDesiredAccess & GENERIC_WRITE) || truncate))
      return Fail(ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE);
    if (dwCreationDisposition == CREATE_ALWAYS) {
      // Replacing a hidden or system file needs the same attributes, as Windows asks.
      DWORD stored = machine.StoredAttributes(host, false);
      DWORD wanted = dwFlagsAndAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
      // Stored HIDDEN|SYSTEM with only HIDDEN asked leaves SYSTEM set after masking, so the call
      // is refused.
      if ((stored & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) & ~wanted)
        return Fail(ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE);
    }
    // Truncation counts as writing both for the machine's in-use check and for the sharing check
    // below.
    if (((dwDesiredAccess & GENERIC_WRITE) || truncate) && machine.IsInUse(host))
      return Fail(ERROR_SHARING_VIOLATION, INVALID_HANDLE_VALUE);
    if (DWORD err = platform::CheckSharing(st, dwDesiredAccess | (truncate ? GENERIC_WRITE : 0),
                                           dwShareMode))
      return Fail(err, INVALID_HANDLE_VALUE);
  } else if (dwCreationDisposition == OPEN_EXISTING || dwCreationDisposition == TRUNCATE_EXISTING) {
    // The error code for a missing target is chosen by MissingFileError from the host path.
    return Fail(platform::MissingFileError(host), INVALID_HANDLE_VALUE);
  }

  // Access with neither read nor write bits still opens the descriptor read-only.
  int flags = O_CLOEXEC;
  if ((dwDesiredAccess & GENERIC_READ) && (dwDesiredAccess & GENERIC_WRITE)) {
    flags |= O_RDWR;
  } else if (dwDesiredAccess & GENERIC_WRITE) {
    flags |= O_WRONLY;
  } else {
    flags |= O_RDONLY;
  }
  int fd;
  if (exists) {
    fd = open(host.c_str(), flags | (truncate ? O_TRUNC : 0));
  } else {
    mode_t mode = (dwFlagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    // O_EXCL makes the open fail if an entry appears between the stat and the open; mode 0444
    // affects only later opens, so the new descriptor keeps the access asked for.
    fd = open(host.c_str(), flags | O_CREAT | O_EXCL, mode);
  }
  if (fd < 0) {
    DWORD err = errno == ENOENT ? platform::MissingFileError(host) : platform::Win32FromErrno(errno);
    return Fail(err, INVALID_HANDLE_VALUE);
  }
  // The old size is released only after the truncating open succeeded; a new file starts at zero
  // and reserves on write.
  if (truncate) machine.Release(host, static_cast<uint64_t>(st.st_size));
  if (!exists || truncate) {
    machine.SetStoredAttributes(host, false,
                                (dwFlagsAndAttributes & kCreationAttributes) | FILE_ATTRIBUTE_ARCHIVE);
    // A truncated file asked to be READONLY loses its write permission bits, taken from the
    // earlier stat, through its open descriptor.
    if (truncate && (dwFlagsAndAttributes & FILE_ATTRIBUTE_READONLY)) fchmod(fd, st.st_mode & ~0222);
  } else if (dwDesiredAccess & GENERIC_WRITE) {
    // Opening an existing file for writing, without truncating it, adds ARCHIVE to its stored
    // attributes.
    machine.SetStoredAttributes(host, false,
                                machine.StoredAttributes(host, false) | FILE_ATTRIBUTE_ARCHIVE);
  }
  struct stat opened;
  fstat(fd, &opened);
  // Device and inode come from the opened descriptor, not from the earlier stat.
  HANDLE handle = platform::AddHandle(std::make_unique<FileObject>(
      fd, host, dwDesiredAccess & (GENERIC_READ | GENERIC_WRITE), dwShareMode, opened.st_dev,
      opened.st_ino));
  bool existed = exists && (dwCreationDisposition == CREATE_ALWAYS ||
                            dwCreationDisposition == OPEN_ALWAYS);
  // On success the last error is ERROR_ALREADY_EXISTS when CREATE_ALWAYS or OPEN_ALWAYS found an
  // existing file, and is cleared otherwise.
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead,
                     LPDWORD lpNumberOfBytesRead, LPOVERLAPPED) {
  // The count is zeroed before any check, so every failure reports zero bytes.
  if (lpNumberOfBytesRead) *lpNumberOfBytesRead = 0;
  FileObject* file = platform::LookupHandleAs<FileObject>(hFile);
  if (!file) return FALSE;
  if (!(file->access & GENERIC_READ)) return Fail(ERROR_ACCESS_DENIED, FALSE);
  if (!lpBuffer && nNumberOfBytesToRead) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  DWORD done = 0;
  // Short reads are repeated and EINTR retried until the count is filled or read returns zero; at
  // end of file the call still succeeds, with fewer bytes or none.
  while (done < nNumberOfBytesToRead) {
    ssize_t n = read(file->fd, static_cast<char*>(lpBuffer) + done, nNumberOfBytesToRead - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Fail(platform::Win32FromErrno(errno), FALSE);
    if (n == 0) break;
    done += static_cast<DWORD>(n);
  }
  if (lpNumberOfBytesRead) *lpNumberOfBytesRead = done;
  return TRUE;
}

BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
                      LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED) {
  if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = 0;
  FileObject* file = WritableFile(hFile);
  if (!file) return FALSE;
  // A zero-length write succeeds without touching the file or the drive's use, even with a null
  // buffer.
  if (nNumberOfBytesToWrite == 0) return TRUE;
  if (!lpBuffer) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  struct stat st;
  off_t pos = lseek(file->fd, 0, SEEK_CUR);
  if (pos < 0 || fstat(file->fd, &st) != 0) return Fail(platform::Win32FromErrno(errno), FALSE);
  uint64_t old_size = static_cast<uint64_t>(st.st_size);
  uint64_t end = static_cast<uint64_t>(pos) + nNumberOfBytesToWrite;
  // Only the part past the old end is reserved: a 100-byte file written with 20 bytes at position
  // 90 reserves 10, and a write inside the existing data reserves nothing.
  if (end > old_size) {
    if (DWORD err = Resize(*file, old_size, end)) return Fail(err, FALSE);
  }
  DWORD done = 0;
  DWORD error = 0;
  while (done < nNumberOfBytesToWrite) {
    ssize_t n = write(file->fd, static_cast<const char*>(lpBuffer) + done, nNumberOfBytesToWrite - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = platform::Win32FromErrno(errno);
      break;
    }
    done += static_cast<DWORD>(n);
  }
  if (error && end > old_size) {
    // Give back what was reserved and not written.
    fstat(file->fd, &st);
    // The size after the partial write decides the refund: reserved from 100 to 110, with the file
    // at 105 after the error, 5 bytes are released.
    Resize(*file, end, std::max(old_size, static_cast<uint64_t>(st.st_size)));
  }
  if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = done;
  return error ? Fail(error, FALSE) : TRUE;
}

DWORD WINAPI SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh,
                            DWORD dwMoveMethod) {
  FileObject* file = platform::LookupHandleAs<FileObject>(hFile);
  if (!file) return INVALID_SET_FILE_POINTER;
  // With a high word the two halves form one signed 64-bit distance (high 1, low 0 gives
  // 0x100000000); without it lDistanceToMove is sign-extended, so -1 moves back one byte.
  int64_t distance = lpDistanceToMoveHigh
                         ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*lpDistanceToMoveHigh)) << 32) |
                                                static_cast<uint32_t>(lDistanceToMove))
                         : lDistanceToMove;
  int64_t base;
  if (dwMoveMethod == FILE_BEGIN) {
    base = 0;
  } else if (dwMoveMethod == FILE_CURRENT) {
    base = lseek(file->fd, 0, SEEK_CUR);
  } else if (dwMoveMethod == FILE_END) {
    struct stat st;
    base = fstat(file->fd, &st) == 0 ? st.st_size : -1;
  } else {
    return Fail(ERROR_INVALID_PARAMETER, INVALID_SET_FILE_POINTER);
  }
  if (base < 0) return Fail(platform::Win32FromErrno(errno), INVALID_SET_FILE_POINTER);
  int64_t target = base + distance;
  if (target < 0) return Fail(ERROR_NEGATIVE_SEEK, INVALID_SET_FILE_POINTER);
  // Without a high word the result must fit in 32 bits and cannot be 0xFFFFFFFF, the value
  // INVALID_SET_FILE_POINTER.
  if (!lpDistanceToMoveHigh && target > 0xFFFFFFFELL)
    return Fail(ERROR_INVALID_PARAMETER, INVALID_SET_FILE_POINTER);
  if (lseek(file->fd, static_cast<off_t>(target), SEEK_SET) < 0)
    return Fail(platform::Win32FromErrno(errno), INVALID_SET_FILE_POINTER);
  if (lpDistanceToMoveHigh) *lpDistanceToMoveHigh = static_cast<LONG>(target >> 32);
  // Clearing the last error lets a caller with a high word tell a real low part of 0xFFFFFFFF from
  // failure.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(target);
}

BOOL WINAPI SetEndOfFile(HANDLE hFile) {
  FileObject* file = WritableFile(hFile);
  if (!file) return FALSE;
  struct stat st;
  off_t pos = lseek(file->fd, 0, SEEK_CUR);
  if (pos < 0 || fstat(file->fd, &st) != 0) return Fail(platform::Win32FromErrno(errno), FALSE);
  uint64_t old_size = static_cast<uint64_t>(st.st_size);
  // Drive space is settled before ftruncate: a 100-byte file cut at position 40 releases 60; if
  // ftruncate then fails, the reverse Resize takes the 60 back.
  if (DWORD err = Resize(*file, old_size, static_cast<uint64_t>(pos))) return Fail(err, FALSE);
  if (ftruncate(file->fd, pos) != 0) {
    DWORD err = platform::Win32FromErrno(errno);
    Resize(*file, static_cast<uint64_t>(pos), old_size);
    return Fail(err, FALSE);
  }
  return TRUE;
}

BOOL WINAPI FlushFileBuffers(HANDLE hFile) {
  FileObject* file = WritableFile(hFile);
  if (!file) return FALSE;
  // Only handles opened for writing can be flushed.
  if (fsync(file->fd) != 0) return Fail(platform::Win32FromErrno(errno), FALSE);
  return TRUE;
}

DWORD WINAPI GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
  FileObject* file = platform::LookupHandleAs<FileObject>(hFile);
  if (!file) return INVALID_FILE_SIZE;
  struct stat st;
  if (fstat(file->fd, &st) != 0) return Fail(platform::Win32FromErrno(errno), INVALID_FILE_SIZE);
  uint64_t size = static_cast<uint64_t>(st.st_size);
  if (lpFileSizeHigh) *lpFileSizeHigh = static_cast<DWORD>(size >> 32);
  // Clearing the last error lets a caller with lpFileSizeHigh tell a low part of 0xFFFFFFFF from
  // INVALID_FILE_SIZE.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(size);
}

// The host keeps no creation time that can be set, so a file's creation time is its
// last-write time.
BOOL WINAPI GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime,
                        LPFILETIME lpLastWriteTime) {
  FileObject* file = platform::LookupHandleAs<FileObject>(hFile);
  if (!file) return FALSE;
  struct stat st;
  if (fstat(file->fd, &st) != 0) return Fail(platform::Win32FromErrno(errno), FALSE);
  if (lpCreationTime) *lpCreationTime = platform::FileTimeFromHost(st.st_mtim);
  if (lpLastAccessTime) *lpLastAccessTime = platform::FileTimeFromHost(st.st_atim);
  if (lpLastWriteTime) *lpLastWriteTime = platform::FileTimeFromHost(st.st_mtim);
  return TRUE;
}

BOOL WINAPI SetFileTime(HANDLE hFile, const FILETIME*, const FILETIME* lpLastAccessTime,
                        const FILETIME* lpLastWriteTime) {
  FileObject* file = WritableFile(hFile);
  if (!file) return FALSE;
  struct timespec times[2];
  // UTIME_OMIT leaves a time unchanged when its pointer is null; the creation time argument is
  // ignored, and write access is required.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_nsec = UTIME_OMIT;
  if (lpLastAccessTime) times[0] = platform::HostTimeFromFileTime(*lpLastAccessTime);
  if (lpLastWriteTime) times[1] = platform::HostTimeFromFileTime(*lpLastWriteTime);
  if (futimens(file->fd, times) != 0) return Fail(platform::Win32FromErrno(errno), FALSE);
  return TRUE;
}

BOOL WINAPI CloseHandle(HANDLE hObject) {
  platform::KernelObject* object = platform::LookupHandle(hObject);
  // A handle whose object is not closed by CloseHandle is refused with ERROR_INVALID_HANDLE, just
  // like an unknown handle, and stays in the table.
  if (!object || !object->ClosedByCloseHandle()) return Fail(ERROR_INVALID_HANDLE, FALSE);
  platform::RemoveHandle(hObject);
  return TRUE;
}
