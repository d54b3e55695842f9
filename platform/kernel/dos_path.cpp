/*
 * Converts DOS paths to host paths and back, and keeps the current directory of the process and of
 * each drive. FullDosPath resolves a path purely by text against those current directories;
 * DosToHost then checks each component's characters, finds the drive in the Machine and walks the
 * host tree, matching each existing component without regard to case; HostToDos goes the other way
 * through the drive that holds a canonical host path. The current directories live in one static
 * record, filled from the host's working directory on the first call to CurrentDosDirectory and
 * emptied by ResetCurrentDirectories.
 */
#include "platform/kernel/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "platform/kernel/codepage.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/host_file.h"
#include "platform/kernel/machine.h"

namespace platform {
namespace {

// Keys of drives are upper-case letters; process is also stored under its own letter, but
// DriveCurrentDirectory reads process first, so process wins for its drive.
struct CurrentDirectories {
  bool initialised = false;
  std::string process;              // "C:\" or "C:\DIR"
  std::map<char, std::string> drives;
};

CurrentDirectories& Directories() {
  static CurrentDirectories dirs;
  return dirs;
}

// The cast to unsigned char keeps code page 1252 bytes above 127 from reaching toupper as negative
// values, which would be undefined.
char UpperLetter(char c) { return static_cast<char>(toupper(static_cast<unsigned char>(c))); }

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Splits at backslashes, dropping empty components.
std::vector<std::string> SplitComponents(const std::string& path) {
  std::vector<std::string> parts;
  size_t pos = 0;
  // Running to pos == size lets the last component count without a trailing backslash; "\A\\B\"
  // gives {"A", "B"}.
  while (pos <= path.size()) {
    size_t sep = path.find('\\', pos);
    if (sep == std::string::npos) sep = path.size();
    if (sep > pos) parts.push_back(path.substr(pos, sep - pos));
    pos = sep + 1;
  }
  return parts;
}

// Applies one component to a stack of components, as Windows does.
void ApplyComponent(std::vector<std::string>* stack, std::string part) {
  // The "." and ".." checks come before trimming, so ".." at the root is a no-op, while "..."
  // trims to empty and is dropped and "FILE. " becomes "FILE".
  if (part == ".") return;
  if (part == "..") {
    if (!stack->empty()) stack->pop_back();
    return;
  }
  while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.pop_back();
  if (!part.empty()) stack->push_back(part);
}

bool IsDirectory(const std::string& host) {
  struct stat st;
  return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The entry of host directory `dir` whose DOS name is `dos_name` in any case; prefers
// the exact name, then the first in byte order, so that the choice is stable.
bool FindEntry(const std::string& dir, const std::string& dos_name, std::string* host_name) {
  std::string exact = DosNameToHost(dos_name);
  struct stat st;
  // lstat lets an exact name count even when it is a symbolic link whose target is missing.
  if (lstat(JoinHost(dir, exact).c_str(), &st) == 0) {
    *host_name = exact;
    return true;
  }
  DIR* d = opendir(dir.c_str());
  if (!d) return false;
  std::vector<std::string> matches;
  while (dirent* entry = readdir(d)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (AnsiEqualNoCase(HostNameToDos(name), dos_name)) matches.push_back(name);
  }
  closedir(d);
  if (matches.empty()) return false;
  *host_name = *std::min_element(matches.begin(), matches.end());
  return true;
}

}  // namespace

bool HasForbiddenCharacters(const std::string& name) {
  // Bytes are read as unsigned so 1252 letters above 127 pass; backslashes never reach here
  // because components are split on them.
  for (unsigned char c : name) {
    if (c < 32 || c == '<' || c == '>' || c == ':' || c == '"' || c == '|' || c == '?' || c == '*')
      return true;
  }
  return false;
}

std::string HostNameToDos(const std::string& host_name) { return Utf8ToAnsi(host_name, '?'); }

std::string DosNameToHost(const std::string& dos_name) { return AnsiToUtf8(dos_name); }

std::string CurrentDosDirectory() {
  CurrentDirectories& dirs = Directories();
  if (!dirs.initialised) {
    dirs.initialised = true;
    char cwd[4096];
    // A failed getcwd or a working directory outside every drive (HostToDos returns empty) leaves
    // the process at "C:\".
    std::string dos = getcwd(cwd, sizeof cwd) ? HostToDos(cwd) : "";
    dirs.process = dos.empty() ? "C:\\" : dos;
  }
  return dirs.process;
}

void SetCurrentDosDirectory(const std::string& full) {
  // Initialising first keeps the lazy start-up in CurrentDosDirectory from later overwriting the
  // directory set here.
  CurrentDosDirectory();
  CurrentDirectories& dirs = Directories();
  std::string dir = full;
  // Drops a trailing backslash except at a root and turns a bare "C:" into "C:\": "C:\SETUP\" is
  // stored as "C:\SETUP".
  if (dir.size() > 3 && dir.back() == '\\') dir.pop_back();
  if (dir.size() == 2) dir += '\\';
  dirs.process = dir;
  dirs.drives[UpperLetter(dir[0])] = dir;
}

std::string DriveCurrentDirectory(char letter) {
  letter = UpperLetter(letter);
  std::string process = CurrentDosDirectory();
  if (UpperLetter(process[0]) == letter) return process;
  auto it = Directories().drives.find(letter);
  if (it != Directories().drives.end()) return it->second;
  return std::string(1, letter) + ":\\";
}

void ResetCurrentDirectories() { Directories() = CurrentDirectories(); }

DWORD FullDosPath(const char* dos, std::string* full) {
  if (!dos || !*dos) return ERROR_PATH_NOT_FOUND;
  std::string path = dos;
  std::replace(path.begin(), path.end(), '/', '\\');
  // A leading double backslash after slash replacement is a UNC path and fails with
  // ERROR_BAD_NETPATH.
  if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') return ERROR_BAD_NETPATH;

  char letter;
  std::string base;  // the directory a relative remainder starts from
  std::string rest;
  if (path.size() >= 2 && path[1] == ':') {
    if (!IsLetter(path[0])) return ERROR_INVALID_NAME;
    letter = UpperLetter(path[0]);
    rest = path.substr(2);
    // "D:\X" starts from the root of D, while "D:README.TXT" starts from D's own current
    // directory.
    base = (!rest.empty() && rest[0] == '\\') ? std::string(1, letter) + ":\\"
                                             : DriveCurrentDirectory(letter);
  } else {
    std::string current = CurrentDosDirectory();
    letter = UpperLetter(current[0]);
    rest = path;
    base = (!rest.empty() && rest[0] == '\\') ? std::string(1, letter) + ":\\" : current;
  }

  std::vector<std::string> stack;
  // base.substr(2) drops the "C:" so the base's components can be stacked and ".." in the rest can
  // climb them: from "C:\WINDOWS\SYSTEM", "..\..\..\SETUP" pops twice, pops nothing more, and
  // gives "C:\SETUP".
  for (std::string& part : SplitComponents(base.substr(2))) ApplyComponent(&stack, part);
  for (std::string& part : SplitComponents(rest)) ApplyComponent(&stack, part);

  std::string out = std::string(1, letter) + ":";
  for (const std::string& part : stack) out += "\\" + part;
  // The trailing backslash is kept for "C:\DIR\" and added when nothing is left, as for "C:\..".
  if (stack.empty() || path.back() == '\\') out += "\\";
  // A full path may hold at most MAX_PATH - 1 characters.
  if (out.size() >= MAX_PATH) return ERROR_FILENAME_EXCED_RANGE;
  *full = out;
  return ERROR_SUCCESS;
}

DWORD DosToHost(const char* dos, std::string* host) {
  return DosToHost(Machine::Current(), dos, host);
}

DWORD DosToHost(const Machine& machine, const char* dos, std::string* host) {
  // The raw input is measured before resolution, so an overlong relative path fails even when its
  // full form would be shorter.
  if (dos && strlen(dos) >= MAX_PATH) return ERROR_FILENAME_EXCED_RANGE;
  std::string full;
  if (DWORD err = FullDosPath(dos, &full)) return err;
  std::vector<std::string> parts = SplitComponents(full.substr(2));
  for (const std::string& part : parts) {
    if (HasForbiddenCharacters(part)) return ERROR_INVALID_NAME;
  }
  const Drive* drive = machine.FindDrive(full[0]);
  if (!drive) return ERROR_PATH_NOT_FOUND;
  if (!IsDirectory(drive->root)) return ERROR_NOT_READY;

  std::string current = drive->root;
  // After the first component that is not found, later components are not looked up and keep the
  // given case, converted to UTF-8.
  bool missing = false;
  for (const std::string& part : parts) {
    std::string name;
    if (!missing && FindEntry(current, part, &name)) {
      current = JoinHost(current, name);
    } else {
      missing = true;
      current = JoinHost(current, DosNameToHost(part));
    }
  }
  *host = current;
  return ERROR_SUCCESS;
}

std::string HostToDos(const std::string& host) { return HostToDos(Machine::Current(), host); }

std::string HostToDos(const Machine& machine, const std::string& host) {
  std::string canonical = CanonicalHostPath(host);
  const Drive* drive = machine.DriveOfHost(canonical);
  if (!drive) return "";
  // A drive rooted at "/" keeps the whole path because the loop expects rest to start with a
  // slash: root "/srv/c" and "/srv/c/Win/a.ini" give rest "/Win/a.ini" and "C:\Win\a.ini".
  std::string rest = drive->root == "/" ? canonical : canonical.substr(drive->root.size());
  std::string dos = std::string(1, drive->letter) + ":";
  size_t pos = 0;
  while (pos < rest.size()) {
    size_t slash = rest.find('/', pos + 1);
    if (slash == std::string::npos) slash = rest.size();
    std::string name = rest.substr(pos + 1, slash - pos - 1);
    if (!name.empty()) dos += "\\" + HostNameToDos(name);
    pos = slash;
  }
  // The drive's own root leaves rest empty, and "C:" becomes "C:\".
  if (dos.size() == 2) dos += "\\";
  return dos;
}

}  // namespace platform
