// RegistryKey: one open registry key, closed by the destructor, with the platform status of
// the last call kept in m_nLastError (0 = success).
#pragma once

#include "platform/framework/framework.h"
#include "platform/windows.h"

class RegistryKey : public CObject {
 public:
  RegistryKey();
  ~RegistryKey() override;

  // Opens an existing key (a key already open here is closed first). True on success.
  BOOL Open(HKEY root, const char* subKey, REGSAM access);
  // Opens or creates the key, non-volatile, without security attributes. True on success.
  BOOL Create(HKEY root, const char* subKey, const char* keyClass, REGSAM access);
  // Closes the key if one is open. True when nothing was open or the close succeeded.
  BOOL Close();
  // Reads a REG_SZ value into `value`, cut at its first zero. False, with `value` unchanged,
  // when the value cannot be read (m_nLastError holds the status) or has another type
  // (m_nLastError is ERROR_INVALID_DATATYPE, 1804).
  BOOL QueryString(const char* valueName, CString& value);
  // Writes `text` as REG_SZ, its terminating zero counted in the length. True on success.
  BOOL SetString(const char* valueName, const char* text);

  HKEY m_hKey;
  LONG m_nLastError;

 private:
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;
};
