/*
 * Exercises profile reading on a temporary machine. ProfileKeyList enumerates a section's keys
 * into a ProfileString with First and Next. ProfileString reads and writes one key of an INI file
 * named by DOS path. ExtractShort, ExtractLong, ExtractBool and AfxExtractSubString pick delimited
 * fields out of a value. Each fixture test first writes its INI file at the host path that
 * DosToHost maps it to.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/kernel/dos_path.h"
#include "profile/profile_entry.h"
#include "tests/support/temp_machine.h"

namespace {

class ProfileReaderTest : public ::testing::Test {
 protected:
  // Writes `text` to the machine file at the DOS path `dos`.
  void WriteFile(const char* dos, const std::string& text) {
    std::string host;
    // DosToHost returns 0 on success, and binary mode keeps the CR LF line ends exactly as
    // written.
    ASSERT_EQ(platform::DosToHost(dos, &host), 0u);
    std::ofstream(host, std::ios::binary) << text;
  }

  TempMachine machine_;
};

// Calls First, then Next until one fails, then checks that two more Next calls still fail; the
// caller's entry keeps what the last successful call left in it.
std::vector<std::string> AllKeys(const char* file, const char* section, ProfileString& entry) {
  ProfileKeyList list(section);
  list.m_strFileName = file;
  std::vector<std::string> keys;
  for (BOOL more = list.First(entry); more; more = list.Next(entry))
    keys.push_back(static_cast<const char*>(entry.m_strKey));
  EXPECT_FALSE(list.Next(entry));
  EXPECT_FALSE(list.Next(entry));
  return keys;
}

TEST_F(ProfileReaderTest, ListsKeysInFileOrder) {
  WriteFile("C:\\SETUP.INI",
            "[destinations]\r\n0=\\varnok|-1|\r\n1=bin|0|\r\n\r\n[Empty]\r\n[other]\r\nx=1\r\n");
  ProfileString entry;
  EXPECT_EQ(AllKeys("C:\\SETUP.INI", "destinations", entry),
            (std::vector<std::string>{"0", "1"}));
  EXPECT_STREQ(entry.m_strSection, "destinations");
  EXPECT_STREQ(entry.m_strFileName, "C:\\SETUP.INI");
}

TEST_F(ProfileReaderTest, AbsentEmptyOrMissingGiveNoKeysAndLeaveTheEntry) {
  WriteFile("C:\\SETUP.INI", "[Empty]\r\n[other]\r\nx=1\r\n");
  const struct {
    const char* file;
    const char* section;
  } cases[] = {{"C:\\SETUP.INI", "Empty"},
               {"C:\\SETUP.INI", "absent"},
               {"C:\\NOFILE.INI", "other"}};
  // Covers a section with no keys, a section that is absent and a file that is absent: First fails
  // in each and leaves the entry's key as it was.
  for (const auto& c : cases) {
    ProfileString entry;
    entry.m_strKey = "untouched";
    ProfileKeyList list(c.section);
    list.m_strFileName = c.file;
    EXPECT_FALSE(list.First(entry)) << c.section;
    EXPECT_STREQ(entry.m_strKey, "untouched");
    EXPECT_FALSE(list.Next(entry));
  }
}

TEST_F(ProfileReaderTest, LongKeyListsGrowTheBufferWithoutLosingKeys) {
  // 60 keys of 20 characters: 1260 bytes of names, beyond 256, 512 and 1024.
  std::string text = "[files]\r\n";
  std::vector<std::string> expected;
  for (int i = 0; i < 60; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "FILE%016d", i);
    expected.push_back(key);
    text += std::string(key) + "=1|0|1|1|0|\r\n";
  }
  WriteFile("C:\\BIG.INI", text);
  ProfileString entry;
  EXPECT_EQ(AllKeys("C:\\BIG.INI", "files", entry), expected);
}

TEST_F(ProfileReaderTest, ReadUsesTheCurrentValueAsDefault) {
  WriteFile("C:\\SETUP.INI", "[s]\r\npresent = some value  \r\nempty=\r\n");
  ProfileString entry;
  entry.m_strSection = "S";
  entry.m_strFileName = "C:\\SETUP.INI";

  entry.m_strKey = "PRESENT";
  EXPECT_TRUE(entry.Read());
  // Section and key match without regard to case, and the blanks around the value are dropped.
  EXPECT_STREQ(entry.m_strValue, "some value");
  EXPECT_FALSE(entry.IsModified());

  // An absent key leaves the current value in place as the default the read falls back on, and the
  // read still counts as a success.
  entry.m_strKey = "absent";
  EXPECT_TRUE(entry.Read());  // keeps "some value"
  EXPECT_STREQ(entry.m_strValue, "some value");

  entry.m_strKey = "empty";
  // An empty value is read as empty but reported as FALSE.
  EXPECT_FALSE(entry.Read());
  EXPECT_STREQ(entry.m_strValue, "");

  // IsModified is false right after a read and becomes true once a new value is assigned.
  entry.m_strValue = "changed";
  EXPECT_TRUE(entry.IsModified());
}

TEST_F(ProfileReaderTest, LongValuesAreCutTo254Characters) {
  WriteFile("C:\\SETUP.INI", "[s]\r\nk=" + std::string(300, 'v') + "\r\n");
  ProfileString entry;
  entry.m_strSection = "s";
  entry.m_strKey = "k";
  entry.m_strFileName = "C:\\SETUP.INI";
  EXPECT_TRUE(entry.Read());
  EXPECT_EQ(entry.m_strValue.GetLength(), 254);
}

TEST_F(ProfileReaderTest, WriteSetsTheKey) {
  ProfileString entry;
  entry.m_strSection = "s";
  entry.m_strKey = "k";
  entry.m_strFileName = "C:\\NEW.INI";
  entry.m_strValue = "v|1";
  EXPECT_TRUE(entry.Write());
  ProfileString again = entry;
  again.m_strValue.Empty();
  EXPECT_TRUE(again.Read());
  EXPECT_STREQ(again.m_strValue, "v|1");
}

TEST(FieldExtractTest, NumbersAndMissingFields) {
  struct Case {
    const char* text;
    int n;
    BOOL exists;
    long value;
  };
  const Case shorts[] = {
      {"12|-3|x", 0, TRUE, 12},  {"12|-3|x", 1, TRUE, -3},   {"12|-3|x", 2, TRUE, 0},
      {"12|-3|x", 3, FALSE, 99}, {" 5|", 0, TRUE, 5},         {"5 abc", 0, TRUE, 5},
      {"70000", 0, TRUE, 4464},  {"0x10", 0, TRUE, 0},        {"+7", 0, TRUE, 7},
      {"a||c", 1, TRUE, 0},      {"", 0, TRUE, 0},            {"", 1, FALSE, 99},
  };
  // ExtractShort parses field n as a decimal. It takes leading blanks and a sign and stops at the
  // first other character, so "x" and "0x10" both give 0. 70000 keeps its low 16 bits: 70000 -
  // 65536 = 4464. A missing field returns FALSE and leaves out at 99, while an empty text still
  // has a field 0.
  for (const Case& c : shorts) {
    SHORT out = 99;
    EXPECT_EQ(ExtractShort(out, c.text, c.n, '|'), c.exists) << c.text << " #" << c.n;
    EXPECT_EQ(out, c.value) << c.text << " #" << c.n;
  }
  LONG big = 0;
  EXPECT_TRUE(ExtractLong(big, "1457664|1", 0, '|'));
  EXPECT_EQ(big, 1457664);
  EXPECT_TRUE(ExtractLong(big, "-2147483648", 0, '|'));
  EXPECT_EQ(big, INT32_MIN);

  const struct {
    const char* text;
    BOOL value;
  } bools[] = {{"2", 1}, {"0", 0}, {"", 0}, {"abc", 0}, {"-1", 1}};
  // ExtractBool succeeds on any present field and gives 1 for any nonzero number, so "2" and "-1"
  // are true and non-numbers are false.
  for (const auto& c : bools) {
    BOOL out = 7;
    EXPECT_TRUE(ExtractBool(out, c.text, 0, '|')) << c.text;
    EXPECT_EQ(out, c.value) << c.text;
  }
}

TEST(FieldExtractTest, SubStringsEmptyTheOutputWhenTheFieldIsMissing) {
  CString out = "previous";
  EXPECT_TRUE(AfxExtractSubString(out, "a|b", 1, '|'));
  EXPECT_STREQ(out, "b");
  EXPECT_FALSE(AfxExtractSubString(out, "a|b", 2, '|'));
  EXPECT_STREQ(out, "");
}

}  // namespace
