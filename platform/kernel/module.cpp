// LoadLibraryA, GetProcAddress and FreeLibrary. A library of the machine is a host shared
// object (ELF) under a DOS name, loaded with dlopen. A name without a directory is looked for
// in the program's directory, the current directory, the system directory and the Windows
// directory, in that order; a name without an extension gets ".DLL", as Windows adds it.
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/kernel/dos_path.h"
#include "platform/kernel/file_rules.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/machine.h"
#include "platform/kernel/module_search.h"

namespace platform {
namespace {

struct Loaded {
  void* library;
  int references;
};

std::map<HMODULE, Loaded>& LoadedModules() {
  static std::map<HMODULE, Loaded> modules;
  return modules;
}

bool IsElf(const std::string& host) {
  FILE* f = std::fopen(host.c_str(), "rb");
  if (!f) return false;
  unsigned char magic[4] = {0, 0, 0, 0};
  size_t n = std::fread(magic, 1, 4, f);
  std::fclose(f);
  return n == 4 && std::memcmp(magic, "\x7f" "ELF", 4) == 0;
}

std::string DirectoryOf(const std::string& dos) {
  size_t slash = dos.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : dos.substr(0, slash);
}

}  // namespace

std::string WithDefaultExtension(const std::string& name, const char* extension) {
  size_t slash = name.find_last_of("\\/");
  size_t base = slash == std::string::npos ? 0 : slash + 1;
  if (name.find('.', base) != std::string::npos) {
    // "NAME." means: no extension, and none is added.
    return name.back() == '.' ? name.substr(0, name.size() - 1) : name;
  }
  return name + extension;
}

DWORD FindModuleFile(const std::string& name, std::string* dos, std::string* host) {
  std::vector<std::string> candidates;
  if (name.find_first_of("\\/:") != std::string::npos) {
    candidates.push_back(name);
  } else {
    char system[MAX_PATH], windows[MAX_PATH];
    GetSystemDirectoryA(system, sizeof system);
    GetWindowsDirectoryA(windows, sizeof windows);
    for (const std::string& dir : {DirectoryOf(ModuleFileName()), CurrentDosDirectory(), std::string(system),
                                   std::string(windows)}) {
      if (dir.empty()) continue;
      candidates.push_back(dir.back() == '\\' ? dir + name : dir + "\\" + name);
    }
  }
  DWORD first = 0;
  for (const std::string& candidate : candidates) {
    std::string h;
    DWORD error = DosToHost(candidate.c_str(), &h);
    struct stat st;
    if (!error && stat(h.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      FullDosPath(candidate.c_str(), dos);
      *host = h;
      return 0;
    }
    if (!first) first = error ? error : MissingFileError(h);
  }
  return first ? first : ERROR_FILE_NOT_FOUND;
}

}  // namespace platform

HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName) {
  if (!lpLibFileName || !*lpLibFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::string dos, host;
  if (platform::FindModuleFile(platform::WithDefaultExtension(lpLibFileName, ".DLL"), &dos, &host)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  if (!platform::IsElf(host)) {
    SetLastError(ERROR_BAD_EXE_FORMAT);
    return nullptr;
  }
  void* library = dlopen(host.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    SetLastError(ERROR_BAD_EXE_FORMAT);
    return nullptr;
  }
  HMODULE module = static_cast<HMODULE>(library);
  auto& modules = platform::LoadedModules();
  auto it = modules.find(module);
  if (it == modules.end()) {
    modules[module] = platform::Loaded{library, 1};
  } else {
    // dlopen counts its own references; ours mirror them for FreeLibrary.
    ++it->second.references;
  }
  return module;
}

FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
  auto& modules = platform::LoadedModules();
  auto it = modules.find(hModule);
  if (it == modules.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (!lpProcName || IS_INTRESOURCE(lpProcName)) {
    // Exports by ordinal do not exist in a host library.
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  void* symbol = dlsym(it->second.library, lpProcName);
  if (!symbol) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(symbol);
}

BOOL WINAPI FreeLibrary(HMODULE hLibModule) {
  auto& modules = platform::LoadedModules();
  auto it = modules.find(hLibModule);
  if (it == modules.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  dlclose(it->second.library);
  if (--it->second.references == 0) modules.erase(it);
  return TRUE;
}
