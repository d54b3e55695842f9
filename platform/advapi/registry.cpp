// The registry functions over the machine's hives.
//
// An open key handle names its key by hive and path, not by a pointer into the tree: the tree
// is read again whenever its file changes, and a key deleted while open is reported as
// ERROR_KEY_DELETED instead of being followed.
#include "platform/advapi/registry.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/advapi/registry_store.h"
#include "platform/kernel/machine.h"

namespace platform {
namespace {

// ValidName applies this limit to each key name in a path and to each value name.
constexpr size_t kMaxName = 255;  // longest key or value name

// Where a handle or a handle plus subkey path leads.
struct Location {
  bool usersRoot = false;  // HKEY_USERS itself, whose only subkey is .DEFAULT
  // Used when usersRoot is false; a predefined key or a .DEFAULT path chooses the hive.
  HiveId hive = HiveId::kLocalMachine;
  std::vector<std::string> path;
};

struct OpenKey {
  Location location;
  REGSAM access = 0;
};

// Maps each handle value to what it was opened on; a function-local static, so the map is built on
// first use.
std::map<uintptr_t, OpenKey>& OpenKeys() {
  static std::map<uintptr_t, OpenKey> keys;
  return keys;
}

HKEY NewHandle(const Location& location, REGSAM access) {
  // Values start at 0x100 and grow by 4 on every open, so a closed handle's value is not handed
  // out again.
  static uintptr_t next = 0x100;
  uintptr_t value = next;
  next += 4;
  OpenKeys()[value] = OpenKey{location, access};
  return reinterpret_cast<HKEY>(value);
}

bool IsPredefined(HKEY key, Location* location) {
  *location = Location{};
  // HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER name the root of their hive; HKEY_CLASSES_ROOT names
  // SOFTWARE\Classes inside the local-machine hive.
  if (key == HKEY_LOCAL_MACHINE) return true;
  if (key == HKEY_CURRENT_USER) {
    location->hive = HiveId::kCurrentUser;
    return true;
  }
  if (key == HKEY_CLASSES_ROOT) {
    location->path = {"SOFTWARE", "Classes"};
    return true;
  }
  if (key == HKEY_USERS) {
    location->usersRoot = true;
    return true;
  }
  return false;
}

bool ValidName(const char* name) {
  size_t n = std::strlen(name);
  // strpbrk refuses a name that contains a CR or an LF.
  return n <= kMaxName && !std::strpbrk(name, "\r\n");
}

// The key a handle names, and the access it was opened with (everything for the predefined
// keys). Returns 0 or ERROR_INVALID_HANDLE.
LONG HandleLocation(HKEY key, Location* location, REGSAM* access) {
  *access = KEY_ALL_ACCESS;
  // Predefined keys have no table entry and keep the KEY_ALL_ACCESS set above.
  if (IsPredefined(key, location)) return ERROR_SUCCESS;
  auto it = OpenKeys().find(reinterpret_cast<uintptr_t>(key));
  if (it == OpenKeys().end()) return ERROR_INVALID_HANDLE;
  *location = it->second.location;
  *access = it->second.access;
  return ERROR_SUCCESS;
}

// Windows 95 has no key security; an NT machine checks the access the handle was opened with.
LONG CheckAccess(REGSAM granted, REGSAM needed) {
  if (!Machine::Current().IsNT()) return ERROR_SUCCESS;
  // Example: on NT, a handle opened with KEY_QUERY_VALUE and used to set a value gets
  // ERROR_ACCESS_DENIED.
  return (granted & needed) == needed ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

// A handle's location extended by a subkey path.
LONG Extend(const Location& base, const char* subKey, Location* out) {
  *out = base;
  std::vector<std::string> names;
  // A null subKey keeps the base location unchanged.
  if (subKey && !SplitRegistryPath(subKey, &names)) return ERROR_BAD_PATHNAME;
  for (const std::string& name : names) {
    if (!ValidName(name.c_str())) return ERROR_INVALID_PARAMETER;
  }
  size_t first = 0;
  // Under HKEY_USERS the first name must be .DEFAULT in any case, and it maps to the current-user
  // hive: HKEY_USERS with ".DEFAULT\Software" becomes path {"Software"} in that hive.
  if (out->usersRoot && !names.empty()) {
    if (!SameRegistryName(names[0], ".DEFAULT")) return ERROR_FILE_NOT_FOUND;
    out->usersRoot = false;
    out->hive = HiveId::kCurrentUser;
    first = 1;
  }
  out->path.insert(out->path.end(), names.begin() + first, names.end());
  return ERROR_SUCCESS;
}

// The node of a location, after bringing its hive up to date. A missing node gives `missing`.
LONG Resolve(const Location& location, RegistryNode** node, LONG missing = ERROR_FILE_NOT_FOUND) {
  *node = nullptr;
  // HKEY_USERS itself has no node to return.
  if (location.usersRoot) return ERROR_ACCESS_DENIED;
  RegistryHive& hive = Hive(location.hive);
  if (DWORD error = hive.Refresh()) return LONG(error);
  *node = hive.Root().Walk(location.path);
  return *node ? ERROR_SUCCESS : missing;
}

// The node an open handle names; ERROR_KEY_DELETED when it has gone. The handle must have
// been granted `needed`.
LONG NodeOf(HKEY key, REGSAM needed, RegistryNode** node, Location* location = nullptr) {
  Location where;
  REGSAM access = 0;
  if (LONG error = HandleLocation(key, &where, &access)) return error;
  if (LONG error = CheckAccess(access, needed)) return error;
  if (location) *location = where;
  // A missing node behind an open handle is reported as ERROR_KEY_DELETED, not
  // ERROR_FILE_NOT_FOUND.
  return Resolve(where, node, ERROR_KEY_DELETED);
}

// The location of a handle that must still name a key, granted `needed`: ERROR_KEY_DELETED
// for an open key that has gone.
LONG BaseOf(HKEY key, REGSAM needed, Location* base, REGSAM* granted) {
  if (LONG error = HandleLocation(key, base, granted)) return error;
  if (LONG error = CheckAccess(*granted, needed)) return error;
  Location predefined;
  // Predefined keys and HKEY_USERS are not resolved; only a table handle is checked for a key that
  // has gone.
  if (IsPredefined(key, &predefined) || base->usersRoot) return ERROR_SUCCESS;
  RegistryNode* node = nullptr;
  return Resolve(*base, &node, ERROR_KEY_DELETED);
}

// Each change is saved to the hive file at once, and the hive's result is returned as the call's
// error.
LONG Save(const Location& location) { return LONG(Hive(location.hive).Save()); }

// Copies a name into a caller's buffer of *size characters; *size becomes its length.
LONG CopyName(const std::string& name, LPSTR buffer, LPDWORD size) {
  if (!buffer || !size) return ERROR_INVALID_PARAMETER;
  // The buffer must hold the name and its zero, and a short buffer leaves *size unchanged. On
  // success *size excludes the zero: "Run" needs 4 and sets *size to 3.
  if (name.size() + 1 > *size) return ERROR_MORE_DATA;
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  *size = DWORD(name.size());
  return ERROR_SUCCESS;
}

// Copies value data the way RegQueryValueExA and RegEnumValueA return it.
LONG CopyData(const RegistryValueData& value, LPDWORD type, LPBYTE data, LPDWORD size) {
  if (type) *type = value.type;
  // Data without a size is refused; a size without data asks only for the length.
  if (data && !size) return ERROR_INVALID_PARAMETER;
  if (!size) return ERROR_SUCCESS;
  const DWORD needed = DWORD(value.data.size());
  if (data && *size < needed) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  if (data && needed) std::memcpy(data, value.data.data(), needed);
  *size = needed;
  return ERROR_SUCCESS;
}

LONG OpenOrCreate(HKEY key, LPCSTR subKey, REGSAM access, bool create, PHKEY result, LPDWORD disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  Location base, target;
  REGSAM granted = 0;
  if (LONG error = BaseOf(key, 0, &base, &granted)) return error;
  if (LONG error = Extend(base, subKey, &target)) {
    // For creation, a first name other than .DEFAULT under HKEY_USERS is reported as access denied
    // instead of not found.
    return create && error == ERROR_FILE_NOT_FOUND ? ERROR_ACCESS_DENIED : error;
  }
  // HKEY_USERS itself gets a handle without a node, always as an existing key.
  if (target.usersRoot) {
    *result = NewHandle(target, access);
    if (disposition) *disposition = REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
  }
  RegistryNode* node = nullptr;
  LONG error = Resolve(target, &node);
  if (error == ERROR_FILE_NOT_FOUND && create) {
    // Creating needs KEY_CREATE_SUB_KEY on the base handle, which CheckAccess enforces only on NT.
    if (LONG denied = CheckAccess(granted, KEY_CREATE_SUB_KEY)) return denied;
    Hive(target.hive).Root().WalkOrCreate(target.path);
    // The new key is written to the hive file before the handle is issued; a failed save returns
    // without a handle.
    if (LONG saved = Save(target)) return saved;
    if (disposition) *disposition = REG_CREATED_NEW_KEY;
  } else if (error) {
    return error;
  } else if (disposition) {
    *disposition = REG_OPENED_EXISTING_KEY;
  }
  *result = NewHandle(target, access);
  return ERROR_SUCCESS;
}

}  // namespace
}  // namespace platform

using namespace platform;

LONG WINAPI RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult) {
  // ulOptions is not used.
  return OpenOrCreate(hKey, lpSubKey, samDesired, false, phkResult, nullptr);
}

