/*
 * Converts between code page 1252 bytes, Unicode code points and UTF-8, folds the case of 1252
 * letters and collates 1252 strings. Utf8ToAnsi decodes each character with DecodeUtf8 and maps it
 * with UnicodeToAnsi, while AnsiToUtf8 runs AnsiToUnicode and then AppendUtf8. Both directions
 * treat bytes outside 0x80-0x9F as equal to their code point and look the rest up in
 * kHighControls. AnsiCompare ranks bytes through WeightOf, which lowers each byte and finds an
 * accented letter's base.
 */
#include "platform/kernel/codepage.h"

#include <algorithm>

namespace platform {
namespace {

// Bytes 0x80-0x9F of code page 1252; the other bytes equal their Unicode value.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Base letter ('a'..'z', or 0 for none) of each lower-case ANSI letter from 0xC0 up,
// for collation: accents sort after the plain letter.
char BaseOfAccented(unsigned char lower) {
  switch (lower) {
    case 0x9A: return 's';  // š
    case 0x9C: return 'o';  // œ
    case 0x9E: return 'z';  // ž
    case 0xFF: return 'y';  // ÿ
    case 0xDF: return 's';  // ß
    default: break;
  }
  // Apart from the cases above, only letters from 0xE0 up have a base, and 0xF7 has none.
  if (lower < 0xE0 || lower == 0xF7) return 0;
  static constexpr char kBase[32] = {
      'a', 'a', 'a', 'a', 'a', 'a', 'a', 'c',  // à á â ã ä å æ ç
      'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',  // è é ê ë ì í î ï
      'd', 'n', 'o', 'o', 'o', 'o', 'o', 0,    // ð ñ ò ó ô õ ö ÷
      'o', 'u', 'u', 'u', 'u', 'y', '{', 'y',  // ø ù ú û ü ý þ ÿ  (þ after z)
  };
  // Indexed from 0xE0: 0xE9 gives index 9, which is 'e'.
  return kBase[lower - 0xE0];
}

struct Weights {
  int primary;
  int secondary;
  int tertiary;
};

Weights WeightOf(unsigned char c) {
  unsigned char lower = AnsiLower(c);
  int tertiary = (lower != c) ? 1 : 0;
  // Letters are spaced two apart from 1000, so 'c' weighs 1004 and 'z' 1050; digits get 500 to
  // 509, and other bytes get their own value, below 500.
  if (lower >= 'a' && lower <= 'z') return {1000 + (lower - 'a') * 2, 0, tertiary};
  // An accented letter shares its base letter's primary weight and uses its lowered byte as its
  // secondary weight, so a plain letter, with secondary 0, sorts first. The table's '{' for 0xFE
  // gives 1052, just after 'z'.
  if (char base = BaseOfAccented(lower)) return {1000 + (base - 'a') * 2, lower, tertiary};
  if (c >= '0' && c <= '9') return {500 + (c - '0'), 0, 0};
  // Symbols and controls keep their byte order, all before digits.
  return {c, 0, 0};
}

}  // namespace

char32_t AnsiToUnicode(unsigned char c) {
  if (c >= 0x80 && c < 0xA0) return kHighControls[c - 0x80];
  return c;
}

bool UnicodeToAnsi(char32_t u, unsigned char* c) {
  // Code points below 0x80 and from 0xA0 to 0xFF are their own byte; any other value is looked up
  // among the 32 entries for 0x80-0x9F.
  if (u < 0x80 || (u >= 0xA0 && u < 0x100)) {
    *c = static_cast<unsigned char>(u);
    return true;
  }
  for (int i = 0; i < 32; ++i) {
    if (kHighControls[i] == u) {
      *c = static_cast<unsigned char>(0x80 + i);
      return true;
    }
  }
  return false;
}

void AppendUtf8(std::string* out, char32_t u) {
  if (u < 0x80) {
    out->push_back(static_cast<char>(u));
  } else if (u < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (u >> 6)));
    out->push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else if (u < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (u >> 12)));
    out->push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (u >> 18)));
    out->push_back(static_cast<char>(0x80 | ((u >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (u & 0x3F)));
  }
}

