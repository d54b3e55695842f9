// Commands that show or advance the machine's state: reg export, renames, reboot, status,
// shortcuts (each link file with its name, target, working directory and arguments).
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/advapi/regedit4.h"
#include "platform/advapi/registry.h"
#include "platform/advapi/registry_store.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/host_file.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/startup.h"
#include "platform/shell/shell_link_file.h"
#include "tools/machine/commands.h"

namespace machine_tool {
namespace {

struct Root {
  const char* name;
  const char* shortName;
  platform::HiveId hive;
};
// The two roots an export can start from. A key may begin with the long or the short name,
// compared without case.
constexpr Root kRoots[] = {
    {"HKEY_LOCAL_MACHINE", "HKLM", platform::HiveId::kLocalMachine},
    {"HKEY_CURRENT_USER", "HKCU", platform::HiveId::kCurrentUser},
};

// Machine strings are ANSI; Print converts them to UTF-8 before they reach standard output.
void Print(const std::string& ansi) { std::fputs(platform::AnsiToUtf8(ansi).c_str(), stdout); }

// An empty target means a delete. replace false marks a move that happens only when the target is
// absent, e.g. "registry: C:\A.NEW -> C:\A.DLL (only if absent)".
std::string Describe(const platform::QueuedRename& r) {
  std::string origin = r.origin == platform::QueuedRename::Origin::kWininit ? "wininit.ini" : "registry";
  if (r.target.empty()) return origin + ": delete " + r.source;
  return origin + ": " + r.source + " -> " + r.target + (r.replace ? "" : " (only if absent)");
}

// The DOS paths of the files in a directory tree that match `pattern`, sorted.
void Collect(const std::string& directory, const char* pattern, std::vector<std::string>* found) {
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA((directory + "\\*").c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return;
  std::vector<std::string> subdirectories;
  do {
    std::string name = data.cFileName;
    if (name == "." || name == "..") continue;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      subdirectories.push_back(directory + "\\" + name);
    } else if (name.size() >= 4 && platform::AnsiEqualNoCase(name.substr(name.size() - 4), pattern)) {
      found->push_back(directory + "\\" + name);
    }
  } while (FindNextFileA(search, &data));
  FindClose(search);
  // Subdirectories are walked only after FindClose, so at most one search handle is open at a time
  // however deep the tree goes.
  for (const std::string& sub : subdirectories) Collect(sub, pattern, found);
}

std::string ProgramsFolder() {
  HKEY key = nullptr;
  char text[MAX_PATH] = "";
  // One byte is held back so the value can be terminated even when the stored string lacks its
  // terminator.
  DWORD size = sizeof text - 1, type = 0;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", 0,
                    KEY_READ, &key) == ERROR_SUCCESS) {
    if (RegQueryValueExA(key, "Programs", nullptr, &type, reinterpret_cast<LPBYTE>(text), &size) != ERROR_SUCCESS ||
        type != REG_SZ) {
      text[0] = 0;
    }
    // size is the byte count the query returned; min keeps the terminator's index inside the
    // buffer.
    text[std::min<DWORD>(size, sizeof text - 1)] = 0;
    RegCloseKey(key);
  }
  // Falls back to Start Menu\Programs under the Windows directory when the key or value is
  // missing, is not REG_SZ, or is empty.
  if (text[0]) return text;
  char windows[MAX_PATH];
  GetWindowsDirectoryA(windows, sizeof windows);
  return std::string(windows) + "\\Start Menu\\Programs";
}

// What a link file says, one indented line a field; the reason when it is not a link.
std::string DescribeLink(const std::string& dos) {
  std::string host, bytes, error;
  // DosToHost and ReadHostFile return nonzero on failure; both failures give the same message.
  if (platform::DosToHost(dos.c_str(), &host) || platform::ReadHostFile(host, &bytes)) return "  (cannot be read)\n";
  platform::ShellLinkData link;
  if (!platform::DecodeShellLink(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), &link, &error)) {
    return "  (not a shell link: " + error + ")\n";
  }
  return "  name: " + link.name + "\n  target: " + link.target + "\n  working directory: " + link.workingDirectory +
         "\n  arguments: " + link.arguments + "\n";
}

}  // namespace

