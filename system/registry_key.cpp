/*
 * Wraps one registry handle: Open or Create replace it, Close releases it, and the query and write
 * calls use it, each storing its platform status in m_nLastError.
 */
#include "system/registry_key.h"

#include <cstring>
#include <vector>

RegistryKey::RegistryKey() : m_hKey(nullptr), m_nLastError(ERROR_SUCCESS) {}

RegistryKey::~RegistryKey() { Close(); }

BOOL RegistryKey::Open(HKEY root, const char* subKey, REGSAM access) {
  // Closing first releases a key already held before m_hKey is overwritten.
  Close();
  m_nLastError = RegOpenKeyExA(root, subKey, 0, access, &m_hKey);
  // A failed call leaves m_hKey null, so Close has nothing to release.
  if (m_nLastError != ERROR_SUCCESS) m_hKey = nullptr;
  return m_nLastError == ERROR_SUCCESS;
}

BOOL RegistryKey::Create(HKEY root, const char* subKey, const char* keyClass, REGSAM access) {
  Close();
  DWORD disposition = 0;
  m_nLastError = RegCreateKeyExA(root, subKey, 0, const_cast<LPSTR>(keyClass), REG_OPTION_NON_VOLATILE, access,
                                 nullptr, &m_hKey, &disposition);
  if (m_nLastError != ERROR_SUCCESS) m_hKey = nullptr;
  return m_nLastError == ERROR_SUCCESS;
}

BOOL RegistryKey::Close() {
  // With no key open, m_nLastError keeps its earlier status.
  if (!m_hKey) return TRUE;
  m_nLastError = RegCloseKey(m_hKey);
  m_hKey = nullptr;
  return m_nLastError == ERROR_SUCCESS;
}

BOOL RegistryKey::QueryString(const char* valueName, CString& value) {
  DWORD type = 0, size = 0;
  // The first query passes no buffer and only learns the value's type and its size in bytes.
  m_nLastError = RegQueryValueExA(m_hKey, valueName, nullptr, &type, nullptr, &size);
  if (m_nLastError != ERROR_SUCCESS) return FALSE;
  // A value of another type is refused before its data is read.
  if (type != REG_SZ) {
    m_nLastError = ERROR_INVALID_DATATYPE;
    return FALSE;
  }
  // One byte more than reported, so that a text stored without its zero still ends in one.
  std::vector<char> data(size + 1, 0);
  m_nLastError = RegQueryValueExA(m_hKey, valueName, nullptr, &type, reinterpret_cast<LPBYTE>(data.data()), &size);
  if (m_nLastError != ERROR_SUCCESS) return FALSE;
  value = data.data();
  return TRUE;
}

BOOL RegistryKey::SetString(const char* valueName, const char* text) {
  m_nLastError = RegSetValueExA(m_hKey, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                                DWORD(std::strlen(text) + 1));
  return m_nLastError == ERROR_SUCCESS;
}
