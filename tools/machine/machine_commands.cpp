// Commands that set the machine up: init, set, use, unuse, insert, install-status-library.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/advapi/registry_store.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/machine.h"
#include "tools/machine/commands.h"

namespace machine_tool {
namespace {

// stat follows symbolic links, so a link to a directory counts as a directory.
bool IsDirectory(const std::string& host) {
  struct stat st;
  return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

int Init(const Args& args) {
  std::string directory, version = "95";
  for (size_t i = 0; i < args.size(); ++i) {
    // A trailing --version with nothing after it falls through to the option check and fails as an
    // unknown option.
    if (args[i] == "--version" && i + 1 < args.size()) {
      version = args[++i];
    } else if (!args[i].empty() && args[i][0] == '-') {
      return Fail(2, "init: unknown option " + args[i]);
    } else if (directory.empty()) {
      directory = args[i];
    } else {
      return Fail(2, "init: more than one directory given");
    }
  }
  if (version != "95" && version != "nt4") return Fail(2, "init: --version must be 95 or nt4");
  // The variable is set before DefaultDirectory is asked, so a given DIR is the directory that
  // gets checked and built.
  if (!directory.empty()) setenv("QUENDEL_MACHINE", std::filesystem::absolute(directory).c_str(), 1);
  const std::string where = platform::Machine::DefaultDirectory();
  struct stat st;
  // An existing machine.ini marks an existing machine; init refuses rather than build over it.
  if (stat((where + "/machine.ini").c_str(), &st) == 0) return Fail(1, where + " is already a machine");
  platform::Machine::Reset();
  platform::Machine& machine = platform::Machine::Current();
  std::string error;
  // Only nt4 is written to machine.ini; 95 is the default that is never written.
  if (version != "95" && !machine.SetSetting("machine", "version", version, &error)) return Fail(1, error);
  // EnsureRegistry returns zero on success and a Windows error code otherwise.
  if (DWORD code = platform::EnsureRegistry()) {
    return Fail(1, "cannot write the registry of " + where + " (Windows error " + std::to_string(code) + ")");
  }
  std::printf("a fresh Windows %s PC in %s\n", version == "95" ? "95" : "NT 4.0", where.c_str());
  return 0;
}

int Set(const Args& args) {
  if (args.size() != 3) return Fail(2, "set: needs SECTION KEY VALUE");
  std::string error;
  if (!platform::Machine::Current().SetSetting(args[0], args[1], args[2], &error)) return Fail(1, error);
  return 0;
}

static int InUse(const Args& args, bool inUse) {
  if (args.size() != 1) return Fail(2, std::string(inUse ? "use" : "unuse") + ": needs one DOS path");
  // Command-line text is UTF-8 and machine paths are ANSI, so the path is converted first.
  // DosToHost only checks that the machine can reach the path; the host path is not used
  // afterwards.
  const std::string dos = platform::Utf8ToAnsi(args[0]);
  std::string host, error;
  if (DWORD code = platform::DosToHost(dos.c_str(), &host)) {
    return Fail(1, "not a DOS path of this machine: " + args[0] + " (Windows error " + std::to_string(code) + ")");
  }
  if (!platform::Machine::Current().SetInUse(dos, inUse, &error)) return Fail(1, error);
  return 0;
}

int Use(const Args& args) { return InUse(args, true); }
int Unuse(const Args& args) { return InUse(args, false); }

int Insert(const Args& args) {
  std::string label;
  Args rest;
  for (size_t i = 0; i < args.size(); ++i) {
    // A trailing --label with nothing after it is kept among the positional arguments, so the
    // count check below rejects it.
    if (args[i] == "--label" && i + 1 < args.size()) {
      label = args[++i];
    } else {
      rest.push_back(args[i]);
    }
  }
  if (rest.size() != 2) return Fail(2, "insert: needs a drive such as A: and a directory");
  const std::string& letter = rest[0];
  // Accepts "a", "A" or "a:"; "AB" and "A:\" fail.
  if (letter.empty() || letter.size() > 2 || (letter.size() == 2 && letter[1] != ':') || !std::isalpha(letter[0])) {
    return Fail(2, "insert: not a drive letter: " + letter);
  }
  std::string host = std::filesystem::absolute(rest[1]).lexically_normal().string();
  // lexically_normal keeps the trailing slash of "dir/", so it is dropped here; the size check
  // keeps the root "/" intact.
  if (host.size() > 1 && host.back() == '/') host.pop_back();
  if (!IsDirectory(host)) return Fail(1, "insert: not a directory: " + rest[1]);
  platform::Machine& machine = platform::Machine::Current();
  const char drive = char(std::toupper(letter[0]));
  platform::Drive d;
  // An existing drive keeps its type and its other fields and gets only a new directory and label,
  // so an omitted --label clears the old label.
  if (const platform::Drive* existing = machine.FindDrive(drive)) {
    d = *existing;
  } else {
    d.letter = drive;
    d.type = DRIVE_REMOVABLE;
  }
  d.directory = host;
  d.label = label;
  std::string error;
  if (!machine.SetDrive(d, &error)) return Fail(1, error);
  return 0;
}

int InstallStatusLibrary(const Args& args) {
  if (args.size() > 1) return Fail(2, "install-status-library: at most one file");
  std::string source;
  if (args.empty()) {
    char self[PATH_MAX];
    // readlink does not terminate its result, so one byte is held back for the terminator;
    // /proc/self/exe makes the default the directory of this executable.
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return Fail(1, "install-status-library: cannot find my own directory");
    self[n] = 0;
    source = std::filesystem::path(self).parent_path() / "ismif32.dll";
  } else {
    source = std::filesystem::absolute(args[0]);
  }
  struct stat st;
  if (stat(source.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return Fail(1, "no status library at " + source);
  // The copy runs on the machine, so the source must be reachable as a DOS path; an empty result
  // means the machine cannot reach it.
  const std::string dos = platform::HostToDos(source);
  char system[MAX_PATH];
  GetSystemDirectoryA(system, sizeof system);
  const std::string target = std::string(system) + "\\ismif32.dll";
  // FALSE lets CopyFileA overwrite a library that is already there.
  if (dos.empty() || !CopyFileA(dos.c_str(), target.c_str(), FALSE)) {
    return Fail(1, "cannot copy " + source + " to " + target + " (Windows error " + std::to_string(GetLastError()) +
                       ")");
  }
  std::printf("%s\n", platform::AnsiToUtf8(target).c_str());
  return 0;
}

}  // namespace machine_tool
