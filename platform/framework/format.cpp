/*
 * Implements a printf-style formatter that appends to a std::string. AppendFormatV walks the
 * format, copying literal text and parsing each directive's flags, width, precision and size
 * prefix into a Spec. It then fetches an argument of the matching type and hands it to
 * EmitInteger, EmitFloat, EmitString or EmitWideString. Integers and strings are converted here
 * and laid out in the field by Emit, while floating-point values are rebuilt into a small format
 * for snprintf. Wide characters and strings are narrowed to the ANSI code page with
 * WideCharToMultiByte.
 */
#include "platform/framework/format.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/kernel/kernel.h"

namespace platform {
namespace {

// Holds one parsed directive; each '%' starts with a fresh one.
struct Spec {
  bool left = false;   // '-'
  bool plus = false;   // '+'
  bool space = false;  // ' '
  bool alt = false;    // '#'
  bool zero = false;   // '0'
  int width = 0;
  int precision = -1;  // -1: not given
  enum Size { kDefault, kShort, kChar, kLong, kWide, kLongLong, kPointer } size = kDefault;
};

struct SizePrefix {
  const char* text;
  Spec::Size size;
};

// "l" is the 32-bit Windows long; "I" (and z, t) is pointer-sized.
const SizePrefix kSizePrefixes[] = {
    {"I64", Spec::kLongLong}, {"I32", Spec::kDefault}, {"ll", Spec::kLongLong},
    {"hh", Spec::kChar},      {"I", Spec::kPointer},   {"z", Spec::kPointer},
    {"t", Spec::kPointer},    {"j", Spec::kLongLong},  {"l", Spec::kLong},
    {"w", Spec::kWide},       {"h", Spec::kShort},     {"L", Spec::kLongLong},
};

void Pad(std::string& out, size_t count, char ch) { out.append(count, ch); }

// Lays out `body` (already converted, without sign or prefix) in the field.
void Emit(std::string& out, const Spec& spec, const char* prefix, const char* body,
          size_t bodyLength, bool zeroPadAllowed) {
  size_t prefixLength = std::strlen(prefix);
  size_t total = prefixLength + bodyLength;
  // For example, width 6 with prefix "-" and body "42" gives a total of 3 and a fill of 3; a field
  // already wider than the width gets no fill.
  size_t fill = spec.width > 0 && static_cast<size_t>(spec.width) > total
                    ? static_cast<size_t>(spec.width) - total
                    : 0;
  // With that example: left gives "-42   ", zero padding gives "-00042" (zeros go after the sign),
  // and the default gives "   -42".
  if (spec.left) {
    out.append(prefix, prefixLength);
    out.append(body, bodyLength);
    Pad(out, fill, ' ');
  } else if (spec.zero && zeroPadAllowed) {
    out.append(prefix, prefixLength);
    Pad(out, fill, '0');
    out.append(body, bodyLength);
  } else {
    Pad(out, fill, ' ');
    out.append(prefix, prefixLength);
    out.append(body, bodyLength);
  }
}

void EmitInteger(std::string& out, const Spec& spec, char conversion, uint64_t magnitude,
                 bool negative) {
  unsigned base = 10;
  const char* digits = "0123456789abcdef";
  if (conversion == 'o') base = 8;
  if (conversion == 'x' || conversion == 'p') base = 16;
  if (conversion == 'X') {
    base = 16;
    digits = "0123456789ABCDEF";
  }
  char buffer[72];
  size_t n = 0;
  // Digits are gathered least significant first and reversed below; a magnitude of 0 yields none
  // here. The 72-byte buffer exceeds the 22 octal digits of the largest 64-bit value.
  for (uint64_t v = magnitude; v != 0; v /= base) buffer[n++] = digits[v % base];
  // The precision is the minimum number of digits; 0 with the value 0 prints none.
  size_t minDigits = spec.precision >= 0 ? static_cast<size_t>(spec.precision) : 1;
  std::string body;
  // For 42 with precision 5 this gives "00042"; a value of 0 without precision gets its single "0"
  // here.
  if (minDigits > n) body.append(minDigits - n, '0');
  while (n > 0) body.push_back(buffer[--n]);
  // With '#', octal always shows a leading zero: 8 prints as "010", and 0 with precision 0 prints
  // as "0".
  if (conversion == 'o' && spec.alt && (body.empty() || body[0] != '0')) body.insert(0, "0");

  const char* prefix = "";
  bool isSigned = conversion == 'd' || conversion == 'i';
  if (isSigned) {
    if (negative)
      prefix = "-";
    else if (spec.plus)
      prefix = "+";
    else if (spec.space)
      prefix = " ";
  } else if (spec.alt && magnitude != 0 && (conversion == 'x' || conversion == 'X')) {
    prefix = conversion == 'x' ? "0x" : "0X";
  }
  // Zero padding applies only when no precision is given, so "%05.3d" of 7 gives "  007".
  Emit(out, spec, prefix, body.data(), body.size(), spec.precision < 0);
}

// Rebuilds the directive with '*' for the width and precision, which are passed as arguments. The
// size prefix is dropped because the value always arrives as a double. The first snprintf measures
// the text and the second writes it.
void EmitFloat(std::string& out, const Spec& spec, char conversion, double value) {
  char format[32];
  char* p = format;
  *p++ = '%';
  if (spec.left) *p++ = '-';
  if (spec.plus) *p++ = '+';
  if (spec.space) *p++ = ' ';
  if (spec.alt) *p++ = '#';
  if (spec.zero) *p++ = '0';
  *p++ = '*';
  if (spec.precision >= 0) {
    *p++ = '.';
    *p++ = '*';
  }
  *p++ = conversion;
  *p = '\0';
  int precision = spec.precision >= 0 ? spec.precision : 0;
  int length = spec.precision >= 0 ? std::snprintf(nullptr, 0, format, spec.width, precision, value)
                                   : std::snprintf(nullptr, 0, format, spec.width, value);
  // An encoding error or empty result appends nothing.
  if (length <= 0) return;
  // The extra byte holds the terminator that snprintf writes.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  if (spec.precision >= 0)
    std::snprintf(text.data(), text.size(), format, spec.width, precision, value);
  else
    std::snprintf(text.data(), text.size(), format, spec.width, value);
  out.append(text.data(), static_cast<size_t>(length));
}

void EmitString(std::string& out, const Spec& spec, const char* text) {
  if (text == nullptr) text = "(null)";
  // With "%.3s", "abcdef" gives "abc"; strnlen stops at the precision, so the text need not be
  // terminated within it.
  size_t length = spec.precision >= 0 ? strnlen(text, static_cast<size_t>(spec.precision))
                                      : std::strlen(text);
  Emit(out, spec, "", text, length, false);
}

void EmitWideString(std::string& out, const Spec& spec, const WCHAR* text) {
  if (text == nullptr) {
    EmitString(out, spec, nullptr);
    return;
  }
  size_t length = 0;
  // The precision counts wide characters before narrowing, so the narrowed text can hold more
  // bytes than the precision.
  while (text[length] != 0 && (spec.precision < 0 || length < static_cast<size_t>(spec.precision)))
    ++length;
  std::string narrow;
  if (length > 0) {
    int needed = WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(length), nullptr, 0,
                                     nullptr, nullptr);
    if (needed > 0) {
      narrow.resize(static_cast<size_t>(needed));
      WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(length), narrow.data(), needed,
                          nullptr, nullptr);
    }
  }
  Emit(out, spec, "", narrow.data(), narrow.size(), false);
}

}  // namespace

