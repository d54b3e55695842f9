/*
 * Thin wrappers over the Win32 private-profile calls. ProfileKeyList loads a section's whole key
 * list into one buffer in First, then hands out one key per First or Next call by filling in a
 * ProfileString, whose Read then fetches the value. An empty file name means the module's own
 * .INI.
 */
#include "profile/profile_entry.h"

#include <cstring>

#include "platform/windows.h"

namespace {

// Value buffer of a single read: 256 bytes, of which 255 are offered.
constexpr DWORD kValueBuffer = 256;
// First size of the key list buffer; it doubles until the list fits.
constexpr DWORD kFirstKeyListSize = 256;

}  // namespace

CString DefaultProfileFileName() {
  char module[MAX_PATH + 1] = {};
  GetModuleFileNameA(nullptr, module, MAX_PATH);
  CString name = module;
  // C:\Setup\SETUP.EXE gives SETUP.INI, a bare name with no directory.
  int slash = name.ReverseFind('\\');
  if (slash >= 0) name = name.Mid(slash + 1);
  int dot = name.ReverseFind('.');
  if (dot >= 0) name = name.Left(dot);
  return name + ".INI";
}

CString ProfileEntry::EffectiveFileName() const {
  return m_strFileName.IsEmpty() ? DefaultProfileFileName() : m_strFileName;
}

BOOL ProfileString::IsModified() const { return m_strValue.Compare(m_strValueRead) != 0; }

BOOL ProfileString::Read() {
  char buffer[kValueBuffer] = {};
  // The current value serves as the default, so a missing key leaves it unchanged; passing 255 of
  // the 256 bytes keeps a terminating zero in the buffer.
  CString defaultValue = m_strValue;
  GetPrivateProfileStringA(m_strSection, m_strKey, defaultValue, buffer, kValueBuffer - 1,
                           EffectiveFileName());
  m_strValue = buffer;
  m_strValueRead = buffer;
  return buffer[0] != '\0';
}

BOOL ProfileString::Write() {
  return WritePrivateProfileStringA(m_strSection, m_strKey, m_strValue, EffectiveFileName());
}

ProfileKeyList::ProfileKeyList(const char* section)
    : m_strFileName(DefaultProfileFileName()), m_strSection(section) {}

ProfileKeyList::~ProfileKeyList() { Release(); }

void ProfileKeyList::Release() {
  delete[] m_pKeys;
  m_pKeys = nullptr;
  m_pCursor = nullptr;
}

BOOL ProfileKeyList::First(ProfileString& entry) {
  Release();
  if (m_strFileName.IsEmpty()) m_strFileName = DefaultProfileFileName();
  for (DWORD size = kFirstKeyListSize;; size *= 2) {
    m_pKeys = new char[size];
    std::memset(m_pKeys, 0, size);
    DWORD count =
        GetPrivateProfileStringA(m_strSection, nullptr, "", m_pKeys, size, m_strFileName);
    // When the buffer is too small the call returns size - 2, so any lower result means the list
    // fit; otherwise the buffer doubles, 256, 512 and so on.
    if (count < size - 2) break;
    Release();
  }
  m_pCursor = m_pKeys;
  return Deliver(entry);
}

BOOL ProfileKeyList::Next(ProfileString& entry) {
  if (!m_pCursor) return FALSE;
  return Deliver(entry);
}

BOOL ProfileKeyList::Deliver(ProfileString& entry) {
  size_t length = std::strlen(m_pCursor);
  // The key list ends with an empty string; reaching it frees the buffer, and the null cursor then
  // makes every later Next return FALSE.
  if (length == 0) {
    Release();
    return FALSE;
  }
  entry.m_strSection = m_strSection;
  entry.m_strFileName = m_strFileName;
  entry.m_strKey = m_pCursor;
  m_pCursor += length + 1;
  return TRUE;
}
