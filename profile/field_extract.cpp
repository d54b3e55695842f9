/*
 * Readers for numeric fields of '|'-separated script values. When field n is absent, each returns
 * FALSE and leaves `out` untouched, which is how callers carry the previous line's value forward.
 */
#include <cctype>
#include <cstdint>

#include "profile/profile_entry.h"

namespace {

// Decimal conversion as the C library's atol does it, wrapping to 32 bits instead of
// overflowing.
int32_t ToNumber(const CString& text) {
  const char* p = text;
  while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // Digits are read up to the first non-digit: " 12ab" gives 12 and "" gives 0.
  uint32_t value = 0;
  while (*p >= '0' && *p <= '9') value = value * 10u + static_cast<uint32_t>(*p++ - '0');
  // "-5" becomes 0u - 5, which reads back as -5 once cast to int32_t.
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

bool Field(CString& out, const char* text, int n, char sep) {
  return AfxExtractSubString(out, text, n, sep) != FALSE;
}

}  // namespace

BOOL ExtractShort(SHORT& out, const char* text, int n, char sep) {
  CString field;
  if (!Field(field, text, n, sep)) return FALSE;
  // Keeps the low 16 bits: 70000 becomes 4464, and 40000 becomes -25536.
  out = static_cast<SHORT>(static_cast<uint16_t>(ToNumber(field) & 0xFFFF));
  return TRUE;
}

BOOL ExtractLong(LONG& out, const char* text, int n, char sep) {
  CString field;
  if (!Field(field, text, n, sep)) return FALSE;
  out = ToNumber(field);
  return TRUE;
}

BOOL ExtractBool(BOOL& out, const char* text, int n, char sep) {
  CString field;
  if (!Field(field, text, n, sep)) return FALSE;
  out = ToNumber(field) != 0 ? 1 : 0;
  return TRUE;
}
