// CreateProcessA and WinExec. A program of the machine is a host file that the host can run:
// an ELF executable, or a script starting with "#!", with its run bit. It is started detached
// (in its own session, not a child the caller must wait for) with the command line's
// arguments split as the Microsoft C runtime splits them, converted to UTF-8. Anything else,
// such as a real Windows program, fails with ERROR_BAD_EXE_FORMAT. A program the machine
// provides itself (builtin_programs.h) is started by its starter, in this process.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/builtin_programs.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/file_rules.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/host_file.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/module_search.h"

extern char** environ;

namespace platform {
namespace {

constexpr UINT kWinExecStarted = 33;     // WinExec succeeds with a value above 31

class ProcessObject : public KernelObject {
 public:
  explicit ProcessObject(pid_t pid) : pid(pid) {}
  pid_t pid;  // -1 for a program the machine runs in this process
};

std::map<std::string, BuiltinProgramStarter>& BuiltinPrograms() {
  static std::map<std::string, BuiltinProgramStarter> programs;  // by upper-case file name
  return programs;
}

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// The program's name at the start of a command line (quoted or up to the first blank), and
// the rest of the line after it.
void SplitProgram(const std::string& line, std::string* program, std::string* rest) {
  size_t i = 0;
  while (i < line.size() && IsSpace(line[i])) ++i;
  size_t end;
  if (i < line.size() && line[i] == '"') {
    end = line.find('"', i + 1);
    if (end == std::string::npos) end = line.size();
    *program = line.substr(i + 1, end - i - 1);
    if (end < line.size()) ++end;
  } else {
    end = i;
    while (end < line.size() && !IsSpace(line[end])) ++end;
    *program = line.substr(i, end - i);
  }
  *rest = line.substr(end);
}

}  // namespace

void RegisterBuiltinProgram(const std::string& fileName, BuiltinProgramStarter start) {
  BuiltinPrograms()[AnsiUpper(fileName)] = start;
}

BuiltinProgramStarter FindBuiltinProgram(const std::string& programName) {
  std::string name = AnsiUpper(WithDefaultExtension(programName, ".EXE"));
  size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos) {
    char windows[MAX_PATH];
    UINT n = GetWindowsDirectoryA(windows, sizeof windows);
    std::string full;
    if (n == 0 || n >= sizeof windows || FullDosPath(name.c_str(), &full)) return nullptr;
    size_t cut = full.find_last_of('\\');
    if (AnsiUpper(full.substr(0, cut)) != AnsiUpper(windows)) return nullptr;
    name = full.substr(cut + 1);
  }
  auto it = BuiltinPrograms().find(name);
  return it == BuiltinPrograms().end() ? nullptr : it->second;
}

// 2n backslashes before a quote give n backslashes and the quote's meaning, 2n+1 give n and
// a literal quote; "" inside quotes gives a literal quote.
std::vector<std::string> SplitArguments(const std::string& text) {
  std::vector<std::string> args;
  size_t i = 0;
  while (true) {
    while (i < text.size() && IsSpace(text[i])) ++i;
    if (i >= text.size()) break;
    std::string arg;
    bool quoted = false;
    while (i < text.size() && (quoted || !IsSpace(text[i]))) {
      if (text[i] == '\\') {
        size_t n = 0;
        while (i < text.size() && text[i] == '\\') ++n, ++i;
        if (i < text.size() && text[i] == '"') {
          arg.append(n / 2, '\\');
          if (n % 2) {
            arg.push_back('"');
            ++i;
          }
        } else {
          arg.append(n, '\\');
        }
      } else if (text[i] == '"') {
        if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
          arg.push_back('"');
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
      } else {
        arg.push_back(text[i++]);
      }
    }
    args.push_back(arg);
  }
  return args;
}