int RegExport(const Args& args) {
  // Accepts exactly "export", optionally followed by one key.
  if (args.empty() || args[0] != "export" || args.size() > 2) return Fail(2, "reg: use \"reg export [KEY]\"");
  std::string out = "REGEDIT4\r\n\r\n";
  // Without a key both roots are exported in full, HKEY_LOCAL_MACHINE first, each hive refreshed
  // before it is read.
  if (args.size() == 1) {
    for (const Root& root : kRoots) {
      platform::RegistryHive& hive = platform::Hive(root.hive);
      // A nonzero Refresh result means the stored hive could not be loaded; Damage tells why.
      if (hive.Refresh()) return Fail(1, "the registry is damaged: " + hive.Damage());
      out += platform::FormatRegedit4Keys(hive.Root(), root.name, true);
    }
  } else {
    const std::string key = platform::Utf8ToAnsi(args[1]);
    const size_t slash = key.find('\\');
    // The root is the text before the first backslash, so "HKCU" alone exports that whole root
    // with an empty list of names.
    const std::string rootName = key.substr(0, slash);
    const Root* root = nullptr;
    for (const Root& r : kRoots) {
      // The table is walked to its end, so with several matches the last one would win.
      if (platform::AnsiEqualNoCase(rootName, r.name) || platform::AnsiEqualNoCase(rootName, r.shortName)) root = &r;
    }
    if (!root) return Fail(2, "reg export: the key must start with HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER");
    std::vector<std::string> names;
    if (!platform::SplitRegistryPath(slash == std::string::npos ? "" : key.substr(slash + 1), &names)) {
      return Fail(2, "reg export: not a key path: " + args[1]);
    }
    platform::RegistryHive& hive = platform::Hive(root->hive);
    if (hive.Refresh()) return Fail(1, "the registry is damaged: " + hive.Damage());
    // The header names each key as the registry stores it.
    std::string path = root->name;
    platform::RegistryNode* node = &hive.Root();
    for (const std::string& name : names) {
      node = node->Find(name);
      if (!node) return Fail(1, "reg export: no such key: " + args[1]);
      // The node's own name is used rather than the typed one.
      path += "\\" + node->Name();
    }
    out += platform::FormatRegedit4Keys(*node, path, false);
  }
  // Written with fwrite and not Print, so the REGEDIT4 text keeps its CR LF line ends and code
  // page 1252 bytes with no UTF-8 conversion.
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}

int Renames(const Args& args) {
  if (!args.empty()) return Fail(2, "renames: takes no arguments");
  for (const platform::QueuedRename& r : platform::QueuedRenames()) Print(Describe(r) + "\n");
  return 0;
}

int Reboot(const Args& args) {
  if (!args.empty()) return Fail(2, "reboot: takes no arguments");
  int status = 0;
  // RestartMachine reports every step it carried out. A failure only sets status 1, and the loop
  // goes on to print the remaining steps.
  for (const platform::RestartStep& step : platform::RestartMachine()) {
    if (step.error) {
      Print("failed (Windows error " + std::to_string(step.error) + "): " + Describe(step.rename) + "\n");
      status = 1;
    } else {
      Print("done: " + Describe(step.rename) + "\n");
    }
  }
  return status;
}

int Status(const Args& args) {
  if (!args.empty()) return Fail(2, "status: takes no arguments");
  char windows[MAX_PATH];
  GetWindowsDirectoryA(windows, sizeof windows);
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA((std::string(windows) + "\\*.MIF").c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return Fail(1, "no status report in " + platform::AnsiToUtf8(windows));
  std::string latest;
  ULONGLONG latestTime = 0;
  do {
    // FILETIME is split into two 32-bit halves; joined, they compare as one 64-bit count. Because
    // of >=, the later-listed file wins a tie.
    ULONGLONG t = ULONGLONG(data.ftLastWriteTime.dwHighDateTime) << 32 | data.ftLastWriteTime.dwLowDateTime;
    if (latest.empty() || t >= latestTime) {
      latest = data.cFileName;
      latestTime = t;
    }
  } while (FindNextFileA(search, &data));
  FindClose(search);
  std::string host, text;
  // cFileName holds only the file's name, so the Windows directory is put back in front.
  const std::string dos = std::string(windows) + "\\" + latest;
  if (platform::DosToHost(dos.c_str(), &host) || platform::ReadHostFile(host, &text)) {
    return Fail(1, "cannot read " + platform::AnsiToUtf8(dos));
  }
  // Prints the report's DOS path on one line, then the file's text unchanged.
  Print(dos + "\n" + text);
  return 0;
}

int Shortcuts(const Args& args) {
  if (!args.empty()) return Fail(2, "shortcuts: takes no arguments");
  std::vector<std::string> links;
  Collect(ProgramsFolder(), ".lnk", &links);
  // Collect lists files directory by directory; sorting gives an order by full path instead.
  std::sort(links.begin(), links.end());
  for (const std::string& link : links) Print(link + "\n" + DescribeLink(link));
  return 0;
}

}  // namespace machine_tool
