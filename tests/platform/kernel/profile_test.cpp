// The private-profile functions.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/kernel/kernel.h"
#include "tests/support/host_files.h"
#include "tests/support/temp_machine.h"

using test_support::HostExists;
using test_support::ListHost;
using test_support::ReadHost;
using test_support::WriteHost;

namespace {

// Each test starts from _QUENDEL.INI under C:\SETUP, written with blanks around keys and values, a
// quoted value, an empty value, a bare LF line end and a line without '='.
class Profile : public testing::Test {
 protected:
  void SetUp() override {
    WriteHost(temp_.HostPath("drive_c/SETUP/_QUENDEL.INI"),
              "; setup script\r\n"
              "[Destinations]\r\n"
              "Home = C:\\VARNOK  \r\n"
              "  Empty=\r\n"
              "Quoted=\"  spaced  \"\r\n"
              "Long=0123456789\r\n"
              "\r\n"
              "[groups]\r\n"
              "Main=1|Program|1\n"  // a bare LF line end reads as well
              "Odd line without equals\r\n"
              "Extra=2\r\n");
  }

  // Calls GetPrivateProfileStringA on the script with a buffer one byte larger than size and
  // prefilled with '#', so bytes the call leaves alone stay visible; the returned count goes to
  // *count.
  std::string Get(const char* section, const char* key, const char* dflt, DWORD size,
                  DWORD* count) {
    std::vector<char> buffer(size + 1, '#');
    *count = GetPrivateProfileStringA(section, key, dflt, buffer.data(), size, kScript);
    return std::string(buffer.data());
  }

  // The DOS name of the file SetUp writes under drive_c.
  static constexpr const char* kScript = "C:\\SETUP\\_QUENDEL.INI";
  TempMachine temp_;
};

}  // namespace

TEST_F(Profile, ReadsValues) {
  struct Case {
    const char* section;
    const char* key;
    const char* dflt;
    DWORD size;
    const char* value;
    DWORD count;
  } cases[] = {
      {"Destinations", "Home", "", 256, "C:\\VARNOK", 9},
      {"DESTINATIONS", "home", "", 256, "C:\\VARNOK", 9},
      {"destinations", "EMPTY", "dflt", 256, "", 0},
      {"Destinations", "Quoted", "", 256, "  spaced  ", 10},
      {"Destinations", "Long", "", 5, "0123", 4},
      {"Destinations", "Long", "", 1, "", 0},
      {"Destinations", "Absent", "fallback", 256, "fallback", 8},
      {"Destinations", "Absent", "trailing  ", 256, "trailing", 8},
      {"Destinations", "Absent", nullptr, 256, "", 0},
      {"Nowhere", "Home", "fallback", 256, "fallback", 8},
      {"groups", "main", "", 256, "1|Program|1", 11},
      {"groups", "extra", "", 256, "2", 1},
  };
  // Blanks around keys and values are dropped (Home gives 9 characters), quotes are stripped but
  // inner blanks kept, and an existing empty key wins over the default. A value is cut to size -
  // 1: size 5 gives 0123 with count 4, size 1 only the terminator. The default loses trailing
  // blanks too, and a null default reads as empty.
  for (const Case& c : cases) {
    DWORD count = 0;
    EXPECT_EQ(Get(c.section, c.key, c.dflt, c.size, &count), c.value) << c.section << "/" << c.key;
    EXPECT_EQ(count, c.count) << c.section << "/" << c.key;
  }
  char buffer[16];
  // A file that does not exist yields the default, with its length 11 as the count.
  EXPECT_EQ(GetPrivateProfileStringA("Destinations", "Home", "absent file", buffer, sizeof buffer,
                                     "C:\\SETUP\\NONE.INI"),
            11u);
  EXPECT_STREQ(buffer, "absent file");
}

TEST_F(Profile, ListsKeysAndSections) {
  DWORD count = 0;
  char buffer[64];
  // A null key lists the section's keys, each ending in NUL, with one more NUL after; the count 11
  // covers Main\0Extra\0 but not the final NUL, and the line without '=' is not a key.
  count = GetPrivateProfileStringA("GROUPS", nullptr, "", buffer, sizeof buffer, kScript);
  EXPECT_EQ(count, 11u);
  EXPECT_EQ(std::string(buffer, count + 1), std::string("Main\0Extra\0", 11) + '\0');

  // A null section lists section names the same way: 12 + 1 + 6 + 1 = 20 bytes before the final
  // NUL.
  count = GetPrivateProfileStringA(nullptr, nullptr, "", buffer, sizeof buffer, kScript);
  EXPECT_EQ(std::string(buffer, count + 1), std::string("Destinations\0groups\0", 20) + '\0');

  // An unknown section gives count 0 and writes two NULs.
  for (const char* section : {"Nowhere"}) {
    memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(GetPrivateProfileStringA(section, nullptr, "", buffer, sizeof buffer, kScript), 0u);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[1], '\0');
  }
  memset(buffer, '#', sizeof buffer);
  // A missing file gives count 0 and an empty list.
  EXPECT_EQ(GetPrivateProfileStringA("groups", nullptr, "", buffer, sizeof buffer, "C:\\NONE.INI"), 0u);
  EXPECT_EQ(buffer[0], '\0');
}

