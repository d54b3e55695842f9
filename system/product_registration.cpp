/*
 * Writes the system's records of the installed product under HKEY_LOCAL_MACHINE by two routes: the
 * local SetText and RegistryValue count each text's terminating zero, the WriteRegistry functions
 * do not. Each function opens or creates its own key.
 */
#include "system/product_registration.h"

#include <cstring>

#include "common/path.h"
#include "system/home_directory.h"
#include "system/registry_value.h"

namespace {

const char kAppPathsKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths";
const char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const char kProductKey[] = "SOFTWARE\\Telvaro\\VARNOK";
const DWORD kVarnokStatus = 268435456;  // 0x10000000

void SetText(HKEY key, const char* name, const char* text) {
  RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), DWORD(std::strlen(text) + 1));
}

}  // namespace

void RegisterAppPath(const char* programPath) {
  Path program(programPath);
  CString folder = program.GetFolder();
  CString subKey;
  subKey.Format("%s\\%s", kAppPathsKey, static_cast<LPCSTR>(program.GetFileName()));
  HKEY key = nullptr;
  // When the key cannot be opened or created nothing is written and the failure is not passed on.
  if (RegCreateKeyA(HKEY_LOCAL_MACHINE, subKey, &key) != ERROR_SUCCESS) return;
  // An empty value name sets the key's default value.
  SetText(key, "", programPath);
  SetText(key, "Path", folder);
  RegCloseKey(key);
}

void WriteUninstallEntry(const char* command, const char* keyName, const char* displayName) {
  CString subKey;
  subKey.Format("%s\\%s", kUninstallKey, keyName);
  // Each value is read first and written only because the assignment below marks it modified; the
  // writes happen in the destructors.
  RegistryValue display(HKEY_LOCAL_MACHINE, subKey, "DisplayName", nullptr, TRUE, TRUE);
  display = displayName;
  RegistryValue uninstall(HKEY_LOCAL_MACHINE, subKey, "UninstallString", nullptr, TRUE, TRUE);
  uninstall = command;
  // Leaving the scope writes "UninstallString" first, then "DisplayName".
}

void WriteProductKey(const char* groupFolder) {
  WriteRegistryDword(HKEY_LOCAL_MACHINE, kProductKey, "VarnokStatus", kVarnokStatus);
  WriteRegistryString(HKEY_LOCAL_MACHINE, kProductKey, "HomeDir", g_homeDirectory);
  WriteRegistryString(HKEY_LOCAL_MACHINE, kProductKey, "GroupFolder", groupFolder);
}

LONG WriteRegistryString(HKEY root, const char* subKey, const char* valueName, const char* text) {
  HKEY key = nullptr;
  // Returns 1, not the platform status, when the key cannot be opened or created.
  if (RegCreateKeyA(root, subKey, &key) != ERROR_SUCCESS) return 1;
  LONG status = RegSetValueExA(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                               DWORD(std::strlen(text)));
  RegCloseKey(key);
  return status;
}

LONG WriteRegistryBinary(HKEY root, const char* subKey, const char* valueName, const void* data, DWORD size) {
  HKEY key = nullptr;
  if (RegCreateKeyA(root, subKey, &key) != ERROR_SUCCESS) return 1;
  LONG status = RegSetValueExA(key, valueName, 0, REG_BINARY, static_cast<const BYTE*>(data), size);
  RegCloseKey(key);
  return status;
}

LONG WriteRegistryDword(HKEY root, const char* subKey, const char* valueName, DWORD number) {
  // Least significant byte first: 0x12345678 is stored as 78 56 34 12.
  const BYTE bytes[4] = {BYTE(number), BYTE(number >> 8), BYTE(number >> 16), BYTE(number >> 24)};
  return WriteRegistryBinary(root, subKey, valueName, bytes, sizeof bytes);
}
