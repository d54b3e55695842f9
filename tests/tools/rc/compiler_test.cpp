// The resource compiler on small scripts: string tables, the preprocessor, bitmaps,
// icons, the version record and the .RES layout.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/tools/rc/dialog_reader.h"
#include "tests/tools/rc/image_builder.h"
#include "tests/tools/rc/script_fixture.h"
#include "tools/rc/compiled_resource.h"
#include "tools/rc/res_file.h"

namespace rc_test {
namespace {

// The sixteen strings of an RT_STRING block; sets *overrun when the block is cut short.
std::vector<std::u16string> BlockStrings(const rc::Bytes& block, bool* overrun) {
  // Each of the sixteen strings is a WORD count followed by that many UTF-16 units with no
  // terminator, so an empty string is the single word 0.
  Reader r(block);
  std::vector<std::u16string> strings;
  for (int i = 0; i < 16; ++i) {
    uint16_t length = r.Word();
    std::u16string s;
    for (uint16_t k = 0; k < length; ++k) s.push_back(r.Word());
    strings.push_back(s);
  }
  *overrun = r.overrun() || r.at() != block.size();
  return strings;
}

// A string id picks block (id >> 4) + 1 and slot id & 15. For example, id 16 goes to block 2, slot
// 0, and id 57346 goes to block 3585, slot 2.
std::u16string StringOf(const rc::CompileResult& result, uint16_t id) {
  bool overrun = false;
  auto strings = BlockStrings(Find(result, rc::kRtString, static_cast<uint16_t>((id >> 4) + 1)), &overrun);
  EXPECT_FALSE(overrun);
  return strings[id & 15];
}

TEST(StringTable, BlocksOfSixteenByIdRange) {
  ScriptDir dir;
  auto result = CompileOk(dir, R"(STRINGTABLE
BEGIN
    0, "zero"
    15 "fifteen"
    16, "sixteen"
END
STRINGTABLE DISCARDABLE
BEGIN
    57344, "VARNOK Setup"
    57346, "Install failed."
END
)");
  bool overrun = false;
  auto block1 = BlockStrings(Find(result, rc::kRtString, 1), &overrun);
  EXPECT_FALSE(overrun);
  EXPECT_EQ(block1[0], u"zero");
  EXPECT_EQ(block1[15], u"fifteen");
  for (int i = 1; i < 15; ++i) EXPECT_TRUE(block1[i].empty()) << i;
  // Block 1 is 16 length words (32 bytes) plus "zero" and "fifteen", 4 + 7 units of 2 bytes each:
  // 54 bytes in all.
  EXPECT_EQ(Find(result, rc::kRtString, 1).size(), 2u * 16 + 2 * (4 + 7));
  EXPECT_EQ(StringOf(result, 16), u"sixteen");
  auto block3585 = BlockStrings(Find(result, rc::kRtString, 3585), &overrun);
  EXPECT_EQ(block3585[0], u"VARNOK Setup");
  EXPECT_EQ(block3585[1], u"");
  EXPECT_EQ(block3585[2], u"Install failed.");
  // Only blocks 1, 2 and 3585 hold strings, and no block is emitted for an empty id range.
  int blocks = 0;
  for (const auto& r : result.resources) blocks += r.type == rc::NameOrId::Ordinal(rc::kRtString);
  EXPECT_EQ(blocks, 3);
}

// Doubled quotes and backslash escapes both give a quote. \101 is octal for 'A', and the hex
// escape \x42 stops after two digits, so the C that follows stays a letter. Bytes above 0x7F in a
// narrow literal are read as code page 1252, and an L prefix is accepted.
TEST(StringTable, LiteralsDecodeToUtf16) {
  struct Case {
    const char* literal;
    std::u16string text;
  } cases[] = {
      {R"("a\r\nb")", u"a\r\nb"},
      {R"("tab\there\n")", u"tab\there\n"},
      {R"("say ""hi""")", u"say \"hi\""},
      {R"("\"q\"")", u"\"q\""},
      {R"("back\\slash")", u"back\\slash"},
      {R"("\101\x42C")", u"ABC"},
      {R"("VARNOK  installation")", u"VARNOK  installation"},
      {"\"caf\xE9 \x93quoted\x94 \x80\"", u"caf\u00E9 \u201Cquoted\u201D \u20AC"},  // code page 1252
      {"L\"wide\"", u"wide"},
  };
  for (const Case& c : cases) {
    ScriptDir dir;
    auto result = CompileOk(dir, std::string("STRINGTABLE\nBEGIN\n  1, ") + c.literal + "\nEND\n");
    EXPECT_EQ(StringOf(result, 1), c.text) << c.literal;
  }
}

TEST(StringTable, Utf8AfterCodePagePragma) {
  ScriptDir dir;
  auto result = CompileOk(dir, "#pragma code_page(65001)\nSTRINGTABLE\nBEGIN\n 1, \"\xC3\xA9\xE2\x82\xAC\"\nEND\n");
  EXPECT_EQ(StringOf(result, 1), u"\u00E9\u20AC");
}

TEST(Preprocessor, IncludesDefinitionsAndConditions) {
  ScriptDir dir;
  dir.Write("inc/ids.h", "#pragma once\n#include \"more.h\"\n#define IDD_PAGE (IDD_BASE + 2)\n");
  dir.Write("inc/more.h", "/* ids\n   of the pages */\n#define IDD_BASE 100\n#define IDS_HELLO \\\n  7\n");
  auto result = CompileOk(dir, R"(#include "inc/ids.h"
#include <windows.h>
#define ALIAS IDS_HELLO   // a name for a name
#ifdef IDD_BASE
#define FROM_IFDEF 1
#else
#error not read
#endif
#if defined(IDD_BASE) && IDD_BASE > 200
#define LEVEL 1
#elif IDD_BASE == 100
#define LEVEL 2
#else
#define LEVEL 3
#endif
#ifndef RC_INVOKED
#error the compiler defines RC_INVOKED
#endif
#define GONE 1
#undef GONE
#ifdef GONE
#error undefined names are gone
#endif
STRINGTABLE
BEGIN
    ALIAS, "hello"
    LEVEL, "level"
    FROM_IFDEF "one"
END
IDD_PAGE DIALOG 0, 0, 10, 10
BEGIN
END
)");
  EXPECT_EQ(StringOf(result, 7), u"hello");
  EXPECT_EQ(StringOf(result, 2), u"level");
  EXPECT_EQ(StringOf(result, 1), u"one");
  EXPECT_FALSE(Find(result, rc::kRtDialog, 102).empty());
  // Three dependencies in all: the two quoted headers are entries 1 and 2 in the order they were
  // included, and <windows.h> adds none.
  ASSERT_EQ(result.dependencies.size(), 3u);
  EXPECT_NE(result.dependencies[1].find("inc/ids.h"), std::string::npos);
  EXPECT_NE(result.dependencies[2].find("inc/more.h"), std::string::npos);
}

// A quoted name is kept as written, a bare word is upper-cased into a string name, and a #defined
// name becomes its number.
TEST(Resources, NamesAreUpperCaseStringsAndIdsOrdinals) {
  ScriptDir dir;
  dir.Write("face.bmp", BmpFile(4, 4, 1));
  auto result = CompileOk(dir, R"(#define IDB_LOGO 125
"MINIMUMU" BITMAP "face.bmp"
TypicalD BITMAP "face.bmp"
IDB_LOGO BITMAP "face.bmp"
)");
  ASSERT_EQ(result.resources.size(), 3u);
  EXPECT_TRUE(result.resources[0].name == rc::NameOrId::Named(u"MINIMUMU"));
  EXPECT_TRUE(result.resources[1].name == rc::NameOrId::Named(u"TYPICALD"));
  EXPECT_TRUE(result.resources[2].name == rc::NameOrId::Ordinal(125));
}

// The stored bitmap is the file with its first 14 bytes removed. The doubled backslash in the
// script's path names art/hub.bmp on the host, which is also recorded as a dependency.
TEST(Resources, BitmapIsTheFileWithoutItsFileHeader) {
  ScriptDir dir;
  std::vector<uint8_t> file = BmpFile(17, 17, 3);
  dir.Write("art/hub.bmp", file);
  auto result = CompileOk(dir, "157 BITMAP \"art\\\\hub.bmp\"\n");
  rc::Bytes data = Find(result, rc::kRtBitmap, 157);
  EXPECT_EQ(data, rc::Bytes(file.begin() + 14, file.end()));
  ASSERT_EQ(result.dependencies.size(), 2u);
  EXPECT_NE(result.dependencies[1].find("art/hub.bmp"), std::string::npos);
}

TEST(Resources, IconFileBecomesImagesAndGroup) {
  ScriptDir dir;
  std::vector<uint8_t> two = IcoFile({32, 16});
  dir.Write("two.ico", two);
  dir.Write("one.ico", IcoFile({32}));
  auto result = CompileOk(dir, "4 ICON \"two.ico\"\n6400 ICON \"one.ico\"\n");
  // Images are numbered across the script: 1 and 2 for the first file, 3 for the next.
  rc::Bytes directory = Find(result, rc::kRtGroupIcon, 4);
  // The group starts with three words: reserved 0, type 1 for icons, and the image count. It is
  // followed by one 14-byte entry per image: width, height, colour count, a reserved byte, planes,
  // bit count, byte size and image id.
  Reader group(directory);
  EXPECT_EQ(group.Word(), 0);
  EXPECT_EQ(group.Word(), 1);
  ASSERT_EQ(group.Word(), 2);
  for (uint16_t i = 0; i < 2; ++i) {
    int size = i == 0 ? 32 : 16;
    EXPECT_EQ(group.Byte(), size);
    EXPECT_EQ(group.Byte(), size);
    EXPECT_EQ(group.Byte(), 16);
    EXPECT_EQ(group.Byte(), 0);
    EXPECT_EQ(group.Word(), 1);  // planes and bit count taken from the image
    EXPECT_EQ(group.Word(), 4);
    uint32_t bytes = group.Dword();
    uint16_t id = group.Word();
    EXPECT_EQ(id, i + 1);
    std::vector<uint8_t> image = Dib(size, size, static_cast<uint8_t>(i + 1), true);
    EXPECT_EQ(bytes, image.size());
    EXPECT_EQ(Find(result, rc::kRtIcon, id), rc::Bytes(image.begin(), image.end()));
  }
  EXPECT_FALSE(group.overrun());
  rc::Bytes second_directory = Find(result, rc::kRtGroupIcon, 6400);
  // Skipping the 6-byte header and the first 12 bytes of its only entry leaves the reader on that
  // entry's image id, 3.
  Reader second(second_directory, 6 + 12);
  EXPECT_EQ(second.Word(), 3);
}

// One structure of the version record.
struct VersionNodeView {
  // length covers the node and all its children. value_length counts UTF-16 units when type is 1,
  // bytes otherwise.
  uint16_t length = 0, value_length = 0, type = 0;
  std::u16string key;
  size_t value_at = 0, children_at = 0, end = 0;
};

// The value starts on the DWORD boundary after the key, and the children start on the next DWORD
// boundary after the value. For example, a type-1 value of 4 units at offset 40 takes 8 bytes, so
// the children start at (48 + 3) & ~3 = 48.
VersionNodeView ReadNode(const rc::Bytes& b, size_t at) {
  Reader r(b, at);
  VersionNodeView n;
  n.length = r.Word();
  n.value_length = r.Word();
  n.type = r.Word();
  n.key = r.String();
  r.Align();
  n.value_at = r.at();
  size_t value_bytes = n.type == 1 ? 2u * n.value_length : n.value_length;
  n.children_at = (n.value_at + value_bytes + 3) & ~size_t{3};
  n.end = at + n.length;
  return n;
}

// Finds the child with `key` among the children of `parent`.
VersionNodeView Child(const rc::Bytes& b, const VersionNodeView& parent, const std::u16string& key) {
  // Walks the siblings, each starting on a DWORD boundary. A zero length stops the walk, which
  // would otherwise never advance. On failure it returns an empty view with end 0, so a lookup
  // nested inside finds nothing.
  for (size_t at = parent.children_at; at < parent.end;) {
    VersionNodeView n = ReadNode(b, at);
    if (n.length == 0) break;
    if (n.key == key) return n;
    at = (at + n.length + 3) & ~size_t{3};
  }
  ADD_FAILURE() << "no version block " << std::string(key.begin(), key.end());
  return {};
}

TEST(Resources, VersionRecordLayout) {
  ScriptDir dir;
  auto result = CompileOk(dir, R"(1 VERSIONINFO
 FILEVERSION 1,2,3,4
 PRODUCTVERSION 1,0
 FILEFLAGSMASK VS_FFI_FILEFLAGSMASK
 FILEFLAGS 0x0L
 FILEOS VOS__WINDOWS32
 FILETYPE VFT_APP
 FILESUBTYPE VFT2_UNKNOWN
BEGIN
    BLOCK "StringFileInfo"
    BEGIN
        BLOCK "040904E4"
        BEGIN
            VALUE "CompanyName", "Telvaro\0"
            VALUE "FileVersion", "1.0"
        END
    END
    BLOCK "VarFileInfo"
    BEGIN
        VALUE "Translation", 0x409, 1252, 7L
    END
END
)");
  rc::Bytes b = Find(result, rc::kRtVersion, 1);
  VersionNodeView root = ReadNode(b, 0);
  EXPECT_EQ(root.length, b.size());
  // 52 bytes is the 13-DWORD fixed file information that follows.
  EXPECT_EQ(root.value_length, 52);
  EXPECT_EQ(root.type, 0);
  EXPECT_EQ(root.key, u"VS_VERSION_INFO");
  Reader fixed(b, root.value_at);
  // In order: signature, structure version, file version high and low, product version high and
  // low, flags mask, flags, OS (4) and file type (1).
  EXPECT_EQ(fixed.Dword(), 0xFEEF04BDu);
  EXPECT_EQ(fixed.Dword(), 0x00010000u);
  EXPECT_EQ(fixed.Dword(), 0x00010002u);  // file version 1.2
  EXPECT_EQ(fixed.Dword(), 0x00030004u);  //              .3.4
  EXPECT_EQ(fixed.Dword(), 0x00010000u);  // product version 1.0
  EXPECT_EQ(fixed.Dword(), 0u);
  EXPECT_EQ(fixed.Dword(), 0x3Fu);
  EXPECT_EQ(fixed.Dword(), 0u);
  EXPECT_EQ(fixed.Dword(), 4u);
  EXPECT_EQ(fixed.Dword(), 1u);

  VersionNodeView table = Child(b, Child(b, root, u"StringFileInfo"), u"040904E4");
  VersionNodeView company = Child(b, table, u"CompanyName");
  EXPECT_EQ(company.type, 1);
  // The script's explicit \0 is not doubled: 7 characters and one terminator make 8 units. "1.0"
  // gives 3 + 1 = 4.
  EXPECT_EQ(company.value_length, 8);  // "Telvaro" and one terminator
  Reader text(b, company.value_at);
  EXPECT_EQ(text.String(), u"Telvaro");
  EXPECT_EQ(Child(b, table, u"FileVersion").value_length, 4);

  VersionNodeView translation = Child(b, Child(b, root, u"VarFileInfo"), u"Translation");
  EXPECT_EQ(translation.type, 0);
  ASSERT_EQ(translation.value_length, 8);  // two WORDs and a DWORD for the L number
  Reader value(b, translation.value_at);
  EXPECT_EQ(value.Word(), 0x409);
  EXPECT_EQ(value.Word(), 1252);
  EXPECT_EQ(value.Dword(), 7u);
}

// The first header is an empty 32-byte entry: data size 0, header size 32, then type and name each
// the ordinal marker 0xFFFF with 0.
TEST(ResFile, HeadersAndAlignment) {
  std::vector<rc::CompiledResource> resources(2);
  resources[0].type = rc::NameOrId::Ordinal(rc::kRtString);
  resources[0].name = rc::NameOrId::Ordinal(1);
  resources[0].data = {1, 2, 3};
  resources[1].type = rc::NameOrId::Named(u"AB");
  resources[1].name = rc::NameOrId::Ordinal(7);
  resources[1].language = 0x0407;
  resources[1].data = {9, 8, 7, 6};
  rc::Bytes res = rc::WriteResFile(resources);

  Reader r(res);
  // The leading empty entry marks a 32-bit .RES.
  EXPECT_EQ(r.Dword(), 0u);
  EXPECT_EQ(r.Dword(), 32u);
  EXPECT_EQ(r.Dword(), 0x0000FFFFu);
  EXPECT_EQ(r.Dword(), 0x0000FFFFu);
  r.Seek(32);
  // The first resource's header starts at 32 and is 32 bytes: 8 for the two sizes, 4 each for the
  // ordinal type and name, and 16 for version, flags, language, version and characteristics. Its
  // data therefore starts at 64.
  EXPECT_EQ(r.Dword(), 3u);   // DataSize
  EXPECT_EQ(r.Dword(), 32u);  // HeaderSize
  EXPECT_EQ(r.NameOrOrdinal(), u"#6");
  EXPECT_EQ(r.NameOrOrdinal(), u"#1");
  EXPECT_EQ(r.Dword(), 0u);       // DataVersion
  EXPECT_EQ(r.Word(), 0x1030);    // moveable, pure, discardable
  EXPECT_EQ(r.Word(), 0x0409);    // LanguageId
  r.Seek(64);
  EXPECT_EQ(r.Byte(), 1);
  r.Seek(68);  // three data bytes, padded to a DWORD
  EXPECT_EQ(r.Dword(), 4u);
  EXPECT_EQ(r.Dword(), 36u);  // 8, "AB\0" (6) and the ordinal (4) padded to 20, then 16
  EXPECT_EQ(r.NameOrOrdinal(), u"AB");
  EXPECT_EQ(r.NameOrOrdinal(), u"#7");
  r.Align();
  r.Seek(r.at() + 6);
  EXPECT_EQ(r.Word(), 0x0407);
  // The second header is 36 bytes, so its data starts at 68 + 36 = 104, and the file ends 4 bytes
  // later.
  r.Seek(68 + 36);
  EXPECT_EQ(r.Dword(), 0x06070809u);
  EXPECT_EQ(res.size(), 68u + 36 + 4);
}

}  // namespace
}  // namespace rc_test