namespace {

// Whether the host can run the file: 0, ERROR_BAD_EXE_FORMAT or ERROR_ACCESS_DENIED.
DWORD CheckRunnable(const std::string& host) {
  char magic[4] = {0, 0, 0, 0};
  int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Win32FromErrno(errno);
  ssize_t n = read(fd, magic, sizeof magic);
  close(fd);
  bool elf = n == 4 && std::memcmp(magic, "\x7f" "ELF", 4) == 0;
  bool script = n >= 2 && magic[0] == '#' && magic[1] == '!';
  if (!elf && !script) return ERROR_BAD_EXE_FORMAT;
  return access(host.c_str(), X_OK) == 0 ? 0 : ERROR_ACCESS_DENIED;
}

// Environment strings of an ANSI environment block ("A=B\0C=D\0\0"), as UTF-8; the machine's
// name is kept so that the program runs on the same machine.
std::vector<std::string> Environment(const char* block) {
  std::vector<std::string> env;
  bool hasMachine = false;
  if (!block) {
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    return env;
  }
  for (const char* p = block; *p; p += std::strlen(p) + 1) {
    env.push_back(AnsiToUtf8(p));
    hasMachine = hasMachine || env.back().compare(0, 16, "QUENDEL_MACHINE=") == 0;
  }
  if (!hasMachine && std::getenv("QUENDEL_MACHINE")) {
    env.push_back(std::string("QUENDEL_MACHINE=") + std::getenv("QUENDEL_MACHINE"));
  }
  return env;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

bool ReadAll(int fd, void* out, size_t n) {
  auto* p = static_cast<char*>(out);
  while (n) {
    ssize_t got = read(fd, p, n);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got;
    n -= size_t(got);
  }
  return true;
}

// Starts the program in its own session; the intermediate child reports the program's pid,
// and the program's exec failure (if any) comes back through the same close-on-exec pipe.
// Returns 0 with *pid, or the Windows error.
DWORD Spawn(const std::string& host, std::vector<std::string> args, std::vector<std::string> env,
            const std::string& directory, pid_t* pid) {
  std::vector<char*> argv = Pointers(args);
  std::vector<char*> envp = Pointers(env);
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return Win32FromErrno(errno);
  pid_t middle = fork();
  if (middle < 0) {
    close(fds[0]);
    close(fds[1]);
    return ERROR_NOT_ENOUGH_MEMORY;
  }
  if (middle == 0) {
    setsid();
    pid_t child = fork();
    if (child == 0) {
      int in = open("/dev/null", O_RDONLY);
      if (in >= 0) dup2(in, 0);
      int err = chdir(directory.c_str()) == 0 ? 0 : errno;
      if (!err) {
        execve(host.c_str(), argv.data(), envp.data());
        err = errno;
      }
      ssize_t ignored = write(fds[1], &err, sizeof err);
      (void)ignored;
      _exit(127);
    }
    ssize_t ignored = write(fds[1], &child, sizeof child);
    (void)ignored;
    _exit(child < 0 ? 1 : 0);
  }
  close(fds[1]);
  int status = 0;
  while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  pid_t child = -1;
  int err = 0;
  DWORD result = 0;
  if (!ReadAll(fds[0], &child, sizeof child) || child < 0) {
    result = ERROR_NOT_ENOUGH_MEMORY;
  } else if (ReadAll(fds[0], &err, sizeof err)) {
    result = err == ENOEXEC ? ERROR_BAD_EXE_FORMAT : Win32FromErrno(err);
  }
  close(fds[0]);
  *pid = child;
  return result;
}

}  // namespace
}  // namespace platform

BOOL WINAPI CreateProcessA(LPCSTR lpApplicationName, LPSTR lpCommandLine, LPSECURITY_ATTRIBUTES lpProcessAttributes,
                           LPSECURITY_ATTRIBUTES lpThreadAttributes, BOOL bInheritHandles, DWORD dwCreationFlags,
                           LPVOID lpEnvironment, LPCSTR lpCurrentDirectory, LPSTARTUPINFOA lpStartupInfo,
                           LPPROCESS_INFORMATION lpProcessInformation) {
  using namespace platform;
  std::string line = lpCommandLine ? lpCommandLine : "";
  std::string program, rest;
  SplitProgram(line, &program, &rest);
  std::string name = lpApplicationName ? std::string(lpApplicationName) : program;
  if (name.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (BuiltinProgramStarter start = FindBuiltinProgram(name)) {
    DWORD error = start(lpApplicationName ? line : rest);
    if (error) {
      SetLastError(error);
      return FALSE;
    }
    if (lpProcessInformation) {
      lpProcessInformation->hProcess = AddHandle(std::make_unique<ProcessObject>(-1));
      lpProcessInformation->hThread = AddHandle(std::make_unique<ProcessObject>(-1));
      lpProcessInformation->dwProcessId = GetCurrentProcessId();
      lpProcessInformation->dwThreadId = GetCurrentThreadId();
    }
    return TRUE;
  }
  std::string dos, host;
  DWORD error = 0;
  if (lpApplicationName) {
    // The name is taken as it is, from the current directory; no search.
    error = FullDosPath(WithDefaultExtension(name, ".EXE").c_str(), &dos);
    if (!error) error = DosToHost(dos.c_str(), &host);
    struct stat st;
    if (!error && (stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode))) error = MissingFileError(host);
  } else {
    error = FindModuleFile(WithDefaultExtension(name, ".EXE"), &dos, &host);
  }
  if (!error) error = CheckRunnable(host);

  std::string directory;
  if (!error) {
    std::string dosDirectory = lpCurrentDirectory ? lpCurrentDirectory : CurrentDosDirectory();
    struct stat st;
    if (DosToHost(dosDirectory.c_str(), &directory) || stat(directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      error = ERROR_DIRECTORY;
    }
  }
  pid_t pid = -1;
  if (!error) {
    std::vector<std::string> args{host};
    for (const std::string& arg : SplitArguments(rest)) args.push_back(AnsiToUtf8(arg));
    error = Spawn(host, std::move(args), Environment(static_cast<const char*>(lpEnvironment)), directory, &pid);
  }
  if (error) {
    SetLastError(error);
    return FALSE;
  }
  if (lpProcessInformation) {
    lpProcessInformation->hProcess = AddHandle(std::make_unique<ProcessObject>(pid));
    lpProcessInformation->hThread = AddHandle(std::make_unique<ProcessObject>(pid));
    lpProcessInformation->dwProcessId = DWORD(pid);
    lpProcessInformation->dwThreadId = DWORD(pid);
  }
  return TRUE;
}

UINT WINAPI WinExec(LPCSTR lpCmdLine, UINT uCmdShow) {
  if (!lpCmdLine) return 0;
  std::string line = lpCmdLine;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return platform::kWinExecStarted;
  }
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
      return ERROR_FILE_NOT_FOUND;
    case ERROR_PATH_NOT_FOUND:
      return ERROR_PATH_NOT_FOUND;
    case ERROR_BAD_EXE_FORMAT:
      return ERROR_BAD_FORMAT;  // WinExec's code for a bad program
    default:
      return 0;
  }
}
