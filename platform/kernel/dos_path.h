// DOS paths and host paths. The program names files as Windows does
// ("C:\WINDOWS\win.ini", "..\SETUP", "D:README.TXT"); the machine's drive table turns
// them into host paths, and host paths back into DOS paths.
//
// - Backslashes separate components; forward slashes are accepted as well.
// - A path without a drive is taken on the current drive; a path without a leading
//   backslash from the current directory of its drive (one per drive, as Windows keeps
//   them; the process's current directory is the current directory of its drive).
// - "." and ".." steps are removed; ".." at a root stays at the root. Trailing dots
//   and blanks of a component are dropped, as Windows drops them.
// - Every existing component is found without regard to letter case; components that
//   do not exist keep the case given.
// - Names are code page 1252 on the DOS side and UTF-8 on the host. A host name with
//   characters 1252 lacks shows them as '?' (such a file can be listed, not opened).
// - Full paths are at most MAX_PATH - 1 (259) characters.
// - A host path outside every drive's directory maps to Z: (the host root) when Z: is
//   mapped to it.
#pragma once

#include <string>

#include "platform/kernel/types.h"

namespace platform {

class Machine;

// The full DOS path of `dos`, worked out without looking at the disk (the work of
// GetFullPathNameA): drive letter in upper case, backslashes, no "." or "..", and
// a trailing backslash kept when `dos` ends in one (or is a root). Returns 0, or
// ERROR_PATH_NOT_FOUND (empty path, a UNC path), ERROR_INVALID_NAME (a bad drive
// letter) or ERROR_FILENAME_EXCED_RANGE (259 characters exceeded).
DWORD FullDosPath(const char* dos, std::string* full);

// The host path of a DOS path on the current machine. Returns 0, or:
//   ERROR_INVALID_NAME          a character DOS forbids (<>:"|?* and control characters)
//   ERROR_FILENAME_EXCED_RANGE  longer than 259 characters
//   ERROR_PATH_NOT_FOUND        empty, UNC, or a drive letter the machine has not mapped
//   ERROR_NOT_READY             the drive's host directory is missing (no diskette)
// The path need not exist; `*host` then keeps the given case from the first missing
// component on.
DWORD DosToHost(const char* dos, std::string* host);
DWORD DosToHost(const Machine& machine, const char* dos, std::string* host);

// The DOS path of a host path (absolute or relative to the host's working directory),
// under the drive whose directory holds it; empty when no drive does.
std::string HostToDos(const std::string& host);
std::string HostToDos(const Machine& machine, const std::string& host);

// The process's current directory as a full DOS path ("C:\" or "C:\SETUP", no trailing
// backslash except at a root). At start it is the host's working directory mapped to
// DOS, or C:\ when that has no DOS name.
std::string CurrentDosDirectory();
// Makes `full` (a full DOS path of an existing directory) the current directory of
// its drive and of the process.
void SetCurrentDosDirectory(const std::string& full);
// The current directory of a drive ("D:\" when none was set).
std::string DriveCurrentDirectory(char letter);
// Forgets the current directories (Machine::Reset calls it).
void ResetCurrentDirectories();

// Whether a DOS file name (one component, code page 1252) has characters DOS forbids.
bool HasForbiddenCharacters(const std::string& name);

// One component's name: host (UTF-8) to DOS (1252), and back.
std::string HostNameToDos(const std::string& host_name);
std::string DosNameToHost(const std::string& dos_name);

}  // namespace platform