TEST_F(Profile, LongKeyListIsCutWithSizeMinusTwo) {
  // 40 keys of 9 characters: 400 bytes of names and zeros.
  std::string text = "[Files]\r\n";
  std::string expected;
  for (int i = 0; i < 40; ++i) {
    char key[16];
    snprintf(key, sizeof key, "FILEKEY%02d", i);
    text += std::string(key) + "=x\r\n";
    expected += std::string(key) + '\0';
  }
  WriteHost(temp_.HostPath("drive_c/LONG.INI"), text);
  std::vector<char> buffer(1024, '#');
  DWORD count = GetPrivateProfileStringA("Files", nullptr, "", buffer.data(), 256, "C:\\LONG.INI");
  // At size 256 the count is size - 2 = 254: 25 whole names of 10 bytes and the first four
  // characters of FILEKEY25, then NULs at 254 and 255.
  EXPECT_EQ(count, 254u);
  EXPECT_EQ(std::string(buffer.data(), 254), expected.substr(0, 254));
  EXPECT_EQ(buffer[254], '\0');
  EXPECT_EQ(buffer[255], '\0');
  EXPECT_EQ(buffer[256], '#');  // nothing written past the size

  // At size 512 all 400 bytes fit and one final NUL follows.
  count = GetPrivateProfileStringA("Files", nullptr, "", buffer.data(), 512, "C:\\LONG.INI");
  EXPECT_EQ(count, 400u);
  EXPECT_EQ(std::string(buffer.data(), 401), expected + '\0');
}

TEST_F(Profile, WritesWithCrLfKeepingOtherLines) {
  const char* file = "C:\\SETUP\\OUT.INI";
  WriteHost(temp_.HostPath("drive_c/SETUP/OUT.INI"),
            "; comment\n[rename]\nC:\\A.DLL=C:\\A.TMP\nstray text\n\n[other]\nk=v\n");
  // Section names match in any case; a new key goes after the section's last non-blank line, here
  // after the stray text and before the blank line.
  EXPECT_TRUE(WritePrivateProfileStringA("RENAME", "C:\\B.DLL", "C:\\B.TMP", file));
  // Replacing k keeps the key spelling stored in the file and changes only the value.
  EXPECT_TRUE(WritePrivateProfileStringA("other", "K", "new", file));
  // A new section is appended at the end, and every line is then written with CRLF.
  EXPECT_TRUE(WritePrivateProfileStringA("added", "key", "value", file));
  EXPECT_EQ(ReadHost(temp_.HostPath("drive_c/SETUP/OUT.INI")),
            "; comment\r\n[rename]\r\nC:\\A.DLL=C:\\A.TMP\r\nstray text\r\nC:\\B.DLL=C:\\B.TMP\r\n\r\n"
            "[other]\r\nk=new\r\n[added]\r\nkey=value\r\n");

  // A null value deletes one key and a null key deletes the whole section; the blank line before
  // [other] stays.
  EXPECT_TRUE(WritePrivateProfileStringA("rename", "c:\\a.dll", nullptr, file));
  EXPECT_TRUE(WritePrivateProfileStringA("OTHER", nullptr, nullptr, file));
  EXPECT_EQ(ReadHost(temp_.HostPath("drive_c/SETUP/OUT.INI")),
            "; comment\r\n[rename]\r\nstray text\r\nC:\\B.DLL=C:\\B.TMP\r\n\r\n[added]\r\nkey=value\r\n");
  // Only the two INI files are in the folder, so writing leaves no other file behind.
  EXPECT_EQ(ListHost(temp_.HostPath("drive_c/SETUP")), "OUT.INI;_QUENDEL.INI;");
}

