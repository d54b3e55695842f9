// Reading the setup script: one key of one section of an INI-format file, the key
// names of a section, and the "|"-separated fields of a value.
//
// Nothing here raises an error: an absent file, section or key shows up as an empty
// key list or an unchanged value; the callers decide what is fatal.
#pragma once

#include "platform/framework/framework.h"

// One key of one section of one file; an empty file name means the application's
// default profile file.
class ProfileEntry {
 public:
  virtual ~ProfileEntry() = default;
  virtual BOOL IsModified() const = 0;
  virtual BOOL Read() = 0;
  virtual BOOL Write() = 0;

  CString m_strSection;
  CString m_strKey;
  CString m_strFileName;

 protected:
  // The file name to use: the entry's own, or the default profile file when empty.
  CString EffectiveFileName() const;
};

class ProfileString : public ProfileEntry {
 public:
  // Compares value and value as read exactly (case-sensitive).
  BOOL IsModified() const override;
  // Reads the key with the current value as default (so an absent key leaves it as it
  // was); true when the delivered text is not empty. Values are cut to 254 characters.
  BOOL Read() override;
  // The platform's result of writing the value.
  BOOL Write() override;

  CString m_strValue;
  CString m_strValueRead;
};

// The key names of one section, delivered one by one into a ProfileString.
class ProfileKeyList {
 public:
  explicit ProfileKeyList(const char* section);
  ~ProfileKeyList();
  ProfileKeyList(const ProfileKeyList&) = delete;
  ProfileKeyList& operator=(const ProfileKeyList&) = delete;

  // Fetches the section's key list (growing the buffer until the whole list fits) and
  // delivers the first key into `entry`. False when the section is absent or empty, or
  // the file is absent; `entry` is then untouched.
  BOOL First(ProfileString& entry);
  // Delivers the next key; false once the list is exhausted (and every time after).
  BOOL Next(ProfileString& entry);

  CString m_strFileName;
  CString m_strSection;

 private:
  BOOL Deliver(ProfileString& entry);
  void Release();

  char* m_pKeys = nullptr;
  const char* m_pCursor = nullptr;
};

// The application's default profile file: the program's name with the extension "INI",
// in the Windows directory. The setup always names its script, so only a caller that
// forgets to set a file name reaches it.
CString DefaultProfileFileName();

// Field extraction: field `n` (from 0) of `text`, fields separated by `sep`. Each returns
// true when the field exists; otherwise false with `out` unchanged. Numbers: leading
// white space, one optional sign, decimal digits up to the first non-digit; no digits
// give 0.
BOOL ExtractShort(SHORT& out, const char* text, int n, char sep);
BOOL ExtractLong(LONG& out, const char* text, int n, char sep);
BOOL ExtractBool(BOOL& out, const char* text, int n, char sep);
