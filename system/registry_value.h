// RegistryValue: one named string value of one key, read at construction when asked and
// written back by the destructor when it was assigned and the object was made to do so.
#pragma once

#include "system/registry_key.h"

class RegistryValue : public RegistryKey {
 public:
  // Stores the arguments; with readNow, reads the value at once (Read(defaultValue)).
  RegistryValue(HKEY root, const char* subKey, const char* valueName, const char* defaultValue, BOOL readNow,
                BOOL writeOnDestroy);
  // Writes the value when it was assigned and writeOnDestroy was given; then closes the key.
  ~RegistryValue() override;

  // The value becomes the default (empty for none); then the key is opened with full access
  // and, if that succeeds, the value is read. Returns whether the value was read; the key
  // stays open for a later Write.
  BOOL Read(const char* defaultValue);
  // Creates the key when none is open, then writes the value as REG_SZ. True on success,
  // which also clears the modified flag.
  BOOL Write();

  RegistryValue& operator=(const char* value);
  operator LPCSTR() const { return m_strValue; }

  HKEY m_hRoot;
  CString m_strSubKey;
  CString m_strValueName;
  CString m_strValue;
  BOOL m_bModified;
  BOOL m_bWriteOnDestroy;
};
