// The private-profile (INI file) functions. Files are read afresh on every call (the
// program's files are small) and written back whole, atomically, with CR LF line ends;
// lines the functions do not change are written back as they were.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "platform/kernel/dos_path.h"
#include "platform/kernel/file_rules.h"
#include "platform/kernel/host_file.h"
#include "platform/kernel/ini_document.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/machine.h"

using platform::Fail;
using platform::IniDocument;

namespace {

// The DOS path of a profile file: a name without drive or leading backslash lives in
// the Windows directory, as Windows looks for it there.
std::string ProfilePath(LPCSTR file) {
  std::string name = file;
  bool full = (name.size() >= 2 && name[1] == ':') || name[0] == '\\' || name[0] == '/' ||
              name.rfind(".\\", 0) == 0 || name.rfind("..\\", 0) == 0;
  return full ? name : "C:\\WINDOWS\\" + name;
}

// Reads a profile file; an absent or unreadable file reads as empty. Returns false
// only for a name that cannot be a file. `read`, when given, gets the text of a file
// that was read.
bool ReadProfile(LPCSTR file, IniDocument* doc, std::string* host, DWORD* error,
                 std::optional<std::string>* read = nullptr) {
  if (!file || !*file) {
    *error = ERROR_INVALID_PARAMETER;
    return false;
  }
  if (DWORD err = platform::DosToHost(ProfilePath(file).c_str(), host)) {
    *error = err;
    return false;
  }
  std::string text;
  if (platform::ReadHostFile(*host, &text) != 0) {
    text.clear();
  } else if (read) {
    *read = text;
  }
  doc->Parse(text);
  return true;
}

// Value text as Windows delivers it: one pair of enclosing quotes removed.
std::string Unquote(const std::string& value) {
  if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
    return value.substr(1, value.size() - 2);
  return value;
}

// Delivers a list of names, each followed by a zero byte, closed by a second zero.
// When it does not fit, it is cut and closed with two zeros, and the result is size - 2.
DWORD DeliverList(const std::vector<std::string>& names, LPSTR buffer, DWORD size) {
  if (size == 0 || !buffer) return 0;
  if (size == 1) {
    buffer[0] = '\0';
    return 0;
  }
  std::string list;
  for (const std::string& name : names) {
    list += name;
    list += '\0';
  }
  if (list.size() + 1 <= size) {
    memcpy(buffer, list.data(), list.size());
    buffer[list.size()] = '\0';
    if (list.empty()) buffer[1] = '\0';
    return static_cast<DWORD>(list.size());
  }
  memcpy(buffer, list.data(), size - 2);
  buffer[size - 2] = '\0';
  buffer[size - 1] = '\0';
  return size - 2;
}

DWORD DeliverString(const std::string& text, LPSTR buffer, DWORD size) {
  if (size == 0 || !buffer) return 0;
  size_t n = std::min<size_t>(text.size(), size - 1);
  memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<DWORD>(n);
}

}  // namespace

DWORD WINAPI GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                                      LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName) {
  IniDocument doc;
  std::string host;
  DWORD error = 0;
  bool readable = ReadProfile(lpFileName, &doc, &host, &error);
  if (!lpAppName) return DeliverList(readable ? doc.SectionNames() : std::vector<std::string>(),
                                     lpReturnedString, nSize);
  if (!lpKeyName) return DeliverList(readable ? doc.KeyNames(lpAppName) : std::vector<std::string>(),
                                     lpReturnedString, nSize);
  const IniDocument::Line* line = readable ? doc.Find(lpAppName, lpKeyName) : nullptr;
  if (line) return DeliverString(Unquote(line->value), lpReturnedString, nSize);
  // The default loses its trailing blanks, as Windows cuts them.
  std::string fallback = lpDefault ? lpDefault : "";
  while (!fallback.empty() && (fallback.back() == ' ' || fallback.back() == '\t')) fallback.pop_back();
  return DeliverString(fallback, lpReturnedString, nSize);
}

UINT WINAPI GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault,
                                  LPCSTR lpFileName) {
  IniDocument doc;
  std::string host;
  DWORD error = 0;
  if (!lpAppName || !lpKeyName || !ReadProfile(lpFileName, &doc, &host, &error))
    return static_cast<UINT>(nDefault);
  const IniDocument::Line* line = doc.Find(lpAppName, lpKeyName);
  if (!line) return static_cast<UINT>(nDefault);
  std::string text = Unquote(line->value);
  const char* p = text.c_str();
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  uint32_t value = 0;
  while (*p >= '0' && *p <= '9') value = value * 10 + static_cast<uint32_t>(*p++ - '0');
  return negative ? 0u - value : value;
}

BOOL WINAPI WritePrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString,
                                       LPCSTR lpFileName) {
  // All three null asks to flush a cache; there is none.
  if (!lpAppName && !lpKeyName && !lpString) return TRUE;
  if (!lpAppName) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  IniDocument doc;
  std::string host;
  DWORD error = 0;
  std::optional<std::string> before;
  if (!ReadProfile(lpFileName, &doc, &host, &error, &before)) return Fail(error, FALSE);
  if (!lpKeyName) {
    doc.RemoveSection(lpAppName);
  } else if (!lpString) {
    doc.RemoveKey(lpAppName, lpKeyName);
  } else {
    doc.Set(lpAppName, lpKeyName, lpString);
  }
  std::string after = doc.Serialize();

  struct stat st;
  bool exists = stat(host.c_str(), &st) == 0;
  if (!exists && after.empty()) return TRUE;
  platform::Machine& machine = platform::Machine::Current();
  if (exists) {
    if (S_ISDIR(st.st_mode) || platform::IsReadOnly(st)) return Fail(ERROR_ACCESS_DENIED, FALSE);
    if (DWORD err = platform::CheckRemovable(host, st)) return Fail(err, FALSE);
    if (before && *before == after) return TRUE;
  }
  uint64_t old_size = exists ? static_cast<uint64_t>(st.st_size) : 0;
  if (after.size() > old_size) {
    if (DWORD err = machine.Reserve(host, after.size() - old_size)) return Fail(err, FALSE);
  }
  if (DWORD err = platform::WriteHostFileAtomically(host, after)) {
    if (after.size() > old_size) machine.Release(host, after.size() - old_size);
    return Fail(err == ERROR_FILE_NOT_FOUND ? static_cast<DWORD>(ERROR_PATH_NOT_FOUND) : err, FALSE);
  }
  if (after.size() < old_size) machine.Release(host, old_size - after.size());
  return TRUE;
}

DWORD WINAPI GetProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                               LPSTR lpReturnedString, DWORD nSize) {
  return GetPrivateProfileStringA(lpAppName, lpKeyName, lpDefault, lpReturnedString, nSize,
                                  "win.ini");
}
