// Small host file-system helpers shared by the kernel's parts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/types.h"

namespace platform {

// The Windows error code for a host errno value (ENOENT -> ERROR_FILE_NOT_FOUND, ...).
DWORD Win32FromErrno(int err);

// Reads a whole host file. Returns 0, or the Windows error code of the failure.
DWORD ReadHostFile(const std::string& host, std::string* data);

// Writes a whole host file safely: the data goes to a new file beside it, which then
// replaces `host` by rename, so that a failure never leaves a half-written file under
// the real name. An existing file's permission bits are kept. Returns 0, or the
// Windows error code of the failure (the old file is then unchanged).
DWORD WriteHostFileAtomically(const std::string& host, std::string_view data);

// The lines of a text, without their line ends (LF, CR LF or CR); a last line without
// a line end counts, an empty text has none.
std::vector<std::string> SplitLines(std::string_view text);

// The directory part of a host path ("/" for a file in the root, "." for none).
std::string HostParent(const std::string& host);
// `name` in host directory `dir`.
std::string JoinHost(const std::string& dir, const std::string& name);

}  // namespace platform

namespace platform {

// An absolute host path with "." and ".." steps and repeated slashes removed,
// without following links. A relative path is taken from the host's working directory.
std::string NormalizeHostPath(const std::string& path);

// The canonical form of a host path: its longest existing prefix with links resolved
// (realpath), followed by the rest as NormalizeHostPath gives it.
std::string CanonicalHostPath(const std::string& path);

// Whether `path` is `root` or lies below it (both normalized).
bool HostPathIsUnder(const std::string& path, const std::string& root);

}  // namespace platform
