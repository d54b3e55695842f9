/*
 * Checks the Machine that a TempMachine sets up in a scratch host directory: drive folders, a
 * machine.ini giving version, screen and drives, and the Drive records built from it. Most tests
 * write the ini or call a setter and then call Machine::Reset, so that the next temp.Get() loads
 * the machine again from machine.ini and shows what was stored on disk. Load reports a malformed
 * ini as a message that begins with the canonical ini path and line number, and Machine::Current
 * ends the process with status 2 on the same kind of fault. Other tests cover drive lookup by
 * letter and by host path, the in-use file set, stored attributes and reset hooks.
 */
#include "platform/kernel/machine.h"

#include <gtest/gtest.h>

#include "platform/kernel/host_file.h"
#include "platform/kernel/kernel.h"
#include "tests/support/host_files.h"
#include "tests/support/temp_machine.h"

using platform::Machine;
using test_support::HostExists;
using test_support::ReadHost;
using test_support::WriteHost;

TEST(Machine, FreshMachineIsAWindows95Pc) {
  TempMachine temp;
  Machine& m = temp.Get();
  for (const char* dir : {"drive_a", "drive_c/WINDOWS", "drive_c/WINDOWS/SYSTEM",
                          "drive_c/WINDOWS/TEMP", "drive_c/WINDOWS/Start Menu/Programs"}) {
    // A fresh machine creates these host folders, including the nested Start Menu path with a
    // space in it.
    EXPECT_TRUE(std::filesystem::is_directory(temp.HostPath(dir))) << dir;
  }
  EXPECT_TRUE(HostExists(temp.HostPath("machine.ini")));
  // The defaults are Windows 95 and an 800 by 600 screen with 8 bits per pixel.
  EXPECT_FALSE(m.IsNT());
  EXPECT_EQ(m.WindowsVersion(), "95");
  EXPECT_EQ(m.ScreenWidth(), 800);
  EXPECT_EQ(m.ScreenHeight(), 600);
  EXPECT_EQ(m.ScreenBits(), 8);

  struct {
    char letter;
    UINT type;
    std::string root;
  } drives[] = {
      {'A', DRIVE_REMOVABLE, temp.HostPath("drive_a")},
      {'C', DRIVE_FIXED, temp.HostPath("drive_c")},
      {'Z', DRIVE_REMOTE, "/"},
  };
  // Exactly A, C and Z; Z maps the whole host file system from /.
  EXPECT_EQ(m.Drives().size(), 3u);
  for (const auto& d : drives) {
    const platform::Drive* drive = m.FindDrive(d.letter);
    ASSERT_NE(drive, nullptr) << d.letter;
    EXPECT_EQ(drive->type, d.type) << d.letter;
    // Roots are compared after CanonicalHostPath, the form Drive::root holds.
    EXPECT_EQ(drive->root, platform::CanonicalHostPath(d.root)) << d.letter;
  }
  // Letters are looked up without regard to case, and a letter no drive uses gives null.
  EXPECT_EQ(m.FindDrive('c'), m.FindDrive('C'));
  EXPECT_EQ(m.FindDrive('D'), nullptr);
}

