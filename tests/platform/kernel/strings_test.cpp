// Code page 1252: case, comparison and conversion.
#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/kernel.h"

// Each case is checked in both directions on a writable copy, because CharLowerA and CharUpperA
// change the buffer in place and return it. The third pair shows that a fixed offset cannot work:
// 0x9A maps to 0x8A, a step of 0x10, while 0xFF maps to 0x9F, a step of 0x60.
TEST(CodePage, CaseFoldsAccentedLetters) {
  struct Case {
    const char* lower;
    const char* upper;
  } cases[] = {
      {"abcxyz", "ABCXYZ"},
      {"\xe0\xe9\xee\xf5\xfc\xe7\xf1\xfe", "\xc0\xc9\xce\xd5\xdc\xc7\xd1\xde"},  // àéîõüçñþ
      {"\x9a\x9c\x9e\xff", "\x8a\x8c\x8e\x9f"},                                // šœžÿ
      {"123 _-.\\", "123 _-.\\"},
  };
  for (const Case& c : cases) {
    // The literal itself is read-only, so it is copied into s, and s.data() gives the functions a
    // buffer they may change.
    std::string s = c.upper;
    EXPECT_EQ(std::string(CharLowerA(s.data())), c.lower);
    s = c.lower;
    EXPECT_EQ(std::string(CharUpperA(s.data())), c.upper);
  }
  // Characters without a partner stay as they are: ß, ×, ÷, µ.
  for (unsigned char c : {0xDF, 0xD7, 0xF7, 0xB5}) {
    // CharUpperA runs first and changes s in place, so the CharLowerA check on the next line works
    // on its output. Both checks pass only because the byte comes back unchanged.
    char s[2] = {static_cast<char>(c), 0};
    EXPECT_EQ(static_cast<unsigned char>(CharUpperA(s)[0]), c);
    EXPECT_EQ(static_cast<unsigned char>(CharLowerA(s)[0]), c);
  }
  // A single character in a pointer's low word.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(CharUpperA(reinterpret_cast<LPSTR>(uintptr_t{0xE9}))), 0xC9u);
}

// cmpi is the expected lstrcmpiA result and cmp the lstrcmpA result, each exactly -1, 0 or 1. The
// table fixes a collation order rather than byte order. By byte value, "Z" (0x5A) is below 0xE9
// and "~" (0x7E) is above "0" (0x30), yet the expected results are 1 and -1.
TEST(CodePage, Comparisons) {
  struct Case {
    const char* a;
    const char* b;
    int cmpi;
    int cmp;
  } cases[] = {
      {"setup", "SETUP", 0, -1},  // lower before upper when case counts
      {"Setup", "setup", 0, 1},
      {"abc", "abd", -1, -1},
      {"ab", "abc", -1, -1},
      {"", "a", -1, -1},
      {"\xc9t\xe9", "\xe9T\xc9", 0, 1},  // Été / éTÉ
      {"e", "\xe9", -1, -1},             // e before é
      {"\xe9", "f", -1, -1},             // é before f, not after z
      {"Z", "\xe9", 1, 1},
      {"1", "a", -1, -1},                // digits before letters
      {"_", "a", -1, -1},
      {"~", "0", -1, -1},                // symbols before digits
      {"Program Files", "PROGRAM FILES", 0, -1},
  };
  for (const Case& c : cases) {
    // Each comparison is also run with its arguments swapped and must give the negated result, so
    // the order has to be consistent in both directions.
    EXPECT_EQ(lstrcmpiA(c.a, c.b), c.cmpi) << c.a << " / " << c.b;
    EXPECT_EQ(lstrcmpiA(c.b, c.a), -c.cmpi) << c.b << " / " << c.a;
    EXPECT_EQ(lstrcmpA(c.a, c.b), c.cmp) << c.a << " / " << c.b;
    EXPECT_EQ(lstrcmpA(c.b, c.a), -c.cmp) << c.b << " / " << c.a;
  }
}