char32_t DecodeUtf8(std::string_view s, size_t* pos) {
  // The caller must keep *pos below s.size().
  unsigned char b = static_cast<unsigned char>(s[*pos]);
  int extra;
  char32_t u;
  char32_t min;
  if (b < 0x80) {
    ++*pos;
    return b;
  } else if ((b & 0xE0) == 0xC0) {
    extra = 1, u = b & 0x1F, min = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    extra = 2, u = b & 0x0F, min = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    extra = 3, u = b & 0x07, min = 0x10000;
  } else {
    ++*pos;
    return 0xFFFD;
  }
  for (int i = 1; i <= extra; ++i) {
    // A missing or non-continuation byte fails the whole sequence but advances only one byte, so
    // the next byte is read again as a possible lead byte.
    if (*pos + i >= s.size() || (static_cast<unsigned char>(s[*pos + i]) & 0xC0) != 0x80) {
      ++*pos;
      return 0xFFFD;
    }
    u = (u << 6) | (static_cast<unsigned char>(s[*pos + i]) & 0x3F);
  }
  // Rejects overlong forms, values beyond U+10FFFF and surrogates; C0 80 decodes to 0, which is
  // below the two-byte minimum 0x80, and so gives U+FFFD.
  if (u < min || u > 0x10FFFF || (u >= 0xD800 && u < 0xE000)) {
    ++*pos;
    return 0xFFFD;
  }
  *pos += extra + 1;
  return u;
}

std::string AnsiToUtf8(std::string_view ansi) {
  std::string out;
  out.reserve(ansi.size());
  for (char c : ansi) AppendUtf8(&out, AnsiToUnicode(static_cast<unsigned char>(c)));
  return out;
}

std::string Utf8ToAnsi(std::string_view utf8, char replacement, bool* lossy) {
  std::string out;
  out.reserve(utf8.size());
  bool lost = false;
  size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t u = DecodeUtf8(utf8, &pos);
    unsigned char c;
    // A U+FFFD in the input, whether decoded or produced by a bad sequence, is replaced and marks
    // the result lossy.
    if (u != 0xFFFD && UnicodeToAnsi(u, &c)) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back(replacement);
      lost = true;
    }
  }
  if (lossy) *lossy = lost;
  return out;
}

unsigned char AnsiUpper(unsigned char c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  // 0xF7 is skipped here, and 0xDF, which lies outside both this range and AnsiLower's, keeps its
  // case both ways.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return c;
  }
}

unsigned char AnsiLower(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
  }
}

std::string AnsiUpper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(AnsiUpper(static_cast<unsigned char>(c)));
  return out;
}

bool AnsiEqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AnsiUpper(static_cast<unsigned char>(a[i])) != AnsiUpper(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

int AnsiCompare(std::string_view a, std::string_view b, bool ignore_case) {
  auto sign = [](int d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); };
  size_t n = std::min(a.size(), b.size());
  // Level 0 compares base letters, level 1 accents and level 2 case, the last being skipped when
  // ignore_case is set; "a" against "A" differs only at level 2 and returns -1.
  for (int level = 0; level < (ignore_case ? 2 : 3); ++level) {
    for (size_t i = 0; i < n; ++i) {
      Weights wa = WeightOf(static_cast<unsigned char>(a[i]));
      Weights wb = WeightOf(static_cast<unsigned char>(b[i]));
      int d = level == 0 ? wa.primary - wb.primary
              : level == 1 ? wa.secondary - wb.secondary
                           : wa.tertiary - wb.tertiary;
      if (d != 0) return sign(d);
    }
    // Length decides only after the primary weights of the common prefix tie, and before accents
    // or case are looked at: "é" sorts before "ea".
    if (level == 0 && a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  }
  return 0;
}

}  // namespace platform
