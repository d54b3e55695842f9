/*
 * Carries out, on the current machine, the file replacements queued for the next Windows start,
 * reading them from two queues: the [rename] section of wininit.ini, parsed here line by line, and
 * the session manager key's pending operations. QueuedRenames only reports both lists.
 * RestartMachine releases every file in use, runs wininit.ini's renames and then moves that file
 * to wininit.bak, then runs the registry's renames and deletes the value, so each queue is
 * consumed once. Every rename goes through CarryOut, and its error is recorded without stopping
 * the steps that follow.
 */
#include "platform/kernel/startup.h"

#include "platform/advapi/registry.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/file_ops.h"
#include "platform/kernel/host_file.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/machine.h"

namespace platform {
namespace {

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

std::string WindowsFile(const char* name) {
  char dir[MAX_PATH];
  GetWindowsDirectoryA(dir, sizeof dir);
  return std::string(dir) + "\\" + name;
}

// The [rename] lines of wininit.ini, in order.
std::vector<QueuedRename> WininitRenames() {
  std::vector<QueuedRename> renames;
  std::string host, text;
  // A path that cannot be resolved or a file that cannot be read yields no renames.
  if (DosToHost(WindowsFile("wininit.ini").c_str(), &host) || ReadHostFile(host, &text)) return renames;
  bool inRename = false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line = Trim(line);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      size_t close = line.find(']');
      // A section header without ']' also ends the [rename] section.
      inRename = close != std::string::npos && AnsiEqualNoCase(Trim(line.substr(1, close - 1)), "rename");
      continue;
    }
    size_t eq = line.find('=');
    if (!inRename || eq == std::string::npos) continue;
    std::string target = Trim(line.substr(0, eq));
    std::string source = Trim(line.substr(eq + 1));
    if (source.empty()) continue;
    // An empty target means the source is deleted; wininit.ini lines always carry replace = true.
    if (AnsiEqualNoCase(target, "NUL")) target.clear();
    renames.push_back({QueuedRename::Origin::kWininit, source, target, true});
  }
  return renames;
}

std::string WithoutNtPrefix(const std::string& path) {
  const std::string prefix = kNtPathPrefix;
  return path.compare(0, prefix.size(), prefix) == 0 ? path.substr(prefix.size()) : path;
}

// The pending operations of the registry, in order.
std::vector<QueuedRename> RegistryRenames() {
  std::vector<QueuedRename> renames;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManagerKey, 0, KEY_QUERY_VALUE, &key)) return renames;
  std::vector<std::string> strings = ReadPendingOperations(key);
  RegCloseKey(key);
  for (size_t i = 0; i + 1 < strings.size(); i += 2) {
    std::string target = strings[i + 1];
    bool replace = !target.empty() && target[0] == '!';
    if (replace) target.erase(0, 1);
    renames.push_back({QueuedRename::Origin::kRegistry, WithoutNtPrefix(strings[i]), WithoutNtPrefix(target), replace});
  }
  return renames;
}

bool Exists(const std::string& dos) { return GetFileAttributesA(dos.c_str()) != INVALID_FILE_ATTRIBUTES; }

DWORD RemoveFile(const std::string& dos) {
  // Attributes are cleared first so that a read-only file can still be deleted.
  SetFileAttributesA(dos.c_str(), FILE_ATTRIBUTE_NORMAL);
  return DeleteFileA(dos.c_str()) ? 0 : GetLastError();
}

// A missing source fails before the target is touched; an existing target without replace is left
// alone.
DWORD CarryOut(const QueuedRename& r) {
  if (!Exists(r.source)) return ERROR_FILE_NOT_FOUND;
  if (r.target.empty()) return RemoveFile(r.source);
  if (Exists(r.target)) {
    if (!r.replace) return ERROR_ALREADY_EXISTS;
    if (DWORD error = RemoveFile(r.target)) return error;
  }
  return MoveFileA(r.source.c_str(), r.target.c_str()) ? 0 : GetLastError();
}

}  // namespace

std::vector<QueuedRename> QueuedRenames() {
  std::vector<QueuedRename> all = WininitRenames();
  std::vector<QueuedRename> pending = RegistryRenames();
  all.insert(all.end(), pending.begin(), pending.end());
  return all;
}

std::vector<RestartStep> RestartMachine() {
  Machine& machine = Machine::Current();
  // Every in-use mark is cleared before any rename runs.
  for (const std::string& dos : machine.InUse()) machine.SetInUse(dos, false);

  std::vector<RestartStep> steps;
  for (const QueuedRename& r : WininitRenames()) steps.push_back({r, CarryOut(r)});
  const std::string ini = WindowsFile("wininit.ini");
  // The file is moved away only after its renames have run, so the next start finds no [rename]
  // lines.
  if (Exists(ini)) MoveFileWithFlags(ini.c_str(), WindowsFile("wininit.bak").c_str(), MOVEFILE_REPLACE_EXISTING);

  for (const QueuedRename& r : RegistryRenames()) steps.push_back({r, CarryOut(r)});
  HKEY key = nullptr;
  // The value is deleted even when some of its steps failed.
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManagerKey, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
    RegDeleteValueA(key, kPendingRenamesValue);
    RegCloseKey(key);
  }
  return steps;
}

}  // namespace platform
