// Strings and code pages: the ANSI code page is 1252.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/kernel/codepage.h"
#include "platform/kernel/file_rules.h"
#include "platform/kernel/kernel.h"

namespace {

// CP_ACP, CP_WINANSI and 1252 all select the same single-byte table.
bool IsAnsiCodePage(UINT code_page) {
  return code_page == CP_ACP || code_page == CP_WINANSI || code_page == 1252;
}

// Puts `units` into the caller's buffer of `capacity` units (0: just measure).
template <typename Unit>
int Deliver(const std::basic_string<Unit>& units, Unit* out, int capacity) {
  // Capacity 0 only measures: the needed count is returned and nothing is written. Counts are in
  // output units and include a zero only when the converted input held one.
  if (capacity == 0) return static_cast<int>(units.size());
  // Too small a buffer gets nothing written; the result is 0, through platform::Fail with
  // ERROR_INSUFFICIENT_BUFFER.
  if (static_cast<int>(units.size()) > capacity) return platform::Fail(ERROR_INSUFFICIENT_BUFFER, 0);
  std::copy(units.begin(), units.end(), out);
  return static_cast<int>(units.size());
}

}  // namespace

UINT WINAPI GetACP() { return 1252; }

int WINAPI MultiByteToWideChar(UINT CodePage, DWORD, LPCSTR lpMultiByteStr, int cbMultiByte,
                               LPWSTR lpWideCharStr, int cchWideChar) {
  // The flags argument is ignored. A null buffer is accepted only with capacity 0, the measuring
  // call.
  if (!lpMultiByteStr || cbMultiByte == 0 || cchWideChar < 0 || (cchWideChar > 0 && !lpWideCharStr))
    return platform::Fail(ERROR_INVALID_PARAMETER, 0);
  if (!IsAnsiCodePage(CodePage) && CodePage != CP_UTF8) return platform::Fail(ERROR_INVALID_PARAMETER, 0);
  // -1: the string and its terminating zero.
  size_t length = cbMultiByte < 0 ? strlen(lpMultiByteStr) + 1 : static_cast<size_t>(cbMultiByte);
  std::string_view in(lpMultiByteStr, length);
  std::u16string out;
  if (CodePage == CP_UTF8) {
    size_t pos = 0;
    while (pos < in.size()) {
      char32_t u = platform::DecodeUtf8(in, &pos);
      // Code points above U+FFFF become a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose
      // top ten bits 0x3D give 0xD83D and whose low ten bits 0x200 give 0xDE00.
      if (u >= 0x10000) {
        out.push_back(static_cast<char16_t>(0xD800 + ((u - 0x10000) >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + ((u - 0x10000) & 0x3FF)));
      } else {
        out.push_back(static_cast<char16_t>(u));
      }
    }
  } else {
    // Each byte becomes one UTF-16 unit, so the output is exactly as long as the input.
    for (char c : in) out.push_back(static_cast<char16_t>(platform::AnsiToUnicode(static_cast<unsigned char>(c))));
  }
  return Deliver(out, lpWideCharStr, cchWideChar);
}

int WINAPI WideCharToMultiByte(UINT CodePage, DWORD, LPCWSTR lpWideCharStr, int cchWideChar,
                               LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                               LPBOOL lpUsedDefaultChar) {
  if (!lpWideCharStr || cchWideChar == 0 || cbMultiByte < 0 || (cbMultiByte > 0 && !lpMultiByteStr))
    return platform::Fail(ERROR_INVALID_PARAMETER, 0);
  bool ansi = IsAnsiCodePage(CodePage);
  if (!ansi && CodePage != CP_UTF8) return platform::Fail(ERROR_INVALID_PARAMETER, 0);
  // UTF-8 has every character: a default character makes no sense there.
  if (!ansi && (lpDefaultChar || lpUsedDefaultChar)) return platform::Fail(ERROR_INVALID_PARAMETER, 0);
  size_t length = 0;
  // With -1 the length takes in the terminating zero, which is then converted and counted like the
  // other characters.
  if (cchWideChar < 0) {
    while (lpWideCharStr[length]) ++length;
    ++length;
  } else {
    length = static_cast<size_t>(cchWideChar);
  }
  char fallback = lpDefaultChar ? *lpDefaultChar : '?';
  bool used_default = false;
  std::string out;
  for (size_t i = 0; i < length; ++i) {
    char32_t u = lpWideCharStr[i];
    // A high surrogate followed, within the length, by a low one is joined: 0xD83D 0xDE00 gives
    // 0x10000 + (0x3D << 10) + 0x200 = U+1F600, and ++i consumes the low half.
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < length && lpWideCharStr[i + 1] >= 0xDC00 &&
        lpWideCharStr[i + 1] < 0xE000) {
      u = 0x10000 + ((u - 0xD800) << 10) + (lpWideCharStr[++i] - 0xDC00);
    } else if (u >= 0xD800 && u < 0xE000) {
      u = 0xFFFD;  // a lone surrogate
    }
    if (!ansi) {
      platform::AppendUtf8(&out, u);
      continue;
    }
    unsigned char c;
    // A character that UnicodeToAnsi rejects is written as the default character, which is '?'
    // when the caller gave none.
    if (platform::UnicodeToAnsi(u, &c)) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back(fallback);
      used_default = true;
    }
  }
  // The flag is set before the buffer is checked, so it is reported even when only measuring or
  // when the buffer turns out too small.
  if (lpUsedDefaultChar) *lpUsedDefaultChar = used_default ? TRUE : FALSE;
  return Deliver(out, lpMultiByteStr, cbMultiByte);
}