LONG WINAPI RegOpenKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
  // The handle is opened with full access.
  return OpenOrCreate(hKey, lpSubKey, KEY_ALL_ACCESS, false, phkResult, nullptr);
}

LONG WINAPI RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass, DWORD dwOptions,
                            REGSAM samDesired, LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                            LPDWORD lpdwDisposition) {
  // Unlike RegCreateKeyA, a null subkey is refused here.
  if (!lpSubKey) return ERROR_INVALID_PARAMETER;
  return OpenOrCreate(hKey, lpSubKey, samDesired, true, phkResult, lpdwDisposition);
}

LONG WINAPI RegCreateKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  // With no subkey, the given handle itself is returned once it is known to be valid; no new
  // handle is made, so closing the result closes hKey.
  if (!lpSubKey) {
    Location location;
    REGSAM access = 0;
    if (LONG error = HandleLocation(hKey, &location, &access)) return error;
    *phkResult = hKey;
    return ERROR_SUCCESS;
  }
  return OpenOrCreate(hKey, lpSubKey, KEY_ALL_ACCESS, true, phkResult, nullptr);
}

LONG WINAPI RegCloseKey(HKEY hKey) {
  Location location;
  // Closing a predefined key always succeeds; closing a table handle twice gives
  // ERROR_INVALID_HANDLE the second time.
  if (IsPredefined(hKey, &location)) return ERROR_SUCCESS;
  return OpenKeys().erase(reinterpret_cast<uintptr_t>(hKey)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG WINAPI RegFlushKey(HKEY hKey) {
  RegistryNode* node = nullptr;
  // Changes are saved as they are made, so flushing only checks that the handle still names a key.
  return NodeOf(hKey, 0, &node);
}

LONG WINAPI RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                             LPDWORD lpcbData) {
  RegistryNode* node = nullptr;
  if (LONG error = NodeOf(hKey, KEY_QUERY_VALUE, &node)) return error;
  // A null value name means the default value, stored under the empty name.
  const RegistryValueData* value = node->FindValue(lpValueName ? lpValueName : "");
  if (!value) return ERROR_FILE_NOT_FOUND;
  return CopyData(*value, lpType, lpData, lpcbData);
}

LONG WINAPI RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                           DWORD cbData) {
  const char* name = lpValueName ? lpValueName : "";
  // Null data with a nonzero size is refused; null data with size 0 stores an empty value.
  if (!ValidName(name) || (!lpData && cbData)) return ERROR_INVALID_PARAMETER;
  RegistryNode* node = nullptr;
  Location location;
  if (LONG error = NodeOf(hKey, KEY_SET_VALUE, &node, &location)) return error;
  node->SetValue(name, dwType, std::vector<uint8_t>(lpData, lpData + cbData));
  return Save(location);
}

