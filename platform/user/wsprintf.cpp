// wsprintfA and wvsprintfA: Windows' own small formatter. Integers are 32 bits unless
// I64 says otherwise ("l" is the 32-bit LONG, as on Windows); there is no floating point.
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/user/user.h"

namespace {

// The cap counts the terminating zero, so at most 1023 characters reach lpOut. The loop stops
// taking format characters once that many are built, and the text is cut to that length at the
// end.
constexpr size_t kLimit = 1024;  // characters written, the terminating zero included

// Size is the length modifier parsed from the format: Short for "h", Long for "l", Wide64 for
// "I64", and Normal when none is given.
enum class Size { Normal, Short, Long, Wide64 };

// Each digit is inserted at the front, least significant first, and the do-while makes zero give
// "0". For example, 255 in base 16 with upper set gives "FF".
std::string Digits(uint64_t value, unsigned base, bool upper) {
  const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string s;
  do {
    s.insert(s.begin(), set[value % base]);
    value /= base;
  } while (value);
  return s;
}

// Code units below 0x100 are kept as single bytes and the rest become '?'. Copying stops at the
// zero, at a null pointer, or after precision characters when precision is not negative.
std::string Narrow(const WCHAR* w, int precision) {
  std::string s;
  for (; w && *w && (precision < 0 || static_cast<int>(s.size()) < precision); ++w)
    s += *w < 0x100 ? static_cast<char>(*w) : '?';
  return s;
}

}  // namespace

int WINAPI wvsprintfA(LPSTR lpOut, LPCSTR lpFmt, va_list arglist) {
  if (!lpOut) return 0;
  if (!lpFmt) {
    lpOut[0] = '\0';
    return 0;
  }
  std::string out;
  va_list args;
  va_copy(args, arglist);
  for (const char* p = lpFmt; *p && out.size() < kLimit - 1; ++p) {
    if (*p != '%') {
      out += *p;
      continue;
    }
    // When a lone '%' ends the format, p sits on the terminator. The flag, width and size scans
    // then find nothing, and the check after them ends the loop.
    ++p;
    if (*p == '%') {
      out += '%';
      continue;
    }
    bool left = false, zero = false, alt = false;
    for (;; ++p) {
      if (*p == '-') left = true;
      else if (*p == '0') zero = true;
      else if (*p == '#') alt = true;
      else break;
    }
    int width = 0, precision = -1;
    while (*p >= '0' && *p <= '9') width = width * 10 + (*p++ - '0');
    if (*p == '.') {
      ++p;
      // A '.' with no digits after it gives precision 0, which makes a string field empty.
      precision = 0;
      while (*p >= '0' && *p <= '9') precision = precision * 10 + (*p++ - '0');
    }
    Size size = Size::Normal;
    if (*p == 'l') {
      size = Size::Long;
      ++p;
    } else if (*p == 'h') {
      size = Size::Short;
      ++p;
    } else if (std::strncmp(p, "I64", 3) == 0) {
      size = Size::Wide64;
      p += 3;
    }
    if (!*p) break;
    std::string field;
    std::string prefix;
    bool numeric = false;
    switch (*p) {
      case 'c':
      case 'C':
        if (*p == 'C' || size == Size::Long)
          field = Narrow(std::u16string(1, static_cast<char16_t>(va_arg(args, int))).c_str(), -1);
        else
          field = std::string(1, static_cast<char>(va_arg(args, int)));
        break;
      case 's':
      case 'S':
        if (*p == 'S' || size == Size::Long) {
          const WCHAR* w = va_arg(args, const WCHAR*);
          field = w ? Narrow(w, precision) : "(null)";
        } else {
          const char* s = va_arg(args, const char*);
          if (!s) s = "(null)";
          size_t n = std::strlen(s);
          if (precision >= 0 && static_cast<size_t>(precision) < n) n = static_cast<size_t>(precision);
          field.assign(s, n);
        }
        break;
      case 'd':
      case 'i': {
        // A 32-bit argument is read as int32_t and widened, which keeps its sign. "h" then
        // truncates the value to 16 bits: 70000 with "hd" prints 4464.
        int64_t v = size == Size::Wide64 ? va_arg(args, int64_t) : static_cast<int64_t>(va_arg(args, int32_t));
        if (size == Size::Short) v = static_cast<int16_t>(v);
        // The magnitude is taken by unsigned negation, so INT64_MIN gives 9223372036854775808 with
        // no signed overflow.
        uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
        field = Digits(magnitude, 10, false);
        if (v < 0) prefix = "-";
        numeric = true;
        break;
      }
      case 'u':
      case 'x':
      case 'X': {
        uint64_t v = size == Size::Wide64 ? va_arg(args, uint64_t) : static_cast<uint64_t>(va_arg(args, uint32_t));
        if (size == Size::Short) v = static_cast<uint16_t>(v);
        field = Digits(v, *p == 'u' ? 10 : 16, *p == 'X');
        if (alt && *p != 'u') prefix = *p == 'X' ? "0X" : "0x";
        numeric = true;
        break;
      }
      case 'p':
        field = Digits(reinterpret_cast<uintptr_t>(va_arg(args, void*)), 16, true);
        field.insert(0, sizeof(void*) * 2 - field.size(), '0');
        break;
      default:
        // Windows copies a conversion it does not know as its character.
        field = std::string(1, *p);
        break;
    }
    // Precision on a number is a minimum count of digits and does not include the prefix: 5 with
    // "%.3d" gives "005".
    if (numeric && precision >= 0 && static_cast<int>(field.size()) < precision)
      field.insert(0, static_cast<size_t>(precision) - field.size(), '0');
    int length = static_cast<int>(prefix.size() + field.size());
    // With "%05d" and -42, the prefix is "-", the field is "42", the length is 3 and the pad is 2,
    // giving "-0042". "%5d" gives "  -42".
    int pad = width > length ? width - length : 0;
    if (left)
      out += prefix + field + std::string(static_cast<size_t>(pad), ' ');
    else if (zero && numeric)
      out += prefix + std::string(static_cast<size_t>(pad), '0') + field;
    else
      out += std::string(static_cast<size_t>(pad), ' ') + prefix + field;
  }
  va_end(args);
  // A whole field is appended after the loop's size check, so out can run past the cap before this
  // cut.
  if (out.size() > kLimit - 1) out.resize(kLimit - 1);
  std::memcpy(lpOut, out.data(), out.size());
  lpOut[out.size()] = '\0';
  return static_cast<int>(out.size());
}

int wsprintfA(LPSTR lpOut, LPCSTR lpFmt, ...) {
  va_list args;
  va_start(args, lpFmt);
  int n = wvsprintfA(lpOut, lpFmt, args);
  va_end(args);
  return n;
}
