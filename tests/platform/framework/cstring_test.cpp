/*
 * Checks the framework's CString against expected results, mostly through tables of cases run in a
 * loop that echoes the inputs on failure. Str copies exactly GetLength bytes, so embedded zeros
 * and a wrong stored length both show up in comparisons. ResBuilder assembles a resource image in
 * memory. LoadStringTest registers that image as a module and makes it the resource handle for
 * each test, so LoadString reads real string-table blocks; TearDown clears the handle before
 * unregistering the module. The field splitting of AfxExtractSubString comes last.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/framework/framework.h"
#include "expect_exception.h"
#include "test_machine.h"

namespace {

// Builds from the pointer and the stored length rather than stopping at the first zero; for
// example CString("ab\0cd", 5) compares as five bytes.
std::string Str(const CString& s) { return std::string(static_cast<LPCSTR>(s), s.GetLength()); }

TEST(CStringTest, ConstructionKeepsTextUpToTheFirstZeroUnlessGivenALength) {
  // The literal holds a zero after "ab", so without a length only two bytes are kept.
  EXPECT_EQ(CString("ab\0cd").GetLength(), 2);
  EXPECT_EQ(CString("ab\0cd", 5).GetLength(), 5);
  EXPECT_EQ(Str(CString('x', 3)), "xxx");
  EXPECT_TRUE(CString('x', 0).IsEmpty());
  // A null pointer gives an empty string.
  EXPECT_TRUE(CString(static_cast<LPCSTR>(nullptr)).IsEmpty());
  // Even a default-constructed string yields a pointer to a terminating zero.
  EXPECT_EQ(static_cast<LPCSTR>(CString())[0], '\0');
}

struct FindCase {
  const char* text;
  const char* sub;  // NULL: search for ch
  char ch;
  int start;
  int expected;
};

TEST(CStringTest, FindAndReverseFind) {
  const FindCase cases[] = {
      {"hello world", nullptr, 'o', 0, 4},
      {"hello world", nullptr, 'o', 5, 7},
      {"hello world", nullptr, 'o', 8, -1},
      {"hello world", nullptr, 'h', -3, 0},      // a negative start counts from 0
      {"hello world", nullptr, 'd', 11, -1},     // start at the end finds nothing
      {"hello world", nullptr, 'z', 0, -1},
      {"hello world", "world", 0, 0, 6},
      {"hello world", "o", 0, 5, 7},
      {"hello world", "lo w", 0, 0, 3},
      {"hello world", "", 0, 4, 4},              // the empty text is found at the start
      {"hello world", "", 0, 11, 11},
      {"hello world", "d", 0, 12, -1},           // a start past the end finds nothing
      {"aaa", "aa", 0, 1, 1},
      {"", "a", 0, 0, -1},
  };
  for (const FindCase& c : cases) {
    CString s(c.text);
    // Rows with no sub use the character overload of Find.
    int got = c.sub ? s.Find(c.sub, c.start) : s.Find(c.ch, c.start);
    EXPECT_EQ(got, c.expected) << '"' << c.text << "\" " << (c.sub ? c.sub : "char") << " from "
                               << c.start;
  }
  // The last backslash in a\b\c is at index 3.
  EXPECT_EQ(CString("a\\b\\c").ReverseFind('\\'), 3);
  EXPECT_EQ(CString("abc").ReverseFind('x'), -1);
  EXPECT_EQ(CString("abc").Find('c'), 2);
  EXPECT_EQ(CString("abc").Find("bc"), 1);
  // The first character from the set ":\" is the colon, at index 1.
  EXPECT_EQ(CString("C:\\dir\\f.txt").FindOneOf(":\\"), 1);
  EXPECT_EQ(CString("abc").FindOneOf("xyz"), -1);
}

struct MidCase {
  const char* text;
  int first;
  int count;  // INT_MIN: Mid(first) without a count
  const char* expected;
};

TEST(CStringTest, MidLeftRightClampToTheString) {
  // Negative arguments clamp: a first of -2 is treated as 0 with the count of 3 kept, while a
  // count of -1 gives an empty result, as does a first past the end.
  const MidCase cases[] = {
      {"abcdef", 2, 3, "cde"},
      {"abcdef", 2, INT_MIN, "cdef"},
      {"abcdef", 0, 100, "abcdef"},
      {"abcdef", 4, 100, "ef"},
      {"abcdef", 6, 1, ""},
      {"abcdef", 10, 2, ""},
      {"abcdef", -2, 3, "abc"},
      {"abcdef", 1, -1, ""},
      {"abcdef", 3, INT_MAX, "def"},  // first + count does not overflow
      {"", 0, 5, ""},
  };
  for (const MidCase& c : cases) {
    CString s(c.text);
    // The INT_MIN sentinel selects the one-argument Mid.
    CString got = c.count == INT_MIN ? s.Mid(c.first) : s.Mid(c.first, c.count);
    EXPECT_EQ(Str(got), c.expected) << c.text << " Mid(" << c.first << ", " << c.count << ")";
  }
  CString s("abcdef");
  EXPECT_EQ(Str(s.Left(2)), "ab");
  EXPECT_EQ(Str(s.Left(-1)), "");
  EXPECT_EQ(Str(s.Left(99)), "abcdef");
  EXPECT_EQ(Str(s.Right(2)), "ef");
  EXPECT_EQ(Str(s.Right(-1)), "");
  EXPECT_EQ(Str(s.Right(99)), "abcdef");
  EXPECT_EQ(Str(CString("123abc").SpanIncluding("0123456789")), "123");
  EXPECT_EQ(Str(CString("key=value").SpanExcluding("=;")), "key");
  // An empty set excludes nothing, so the whole text is kept.
  EXPECT_EQ(Str(CString("abc").SpanExcluding("")), "abc");
}

// Which TrimLeft or TrimRight overload a case calls: the one with no argument, the one taking a
// single character, or the one taking a set of characters.
enum TrimOp { kLeft, kRight, kLeftChar, kRightChar, kLeftSet, kRightSet };

struct TrimCase {
  const char* text;
  TrimOp op;
  const char* targets;
  const char* expected;
};

TEST(CStringTest, Trim) {
  const TrimCase cases[] = {
      {"  \t\r\n x y \t\r\n", kLeft, nullptr, "x y \t\r\n"},
      {"  \t\r\n x y \t\r\n", kRight, nullptr, "  \t\r\n x y"},
      {"   ", kLeft, nullptr, ""},
      {"   ", kRight, nullptr, ""},
      {"", kRight, nullptr, ""},
      {"xxaxx", kLeftChar, "x", "axx"},
      {"xxaxx", kRightChar, "x", "xxa"},
      {"[name]", kLeftSet, "[]", "name]"},
      {"[name]", kRightSet, "[]", "[name"},
      {"\xa0text\xa0", kRight, nullptr, "\xa0text\xa0"},  // only ASCII blanks are blanks
  };
  for (const TrimCase& c : cases) {
    CString s(c.text);
    switch (c.op) {
      case kLeft: s.TrimLeft(); break;
      case kRight: s.TrimRight(); break;
      // targets[0] passes a char, which selects the single-character overload.
      case kLeftChar: s.TrimLeft(c.targets[0]); break;
      case kRightChar: s.TrimRight(c.targets[0]); break;
      case kLeftSet: s.TrimLeft(c.targets); break;
      case kRightSet: s.TrimRight(c.targets); break;
    }
    EXPECT_EQ(Str(s), c.expected) << '"' << c.text << "\" op " << c.op;
    // Checking the length separately shows that the trim updates the stored length and does not
    // just write a zero into the text.
    EXPECT_EQ(s.GetLength(), static_cast<int>(std::strlen(c.expected)));
  }
}

template <class... Args>
CString Fmt(const char* format, Args... args) {
  CString s;
  s.Format(format, args...);
  return s;
}

struct FormatCase {
  const char* what;
  CString actual;
  const char* expected;
};

TEST(CStringTest, FormatFollowsTheWindowsRules) {
  // Typed LONG and DWORD variables show that %ld, %lu and %lx take 32-bit arguments.
  const LONG minusSeven = -7;
  const DWORD allOnes = 0xFFFFFFFFu;
  // Worked rows: %hd of 70000 keeps the low 16 bits, 70000 − 65536 = 4464; %#x of 0 gets no
  // prefix; %.0d of 0 prints nothing; %n is given a null pointer, which shows that nothing is
  // written through it.
  const FormatCase cases[] = {
      {"%s", Fmt("[%s]", "text"), "[text]"},
      {"%s NULL", Fmt("%s", static_cast<const char*>(nullptr)), "(null)"},
      {"%d", Fmt("%d", -5), "-5"},
      {"%i", Fmt("%i", 12), "12"},
      {"%u", Fmt("%u", 4294967295u), "4294967295"},
      {"%x", Fmt("%x", 255), "ff"},
      {"%X", Fmt("%X", 0xBEEF), "BEEF"},
      {"%c", Fmt("%c%c", 'O', 'K'), "OK"},
      {"%ld is 32 bits", Fmt("%ld", minusSeven), "-7"},
      {"%lu is 32 bits", Fmt("%lu", allOnes), "4294967295"},
      {"%lx is 32 bits", Fmt("%lx", allOnes), "ffffffff"},
      {"%04x", Fmt("%04x", 0x2a), "002a"},
      {"%02d", Fmt("%02d", 7), "07"},
      {"%02d wider", Fmt("%02d", 1234), "1234"},
      {"%%", Fmt("100%%"), "100%"},
      {"%.4x", Fmt("%.4x", 0x7FFF), "7fff"},
      {"%.4x pads", Fmt("%.4x%.4x", 1, 0x10), "00010010"},
      {"width", Fmt("%5s|%-5s|", "ab", "ab"), "   ab|ab   |"},
      {"%.2s", Fmt("%.2s", "abcdef"), "ab"},
      {"%+d", Fmt("%+d", 5), "+5"},
      {"% d", Fmt("% d", 5), " 5"},
      {"%#x", Fmt("%#x", 255), "0xff"},
      {"%#x zero", Fmt("%#x", 0), "0"},
      {"%#o", Fmt("%#o", 8), "010"},
      {"%05d", Fmt("%05d", -42), "-0042"},
      {"%5.3d", Fmt("%5.3d", 7), "  007"},
      {"%-05d", Fmt("%-05d|", 3), "3    |"},
      {"%.0d of 0", Fmt("[%.0d]", 0), "[]"},
      {"%*d", Fmt("%*d", 5, 42), "   42"},
      {"%-*d", Fmt("%-*d|", 4, 1), "1   |"},
      {"%.*s", Fmt("%.*s", 3, "abcdef"), "abc"},
      {"%hd", Fmt("%hd", 70000), "4464"},
      {"%I64d", Fmt("%I64d", static_cast<long long>(INT64_MIN)), "-9223372036854775808"},
      {"%lld", Fmt("%lld", 1LL << 40), "1099511627776"},
      {"%I64x", Fmt("%I64x", 0x123456789abcULL), "123456789abc"},
      {"%.2f", Fmt("%.2f", 3.14159), "3.14"},
      {"%d of INT_MIN", Fmt("%d", INT_MIN), "-2147483648"},
      {"unknown conversion", Fmt("%y"), "y"},
      {"%n is not carried out", Fmt("a%nb", static_cast<int*>(nullptr)), "ab"},
      {"#%d keys", Fmt("#%d", 0), "#0"},
      {"message format", Fmt("%d.%d (%s)", 9, 13, "CXFileException"), "9.13 (CXFileException)"},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(Str(c.actual), c.expected) << c.what;

  // A result of 3002 characters must come back whole.
  std::string longText(3000, 'q');
  EXPECT_EQ(Str(Fmt("<%s>", longText.c_str())), "<" + longText + ">");
}

struct ReplaceCase {
  const char* text;
  const char* oldText;
  const char* newText;
  const char* expected;
  int count;
};

TEST(CStringTest, ReplaceRemoveInsertDelete) {
  // Matches are taken left to right without overlap, so "aaa" with "aa" gives "ba" and a count of
  // 1; a null or empty old text replaces nothing, and a null new text deletes each match.
  const ReplaceCase cases[] = {
      {"a.b.c", ".", "::", "a::b::c", 2},
      {"aaa", "aa", "b", "ba", 1},
      {"abab", "ab", "abab", "abababab", 2},  // the replacement is not searched again
      {"abc", "", "x", "abc", 0},
      {"abc", nullptr, "x", "abc", 0},
      {"abc", "b", nullptr, "ac", 1},
      {"abc", "x", "y", "abc", 0},
      {"", "a", "b", "", 0},
      {"C:\\A\\\\B", "\\\\", "\\", "C:\\A\\B", 1},
  };
  for (const ReplaceCase& c : cases) {
    CString s(c.text);
    EXPECT_EQ(s.Replace(c.oldText, c.newText), c.count) << c.text;
    EXPECT_EQ(Str(s), c.expected) << c.text;
  }

  CString s("a/b/c");
  // The character Replace returns the number of characters replaced, and Remove returns the number
  // of characters removed.
  EXPECT_EQ(s.Replace('/', '\\'), 2);
  EXPECT_EQ(Str(s), "a\\b\\c");
  EXPECT_EQ(s.Replace('x', 'x'), 0);
  EXPECT_EQ(s.Remove('\\'), 2);
  EXPECT_EQ(Str(s), "abc");

  struct EditCase {
    const char* what;
    CString actual;
    const char* expected;
  };
  // Each lambda edits a copy and returns it, so each row of the table below is one expression.
  auto insert = [](const char* text, int index, const char* what) {
    CString t(text);
    t.Insert(index, what);
    return t;
  };
  auto insertChar = [](const char* text, int index, char ch) {
    CString t(text);
    t.Insert(index, ch);
    return t;
  };
  auto remove = [](const char* text, int index, int count) {
    CString t(text);
    t.Delete(index, count);
    return t;
  };
  // Indexes clamp: an Insert past the end appends, and one before the start prepends; Delete(-1,
  // 2) is treated as starting at 0 and removes "ab".
  const EditCase edits[] = {
      {"insert middle", insert("abc", 1, "XY"), "aXYbc"},
      {"insert at end", insert("abc", 3, "!"), "abc!"},
      {"insert past end", insert("abc", 10, "!"), "abc!"},
      {"insert before start", insert("abc", -4, "!"), "!abc"},
      {"insert NULL", insert("abc", 1, nullptr), "abc"},
      {"insert char", insertChar("ac", 1, 'b'), "abc"},
      {"delete one", remove("abcdef", 2, 1), "abdef"},
      {"delete run", remove("abcdef", 1, 3), "aef"},
      {"delete past end", remove("abcdef", 4, 100), "abcd"},
      {"delete from past end", remove("abcdef", 9, 1), "abcdef"},
      {"delete negative count", remove("abcdef", 1, -2), "abcdef"},
      {"delete from negative index", remove("abcdef", -1, 2), "cdef"},
  };
  for (const EditCase& e : edits) EXPECT_EQ(Str(e.actual), e.expected) << e.what;
  CString t("abc");
  // Insert and Delete return the new length: 3 + 2 = 5, then 5 − 2 = 3.
  EXPECT_EQ(t.Insert(1, "12"), 5);
  EXPECT_EQ(t.Delete(0, 2), 3);
}

// In each step the argument comes from the string being changed, and the result must be what a
// separate copy of the old text would give; for example Insert(1, s) on "abc" gives "aabcbc".
TEST(CStringTest, OperationsOnItselfSeeTheOldText) {
  CString s("abc");
  s += s;
  EXPECT_EQ(Str(s), "abcabc");
  s = "abc";
  s.Insert(1, s);
  EXPECT_EQ(Str(s), "aabcbc");
  s = "abc";
  s = s.Mid(1);
  EXPECT_EQ(Str(s), "bc");
  s = "xyz";
  s = static_cast<LPCSTR>(s) + 1;
  EXPECT_EQ(Str(s), "yz");
  s = "abab";
  // The pointer names the second "ab" inside s itself, and both occurrences of "ab" are still
  // replaced, giving "--".
  EXPECT_EQ(s.Replace(static_cast<LPCSTR>(s) + 2, "-"), 2);
  EXPECT_EQ(Str(s), "--");
}

TEST(CStringTest, ConcatenationAndComparison) {
  CString a("abc");
  EXPECT_EQ(Str(a + "def"), "abcdef");
  EXPECT_EQ(Str("<" + a), "<abc");
  EXPECT_EQ(Str(a + '!'), "abc!");
  EXPECT_EQ(Str('[' + a), "[abc");
  EXPECT_EQ(Str(a + CString("x")), "abcx");

  EXPECT_TRUE(a == "abc");
  EXPECT_TRUE("abc" == a);
  EXPECT_TRUE(a != "ABC");
  EXPECT_TRUE(a < "abd");
  EXPECT_TRUE("abb" < a);
  EXPECT_TRUE(a >= CString("abc"));
  // 0xE4 sorts above 'z' (0x7A) only when bytes are compared as unsigned.
  EXPECT_TRUE(CString("\xe4") > "z");  // bytes compare unsigned

  EXPECT_GT(a.Compare("ABC"), 0);
  EXPECT_EQ(a.CompareNoCase("ABC"), 0);
  EXPECT_LT(a.CompareNoCase("ABD"), 0);
  EXPECT_EQ(CString("\xe4\xf6").CompareNoCase("\xc4\xd6"), 0);  // code page 1252 letters
  EXPECT_EQ(a.Collate("abc"), 0);
}

TEST(CStringTest, CaseAndReverseUseCodePage1252) {
  CString s("Ab\xe4\xdf z");
  s.MakeUpper();
  EXPECT_EQ(Str(s), "AB\xc4\xdf Z");  // sharp s has no single upper-case letter
  s.MakeLower();
  EXPECT_EQ(Str(s), "ab\xe4\xdf z");
  s.MakeReverse();
  // The bytes b and a are written as \x62\x61 because a hex escape takes in every hex digit after
  // it, so "\xe4ba" would be one escape.
  EXPECT_EQ(Str(s), "z \xdf\xe4\x62\x61");
  CString empty;
  empty.MakeUpper();
  empty.MakeReverse();
  EXPECT_TRUE(empty.IsEmpty());
}

TEST(CStringTest, CharacterAccessOutsideTheTextThrows) {
  CString s("ab");
  EXPECT_EQ(s.GetAt(1), 'b');
  EXPECT_EQ(s[0], 'a');
  EXPECT_EQ(s.GetAt(2), '\0');  // the terminating zero
  s.SetAt(0, 'x');
  EXPECT_EQ(Str(s), "xb");
  EXPECT_INVALID_ARG(s.GetAt(3));
  EXPECT_INVALID_ARG(s.GetAt(-1));
  EXPECT_INVALID_ARG(s.SetAt(2, 'z'));
  // An empty string has no character 0 to set, although GetAt at the length returns the zero.
  EXPECT_INVALID_ARG(CString().SetAt(0, 'z'));
  // A negative buffer length throws, and the checks show the text is unchanged afterwards.
  EXPECT_INVALID_ARG(s.GetBuffer(-1));
  EXPECT_EQ(Str(s), "xb");
}

TEST(CStringTest, BufferAccess) {
  CString s("abc");
  // The buffer holds the existing text; ReleaseBuffer with no argument takes the new length from
  // the first zero.
  char* p = s.GetBuffer(10);
  EXPECT_STREQ(p, "abc");
  std::strcpy(p, "0123456789");
  s.ReleaseBuffer();
  EXPECT_EQ(Str(s), "0123456789");

  p = s.GetBuffer(0);  // a smaller request keeps the text
  EXPECT_STREQ(p, "0123456789");
  // An explicit length cuts the text at 4 characters without looking for a zero.
  s.ReleaseBuffer(4);
  EXPECT_EQ(Str(s), "0123");

  // GetBufferSetLength sets the length to 6 at once, so bytes 4 and 5 are part of the text before
  // anything is written to them.
  p = s.GetBufferSetLength(6);
  EXPECT_EQ(s.GetLength(), 6);
  p[4] = 'x';
  p[5] = 'y';
  EXPECT_EQ(Str(s), "0123xy");
  s.GetBufferSetLength(2);
  EXPECT_EQ(Str(s), "01");

  CString unreleased("keep");
  unreleased.GetBuffer(100);  // never released, never written: the text stays
  EXPECT_EQ(unreleased.GetLength(), 4);
  EXPECT_EQ(Str(unreleased), "keep");

  CString empty;
  std::strcpy(empty.GetBuffer(MAX_PATH), "C:\\WINDOWS");
  empty.ReleaseBuffer();
  EXPECT_EQ(Str(empty), "C:\\WINDOWS");
  empty.Empty();
  EXPECT_TRUE(empty.IsEmpty());
  empty.FreeExtra();
  EXPECT_TRUE(empty.IsEmpty());
}

// A .RES image holding one string table: the leading empty entry, then one
// RT_STRING block per 16 ids.
class ResBuilder {
 public:
  // Every image starts with the empty entry of type 0 and name 0, written before any string block.
  ResBuilder() { Entry(0, 0, {}); }

  // Consecutive strings with the same id / 16 fill the 16 slots of one block, and unset slots get
  // length 0; block names start at 1, so id 17 is slot 1 of block 2 and 57344 is slot 0 of block
  // 3585. Only consecutive ids are grouped, so the caller passes them in ascending order.
  void AddStrings(const std::vector<std::pair<UINT, std::string>>& strings) {
    std::vector<std::pair<UINT, std::string>> sorted = strings;
    for (size_t i = 0; i < sorted.size();) {
      UINT block = sorted[i].first / 16;
      std::vector<std::string> texts(16);
      for (; i < sorted.size() && sorted[i].first / 16 == block; ++i)
        texts[sorted[i].first % 16] = sorted[i].second;
      std::vector<uint8_t> data;
      for (const std::string& text : texts) {
        Put16(data, static_cast<uint16_t>(text.size()));
        for (unsigned char ch : text) Put16(data, ch);  // ASCII and Latin-1 only
      }
      Entry(6, static_cast<uint16_t>(block + 1), data);
    }
  }

  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  // Writes the low byte first.
  static void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  }
  static void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v));
    Put16(out, static_cast<uint16_t>(v >> 16));
  }
  // The header fields add up to 32 bytes: 4 + 4 for the sizes, 8 for type and name each marked by
  // 0xFFFF as a number, then 4 + 2 + 2 + 4 + 4; the data is then padded to a multiple of 4.
  void Entry(uint16_t type, uint16_t name, const std::vector<uint8_t>& data) {
    Put32(bytes_, static_cast<uint32_t>(data.size()));
    Put32(bytes_, 32);  // header size
    Put16(bytes_, 0xFFFF);
    Put16(bytes_, type);
    Put16(bytes_, 0xFFFF);
    Put16(bytes_, name);
    Put32(bytes_, 0);                          // data version
    Put16(bytes_, type == 0 ? 0 : 0x1030);     // memory flags
    Put16(bytes_, type == 0 ? 0 : 0x0409);     // language
    Put32(bytes_, 0);                          // version
    Put32(bytes_, 0);                          // characteristics
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    while (bytes_.size() % 4 != 0) bytes_.push_back(0);
  }
  std::vector<uint8_t> bytes_;
};

class LoadStringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResBuilder res;
    res.AddStrings({{1, "Hello"}, {17, std::string(700, 'L')}, {57344, "VARNOK Setup"}});
    image_ = res.bytes();
    // The image lives in the fixture, so its bytes stay alive until TearDown unregisters the
    // module.
    ASSERT_TRUE(platform::RegisterModuleResources(module_, image_.data(), image_.size()));
    AfxSetResourceHandle(module_);
  }
  // Undoes SetUp in reverse order.
  void TearDown() override {
    AfxSetResourceHandle(nullptr);
    platform::UnregisterModuleResources(module_);
  }

  HMODULE module_ = reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x7A5E0000));
  std::vector<uint8_t> image_;
};

TEST_F(LoadStringTest, LoadsFromTheResourceHandle) {
  CString s("old");
  EXPECT_TRUE(s.LoadString(1));
  EXPECT_EQ(Str(s), "Hello");
  EXPECT_TRUE(s.LoadString(57344));
  EXPECT_EQ(Str(s), "VARNOK Setup");
  EXPECT_TRUE(s.LoadString(17));  // longer than the first buffer
  EXPECT_EQ(Str(s), std::string(700, 'L'));
  // Id 2 lies in block 1 but has length 0; the failed load empties the string instead of keeping
  // the old text.
  EXPECT_FALSE(s.LoadString(2));
  EXPECT_TRUE(s.IsEmpty());
  // MAKEINTRESOURCE(1) given to the constructor loads string 1 instead of copying the pointer as
  // text.
  EXPECT_EQ(Str(CString(MAKEINTRESOURCE(1))), "Hello");
}

TEST(ExtractSubStringTest, Fields) {
  struct Case {
    const char* text;
    int field;
    char sep;
    BOOL found;
    const char* expected;
  };
  // Fields count from 0; an empty text has one empty field, a '\0' separator makes the whole text
  // field 0, and a null text or a negative field fails; every failure empties out.
  const Case cases[] = {
      {"a|b", 0, '|', TRUE, "a"},
      {"a|b", 1, '|', TRUE, "b"},
      {"a|b", 2, '|', FALSE, ""},
      {"a||c", 1, '|', TRUE, ""},
      {"a||c", 2, '|', TRUE, "c"},
      {"", 0, '|', TRUE, ""},
      {"", 1, '|', FALSE, ""},
      {"a|", 1, '|', TRUE, ""},
      {"one\ntwo", 1, '\n', TRUE, "two"},
      {"a|b", -1, '|', FALSE, ""},
      {"a|b", 0, '\0', TRUE, "a|b"},
      {"a|b", 1, '\0', FALSE, ""},
      {nullptr, 0, '|', FALSE, ""},
  };
  for (const Case& c : cases) {
    CString out("previous");
    EXPECT_EQ(AfxExtractSubString(out, c.text, c.field, c.sep), c.found)
        << (c.text ? c.text : "NULL") << " field " << c.field;
    EXPECT_EQ(Str(out), c.expected) << (c.text ? c.text : "NULL") << " field " << c.field;
  }
}

}  // namespace
