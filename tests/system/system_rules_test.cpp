// The rules of the system part that need no window: number formatting, the home
// directory, paths joined to the main directory, the version code of an earlier
// installation, and the drive walk.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "system/drive_enumerator.h"
#include "system/earlier_version.h"
#include "system/format_number.h"
#include "system/home_directory.h"
#include "tests/support/temp_machine.h"

namespace {

// Digits are grouped by threes from the right, and the minus sign stays outside the groups: -1234
// gives "-1,234". The smallest LONG is included because its magnitude does not fit in a LONG.
TEST(FormatNumber, GroupsDigitsByThreeWhenAsked) {
  struct Case {
    LONG value;
    BOOL separators;
    const char* text;
  } cases[] = {
      {1234567, TRUE, "1,234,567"},   {-123, TRUE, "-123"},        {-1234, TRUE, "-1,234"},
      {999, TRUE, "999"},             {1000, TRUE, "1,000"},       {0, TRUE, "0"},
      {40000000, TRUE, "40,000,000"}, {12345, TRUE, "12,345"},     {-999999, TRUE, "-999,999"},
      {2147483647, TRUE, "2,147,483,647"}, {-2147483647 - 1, TRUE, "-2,147,483,648"},
      {1234567, FALSE, "1234567"},    {-1234, FALSE, "-1234"},
  };
  for (const Case& c : cases) EXPECT_STREQ(FormatNumber(c.value, c.separators), c.text) << c.value;
}

// A backslash is added only when the folder does not already end in one. An empty folder gives the
// part alone: "" with "bin" gives "bin".
TEST(JoinPath, PutsOneBackslashBetweenFolderAndPart) {
  struct Case {
    const char* folder;
    const char* part;
    const char* joined;
  } cases[] = {
      {"C:\\varnok", "bin\\vozuduvi.exe", "C:\\varnok\\bin\\vozuduvi.exe"},
      {"C:\\varnok\\", "bin\\vozuduvi.exe", "C:\\varnok\\bin\\vozuduvi.exe"},
      {"C:\\", "bin", "C:\\bin"},
      {"", "bin", "bin"},
  };
  for (const Case& c : cases) EXPECT_STREQ(JoinPath(c.folder, c.part), c.joined) << c.folder;
}

class HomeDirectoryTest : public ::testing::Test {
 protected:
  // Drive D is a fixed drive on the host folder drive_d. C:\Tools becomes the current directory so
  // that "Sub" resolves there. g_homeDirectory is preset to "unchanged" so a call that must not
  // touch it can be checked.
  void SetUp() override {
    machine.SetDrive('D', DRIVE_FIXED, "drive_d");
    for (const char* dir : {"drive_d/Apps", "drive_d/Kept/varnok", "drive_c/VARNOK/varnok", "drive_c/Tools"})
      std::filesystem::create_directories(machine.HostPath(dir));
    SetCurrentDirectoryA("C:\\Tools");
    lstrcpyA(g_homeDirectory, "unchanged");
  }
  TempMachine machine;
};

// "D:\Apps" is made a full path whose last component is not varnok, so "\varnok" is added.
// "C:\VARNOK" ends in varnok but holds a varnok folder, so it still gets one. "d:\apps\..\apps"
// resolves to "D:\apps" before "\varnok" is added.
TEST_F(HomeDirectoryTest, AProductFolderIsAddedUnlessTheChoiceWasExplicit) {
  struct Case {
    const char* typed;
    const char* home;
    const char* why;
  } cases[] = {
      {"D:\\Apps", "D:\\Apps\\varnok", "a plain folder gets the product's folder"},
      {"D:\\Apps\\", "D:\\Apps", "a trailing backslash takes the folder as it is"},
      {"D:\\Kept\\", "D:\\Kept\\varnok", "an explicit folder that holds a varnok folder"},
      {"D:\\Kept", "D:\\Kept\\varnok", "and a plain one"},
      {"D:\\Apps\\VarNok", "D:\\Apps\\VarNok", "a last component varnok in any case"},
      {"C:\\VARNOK", "C:\\VARNOK\\varnok", "unless it holds a varnok folder"},
      {"D:\\New\\Place", "D:\\New\\Place\\varnok", "a folder that does not exist yet"},
      {"d:\\apps\\..\\apps", "D:\\apps\\varnok", "made a full path"},
      {"Sub", "C:\\Tools\\Sub\\varnok", "relative to the current directory"},
      {"C:\\", "C:\\varnok", "a root gets the product's folder"},
      {"D:", "D:\\varnok", "so does a bare drive"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(DeriveHomeDirectory(c.typed)) << c.why;
    EXPECT_STREQ(g_homeDirectory, c.home) << c.why;
  }
}

// An empty path and a 300-character path, longer than MAX_PATH, both fail, and g_homeDirectory
// keeps its preset text.
TEST_F(HomeDirectoryTest, APathThatCannotBeMadeFullLeavesTheHomeDirectory) {
  EXPECT_FALSE(DeriveHomeDirectory(""));
  EXPECT_FALSE(DeriveHomeDirectory(std::string(300, 'x').c_str()));
  EXPECT_STREQ(g_homeDirectory, "unchanged");
}

// The three numbers fill one, two and one hex digits of the code, in order: "1.10.2" gives 0x1102,
// and "12.1ff.3a" keeps 2, ff and a, giving 0x2ffa. The first line holding only two numbers is
// passed over and the next line is read.
TEST(VersionCode, ReadsTheFirstVersionLine) {
  struct Case {
    const char* text;
    WORD code;
  } cases[] = {
      {"VARNOK Version 2.1.3\r\n", 0x2013},
      {"Anything Version 1.10.2", 0x1102},
      {"VARNOK Version 2.2.0\n", 0x2020},
      {"VARNOK Version 12.1ff.3a", 0x2ffa},  // each number cut to its field
      {"Release notes\nVARNOK Version 3.0.1\n", 0x3001},
      {"VARNOK Version 2.1\nVARNOK Version 4.5.6\n", 0x4056},  // an attempt with two numbers counts nothing
      {"VARNOK version 2.1.3", 0},                               // the word is Version
      {"", 0},
      {"VARNOK Version", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(VersionCodeOf(c.text), c.code) << c.text;
}

// There are 150 one-word lines before the version line, so the limit is reached first and the
// result is 0. The 450 blanks before "x Version 1.2.3" are not counted as attempts, so that
// version is still found.
TEST(VersionCode, GivesUpAfterAHundredAttempts) {
  std::string text;
  for (int i = 0; i < 150; ++i) text += "word\n";
  EXPECT_EQ(VersionCodeOf(text + "VARNOK Version 2.1.3\n"), 0) << "each word is one attempt";
  EXPECT_EQ(VersionCodeOf(std::string(90 * 5, ' ') + "x Version 1.2.3"), 0x1023) << "blanks cost nothing";
}

// The machine also has drives A, C and Z, so the fixed drives are C, E and H. A failed search
// keeps m_nDrive at the last drive found, 'H' - 'A' = 7, and with no fixed drive at all it stays
// -1.
TEST(DriveEnumerator, FindsTheFixedDrivesInLetterOrder) {
  TempMachine machine;
  machine.SetDrive('E', DRIVE_FIXED, "drive_e");
  machine.SetDrive('F', DRIVE_CDROM, "drive_f");
  machine.SetDrive('H', DRIVE_FIXED, "drive_h");
  FixedDriveEnumerator fixed;
  std::string found;
  while (fixed.FindDrive()) found += fixed.GetDriveLetter();
  EXPECT_EQ(found, "CEH");
  EXPECT_EQ(fixed.m_nDrive, 'H' - 'A') << "a failed search leaves the index";

  DriveEnumerator any;
  found.clear();
  while (any.FindDrive()) found += any.GetDriveLetter();
  EXPECT_EQ(found, "ACEFHZ");

  machine.Get().RemoveDrive('C');
  machine.Get().RemoveDrive('E');
  machine.Get().RemoveDrive('H');
  FixedDriveEnumerator none;
  EXPECT_FALSE(none.FindDrive());
  EXPECT_EQ(none.m_nDrive, -1);
}

}  // namespace