void AppendFormatV(std::string& out, const char* format, va_list args) {
  if (format == nullptr) return;
  va_list ap;
  // The copy leaves the caller's va_list untouched; it is ended at the bottom.
  va_copy(ap, args);
  const char* p = format;
  while (*p != '\0') {
    const char* percent = std::strchr(p, '%');
    if (percent == nullptr) {
      out.append(p);
      break;
    }
    out.append(p, static_cast<size_t>(percent - p));
    p = percent + 1;

    Spec spec;
    // Flags may come in any order and may repeat.
    for (;; ++p) {
      if (*p == '-')
        spec.left = true;
      else if (*p == '+')
        spec.plus = true;
      else if (*p == ' ')
        spec.space = true;
      else if (*p == '#')
        spec.alt = true;
      else if (*p == '0')
        spec.zero = true;
      else
        break;
    }
    if (*p == '*') {
      int w = va_arg(ap, int);
      // A negative '*' width means left-justify. INT32_MIN has no positive counterpart, so it
      // becomes width 0.
      if (w < 0) {
        spec.left = true;
        w = w == INT32_MIN ? 0 : -w;
      }
      spec.width = w;
      ++p;
    } else {
      while (*p >= '0' && *p <= '9') {
        // Once the value reaches 100000000, further digits are consumed but ignored, which keeps
        // the width within an int.
        if (spec.width < 100000000) spec.width = spec.width * 10 + (*p - '0');
        ++p;
      }
    }
    if (*p == '.') {
      ++p;
      // A lone '.' means precision 0.
      spec.precision = 0;
      if (*p == '*') {
        int prec = va_arg(ap, int);
        // A negative '*' precision counts as not given.
        spec.precision = prec < 0 ? -1 : prec;
        ++p;
      } else {
        while (*p >= '0' && *p <= '9') {
          if (spec.precision < 100000000) spec.precision = spec.precision * 10 + (*p - '0');
          ++p;
        }
      }
    }
    // Size prefixes, longest first.
    for (const SizePrefix& prefix : kSizePrefixes) {
      size_t n = std::strlen(prefix.text);
      if (std::strncmp(p, prefix.text, n) == 0) {
        spec.size = prefix.size;
        p += n;
        break;
      }
    }

    char conversion = *p;
    // A format that ends right after its directive prefix stops the output there.
    if (conversion == '\0') break;
    ++p;
    switch (conversion) {
      case 'd':
      case 'i': {
        int64_t v;
        switch (spec.size) {
          // Short and char arguments arrive promoted to int and are narrowed back. The default
          // case also covers kLong and kWide, so "%ld" reads 32 bits.
          case Spec::kLongLong: v = va_arg(ap, long long); break;
          case Spec::kPointer: v = va_arg(ap, intptr_t); break;
          case Spec::kShort: v = static_cast<int16_t>(va_arg(ap, int)); break;
          case Spec::kChar: v = static_cast<signed char>(va_arg(ap, int)); break;
          default: v = va_arg(ap, int32_t); break;
        }
        // The negation is done unsigned, so the most negative 64-bit value gives
        // 9223372036854775808 without overflow.
        uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
        EmitInteger(out, spec, conversion, magnitude, v < 0);
        break;
      }
      case 'u':
      case 'o':
      case 'x':
      case 'X': {
        uint64_t v;
        switch (spec.size) {
          case Spec::kLongLong: v = va_arg(ap, unsigned long long); break;
          case Spec::kPointer: v = va_arg(ap, uintptr_t); break;
          case Spec::kShort: v = static_cast<uint16_t>(va_arg(ap, unsigned)); break;
          case Spec::kChar: v = static_cast<unsigned char>(va_arg(ap, unsigned)); break;
          default: v = va_arg(ap, uint32_t); break;
        }
        EmitInteger(out, spec, conversion, v, false);
        break;
      }
      case 'p': {
        uintptr_t v = reinterpret_cast<uintptr_t>(va_arg(ap, void*));
        Spec pointer = spec;
        // Pointers print as uppercase hex with 8 digits, or 16 when the value needs more than 32
        // bits. The flags and width still apply.
        pointer.precision = v > 0xFFFFFFFFu ? 16 : 8;
        EmitInteger(out, pointer, 'X', v, false);
        break;
      }
      case 'c':
      case 'C': {
        int v = va_arg(ap, int);
        char ch;
        // 'C' and an l or w prefix each switch the width, so "%lC" and "%c" are narrow while "%C"
        // and "%lc" are wide.
        bool wide = (conversion == 'C') != (spec.size == Spec::kLong || spec.size == Spec::kWide);
        // Values up to 0x7F are used as they are. A failed conversion prints '?', and a multi-byte
        // result keeps only its first byte.
        if (wide && v > 0x7F) {
          WCHAR w = static_cast<WCHAR>(v);
          char narrow[4] = {};
          if (WideCharToMultiByte(CP_ACP, 0, &w, 1, narrow, sizeof narrow, nullptr, nullptr) < 1)
            narrow[0] = '?';
          ch = narrow[0];
        } else {
          ch = static_cast<char>(v);
        }
        Spec field = spec;
        // A precision has no meaning for a single character and is ignored.
        field.precision = -1;
        Emit(out, field, "", &ch, 1, false);
        break;
      }
      case 's':
      case 'S': {
        bool wide = (conversion == 'S') != (spec.size == Spec::kLong || spec.size == Spec::kWide);
        if (wide)
          EmitWideString(out, spec, va_arg(ap, const WCHAR*));
        else
          EmitString(out, spec, va_arg(ap, const char*));
        break;
      }
      case 'e':
      case 'E':
      case 'f':
      case 'F':
      case 'g':
      case 'G':
      case 'a':
      case 'A':
        // "L" maps to kLongLong, so "%Lf" reads a long double and narrows it to a double.
        EmitFloat(out, spec, conversion, spec.size == Spec::kLongLong
                                             ? static_cast<double>(va_arg(ap, long double))
                                             : va_arg(ap, double));
        break;
      case 'n':
        // Writing through an argument pointer is never done: it is the classic way for
        // a damaged format string to corrupt memory.
        (void)va_arg(ap, void*);
        break;
      default:
        // This branch also prints "%%" as '%'; an unknown conversion such as "%y" prints "y" and
        // uses no argument.
        out.push_back(conversion);
        break;
    }
  }
  va_end(ap);
}

}  // namespace platform