// Each case uses the two-call pattern. A null output with size 0 returns the number of UTF-16
// units needed, then a buffer of exactly that size is filled. The four-byte UTF-8 sequence gives
// one code point but two units, so n is 2. The lone 0xFF byte gives a single U+FFFD.
TEST(CodePage, MultiByteToWideChar) {
  struct Case {
    UINT code_page;
    std::string in;
    std::u16string out;
  } cases[] = {
      {CP_ACP, "A\x80\xe9\x81\x9f", u"A\u20AC\u00E9\u0081\u0178"},
      {1252, "\x85\x99", u"\u2026\u2122"},
      {CP_UTF8, "A\xe2\x82\xac\xc3\xa9", u"A\u20AC\u00E9"},
      {CP_UTF8, "\xf0\x9f\x98\x80", u"\U0001F600"},
      {CP_UTF8, "\xff", u"\uFFFD"},
  };
  for (const Case& c : cases) {
    int n = MultiByteToWideChar(c.code_page, 0, c.in.data(), static_cast<int>(c.in.size()), nullptr, 0);
    ASSERT_EQ(n, static_cast<int>(c.out.size()));
    std::u16string out(n, u'\0');
    EXPECT_EQ(MultiByteToWideChar(c.code_page, 0, c.in.data(), static_cast<int>(c.in.size()), out.data(), n), n);
    EXPECT_EQ(out, c.out);
  }
  // -1 counts the terminating zero; a buffer too small fails.
  WCHAR buffer[8];
  // A length of -1 makes the terminator part of the input, so "abc" gives 3 letters plus the zero,
  // that is 4 units.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, buffer, 8), 4);
  EXPECT_EQ(buffer[3], u'\0');
  // "abcdef" with its terminator needs 7 units, but the buffer only has room for 3, so the call
  // returns 0 rather than a partial count.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abcdef", -1, buffer, 3), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  // With code page 437 the call fails, even though the text is plain ASCII.
  EXPECT_EQ(MultiByteToWideChar(437, 0, "abc", -1, buffer, 8), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(CodePage, WideCharToMultiByte) {
  char out[16];
  BOOL used = FALSE;
  std::u16string text = u"\u00C9t\u00E9 \u20AC \u0101";  // Été € ā (ā is not in 1252)
  // An explicit length writes no terminator, so the result is read as n bytes. The last character
  // has no byte in the code page, so it comes out as '?' and used is set to TRUE.
  int n = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out, sizeof out,
                              nullptr, &used);
  EXPECT_EQ(std::string(out, n), "\xc9t\xe9 \x80 ?");
  EXPECT_TRUE(used);
  // With -1 the count includes the terminator, so "ok" gives 3. Nothing needs a default character,
  // so used is cleared to FALSE even though it held TRUE from the call before.
  n = WideCharToMultiByte(CP_ACP, 0, u"ok", -1, out, sizeof out, "#", &used);
  EXPECT_EQ(n, 3);
  EXPECT_STREQ(out, "ok");
  EXPECT_FALSE(used);
  // One character takes 2 UTF-8 bytes, the surrogate pair takes 4 and the terminator 1, which
  // makes 7. The expected string is built with an explicit length so that it keeps the zero byte.
  n = WideCharToMultiByte(CP_UTF8, 0, u"\u00E9\U0001F600", -1, out, sizeof out, nullptr, nullptr);
  EXPECT_EQ(std::string(out, n), std::string("\xc3\xa9\xf0\x9f\x98\x80", 7));
  // With CP_UTF8 a default character must not be given; passing "?" makes the call fail with
  // ERROR_INVALID_PARAMETER.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"x", -1, out, sizeof out, "?", nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(CodePage, StringFunctions) {
  char buffer[8];
  // The count given to lstrcpynA includes the terminator, so 5 copies only "abcd" and room is left
  // for the zero. A count of 0 copies nothing and still returns the buffer.
  EXPECT_STREQ(lstrcpynA(buffer, "abcdefghij", 5), "abcd");
  EXPECT_STREQ(lstrcpynA(buffer, "ab", 5), "ab");
  EXPECT_EQ(lstrcpynA(buffer, "x", 0), buffer);
  EXPECT_EQ(lstrlenA(nullptr), 0);
  EXPECT_EQ(lstrlenA("abc"), 3);
  lstrcpyA(buffer, "ab");
  EXPECT_STREQ(lstrcatA(buffer, "cd"), "abcd");
  // lstrlenA and lstrcpyA accept a null pointer: the length is 0 and the copy returns null.
  EXPECT_EQ(lstrcpyA(nullptr, "x"), nullptr);
  const char* s = "ab";
  EXPECT_EQ(CharNextA(s), s + 1);
  EXPECT_EQ(CharNextA(s + 2), s + 2);  // stays on the terminating zero
  EXPECT_EQ(CharPrevA(s, s + 2), s + 1);
  EXPECT_EQ(CharPrevA(s, s), s);
  // Under code page 1252 no byte is a lead byte, so CharNextA and CharPrevA move one byte at a
  // time.
  EXPECT_FALSE(IsDBCSLeadByte(0x81));
  EXPECT_EQ(GetACP(), 1252u);
}
