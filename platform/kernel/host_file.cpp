/*
 * Host-side helpers for the kernel: a table from errno values to Windows errors, reading a whole
 * file, and writing a file atomically. It also splits text into lines and handles host paths as
 * strings: parent, join, lexical normalizing, resolving links as far as the path exists, and a
 * prefix test on component boundaries.
 */
#include "platform/kernel/host_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/kernel/errors.h"

namespace platform {
namespace {

mode_t CurrentUmask() {
  // The umask can only be read by setting it, so it is set to 022 and then restored at once.
  mode_t mask = umask(022);
  umask(mask);
  return mask;
}

}  // namespace

DWORD Win32FromErrno(int err) {
  switch (err) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EBUSY:
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case EIO: return ERROR_GEN_FAILURE;
    case ELOOP: return ERROR_CANT_RESOLVE_FILENAME;
    // Any errno not listed becomes ERROR_GEN_FAILURE, the same as EIO.
    default: return ERROR_GEN_FAILURE;
  }
}

DWORD ReadHostFile(const std::string& host, std::string* data) {
  int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Win32FromErrno(errno);
  struct stat st;
  // Opening a directory read-only succeeds on the host, so a directory is refused here. If fstat
  // fails, reading goes ahead anyway.
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(fd);
    return ERROR_ACCESS_DENIED;
  }
  // The output is cleared only after the open succeeds, so on a failed open the old contents
  // remain.
  data->clear();
  char buffer[65536];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      close(fd);
      return Win32FromErrno(err);
    }
    if (n == 0) break;
    data->append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return ERROR_SUCCESS;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    // A line ends at "\r\n", "\r" or "\n", and a final terminator adds no empty line. For example,
    // "a\r\nb\n" gives {"a","b"}, while "a\n\nb" gives {"a","","b"}.
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(pos, end - pos));
    pos = end;
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;
  }
  return lines;
}

std::string HostParent(const std::string& host) {
  size_t slash = host.rfind('/');
  // A name with no slash has "." as its parent, and "/x" has "/".
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return host.substr(0, slash);
}

std::string JoinHost(const std::string& dir, const std::string& name) {
  // Joining onto the root avoids a doubled slash such as "//name".
  return dir == "/" ? "/" + name : dir + "/" + name;
}

DWORD WriteHostFileAtomically(const std::string& host, std::string_view data) {
  mode_t mode = 0666;
  struct stat st;
  bool existed = stat(host.c_str(), &st) == 0;
  // An existing file keeps its permission bits; a new one gets 0666 less the umask.
  if (existed) mode = st.st_mode & 07777;
  // The temporary name is built from the pid alone and sits beside the target, so the rename stays
  // on one filesystem.
  std::string temp = host + ".~" + std::to_string(getpid());
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return Win32FromErrno(errno);
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      close(fd);
      unlink(temp.c_str());
      return Win32FromErrno(err);
    }
    done += static_cast<size_t>(n);
  }
  if (fchmod(fd, existed ? mode : (mode & ~CurrentUmask())) != 0 || close(fd) != 0) {
    int err = errno;
    unlink(temp.c_str());
    return Win32FromErrno(err);
  }
  // rename swaps the file in one step, so a reader sees either the old content or the new.
  if (rename(temp.c_str(), host.c_str()) != 0) {
    int err = errno;
    unlink(temp.c_str());
    return Win32FromErrno(err);
  }
  return ERROR_SUCCESS;
}

}  // namespace platform

namespace platform {

std::string NormalizeHostPath(const std::string& path) {
  std::string full = path;
  // A relative path is joined onto the current directory; if getcwd fails, "/" is used as the
  // base.
  if (full.empty() || full[0] != '/') {
    char cwd[4096];
    std::string base = getcwd(cwd, sizeof cwd) ? cwd : "/";
    full = base + "/" + full;
  }
  std::vector<std::string> parts;
  size_t pos = 0;
  // The loop runs while pos is at most the length, so the component after the last slash is
  // included.
  while (pos <= full.size()) {
    size_t slash = full.find('/', pos);
    if (slash == std::string::npos) slash = full.size();
    std::string part = full.substr(pos, slash - pos);
    if (part == "..") {
      // ".." is applied as text, without following links, and a ".." at the root stays at the
      // root. For example, "/a/../../b" gives "/b".
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    pos = slash + 1;
  }
  std::string out;
  for (const std::string& part : parts) out += "/" + part;
  return out.empty() ? "/" : out;
}

std::string CanonicalHostPath(const std::string& path) {
  std::string normal = NormalizeHostPath(path);
  std::string head = normal;
  std::string tail;
  for (;;) {
    char resolved[PATH_MAX];
    // realpath needs an existing path, so trailing components are peeled off until a prefix
    // resolves, and the rest is put back as it was. For example, "/a/b/new/f" with only "/a/b"
    // existing gives realpath("/a/b") followed by "/new/f".
    if (realpath(head.c_str(), resolved)) {
      std::string out = resolved;
      if (!tail.empty()) out = (out == "/" ? "" : out) + tail;
      return out;
    }
    // When even "/" fails to resolve, the normalized path is returned.
    if (head == "/") return normal;
    size_t slash = head.rfind('/');
    tail = head.substr(slash) + tail;
    head = slash == 0 ? "/" : head.substr(0, slash);
  }
}

bool HostPathIsUnder(const std::string& path, const std::string& root) {
  // A root of "/" contains every absolute path.
  if (root == "/") return !path.empty() && path[0] == '/';
  if (path.compare(0, root.size(), root) != 0) return false;
  // The next character must be a slash, so "/data2" does not count as under "/data".
  return path.size() == root.size() || path[root.size()] == '/';
}

}  // namespace platform
