// ShellExecuteA: opening a folder shows it with the host command the machine names (or
// does nothing), opening a program starts it; documents have no associations here.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/kernel/codepage.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/machine.h"
#include "platform/shell/shell.h"

namespace platform {
namespace {

// ShellExecuteA resolves lpFile to a full DOS path, relative to lpDirectory when one is given, and
// picks one case from the file's attributes. A folder goes to OpenFolder, which hands the host
// path to a configured shell command through RunDetached. A program file goes to StartProgram and
// WinExec. Anything else, or any verb but OPEN and EXPLORE, reports no association. Results travel
// as small integers cast to HINSTANCE, with kOpened as the single success value.
constexpr UINT_PTR kOpened = 42;  // any value above 32 means success

HINSTANCE Result(UINT_PTR code) { return reinterpret_cast<HINSTANCE>(code); }

// Runs `command` with `argument` appended, through /bin/sh, in its own session; the
// intermediate child is waited for, the command itself is not. False when it could not
// be started.
bool RunDetached(const std::string& command, const std::string& argument) {
  // Double fork: the middle child starts a new session and exits at once, so the command runs as a
  // grandchild that nobody waits for, and the caller blocks only briefly.
  pid_t middle = fork();
  if (middle < 0) return false;
  if (middle == 0) {
    setsid();
    if (fork() == 0) {
      int null = open("/dev/null", O_RDWR);
      if (null >= 0) dup2(null, 0);
      // The argument reaches the script as $1 rather than being pasted into it, so spaces or
      // quotes in a path are not parsed by the shell; the "sh" after the script fills $0.
      std::string script = command + " \"$1\"";
      execl("/bin/sh", "sh", "-c", script.c_str(), "sh", argument.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    _exit(0);
  }
  int status = 0;
  // Retries when a signal interrupts the wait; success needs the middle child to have exited
  // normally with status 0.
  while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool IsProgram(const std::string& path) {
  size_t dot = path.find_last_of('.');
  // A backslash after the last dot means the dot belongs to a directory, so C:\A.B\GAME is not a
  // program; AnsiUpper lets game.exe match .EXE.
  if (dot == std::string::npos || path.find('\\', dot) != std::string::npos) return false;
  std::string ext = AnsiUpper(path.substr(dot));
  return ext == ".EXE" || ext == ".COM" || ext == ".BAT" || ext == ".PIF";
}

HINSTANCE OpenFolder(const std::string& full) {
  std::string command = Machine::Current().Setting("settings", "open_folder");
  // With no configured command the folder is reported as opened, though nothing is shown.
  if (command.empty()) return Result(kOpened);
  std::string host;
  if (DosToHost(full.c_str(), &host)) return Result(SE_ERR_PNF);
  return Result(RunDetached(command, host) ? kOpened : SE_ERR_ACCESSDENIED);
}

HINSTANCE StartProgram(const std::string& full, LPCSTR parameters, INT show) {
  std::string line = "\"" + full + "\"";
  if (parameters && *parameters) line += std::string(" ") + parameters;
  UINT code = WinExec(line.c_str(), UINT(show));
  // WinExec returns more than 31 on success; 0 maps to SE_ERR_OOM, and any other code, say 2, is
  // returned as it is.
  return Result(code > 31 ? kOpened : code == 0 ? SE_ERR_OOM : code);
}

}  // namespace
}  // namespace platform

HINSTANCE WINAPI ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                               LPCSTR lpDirectory, INT nShowCmd) {
  using namespace platform;
  if (!lpFile || !*lpFile) return Result(SE_ERR_FNF);
  std::string verb = lpOperation ? AnsiUpper(lpOperation) : "OPEN";
  if (verb != "OPEN" && verb != "EXPLORE") return Result(SE_ERR_NOASSOC);
  char saved[MAX_PATH] = "";
  bool changed = false;
  // The current directory changes only so that a relative lpFile resolves against lpDirectory, and
  // it is restored below only if the change took.
  if (lpDirectory && *lpDirectory) {
    GetCurrentDirectoryA(sizeof saved, saved);
    changed = SetCurrentDirectoryA(lpDirectory) != FALSE;
  }
  char full[MAX_PATH];
  DWORD n = GetFullPathNameA(lpFile, sizeof full, full, nullptr);
  HINSTANCE result;
  DWORD attributes = n && n < sizeof full ? GetFileAttributesA(full) : INVALID_FILE_ATTRIBUTES;
  // GetFullPathNameA returns the needed size when the buffer is too small, so an n at or above
  // MAX_PATH means the path did not fit.
  if (n == 0 || n >= sizeof full) {
    result = Result(SE_ERR_PNF);
  } else if (attributes == INVALID_FILE_ATTRIBUTES) {
    result = Result(GetLastError() == ERROR_PATH_NOT_FOUND ? SE_ERR_PNF : SE_ERR_FNF);
  } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    result = OpenFolder(full);
  } else if (verb == "OPEN" && IsProgram(full)) {
    result = StartProgram(full, lpParameters, nShowCmd);
  } else {
    result = Result(SE_ERR_NOASSOC);
  }
  if (changed) SetCurrentDirectoryA(saved);
  return result;
}
