/*
 * Implements the file rules the kernel functions share. The sharing and delete checks walk every
 * open object in the handle table and compare device and inode, so a file open under any name
 * counts. Attributes combine the host permission bits with bits the machine stores per path.
 * Copies are written to a temporary file beside the target and then renamed into place. It also
 * converts times between the host and FILETIME, and fills callers' string buffers.
 */
#include "platform/kernel/file_rules.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/kernel/host_file.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/machine.h"

namespace platform {

// The handle table destroys the object when its handle is removed, and this closes the descriptor;
// a negative fd holds nothing.
FileObject::~FileObject() {
  if (fd >= 0) close(fd);
}

DWORD MissingFileError(const std::string& host) {
  struct stat st;
  std::string parent = HostParent(host);
  // Only whether the parent is an existing directory decides the error. For example, "/d/x/y.txt"
  // gives ERROR_FILE_NOT_FOUND when "/d/x" exists and ERROR_PATH_NOT_FOUND when it does not.
  return stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? ERROR_FILE_NOT_FOUND
                                                                 : ERROR_PATH_NOT_FOUND;
}

// Only the owner bit counts: mode 0466 is read-only, while 0200 is not.
bool IsReadOnly(const struct stat& st) { return (st.st_mode & S_IWUSR) == 0; }

DWORD CheckSharing(const struct stat& st, DWORD access, DWORD share) {
  // Each open FileObject on the same device and inode is tested both ways: the new access against
  // that handle's sharing, and that handle's access against the new sharing. The first conflict
  // found decides.
  for (KernelObject* object : OpenObjects()) {
    auto* file = dynamic_cast<FileObject*>(object);
    if (!file || file->dev != st.st_dev || file->ino != st.st_ino) continue;
    // For example, a handle opened with GENERIC_WRITE conflicts with a request that shares only
    // FILE_SHARE_READ, through the fourth test.
    bool denied = ((access & GENERIC_READ) && !(file->share & FILE_SHARE_READ)) ||
                  ((access & GENERIC_WRITE) && !(file->share & FILE_SHARE_WRITE)) ||
                  ((file->access & GENERIC_READ) && !(share & FILE_SHARE_READ)) ||
                  ((file->access & GENERIC_WRITE) && !(share & FILE_SHARE_WRITE));
    if (denied) return ERROR_SHARING_VIOLATION;
  }
  return 0;
}

DWORD CheckRemovable(const std::string& host, const struct stat& st) {
  // The machine's own in-use record is consulted before any handle.
  if (Machine::Current().IsInUse(host)) return ERROR_SHARING_VIOLATION;
  for (KernelObject* object : OpenObjects()) {
    auto* file = dynamic_cast<FileObject*>(object);
    // Only the handle's FILE_SHARE_DELETE matters here, not the access it was opened with.
    if (file && file->dev == st.st_dev && file->ino == st.st_ino &&
        !(file->share & FILE_SHARE_DELETE))
      return ERROR_SHARING_VIOLATION;
  }
  return 0;
}

DWORD AttributesOf(const std::string& host, const struct stat& st) {
  bool directory = S_ISDIR(st.st_mode);
  DWORD bits = Machine::Current().StoredAttributes(host, directory);
  if (directory) bits |= FILE_ATTRIBUTE_DIRECTORY;
  if (IsReadOnly(st)) bits |= FILE_ATTRIBUTE_READONLY;
  // An existing file never yields 0: with no bits set, the result is FILE_ATTRIBUTE_NORMAL.
  return bits ? bits : FILE_ATTRIBUTE_NORMAL;
}

namespace {
constexpr int64_t kEpochDifference = 11644473600LL;  // seconds from 1601 to 1970
}

FILETIME FileTimeFromHost(const struct timespec& ts) {
  // Ticks are 100 ns units. For example, tv_sec 0 and tv_nsec 0 give 116444736000000000.
  int64_t ticks = (static_cast<int64_t>(ts.tv_sec) + kEpochDifference) * 10000000LL + ts.tv_nsec / 100;
  // Times before 1601 are clamped to 0 instead of wrapping into the unsigned halves.
  if (ticks < 0) ticks = 0;
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(ticks);
  ft.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(ticks) >> 32);
  return ft;
}

struct timespec HostTimeFromFileTime(const FILETIME& ft) {
  uint64_t ticks = (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  struct timespec ts;
  // Ticks below the epoch difference give a negative tv_sec, meaning before 1970. Precision finer
  // than 100 ns does not survive a round trip.
  ts.tv_sec = static_cast<time_t>(ticks / 10000000ULL) - kEpochDifference;
  ts.tv_nsec = static_cast<long>(ticks % 10000000ULL) * 100;
  return ts;
}

std::string TemporaryBeside(const std::string& host) {
  // The pid keeps names apart across processes and the counter keeps them apart within one. The
  // counter takes no lock, in line with the one-thread use of the kernel.
  static unsigned counter = 0;
  return HostParent(host) + "/.~quendel-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
}

DWORD CopyHostFile(const std::string& from, const std::string& final_name) {
  // The temporary file sits in the target's directory, so the final rename stays on one filesystem
  // and replaces the target in one step.
  std::string to = TemporaryBeside(final_name);
  int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return Win32FromErrno(errno);
  struct stat st;
  if (fstat(in, &st) != 0) {
    int err = errno;
    close(in);
    return Win32FromErrno(err);
  }
  // Mode 0600 keeps the partial copy private, and writable, until the source's own bits are
  // applied after the data is written.
  int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (out < 0) {
    int err = errno;
    close(in);
    return Win32FromErrno(err);
  }
  DWORD result = 0;
  char buffer[65536];
  for (;;) {
    ssize_t n = read(in, buffer, sizeof buffer);
    // An interrupted read is retried; a return of 0 is end of file and ends the copy.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n < 0) result = Win32FromErrno(errno);
      break;
    }
    // Short writes loop until the whole chunk is out; a write error stops both loops.
    for (ssize_t done = 0; done < n && !result;) {
      ssize_t w = write(out, buffer + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) result = Win32FromErrno(errno);
      else done += w;
    }
    if (result) break;
  }
  // The permission bits are applied only after the data is written, so a read-only source does not
  // block writing the copy. Access and modification times are copied as they are.
  struct timespec times[2] = {st.st_atim, st.st_mtim};
  if (!result && (fchmod(out, st.st_mode & 07777) != 0 || futimens(out, times) != 0))
    result = Win32FromErrno(errno);
  // An error from close counts only when nothing failed before it.
  if (close(out) != 0 && !result) result = Win32FromErrno(errno);
  close(in);
  if (!result && rename(to.c_str(), final_name.c_str()) != 0) result = Win32FromErrno(errno);
  // The target changes only through the final rename, so removing the temporary file on any
  // failure is all the cleanup there is.
  if (result) unlink(to.c_str());
  return result;
}

DWORD CopyOut(const std::string& text, LPSTR buffer, DWORD size) {
  // A null or too-small buffer copies nothing. For example, "abc" with size 3 returns 4; with size
  // 4 it copies four bytes and returns 3.
  if (!buffer || text.size() + 1 > size) return static_cast<DWORD>(text.size() + 1);
  memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}

}  // namespace platform
