// ProfileKeyWriter: adds one key=value line to one section of an INI-format text file,
// unless exactly that line is already there. Unlike WritePrivateProfileStringA it never
// replaces a key's value: a section may hold the same key several times (wininit.ini's
// [rename] section does).
#pragma once

#include "profile/text_file_filter.h"

class ProfileKeyWriter : public TextFileFilter {
 public:
  explicit ProfileKeyWriter(const char* path);

  // Adds "key=value" to the section: before the header of the section that follows it, or
  // at the end of the file (under a new header when the section is not the last one). A
  // missing file is created. Returns 1; whether the file changed is not reported. Throws the
  // framework's file exception when the copy cannot be written.
  BOOL SetKey(const char* section, const char* key, const char* value);

  BOOL FilterLine() override;
  void AtEnd() override;

 protected:
  CString m_strSection;
  CString m_strCurrentSection;
  CString m_strKey;
  CString m_strValue;
  CString m_strKeyLine;
};
