// The program's own module, command line, start-up information and process.
#include "platform/kernel/program.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/kernel/codepage.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/file_rules.h"
#include "platform/kernel/host_file.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/machine.h"
#include "platform/kernel/module_search.h"

namespace {

// The program's instance handle: where a Windows program's image is loaded.
const HMODULE kInstance = reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x00400000));

std::string& ModuleOverride() {
  static std::string name;
  return name;
}

std::unique_ptr<std::string>& CommandLine() {
  static std::unique_ptr<std::string> line;
  return line;
}

std::string Quoted(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t") == std::string::npos) return argument;
  return "\"" + argument + "\"";
}

// The command line from the host's arguments, in code page 1252.
std::string HostCommandLine() {
  std::string line = Quoted(platform::ModuleFileName());
  std::string args;
  if (platform::ReadHostFile("/proc/self/cmdline", &args) != 0) return line;
  size_t pos = args.find('\0');  // skip argv[0]
  while (pos != std::string::npos && pos + 1 < args.size()) {
    size_t end = args.find('\0', pos + 1);
    if (end == std::string::npos) end = args.size();
    line += " " + Quoted(platform::Utf8ToAnsi(args.substr(pos + 1, end - pos - 1)));
    pos = end;
  }
  return line;
}

}  // namespace

namespace platform {

std::string ModuleFileName() {
  if (!ModuleOverride().empty()) return ModuleOverride();
  char exe[4096];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return "";
  return HostToDos(std::string(exe, static_cast<size_t>(n)));
}

void SetModuleFileNameOverride(const std::string& dos_path) { ModuleOverride() = dos_path; }

void SetCommandLine(const std::string& command_line) {
  CommandLine() = std::make_unique<std::string>(command_line);
}

}  // namespace platform

HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName) {
  if (!lpModuleName) return kInstance;
  // The program's own file name, with or without its directory or extension.
  std::string own = platform::ModuleFileName();
  std::string base = own.substr(own.rfind('\\') + 1);
  std::string asked = lpModuleName;
  // Without an extension the name is a library's (".DLL"); a trailing dot means none.
  std::string asked_base = platform::WithDefaultExtension(asked.substr(asked.find_last_of("\\/") + 1), ".DLL");
  bool with_path = asked.find_first_of("\\/") != std::string::npos;
  if (with_path ? platform::AnsiEqualNoCase(asked, own) : platform::AnsiEqualNoCase(asked_base, base))
    return kInstance;
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

// Only the program's own module has a file name here; libraries loaded with
// LoadLibraryA are not modules of the program's image.
DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
  if (hModule && hModule != kInstance) return platform::Fail(ERROR_MOD_NOT_FOUND, 0u);
  if (!lpFilename || nSize == 0) return platform::Fail(ERROR_INSUFFICIENT_BUFFER, 0u);
  std::string name = platform::ModuleFileName();
  size_t n = std::min<size_t>(name.size(), nSize - 1);
  memcpy(lpFilename, name.data(), n);
  lpFilename[n] = '\0';
  if (n < name.size()) SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return static_cast<DWORD>(n);
}

LPSTR WINAPI GetCommandLineA() {
  if (!CommandLine()) platform::SetCommandLine(HostCommandLine());
  return CommandLine()->data();
}

void WINAPI GetStartupInfoA(LPSTARTUPINFOA lpStartupInfo) {
  memset(lpStartupInfo, 0, sizeof *lpStartupInfo);
  lpStartupInfo->cb = sizeof *lpStartupInfo;
}

DWORD WINAPI GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

DWORD WINAPI GetCurrentThreadId() { return static_cast<DWORD>(gettid()); }

void WINAPI ExitProcess(UINT uExitCode) {
  fflush(nullptr);
  exit(static_cast<int>(uExitCode));
}