LONG WINAPI RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) {
  RegistryNode* node = nullptr;
  Location location;
  if (LONG error = NodeOf(hKey, KEY_SET_VALUE, &node, &location)) return error;
  if (!node->RemoveValue(lpValueName ? lpValueName : "")) return ERROR_FILE_NOT_FOUND;
  return Save(location);
}

LONG WINAPI RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey) {
  // An empty subkey is refused, so a key cannot delete itself through its own handle.
  if (!lpSubKey || !*lpSubKey) return ERROR_INVALID_PARAMETER;
  Location base, target;
  REGSAM granted = 0;
  if (LONG error = BaseOf(hKey, 0, &base, &granted)) return error;
  if (LONG error = Extend(base, lpSubKey, &target)) return error;
  RegistryNode* node = nullptr;
  if (LONG error = Resolve(target, &node)) return error;
  // An empty path is a hive's root, or HKEY_CLASSES_ROOT's parent path is not reachable here
  // because predefined paths are extended, not replaced.
  if (target.path.empty()) return ERROR_ACCESS_DENIED;  // a hive's root stays
  // On NT only a key without subkeys can be deleted; otherwise the whole subtree goes with it.
  if (!node->Children().empty() && Machine::Current().IsNT()) return ERROR_ACCESS_DENIED;
  Location parent = target;
  parent.path.pop_back();
  RegistryNode* parentNode = nullptr;
  Resolve(parent, &parentNode);
  parentNode->Remove(target.path.back());
  return Save(target);
}

