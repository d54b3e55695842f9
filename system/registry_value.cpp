/*
 * Keeps one named string value in memory: assignment marks it modified, and the destructor writes
 * it back only when it is both modified and was created with writeOnDestroy.
 */
#include "system/registry_value.h"

RegistryValue::RegistryValue(HKEY root, const char* subKey, const char* valueName, const char* defaultValue,
                             BOOL readNow, BOOL writeOnDestroy)
    : m_hRoot(root),
      m_strSubKey(subKey),
      m_strValueName(valueName),
      m_strValue(defaultValue),
      m_bModified(FALSE),
      m_bWriteOnDestroy(writeOnDestroy) {
  if (readNow) Read(defaultValue);
}

RegistryValue::~RegistryValue() {
  if (m_bModified && m_bWriteOnDestroy) Write();
}

BOOL RegistryValue::Read(const char* defaultValue) {
  m_strValue = defaultValue ? defaultValue : "";
  // When the key cannot be opened or the value cannot be read, m_strValue stays the default text.
  if (!Open(m_hRoot, m_strSubKey, KEY_ALL_ACCESS)) return FALSE;
  return QueryString(m_strValueName, m_strValue);
}

BOOL RegistryValue::Write() {
  // A key left open by Read is reused; otherwise it is created.
  if (!m_hKey && !Create(m_hRoot, m_strSubKey, nullptr, KEY_ALL_ACCESS)) return FALSE;
  if (!SetString(m_strValueName, m_strValue)) return FALSE;
  m_bModified = FALSE;
  return TRUE;
}

RegistryValue& RegistryValue::operator=(const char* value) {
  m_strValue = value;
  m_bModified = TRUE;
  return *this;
}
