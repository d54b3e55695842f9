/*
 * Tests the application's command line and some of its helpers. ArgumentMap splits a command
 * string at blanks into numbered plain arguments and keyed switches. ReadCommandLine turns the
 * switches into the source directory, script path, batch flag and conditions flag. The program
 * started without arguments reads its script from its own folder, and SetSourceDirectory adds a
 * trailing backslash. Start installs the source-file locator and End removes it, PumpMessages
 * leaves a quit message for the message loop, and ApplySetupType selects component groups. Most
 * tests are tables, each case traced on its own.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/argument_map.h"
#include "common/path.h"
#include "profile/file_entry.h"
#include "profile/setup_profile.h"
#include "tests/app/app_fixture.h"
#include "tests/support/host_files.h"

namespace app_test {
namespace {

// The map's entries as "key=value;" in key order.
std::string Entries(const ArgumentMap& map) {
  // Copied into a sorted map, so the expected strings do not depend on the map's iteration order.
  std::map<std::string, std::string> sorted;
  POSITION position = map.GetStartPosition();
  while (position != nullptr) {
    CString key, value;
    map.GetNextAssoc(position, key, value);
    sorted[static_cast<LPCSTR>(key)] = static_cast<LPCSTR>(value);
  }
  std::string out;
  for (const auto& [key, value] : sorted) out += key + "=" + value + ";";
  return out;
}

struct MapCase {
  const char* what;
  const char* command;
  const char* entries;
};

TEST(ArgumentMapTest, SplitsAtBlanksAndFilesSwitchesByTheirKey) {
  // A blank ends an argument. After "/" the key runs up to the first colon and the value follows
  // it; with no colon the key is one letter and the rest is the value ("/Batch" gives B=atch).
  // Plain arguments get the keys #0, #1 in the order they come.
  const MapCase cases[] = {
      {"no command string", nullptr, ""},
      {"empty", "", ""},
      {"only blanks", "    ", ""},
      {"colon ends the key", "/D:C:\\SETUP", "D=C:\\SETUP;"},
      {"key up to the first colon", "/DC:\\SETUP", "DC=\\SETUP;"},
      {"letter without a value", "/D", "D=;"},
      {"keys keep their case", "/d:", "d=;"},
      {"a blank ends the argument", "/D:C:\\MY SETUP", "#0=SETUP;D=C:\\MY;"},
      {"one letter is the key", "/Batch", "B=atch;"},
      {"value after the colon", "/B:x", "B=x;"},
      {"runs of blanks", "  one   two  ", "#0=one;#1=two;"},
      {"a tab does not separate", "one\ttwo", "#0=one\ttwo;"},
      {"quotes mean nothing", "\"my setup\"", "#0=\"my;#1=setup\";"},
      {"the switch character alone", "/ /I", "I=;"},
      {"a later switch replaces", "/D:A /D:B", "D=B;"},
      {"empty key before a colon", "/:x", "=x;"},
      {"plain arguments numbered around switches", "a /B b", "#0=a;#1=b;B=;"},
      {"another switch character is plain", "-D:x", "#0=-D:x;"},
  };
  for (const MapCase& c : cases) {
    // Only '/' starts a switch, so "-D:x" is a plain argument.
    ArgumentMap map(c.command, '/');
    EXPECT_EQ(Entries(map), c.entries) << c.what;
  }
}

TEST(ArgumentMapTest, GetSwitchFallsBackToTheDefault) {
  ArgumentMap map("/D:C:\\SETUP /B", '/');
  CString value = "untouched";
  // A switch that is present returns TRUE and sets the value, even to an empty one.
  EXPECT_TRUE(map.GetSwitch("D", value, "default"));
  EXPECT_STREQ(value, "C:\\SETUP");
  EXPECT_TRUE(map.GetSwitch("B", value, "default"));
  EXPECT_STREQ(value, "");
  // A missing switch returns FALSE and sets the value to the default; with a null default the
  // value stays as it was.
  EXPECT_FALSE(map.GetSwitch("X", value, "default"));
  EXPECT_STREQ(value, "default");
  value = "untouched";
  EXPECT_FALSE(map.GetSwitch("X", value, nullptr));
  EXPECT_STREQ(value, "untouched");
  EXPECT_TRUE(map.HasSwitch("B"));
  // Keys are compared with their case, so "b" is not "B".
  EXPECT_FALSE(map.HasSwitch("b"));
}

// The application's members that ReadCommandLine changes, for a program started as
// C:\QUENDEL\_QUENDEL.EXE.
class CommandLineTest : public AppTest {
 protected:
  void Read(const char* command) {
    // Fresh paths before each read, as for a program in C:\QUENDEL.
    App().m_pScriptPath = new Path("C:\\QUENDEL\\_QUENDEL.INI");
    App().m_pSourceDir = new Path("C:\\QUENDEL\\");
    command_ = command;
    // command_ keeps the text alive while m_lpCmdLine points into it.
    App().m_lpCmdLine = command_.data();
    App().ReadCommandLine();
  }
  std::string command_;
};

struct SwitchCase {
  const char* command;
  const char* sourceDir;
  const char* scriptPath;
  BOOL batch;
  BOOL ignoreConditions;
};

TEST_F(CommandLineTest, SwitchesSetSourceDirectoryBatchModeAndConditions) {
  const SwitchCase cases[] = {
      {"", "C:\\QUENDEL\\", "C:\\QUENDEL\\_QUENDEL.INI", 0, 0},
      {"/D:C:\\SETUP", "C:\\SETUP\\", "C:\\SETUP\\_QUENDEL.INI", 0, 0},
      {"/D:C:\\SETUP\\", "C:\\SETUP\\", "C:\\SETUP\\_QUENDEL.INI", 0, 0},
      {"/DC:\\SETUP", "C:\\QUENDEL\\", "C:\\QUENDEL\\_QUENDEL.INI", 0, 0},
      {"/D", "\\", "\\_QUENDEL.INI", 0, 0},
      {"/d:C:\\SETUP", "C:\\QUENDEL\\", "C:\\QUENDEL\\_QUENDEL.INI", 0, 0},
      {"/D:C:\\MY SETUP", "C:\\MY\\", "C:\\MY\\_QUENDEL.INI", 0, 0},
      {"/D:A:\\ /Batch", "A:\\", "A:\\_QUENDEL.INI", 1, 0},
      {"/B", "C:\\QUENDEL\\", "C:\\QUENDEL\\_QUENDEL.INI", 1, 0},
      {"/B:x", "C:\\QUENDEL\\", "C:\\QUENDEL\\_QUENDEL.INI", 1, 0},
      {"/b", "C:\\QUENDEL\\", "C:\\QUENDEL\\_QUENDEL.INI", 0, 0},
      {"/I", "C:\\QUENDEL\\", "C:\\QUENDEL\\_QUENDEL.INI", 0, 1},
      {"/Install /B", "C:\\QUENDEL\\", "C:\\QUENDEL\\_QUENDEL.INI", 1, 1},
      {"SETUP /X:1", "C:\\QUENDEL\\", "C:\\QUENDEL\\_QUENDEL.INI", 0, 0},
  };
  for (const SwitchCase& c : cases) {
    // Both flags are cleared so that each case starts from 0.
    App().m_bBatch = 0;
    App().m_bIgnoreConditions = 0;
    Read(c.command);
    EXPECT_STREQ(App().m_pSourceDir->GetPath(), c.sourceDir) << c.command;
    EXPECT_STREQ(App().m_pScriptPath->GetPath(), c.scriptPath) << c.command;
    EXPECT_EQ(App().m_bBatch, c.batch) << c.command;
    EXPECT_EQ(App().m_bIgnoreConditions, c.ignoreConditions) << c.command;
    // Freed and nulled, so no case's paths outlive it.
    delete App().m_pScriptPath;
    delete App().m_pSourceDir;
    App().m_pScriptPath = nullptr;
    App().m_pSourceDir = nullptr;
  }
}

TEST_F(CommandLineTest, NoCommandLineUsesTheProgramsOwnDirectory) {
  WriteScript(kGoodScript);
  ASSERT_TRUE(Start(""));
  EXPECT_STREQ(App().m_pSourceDir->GetPath(), "C:\\SETUP\\");
  // The script path's extension is lower case here, while the script was written as _QUENDEL.INI.
  EXPECT_STREQ(App().m_pScriptPath->GetPath(), "C:\\SETUP\\_QUENDEL.ini");
  EXPECT_EQ(App().m_bBatch, 0);
  EXPECT_STREQ(App().m_strTitle, "VARNOK Setup");
  EXPECT_STREQ(App().m_strGroupName, "VARNOK");
  // The names come from kGoodScript, and the program file is in lower case.
  EXPECT_STREQ(App().m_strProgramFile, "vozuduvi.exe");
  EXPECT_STREQ(App().m_strDisplayName, "VARNOK");
}

TEST_F(CommandLineTest, SetSourceDirectoryAppendsTheBackslash) {
  App().m_pSourceDir = new Path("C:\\QUENDEL\\");
  App().SetSourceDirectory("D:\\DISK02");
  EXPECT_STREQ(App().m_pSourceDir->GetPath(), "D:\\DISK02\\");
  App().SetSourceDirectory("A:\\");
  // The backslash is added only when it is missing: "A:\" stays as it is.
  EXPECT_STREQ(App().m_pSourceDir->GetPath(), "A:\\");
}

using SetupAppTest = AppTest;

// File lines find their further volumes in the source directory, wherever it moves.
TEST_F(SetupAppTest, VolumesAreLookedForInTheSourceDirectory) {
  WriteScript(kGoodScript);
  test_support::WriteHost(machine_->DriveC() + "/SETUP/varnok.a02", "volume 2");
  // Volume 2 sits in the first source folder and volume 3 only in the folder it moves to.
  test_support::WriteHost(machine_->DriveC() + "/DISK3/varnok.a03", "volume 3");
  ASSERT_TRUE(Start());
  // Start installs the locator.
  ASSERT_NE(FileEntry::s_pfnLocateSource, nullptr);
  CString path = "unchanged";
  EXPECT_TRUE(FileEntry::s_pfnLocateSource("varnok.a02", 2, path));
  EXPECT_STREQ(path, "C:\\SETUP\\varnok.a02");
  // The locator keeps following the source directory after it moves.
  App().SetSourceDirectory("C:\\DISK3");
  EXPECT_TRUE(FileEntry::s_pfnLocateSource("varnok.a03", 3, path));
  EXPECT_STREQ(path, "C:\\DISK3\\varnok.a03");
  // The upper-case name finds the host file written in lower case.
  EXPECT_TRUE(App().EnsureSourceFile("VARNOK.A03", 3));
  End();
  // End removes the locator again.
  EXPECT_EQ(FileEntry::s_pfnLocateSource, nullptr);
}

// Waiting messages are handled; a quit message is left for the message loop.
TEST_F(SetupAppTest, PumpMessagesKeepsTheQuitMessage) {
  ASSERT_TRUE(Start());
  HWND main = MainWindow();
  ::PostMessageA(main, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Pumped"));
  ::PostQuitMessage(7);
  PumpMessages();
  EXPECT_EQ(Text(main), "Pumped");
  MSG msg;
  ASSERT_TRUE(::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  // The quit message is still in the queue, with its code of 7.
  EXPECT_EQ(msg.wParam, 7u);
}

// Groups "min" (minimum, typical), "typ" (typical, custom), "cus" (custom only).
class SetupTypeTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // A new group map takes the place of any earlier one.
    App().m_pGroups = new ComponentGroupMap;
    Add("min", 1, 1, 0);
    Add("typ", 0, 1, 1);
    Add("cus", 0, 0, 1);
  }
  void Add(const char* name, BOOL minimum, BOOL typical, BOOL custom) {
    auto* group = new ComponentGroup;
    group->m_strName = name;
    group->m_bInMinimum = minimum;
    group->m_bInTypical = typical;
    group->m_bInCustomList = custom;
    App().m_pGroups->SetAt(name, group);
  }
  // The selected flags as "min typ cus", 1 or 0 each.
  std::string Selected() {
    std::string out;
    for (const char* name : {"min", "typ", "cus"}) {
      void* group = nullptr;
      App().m_pGroups->Lookup(name, group);
      // Every name looked up here was added in SetUp.
      out += static_cast<ComponentGroup*>(group)->m_bSelected ? '1' : '0';
    }
    return out;
  }
  void Preset(const char* flags) {
    const char* names[] = {"min", "typ", "cus"};
    for (int i = 0; i < 3; ++i) {
      void* group = nullptr;
      App().m_pGroups->Lookup(names[i], group);
      static_cast<ComponentGroup*>(group)->m_bSelected = flags[i] == '1';
    }
  }
};

struct TypeCase {
  int type;
  const char* before;
  const char* after;
};

TEST_F(SetupTypeTest, EachTypeSelectsItsGroups) {
  const TypeCase cases[] = {
      {0, "111", "000"}, {1, "000", "100"}, {2, "000", "110"}, {3, "000", "011"},
      {4, "000", "111"}, {5, "101", "101"}, {-1, "010", "010"},
  };
  for (const TypeCase& c : cases) {
    // Each case starts from its own selection, so a type that changes nothing shows it kept.
    Preset(c.before);
    App().ApplySetupType(c.type);
    EXPECT_EQ(Selected(), c.after) << "type " << c.type;
  }
}

}  // namespace
}  // namespace app_test
