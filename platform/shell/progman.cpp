// The machine's Program Manager: a DDE server in this process, started by running
// "progman.exe" (the kernel's built-in programs), answering the names of its groups.
// The machine settings that change it are described in shell.h.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/advapi/registry.h"
#include "platform/kernel/builtin_programs.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/machine.h"
#include "platform/shell/shell.h"
#include "platform/user/dde.h"

// Nothing names this file's objects, so the linker is told to keep it (see CMakeLists.txt).
extern "C" const int quendel_program_manager_anchor = 1;

namespace platform {
namespace {

const char kShellFoldersKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

struct ProgramManager {
  DWORD instance = 0;
  HSZ service = nullptr;
};

ProgramManager& Running() {
  static ProgramManager pm;
  return pm;
}

std::string Setting() { return AnsiUpper(Machine::Current().Setting("settings", "progman")); }

// The Start menu's Programs folder, as Explorer records it; the Windows directory's when
// the record is missing.
std::string ProgramsFolder() {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kShellFoldersKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
    char text[MAX_PATH] = "";
    DWORD size = sizeof text - 1, type = 0;
    LONG status = RegQueryValueExA(key, "Programs", nullptr, &type, reinterpret_cast<LPBYTE>(text), &size);
    RegCloseKey(key);
    if (status == ERROR_SUCCESS && type == REG_SZ && size > 0) {
      text[std::min<DWORD>(size, sizeof text - 1)] = '\0';
      if (text[0]) return text;
    }
  }
  char windows[MAX_PATH];
  UINT n = GetWindowsDirectoryA(windows, sizeof windows);
  if (n == 0 || n >= sizeof windows) return "";
  return std::string(windows) + "\\Start Menu\\Programs";
}

// The group list: each folder's name followed by CR LF, then the terminating zero that
// CF_TEXT data carries.
std::string GroupList() {
  std::vector<std::string> names;
  std::string folder = ProgramsFolder();
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA((folder + "\\*.*").c_str(), &data);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      std::string name = data.cFileName;
      if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(search, &data));
    FindClose(search);
  }
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return AnsiCompare(a, b, true) < 0; });
  std::string text;
  for (const std::string& name : names) text += name + "\r\n";
  return text;
}

bool Named(DWORD instance, HSZ hsz, const char* name) {
  char text[256];
  DdeQueryStringA(instance, hsz, text, sizeof text, CP_WINANSI);
  return AnsiEqualNoCase(text, name);
}

HDDEDATA CALLBACK Callback(UINT type, UINT format, HCONV, HSZ hsz1, HSZ hsz2, HDDEDATA, ULONG_PTR, ULONG_PTR) {
  DWORD instance = Running().instance;
  switch (type) {
    case XTYP_CONNECT:
      return reinterpret_cast<HDDEDATA>(static_cast<ULONG_PTR>(Named(instance, hsz1, "PROGMAN")));
    case XTYP_REQUEST: {
      if (Setting() == "UNRESPONSIVE") return CBR_BLOCK;
      if (format != CF_TEXT || !(Named(instance, hsz2, "Progman") || Named(instance, hsz2, "Groups"))) return nullptr;
      std::string text = GroupList();
      return DdeCreateDataHandle(instance, reinterpret_cast<LPBYTE>(text.data()), DWORD(text.size() + 1), 0, hsz2,
                                 CF_TEXT, 0);
    }
    case XTYP_EXECUTE:
    case XTYP_POKE:
      // Group and item commands are not carried out: shortcuts are shell links here.
      return reinterpret_cast<HDDEDATA>(static_cast<ULONG_PTR>(DDE_FNOTPROCESSED));
    default:
      return nullptr;
  }
}

void Stop() { Running() = ProgramManager{}; }

// The built-in program "progman.exe".
DWORD Start(const std::string&) {
  if (Setting() == "UNAVAILABLE") return ERROR_FILE_NOT_FOUND;
  ProgramManager& pm = Running();
  if (pm.instance) return 0;
  if (DdeInitializeA(&pm.instance, Callback, APPCLASS_STANDARD | CBF_SKIP_REGISTRATIONS | CBF_SKIP_UNREGISTRATIONS,
                     0) != DMLERR_NO_ERROR) {
    pm.instance = 0;
    return ERROR_NOT_ENOUGH_MEMORY;
  }
  pm.service = DdeCreateStringHandleA(pm.instance, "PROGMAN", CP_WINANSI);
  if (!pm.service || !DdeNameService(pm.instance, pm.service, nullptr, DNS_REGISTER)) {
    DdeUninitialize(pm.instance);
    Stop();
    return ERROR_NOT_ENOUGH_MEMORY;
  }
  return 0;
}

struct Registration {
  Registration() {
    RegisterBuiltinProgram("PROGMAN.EXE", Start);
    // The DDE tables are emptied by their own reset hook; the server goes with them.
    Machine::AddResetHook(Stop);
  }
} registration;

}  // namespace

bool ProgramManagerRunning() { return Running().instance != 0; }

}  // namespace platform