TEST_F(Profile, WritesNewFilesAndRelativeNamesGoToWindows) {
  // A name without a path goes to the Windows directory, and the file is created there.
  EXPECT_TRUE(WritePrivateProfileStringA("rename", "NUL", "C:\\OLD.DLL", "wininit.ini"));
  EXPECT_EQ(ReadHost(temp_.HostPath("drive_c/WINDOWS/wininit.ini")), "[rename]\r\nNUL=C:\\OLD.DLL\r\n");
  char buffer[32];
  // Reading through WININIT.INI finds the file written as wininit.ini; 10 is the length of
  // C:\OLD.DLL.
  EXPECT_EQ(GetPrivateProfileStringA("Rename", "nul", "", buffer, sizeof buffer, "WININIT.INI"), 10u);
  EXPECT_STREQ(buffer, "C:\\OLD.DLL");
  // Deleting from a file that does not exist creates nothing.
  EXPECT_TRUE(WritePrivateProfileStringA("x", nullptr, nullptr, "C:\\NOTMADE.INI"));
  EXPECT_FALSE(HostExists(temp_.HostPath("drive_c/NOTMADE.INI")));

  WriteHost(temp_.HostPath("drive_c/WINDOWS/win.ini"), "[windows]\r\nload=clock.exe\r\n");
  // GetProfileStringA reads win.ini from the Windows directory; 9 is the length of clock.exe.
  EXPECT_EQ(GetProfileStringA("Windows", "LOAD", "", buffer, sizeof buffer), 9u);
  EXPECT_STREQ(buffer, "clock.exe");
}

TEST_F(Profile, WriteFailuresChangeNothing) {
  WriteHost(temp_.HostPath("drive_c/RO.INI"), "[a]\r\nk=1\r\n");
  ASSERT_TRUE(SetFileAttributesA("C:\\RO.INI", FILE_ATTRIBUTE_READONLY));
  WriteHost(temp_.HostPath("drive_c/USED.INI"), "[a]\r\nk=1\r\n");
  temp_.SetInUse("C:\\USED.INI");
  struct Case {
    const char* section;
    const char* file;
    DWORD error;
  } cases[] = {
      {"a", "C:\\RO.INI", ERROR_ACCESS_DENIED},
      {"a", "C:\\USED.INI", ERROR_SHARING_VIOLATION},
      {"a", "C:\\NODIR\\NEW.INI", ERROR_PATH_NOT_FOUND},
      {"a", "C:\\BAD|NAME.INI", ERROR_INVALID_NAME},
      {"a", "Q:\\X.INI", ERROR_PATH_NOT_FOUND},
      {nullptr, "C:\\X.INI", ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    // Clearing the last error first keeps a code left by an earlier case from passing this one.
    SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileStringA(c.section, "k", "2", c.file)) << c.file;
    EXPECT_EQ(GetLastError(), c.error) << c.file;
  }
  // Failed writes leave the existing files as they were.
  EXPECT_EQ(ReadHost(temp_.HostPath("drive_c/RO.INI")), "[a]\r\nk=1\r\n");
  EXPECT_EQ(ReadHost(temp_.HostPath("drive_c/USED.INI")), "[a]\r\nk=1\r\n");
}

TEST_F(Profile, WriteToAFullDiskFails) {
  // Drive D holds at most 20 bytes.
  temp_.SetDrive('D', DRIVE_FIXED, "drive_d", 20);
  EXPECT_TRUE(WritePrivateProfileStringA("a", "k", "1", "D:\\S.INI"));  // 11 bytes
  // The added line would grow the file past the drive's capacity, so the write fails and the file
  // keeps its first contents.
  EXPECT_FALSE(WritePrivateProfileStringA("a", "long", "0123456789", "D:\\S.INI"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
  EXPECT_EQ(ReadHost(temp_.HostPath("drive_d/S.INI")), "[a]\r\nk=1\r\n");
}

TEST_F(Profile, ReadsIntegers) {
  WriteHost(temp_.HostPath("drive_c/N.INI"),
            "[n]\r\nplain=42\r\nblanks=  7  \r\nneg=-3\r\ntail=12abc\r\nword=abc\r\nempty=\r\n");
  struct Case {
    const char* key;
    UINT value;
  } cases[] = {
      {"plain", 42}, {"blanks", 7}, {"neg", static_cast<UINT>(-3)}, {"tail", 12},
      {"word", 0},   {"empty", 0},  {"absent", 99},
  };
  // Leading blanks are skipped and digits read up to the first other character (12abc gives 12);
  // no digits give 0; -3 comes back as its unsigned wrap; only the absent key uses the default 99.
  for (const Case& c : cases) EXPECT_EQ(GetPrivateProfileIntA("N", c.key, 99, "C:\\N.INI"), c.value) << c.key;
  // A missing file also gives the default.
  EXPECT_EQ(GetPrivateProfileIntA("n", "plain", 5, "C:\\NONE.INI"), 5u);
}