LONG WINAPI RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved,
                          LPSTR lpClass, LPDWORD lpcchClass, LPFILETIME lpftLastWriteTime) {
  Location location;
  REGSAM access = 0;
  if (LONG error = HandleLocation(hKey, &location, &access)) return error;
  std::string name;
  if (location.usersRoot) {
    // HKEY_USERS lists exactly one subkey, .DEFAULT, at index 0.
    if (dwIndex > 0) return ERROR_NO_MORE_ITEMS;
    name = ".DEFAULT";
  } else {
    RegistryNode* node = nullptr;
    if (LONG error = NodeOf(hKey, KEY_ENUMERATE_SUB_KEYS, &node)) return error;
    // Subkeys are listed in the node's own order; an index past the end ends the enumeration.
    if (dwIndex >= node->Children().size()) return ERROR_NO_MORE_ITEMS;
    name = node->Children()[dwIndex]->Name();
  }
  if (LONG error = CopyName(name, lpName, lpcchName)) return error;
  // Keys have no class and no write time, so an empty class and a zero time are returned.
  if (lpClass && lpcchClass && *lpcchClass) *lpClass = 0;
  if (lpcchClass) *lpcchClass = 0;
  if (lpftLastWriteTime) *lpftLastWriteTime = FILETIME{0, 0};
  return ERROR_SUCCESS;
}

LONG WINAPI RegEnumKeyA(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD cchName) {
  // cchName is passed by address; the length written back through it is dropped.
  return RegEnumKeyExA(hKey, dwIndex, lpName, &cchName, nullptr, nullptr, nullptr, nullptr);
}

LONG WINAPI RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName,
                          LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  Location location;
  REGSAM access = 0;
  if (LONG error = HandleLocation(hKey, &location, &access)) return error;
  // HKEY_USERS itself holds no values.
  if (location.usersRoot) return ERROR_NO_MORE_ITEMS;
  RegistryNode* node = nullptr;
  if (LONG error = NodeOf(hKey, KEY_QUERY_VALUE, &node)) return error;
  if (dwIndex >= node->Values().size()) return ERROR_NO_MORE_ITEMS;
  const RegistryValueData& value = node->Values()[dwIndex];
  if (LONG error = CopyName(value.name, lpValueName, lpcchValueName)) return error;
  return CopyData(value, lpType, lpData, lpcbData);
}

LONG WINAPI RegQueryInfoKeyA(HKEY hKey, LPSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved, LPDWORD lpcSubKeys,
                             LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                             LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen,
                             LPDWORD lpcbSecurityDescriptor, LPFILETIME lpftLastWriteTime) {
  Location location;
  REGSAM access = 0;
  if (LONG error = HandleLocation(hKey, &location, &access)) return error;
  DWORD subKeys = 0, maxSubKey = 0, values = 0, maxValueName = 0, maxValue = 0;
  if (location.usersRoot) {
    subKeys = 1;
    // 8 is the length of ".DEFAULT".
    maxSubKey = 8;  // ".DEFAULT"
  } else {
    RegistryNode* node = nullptr;
    // The handle must have KEY_QUERY_VALUE for this call.
    if (LONG error = NodeOf(hKey, KEY_QUERY_VALUE, &node)) return error;
    subKeys = DWORD(node->Children().size());
    // Name lengths are in characters without the terminating zero; data lengths are in bytes.
    for (const auto& child : node->Children()) maxSubKey = std::max(maxSubKey, DWORD(child->Name().size()));
    values = DWORD(node->Values().size());
    for (const RegistryValueData& v : node->Values()) {
      maxValueName = std::max(maxValueName, DWORD(v.name.size()));
      maxValue = std::max(maxValue, DWORD(v.data.size()));
    }
  }
  if (lpClass && lpcchClass && *lpcchClass) *lpClass = 0;
  if (lpcchClass) *lpcchClass = 0;
  if (lpcSubKeys) *lpcSubKeys = subKeys;
  if (lpcbMaxSubKeyLen) *lpcbMaxSubKeyLen = maxSubKey;
  if (lpcbMaxClassLen) *lpcbMaxClassLen = 0;
  if (lpcValues) *lpcValues = values;
  if (lpcbMaxValueNameLen) *lpcbMaxValueNameLen = maxValueName;
  if (lpcbMaxValueLen) *lpcbMaxValueLen = maxValue;
  if (lpcbSecurityDescriptor) *lpcbSecurityDescriptor = 0;
  if (lpftLastWriteTime) *lpftLastWriteTime = FILETIME{0, 0};
  return ERROR_SUCCESS;
}
