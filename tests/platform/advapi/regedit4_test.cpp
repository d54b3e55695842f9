// The REGEDIT4 text of the hives: the form each value type takes, long hex lines, the round
// trip of every type, and the line a damaged file is reported at.
#include "platform/advapi/regedit4.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/advapi/registry.h"

namespace platform {
namespace {

// Takes the string's bytes exactly as they are. Strings built with an explicit length therefore
// keep their embedded and trailing zeros.
std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Splits on CR LF. A trailing piece without CR LF fails the test and is dropped. Empty text gives
// no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find("\r\n", pos);
    EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
    if (end == std::string::npos) break;
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

// One value together with the exact line FormatRegedit4 must write for it. `what` names the case
// in SCOPED_TRACE.
struct ValueCase {
  const char* what;
  std::string name;
  DWORD type;
  std::vector<uint8_t> data;
  std::string line;
};

// Built once as a function-local static and shared by two tests. The order matters because the
// round-trip test matches parsed values by index. The cases expect REG_SZ to be quoted only when
// it ends in one zero and has no other zero or line break; otherwise it is written as hex(1).
// dword: is used only for exactly 4 bytes. Any other type goes in hex(n), with n the type number
// in hex.
const std::vector<ValueCase>& ValueCases() {
  static const std::vector<ValueCase> cases = {
      {"text", "Text", REG_SZ, Bytes(std::string("C:\\VARNOK\\bin\0", 14)), "\"Text\"=\"C:\\\\VARNOK\\\\bin\""},
      {"quotes in name and text", "say \"hi\"", REG_SZ, Bytes(std::string("a \"b\" c\0", 8)),
       "\"say \\\"hi\\\"\"=\"a \\\"b\\\" c\""},
      {"default value", "", REG_SZ, Bytes(std::string("x\0", 2)), "@=\"x\""},
      {"empty text", "Empty", REG_SZ, Bytes(std::string("\0", 1)), "\"Empty\"=\"\""},
      {"code page 1252 text", "Caf\xe9", REG_SZ, Bytes(std::string("\xa9 Telvaro\0", 10)),
       "\"Caf\xe9\"=\"\xa9 Telvaro\""},
      {"text without its zero", "HomeDir", REG_SZ, Bytes("C:\\VARNOK"),
       "\"HomeDir\"=hex(1):43,3a,5c,56,41,52,4e,4f,4b"},
      {"text with an embedded zero", "Two", REG_SZ, Bytes(std::string("a\0b\0", 4)), "\"Two\"=hex(1):61,00,62,00"},
      {"text with a line break", "Lines", REG_SZ, Bytes(std::string("a\r\nb\0", 5)),
       "\"Lines\"=hex(1):61,0d,0a,62,00"},
      {"no data at all", "Nothing", REG_SZ, {}, "\"Nothing\"=hex(1):"},
      {"dword", "Count", REG_DWORD, {0x0a, 0, 0, 0}, "\"Count\"=dword:0000000a"},
      {"dword high bits", "Max", REG_DWORD, {0xff, 0xff, 0xff, 0xff}, "\"Max\"=dword:ffffffff"},
      {"dword of three bytes", "Short", REG_DWORD, {1, 2, 3}, "\"Short\"=hex(4):01,02,03"},
      {"binary", "VarnokStatus", REG_BINARY, {0, 0, 0, 0x10}, "\"VarnokStatus\"=hex:00,00,00,10"},
      {"empty binary", "Bin0", REG_BINARY, {}, "\"Bin0\"=hex:"},
      {"multi string", "List", REG_MULTI_SZ, Bytes(std::string("a\0b\0\0", 5)), "\"List\"=hex(7):61,00,62,00,00"},
      {"expand string", "Path", REG_EXPAND_SZ, Bytes(std::string("%W%\0", 4)), "\"Path\"=hex(2):25,57,25,00"},
      {"no type", "None", REG_NONE, {0xab}, "\"None\"=hex(0):ab"},
      {"big-endian dword", "Big", REG_DWORD_BIG_ENDIAN, {0, 0, 0, 1}, "\"Big\"=hex(5):00,00,00,01"},
      {"unknown type", "Odd", 0x12345, {1}, "\"Odd\"=hex(12345):01"},
  };
  return cases;
}

TEST(Regedit4, EachValueTypeHasItsForm) {
  for (const ValueCase& c : ValueCases()) {
    SCOPED_TRACE(c.what);
    RegistryNode root("");
    // Each case gets its own tree with one key, so the expected text is the header, a blank line,
    // the key line, the value line and a closing blank line.
    root.FindOrCreate("Key")->SetValue(c.name, c.type, c.data);
    EXPECT_EQ(FormatRegedit4(root, "HKEY_LOCAL_MACHINE"),
              "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Key]\r\n" + c.line + "\r\n\r\n");
  }
}

// Every case goes into one key so their order can be checked after parsing. The key name
// containing ] and [ tests key-line parsing. The empty key must survive with no values at all.
TEST(Regedit4, EveryValueComesBackByteForByte) {
  RegistryNode root("");
  RegistryNode* key = root.FindOrCreate("Software")->FindOrCreate("Telvaro");
  for (const ValueCase& c : ValueCases()) key->SetValue(c.name, c.type, c.data);
  root.FindOrCreate("Software")->FindOrCreate("Odd ]names[ here")->SetValue("", REG_SZ, Bytes(std::string("\0", 1)));
  root.FindOrCreate("Empty");
  const std::string text = FormatRegedit4(root, "HKEY_CURRENT_USER");

  RegistryNode back("");
  Regedit4Error error;
  ASSERT_TRUE(ParseRegedit4(text, "HKEY_CURRENT_USER", &back, &error)) << error.line << ": " << error.message;
  EXPECT_EQ(FormatRegedit4(back, "HKEY_CURRENT_USER"), text);
  // The lookups use a different case on purpose, showing that Find ignores case.
  RegistryNode* again = back.Find("software")->Find("TELVARO");
  ASSERT_NE(again, nullptr);
  ASSERT_EQ(again->Values().size(), ValueCases().size());
  for (size_t i = 0; i < ValueCases().size(); ++i) {
    const ValueCase& c = ValueCases()[i];
    SCOPED_TRACE(c.what);
    EXPECT_EQ(again->Values()[i].name, c.name);
    EXPECT_EQ(again->Values()[i].type, c.type);
    EXPECT_EQ(again->Values()[i].data, c.data);
  }
  EXPECT_NE(back.Find("Empty"), nullptr);
  EXPECT_NE(back.Find("Software")->Find("Odd ]names[ here"), nullptr);
}

TEST(Regedit4, LongHexListsContinueWithinEightyColumns) {
  // The sizes sit around the first-line limit: 23 bytes fit on one line and 24 need two.
  for (size_t size : {22u, 23u, 24u, 100u, 1000u}) {
    SCOPED_TRACE(size);
    std::vector<uint8_t> data(size);
    // i * 7 wraps within uint8_t, so the bytes vary.
    for (size_t i = 0; i < size; ++i) data[i] = uint8_t(i * 7);
    RegistryNode root("");
    root.FindOrCreate("K")->SetValue("B", REG_BINARY, data);
    const std::string text = FormatRegedit4(root, "HKEY_LOCAL_MACHINE");
    std::vector<std::string> lines = Lines(text);
    // REGEDIT4, blank, [key], the value's lines, blank.
    ASSERT_GE(lines.size(), 5u);
    // Keeps only the value's lines: the first three lines and the final blank are dropped.
    std::vector<std::string> value(lines.begin() + 3, lines.end() - 1);
    EXPECT_EQ(value[0].compare(0, 8, "\"B\"=hex:"), 0);
    size_t bytes = 0;
    for (size_t i = 0; i < value.size(); ++i) {
      const std::string& l = value[i];
      EXPECT_LE(l.size(), 80u) << l;
      if (i > 0) {
        EXPECT_EQ(l.compare(0, 2, "  "), 0) << l;
      }
      if (i + 1 < value.size()) {
        EXPECT_EQ(l.substr(l.size() - 2), ",\\") << l;
      }
      // Counts every comma, including the one before each line's continuation backslash, so the
      // total is one less than the byte count.
      for (char c : l) bytes += c == ',';
    }
    EXPECT_EQ(bytes, size - 1);  // one comma between each two bytes
    // The first line holds 23 bytes after "B"=hex: and each further full line 25.
    EXPECT_EQ(value.size(), size <= 23 ? 1 : 2 + (size - 24) / 25);
    RegistryNode back("");
    Regedit4Error error;
    ASSERT_TRUE(ParseRegedit4(text, "HKEY_LOCAL_MACHINE", &back, &error)) << error.message;
    EXPECT_EQ(back.Find("K")->FindValue("B")->data, data);
  }
}

// Uses the looser forms the parser must accept: LF-only line ends, a comment, a lower-case root,
// spaces around hex bytes, a continuation line with any indent, trailing spaces, a short dword,
// and a key that appears twice.
TEST(Regedit4, ReadsWhatTheRegistryEditorAccepts) {
  const std::string text =
      "REGEDIT4\n"
      "\n"
      "; a comment\n"
      "[hkey_local_machine\\A\\B]\n"
      "\"x\"=hex:01, 02 ,\\\n"
      "    03\n"
      "[HKEY_LOCAL_MACHINE\\a]\r\n"
      "@=\"top\"  \r\n"
      "\"d\"=dword:1\r\n"
      "[HKEY_LOCAL_MACHINE\\A\\B]\n"
      "\"x\"=hex:04\n"
      "\"y\"=\"\"\n";
  RegistryNode root("");
  Regedit4Error error;
  ASSERT_TRUE(ParseRegedit4(text, "HKEY_LOCAL_MACHINE", &root, &error)) << error.line << ": " << error.message;
  RegistryNode* a = root.Find("A");
  ASSERT_NE(a, nullptr);
  // A is first created by the [hkey_local_machine\A\B] line. The later [HKEY_LOCAL_MACHINE\a]
  // reuses that key and does not rename it.
  EXPECT_EQ(a->Name(), "A");  // the case of the first mention stays
  // Quoted text is stored with a terminating zero added, so "top" becomes 4 bytes.
  EXPECT_EQ(a->FindValue("")->data, Bytes(std::string("top\0", 4)));
  // dword:1 becomes 4 little-endian bytes.
  EXPECT_EQ(a->FindValue("d")->data, (std::vector<uint8_t>{1, 0, 0, 0}));
  EXPECT_EQ(a->Find("b")->FindValue("X")->data, std::vector<uint8_t>{4});  // a later line replaces
  EXPECT_EQ(a->Find("b")->FindValue("y")->type, DWORD(REG_SZ));
}

TEST(Regedit4, DamagedTextIsReportedAtItsLine) {
  // Each case gives the text, the 1-based line the error must point at, and a piece of the message
  // it must contain.
  struct Case {
    const char* what;
    std::string text;
    int line;
    const char* message;
  } cases[] = {
      {"no header", "[HKEY_LOCAL_MACHINE\\A]\r\n", 1, "REGEDIT4"},
      {"other header", "REGEDIT5\r\n", 1, "REGEDIT4"},
      {"value before a key", "REGEDIT4\r\n\r\n\"a\"=\"b\"\r\n", 3, "before the first"},
      {"key of another root", "REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n", 2, "not under"},
      {"root name as a prefix", "REGEDIT4\r\n[HKEY_LOCAL_MACHINEX\\A]\r\n", 2, "not under"},
      {"empty key name", "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\A\\\\B]\r\n", 2, "empty name"},
      {"unclosed key", "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\A\r\n", 2, "closing"},
      {"unknown escape", "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"p\"=\"C:\\DOS\"\r\n", 3, "backslash"},
      {"unclosed text", "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"p\"=\"abc\r\n", 3, "closing quote"},
      {"text after the value", "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"p\"=\"a\"b\r\n", 3, "after the closing"},
      {"no equals sign", "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"p\" \"a\"\r\n", 3, "="},
      {"nine-digit dword", "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"d\"=dword:123456789\r\n", 3, "dword"},
      {"dword of letters", "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"d\"=dword:xyz\r\n", 3, "dword"},
      {"three-digit byte", "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"h\"=hex:01,234\r\n", 3, "two-digit"},
      {"missing comma", "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"h\"=hex:01 02\r\n", 3, "commas"},
      {"bad hex type", "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"h\"=hex(z):01\r\n", 3, "hex("},
      {"continuation at the end", "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"h\"=hex:01,\\\r\n", 3, "last line"},
      {"fault on a continued line", "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"h\"=hex:01,\\\r\n  zz\r\n", 4, "two-digit"},
      {"unknown data", "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"h\"=qword:1\r\n", 3, "not \"text\""},
      {"stray line", "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\A]\r\ngarbage\r\n", 3, "neither"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RegistryNode root("");
    Regedit4Error error;
    // Only the error is checked; the tree's contents after a failed parse are not.
    ASSERT_FALSE(ParseRegedit4(c.text, "HKEY_LOCAL_MACHINE", &root, &error));
    EXPECT_EQ(error.line, c.line);
    EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
  }
}

}  // namespace
}  // namespace platform
