// Walking a version block: the paths VerQueryValueA takes, and blocks whose lengths lie.
#include "platform/version/version_block.h"

#include <gtest/gtest.h>

#include "tools/pe/pe_writer.h"

namespace platform {
namespace {

// Reads the block's value as little-endian UTF-16 and stops at the first zero unit or at
// valueBytes, so the terminator counted in valueBytes is left out; the i + 1 bound drops a
// trailing odd byte.
std::u16string Wide(const std::vector<uint8_t>& data, const VersionBlock& b) {
  std::u16string s;
  for (size_t i = 0; i + 1 < b.valueBytes; i += 2) {
    char16_t c = char16_t(data[b.valueOffset + i] | data[b.valueOffset + i + 1] << 8);
    if (!c) break;
    s.push_back(c);
  }
  return s;
}

std::vector<uint8_t> Sample() {
  pe::PeOptions o;
  o.fileVersion = {4, 0, 1, 0};
  o.language = 0x0409;
  o.codePage = 0x04E4;
  // Language 0x0409 and code page 0x04E4 name the string table "040904e4" that the paths below
  // walk through, and "Comments" gets an empty value so that its terminator alone is its value.
  o.strings = {{"CompanyName", "Telvaro"}, {"FileVersion", "4.0.1.0"}, {"Comments", ""}};
  return pe::BuildVersionInfo(o);
}

TEST(VersionBlock, FindsValuesByPathWithoutRegardToCase) {
  const std::vector<uint8_t> data = Sample();
  struct Case {
    const char* path;
    bool found;
    std::u16string key;
    size_t valueBytes;
  } cases[] = {
      {"\\", true, u"VS_VERSION_INFO", 52},
      {"", true, u"VS_VERSION_INFO", 52},
      {"\\StringFileInfo", true, u"StringFileInfo", 0},
      {"\\StringFileInfo\\040904e4\\CompanyName", true, u"CompanyName", 16},
      {"\\stringfileinfo\\040904E4\\COMPANYNAME", true, u"CompanyName", 16},
      {"\\StringFileInfo\\040904e4\\Comments", true, u"Comments", 2},
      {"\\VarFileInfo\\Translation", true, u"Translation", 4},
      {"\\StringFileInfo\\040904b0\\CompanyName", false, u"", 0},
      {"\\StringFileInfo\\040904e4\\Company", false, u"", 0},
      {"\\StringFileInfo\\040904e4\\CompanyNameX", false, u"", 0},
      {"\\Nothing", false, u"", 0},
  };
  // Paths match whole keys one level at a time, ignoring case. An empty path or a lone backslash
  // gives the root with its 52-byte fixed part. "CompanyName" holds seven letters plus a
  // terminator, 8 UTF-16 units or 16 bytes. The translation value is one 4-byte pair of language
  // and code page.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    VersionBlock b;
    ASSERT_EQ(FindVersionBlock(data.data(), data.size(), c.path, &b), c.found);
    if (!c.found) continue;
    EXPECT_EQ(b.key, c.key);
    EXPECT_EQ(b.valueBytes, c.valueBytes);
  }
  VersionBlock company;
  ASSERT_TRUE(FindVersionBlock(data.data(), data.size(), "\\StringFileInfo\\040904e4\\CompanyName", &company));
  EXPECT_EQ(Wide(data, company), u"Telvaro");
}

TEST(VersionBlock, LengthsThatLieAreRefused) {
  const std::vector<uint8_t> good = Sample();
  // Copies the sample and stores `word` little-endian at `at`; offset 0 is the root's total length
  // and offset 2 is its value length.
  auto with = [&](size_t at, uint16_t word) {
    std::vector<uint8_t> b = good;
    b[at] = uint8_t(word);
    b[at + 1] = uint8_t(word >> 8);
    return b;
  };
  std::vector<uint8_t> wrongKey = good;
  // Offset 6 comes after the three 16-bit header words, so this changes the first character of the
  // key.
  wrongKey[6] = 'X';
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
    size_t rootLength;
  } cases[] = {
      {"whole", good, good.size()},
      {"root longer than the data", with(0, uint16_t(good.size() + 4)), 0},
      {"root shorter than its header", with(0, 4), 0},
      {"root key not VS_VERSION_INFO", wrongKey, 0},
      {"root without a terminated key", with(0, 20), 0},
      {"fewer bytes than six", std::vector<uint8_t>(good.begin(), good.begin() + 5), 0},
  };
  // A root length of 20 leaves 14 bytes after the header, seven UTF-16 units, which is too few for
  // the key and its terminator.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(VersionRootLength(c.data.data(), c.data.size()), c.rootLength);
  }
  // A child that claims more than its parent holds ends the walk without reading past it.
  std::vector<uint8_t> child = with(92, 0xFFFF);
  // Offset 92 is the first child's length word: 6 header bytes plus 32 bytes of key and terminator
  // make 38, padded to 40, followed by the root's 52-byte value.
  VersionBlock b;
  EXPECT_FALSE(FindVersionBlock(child.data(), child.size(), "\\VarFileInfo\\Translation", &b));
  // A value length past the block is cut at the block's end.
  std::vector<uint8_t> value = with(2, 0xFFFF);
  ASSERT_TRUE(FindVersionBlock(value.data(), value.size(), "\\", &b));
  EXPECT_LE(b.valueOffset + b.valueBytes, value.size());
}

}  // namespace
}  // namespace platform