// CharLowerA and CharUpperA take a string, or a single character in the low word of
// a pointer-sized value.
template <unsigned char (*Convert)(unsigned char)>
LPSTR ConvertCase(LPSTR lpsz) {
  // A value with no bits above the low 16 is a character, not a string; only its low byte is
  // converted, and the result goes back in the same pointer-sized form.
  if (IS_INTRESOURCE(lpsz)) {
    auto c = static_cast<unsigned char>(reinterpret_cast<uintptr_t>(lpsz));
    return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(Convert(c)));
  }
  for (char* p = lpsz; *p; ++p) *p = static_cast<char>(Convert(static_cast<unsigned char>(*p)));
  return lpsz;
}

LPSTR WINAPI CharLowerA(LPSTR lpsz) { return ConvertCase<platform::AnsiLower>(lpsz); }

LPSTR WINAPI CharUpperA(LPSTR lpsz) { return ConvertCase<platform::AnsiUpper>(lpsz); }

// Code page 1252 has one byte a character: no lead bytes.
LPSTR WINAPI CharNextA(LPCSTR lpsz) { return const_cast<LPSTR>(*lpsz ? lpsz + 1 : lpsz); }

LPSTR WINAPI CharPrevA(LPCSTR lpszStart, LPCSTR lpszCurrent) {
  // Never steps before lpszStart; at the start it stays there.
  return const_cast<LPSTR>(lpszCurrent > lpszStart ? lpszCurrent - 1 : lpszStart);
}

BOOL WINAPI IsDBCSLeadByte(BYTE) { return FALSE; }

int WINAPI lstrcmpA(LPCSTR lpString1, LPCSTR lpString2) {
  // A null string compares as empty; the last argument asks for comparison without regard to case,
  // which only lstrcmpiA sets.
  return platform::AnsiCompare(lpString1 ? lpString1 : "", lpString2 ? lpString2 : "", false);
}

int WINAPI lstrcmpiA(LPCSTR lpString1, LPCSTR lpString2) {
  return platform::AnsiCompare(lpString1 ? lpString1 : "", lpString2 ? lpString2 : "", true);
}

int WINAPI lstrlenA(LPCSTR lpString) { return lpString ? static_cast<int>(strlen(lpString)) : 0; }

LPSTR WINAPI lstrcpyA(LPSTR lpString1, LPCSTR lpString2) {
  // A null pointer on either side copies nothing and returns null.
  if (!lpString1 || !lpString2) return nullptr;
  return strcpy(lpString1, lpString2);
}

// Copies at most iMaxLength - 1 characters and always ends the copy with a zero.
LPSTR WINAPI lstrcpynA(LPSTR lpString1, LPCSTR lpString2, int iMaxLength) {
  // An iMaxLength of 0 writes nothing and returns the destination; a negative length or a null
  // pointer returns null. With 4 and "hello" the copy is "hel" and a zero.
  if (!lpString1 || !lpString2 || iMaxLength <= 0) return iMaxLength == 0 ? lpString1 : nullptr;
  int i = 0;
  for (; i < iMaxLength - 1 && lpString2[i]; ++i) lpString1[i] = lpString2[i];
  lpString1[i] = '\0';
  return lpString1;
}

LPSTR WINAPI lstrcatA(LPSTR lpString1, LPCSTR lpString2) {
  // A null pointer on either side returns null and leaves the destination alone.
  if (!lpString1 || !lpString2) return nullptr;
  return strcat(lpString1, lpString2);
}
