// MoveFileExA, with the move that waits for the next start of Windows.
//
// Windows NT keeps delayed moves in the REG_MULTI_SZ value PendingFileRenameOperations of
// HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Control\Session Manager: pairs of strings, the
// source as "\??\C:\DIR\FILE" and then the target in the same form, prefixed by "!" when it
// may replace an existing file, or empty when the source is to be deleted. Windows 95 has no
// delayed move (programs write WINDOWS\wininit.ini instead): there the call fails with
// ERROR_CALL_NOT_IMPLEMENTED. See startup.h for how the queue is carried out.
#include <string>
#include <vector>

#include "platform/advapi/registry.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/file_ops.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/machine.h"
#include "platform/kernel/startup.h"

namespace platform {

const char kSessionManagerKey[] = "SYSTEM\\CurrentControlSet\\Control\\Session Manager";
const char kPendingRenamesValue[] = "PendingFileRenameOperations";
const char kNtPathPrefix[] = "\\??\\";

std::vector<std::string> SplitMultiString(const std::vector<uint8_t>& data) {
  std::vector<std::string> strings;
  std::string current;
  for (size_t i = 0; i < data.size(); ++i) {
    if (data[i] == 0) {
      strings.push_back(current);
      current.clear();
    } else {
      current.push_back(char(data[i]));
    }
  }
  if (!current.empty()) strings.push_back(current);  // a last string without its zero
  // The empty string that ends the list; empty strings before it are entries.
  if (!strings.empty() && strings.back().empty()) strings.pop_back();
  return strings;
}

std::vector<uint8_t> JoinMultiString(const std::vector<std::string>& strings) {
  std::vector<uint8_t> data;
  for (const std::string& s : strings) {
    data.insert(data.end(), s.begin(), s.end());
    data.push_back(0);
  }
  data.push_back(0);
  return data;
}

std::vector<std::string> ReadPendingOperations(HKEY key) {
  DWORD type = 0, size = 0;
  if (RegQueryValueExA(key, kPendingRenamesValue, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return {};
  std::vector<uint8_t> data(size);
  if (RegQueryValueExA(key, kPendingRenamesValue, nullptr, &type, data.data(), &size) != ERROR_SUCCESS ||
      type != REG_MULTI_SZ)
    return {};
  data.resize(size);
  return SplitMultiString(data);
}

namespace {

// Appends one pair to the pending operations. Returns 0 or a registry error.
LONG QueuePendingOperation(const std::string& source, const std::string& target) {
  HKEY key = nullptr;
  LONG error = RegCreateKeyExA(HKEY_LOCAL_MACHINE, kSessionManagerKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                               KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key, nullptr);
  if (error) return error;
  std::vector<std::string> strings = ReadPendingOperations(key);
  strings.push_back(source);
  strings.push_back(target);
  std::vector<uint8_t> data = JoinMultiString(strings);
  error = RegSetValueExA(key, kPendingRenamesValue, 0, REG_MULTI_SZ, data.data(), DWORD(data.size()));
  RegCloseKey(key);
  return error;
}

BOOL DelayUntilReboot(LPCSTR from, LPCSTR to, DWORD flags) {
  if (!Machine::Current().IsNT()) {
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return FALSE;
  }
  if (!from || (flags & MOVEFILE_COPY_ALLOWED)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string source, target;
  if (DWORD error = FullDosPath(from, &source)) {
    SetLastError(error);
    return FALSE;
  }
  if (to && *to) {
    std::string full;
    if (DWORD error = FullDosPath(to, &full)) {
      SetLastError(error);
      return FALSE;
    }
    target = std::string((flags & MOVEFILE_REPLACE_EXISTING) ? "!" : "") + kNtPathPrefix + full;
  }
  if (LONG error = QueuePendingOperation(kNtPathPrefix + source, target)) {
    SetLastError(DWORD(error));
    return FALSE;
  }
  return TRUE;
}

}  // namespace
}  // namespace platform

BOOL WINAPI MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags) {
  if (dwFlags & MOVEFILE_DELAY_UNTIL_REBOOT) {
    return platform::DelayUntilReboot(lpExistingFileName, lpNewFileName, dwFlags);
  }
  if (!lpNewFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return platform::MoveFileWithFlags(lpExistingFileName, lpNewFileName, dwFlags);
}