TEST(Machine, MalformedIniNamesFileAndLine) {
  struct Case {
    const char* text;
    int line;
    const char* says;
  } cases[] = {
      {"[machine]\nversion=98\n", 2, "unknown Windows version"},
      {"[machine\nversion=95\n", 1, "without ']'"},
      {"version=95\n", 1, "before the first [section]"},
      {"; comment\n[drives]\nC=floppy, drive_c\n", 3, "unknown drive type"},
      {"[drives]\nC=fixed\n", 2, "no host directory"},
      {"[drives]\nC=fixed, drive_c, 12x\n", 2, "bad capacity"},
      {"[drives]\nCC=fixed, drive_c\n", 2, "not a drive letter"},
      {"[drives]\nC=fixed, a\n\nc=fixed, b\n", 4, "given twice"},
      {"[screen]\nbits=7\n", 2, "bad screen bits"},
      {"[screen]\nwidth=-5\n", 2, "bad screen width"},
      {"[settings]\njust words\n", 2, "expected key=value"},
      {"[in use]\nWINDOWS\\X.DLL\n", 2, "not a full DOS path"},
  };
  for (const Case& c : cases) {
    TempMachine temp;
    WriteHost(temp.HostPath("machine.ini"), c.text);
    Machine m;
    std::string error;
    EXPECT_FALSE(m.Load(temp.Directory(), &error)) << c.text;
    std::string where = platform::CanonicalHostPath(temp.HostPath("machine.ini")) + ":" +
                        std::to_string(c.line) + ": ";
    // rfind at position 0 tests that the message begins with "<canonical ini path>:<line>: ".
    EXPECT_EQ(error.rfind(where, 0), 0u) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST(Machine, UnreadableIniIsReported) {
  TempMachine temp;
  std::filesystem::remove(temp.HostPath("machine.ini"));
  // A directory in place of machine.ini exists but cannot be read as a file.
  std::filesystem::create_directory(temp.HostPath("machine.ini"));
  Machine m;
  std::string error;
  EXPECT_FALSE(m.Load(temp.Directory(), &error));
  EXPECT_NE(error.find("machine.ini: cannot read"), std::string::npos) << error;
}

TEST(MachineDeathTest, CurrentExitsWithStatus2OnBadIni) {
  TempMachine temp;
  WriteHost(temp.HostPath("machine.ini"), "[machine]\nversion=3.1\n");
  // Reset comes first so that Current has to load the ini written above.
  Machine::Reset();
  // The expected stderr text is a regular expression, so only the tail after the path needs to
  // appear.
  EXPECT_EXIT(Machine::Current(), testing::ExitedWithCode(2), "machine.ini:2: unknown Windows version");
}

TEST(Machine, SettingsPersistAndKeepComments) {
  TempMachine temp;
  WriteHost(temp.HostPath("machine.ini"),
            "; my machine\n[machine]\nversion=nt4\n[drives]\nC=fixed, drive_c\n[settings]\n"
            "; keep me\nrefuse_restart=0\n");
  Machine::Reset();
  // version=nt4 selects NT; section and key names match in any case, and a missing key yields the
  // given default.
  EXPECT_TRUE(temp.Get().IsNT());
  EXPECT_EQ(temp.Get().Setting("SETTINGS", "Refuse_Restart"), "0");
  EXPECT_EQ(temp.Get().Setting("settings", "missing", "dflt"), "dflt");
  // SetSetting writes machine.ini at once, and the new screen width also shows in the loaded
  // machine before any reload.
  ASSERT_TRUE(temp.Get().SetSetting("settings", "refuse_restart", "1"));
  ASSERT_TRUE(temp.Get().SetSetting("screen", "width", "1024"));
  EXPECT_EQ(temp.Get().ScreenWidth(), 1024);

  // After the reload the values come from disk, and the file keeps both comment lines and is
  // written with CRLF line ends.
  Machine::Reset();
  EXPECT_EQ(temp.Get().Setting("settings", "refuse_restart"), "1");
  EXPECT_EQ(temp.Get().ScreenWidth(), 1024);
  std::string text = ReadHost(temp.HostPath("machine.ini"));
  EXPECT_NE(text.find("; my machine"), std::string::npos);
  EXPECT_NE(text.find("; keep me\r\nrefuse_restart=1\r\n"), std::string::npos) << text;
}

TEST(Machine, InvalidSettingIsRefusedAndNothingChanges) {
  TempMachine temp;
  std::string before = ReadHost(temp.HostPath("machine.ini"));
  std::string error;
  // Values that Load would reject are refused by SetSetting too; neither the loaded machine nor
  // the ini bytes change.
  EXPECT_FALSE(temp.Get().SetSetting("machine", "version", "98", &error));
  EXPECT_FALSE(temp.Get().SetSetting("screen", "bits", "7", &error));
  EXPECT_FALSE(temp.Get().IsNT());
  EXPECT_EQ(temp.Get().ScreenBits(), 8);
  EXPECT_EQ(ReadHost(temp.HostPath("machine.ini")), before);
}

TEST(Machine, DrivesAreSetAndRemoved) {
  TempMachine temp;
  // The lowercase letter is stored as D; "cd" is a host folder relative to the machine directory,
  // here with a capacity and a label.
  temp.SetDrive('d', DRIVE_CDROM, "cd", 650000000, "VARNOK1");
  Machine::Reset();
  const platform::Drive* d = temp.Get().FindDrive('D');
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->type, static_cast<UINT>(DRIVE_CDROM));
  EXPECT_EQ(d->capacity, 650000000u);
  EXPECT_EQ(d->label, "VARNOK1");
  EXPECT_EQ(d->root, platform::CanonicalHostPath(temp.HostPath("cd")));
  // GetDriveTypeA reads the same drive table.
  EXPECT_EQ(GetDriveTypeA("D:\\"), static_cast<UINT>(DRIVE_CDROM));
  ASSERT_TRUE(temp.Get().RemoveDrive('D'));
  Machine::Reset();
  EXPECT_EQ(temp.Get().FindDrive('D'), nullptr);
}

TEST(Machine, DriveOfHostIsTheDeepestDrive) {
  TempMachine temp;
  Machine& m = temp.Get();
  // The drive whose root is the longest matching path prefix wins, so both WINDOWS and drive_c
  // itself map to C.
  EXPECT_EQ(m.DriveOfHost(platform::CanonicalHostPath(temp.HostPath("drive_c/WINDOWS")))->letter, 'C');
  EXPECT_EQ(m.DriveOfHost(platform::CanonicalHostPath(temp.HostPath("drive_c")))->letter, 'C');
  // drive_cx shares the text prefix drive_c but is not inside it, so only Z, rooted at /, contains
  // it.
  EXPECT_EQ(m.DriveOfHost(platform::CanonicalHostPath(temp.HostPath("drive_cx")))->letter, 'Z');
  EXPECT_EQ(m.DriveOfHost("/usr/bin")->letter, 'Z');
}

TEST(Machine, InUseSetPersistsAndMatchesAnyCaseOrDrive) {
  TempMachine temp;
  WriteHost(temp.HostPath("drive_c/WINDOWS/SYSTEM/Shared.dll"), "x");
  // The entry uses other case than the host file Shared.dll and names it by its DOS path.
  temp.SetInUse("c:\\windows\\system\\SHARED.DLL");
  Machine::Reset();
  std::string host = platform::CanonicalHostPath(temp.HostPath("drive_c/WINDOWS/SYSTEM/Shared.dll"));
  EXPECT_TRUE(temp.Get().IsInUse(host));
  EXPECT_FALSE(temp.Get().IsInUse(platform::CanonicalHostPath(temp.HostPath("drive_c/WINDOWS/win.ini"))));

  // Named through Z:, the same host file.
  temp.SetInUse("c:\\windows\\system\\SHARED.DLL", false);
  // Passing false removed the entry, again matched without regard to case.
  EXPECT_FALSE(temp.Get().IsInUse(host));
  temp.SetInUse("Z:" + std::string(host.begin(), host.end()));
  EXPECT_TRUE(temp.Get().IsInUse(host));
}

TEST(Machine, StoredAttributesPersist) {
  TempMachine temp;
  std::string file = platform::CanonicalHostPath(temp.HostPath("drive_c/A.TXT"));
  std::string dir = platform::CanonicalHostPath(temp.HostPath("drive_c/WINDOWS"));
  // Without a stored value a file reports archive and a directory reports none; the path need not
  // exist on the host.
  EXPECT_EQ(temp.Get().StoredAttributes(file, false), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_EQ(temp.Get().StoredAttributes(dir, true), 0u);
  temp.Get().SetStoredAttributes(file, false, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  temp.Get().SetStoredAttributes(dir, true, FILE_ATTRIBUTE_HIDDEN);
  // The stored attributes survive a reload from disk.
  Machine::Reset();
  EXPECT_EQ(temp.Get().StoredAttributes(file, false),
            static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
  // MoveAttributes carries the stored value to the new path and leaves the old path with the
  // default.
  temp.Get().MoveAttributes(dir, dir + "2");
  EXPECT_EQ(temp.Get().StoredAttributes(dir, true), 0u);
  EXPECT_EQ(temp.Get().StoredAttributes(dir + "2", true), static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
}

// The hook lambda captures nothing, so its count lives in a global.
int reset_hook_calls = 0;

TEST(Machine, ResetRunsHooks) {
  Machine::AddResetHook([] { ++reset_hook_calls; });
  // Counting the difference across the scope keeps the result independent of resets done earlier
  // in the process.
  int before = reset_hook_calls;
  {
    TempMachine temp;
  }
  EXPECT_EQ(reset_hook_calls - before, 2);  // on entry and on exit
}
