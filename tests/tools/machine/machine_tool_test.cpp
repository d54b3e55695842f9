// quendel-machine's commands: creating machines, the registry export, files in use, diskettes,
// shortcuts, help and errors.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/advapi/registry.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/machine.h"
#include "tests/support/host_files.h"
#include "tests/support/temp_machine.h"
#include "tests/tools/machine/tool_runner.h"

namespace {

using test_support::HostExists;
using test_support::ReadHost;
using test_support::WriteHost;

TEST(MachineTool, InitCreatesAFreshMachineOfEitherVersion) {
  TempMachine scratch;  // only for a temporary directory and QUENDEL_MACHINE restored afterwards
  struct Case {
    std::vector<std::string> extra;
    const char* version;
    const char* said;
  } cases[] = {{{}, "95", "a fresh Windows 95 PC in "}, {{"--version", "nt4"}, "nt4", "a fresh Windows NT 4.0 PC in "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    // Each version gets its own directory under the scratch directory, so the second case is not
    // refused as an existing machine.
    const std::string dir = scratch.HostPath(std::string("pc-") + c.version);
    std::vector<std::string> args{"init", dir};
    // Without --version the machine is Windows 95; --version nt4 chooses NT 4.0.
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    ToolResult made = RunTool(args);
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.out, c.said + dir + "\n");
    for (const char* file : {"machine.ini", "system.reg", "user.reg", "drive_c/WINDOWS/SYSTEM"}) {
      EXPECT_TRUE(HostExists(dir + "/" + file)) << file;
    }
    EXPECT_NE(ReadHost(dir + "/machine.ini").find(std::string("version=") + c.version), std::string::npos);
    // Only the nt4 machine's system.reg mentions Windows NT.
    EXPECT_EQ(ReadHost(dir + "/system.reg").find("Windows NT") != std::string::npos, std::string(c.version) == "nt4");

    // A second init on the same directory is a failure, status 1, and changes nothing.
    ToolResult again = RunTool(args);
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.err, "quendel-machine: " + dir + " is already a machine\n");
  }
  // An unknown version is a usage mistake and exits with status 2, not 1.
  EXPECT_EQ(RunTool({"init", scratch.HostPath("x"), "--version", "98"}).status, 2);
}

TEST(MachineTool, RegExportPrintsRegedit4) {
  TempMachine machine;
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Telvaro\\VARNOK", &key), ERROR_SUCCESS);
  // These four bytes are stored unchanged and come back in the export as hex:.
  const BYTE status[] = {0, 0, 0, 0x10};
  ASSERT_EQ(RegSetValueExA(key, "VarnokStatus", 0, REG_BINARY, status, 4), ERROR_SUCCESS);
  // The size 9 counts the path's characters and no terminating zero; the export shows exactly
  // those nine bytes as hex(1).
  ASSERT_EQ(RegSetValueExA(key, "HomeDir", 0, REG_SZ, reinterpret_cast<const BYTE*>("C:\\VARNOK"), 9), ERROR_SUCCESS);
  RegCloseKey(key);
  // A key with no values is still exported, as its header line followed by a blank line.
  ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Telvaro\\VARNOK\\Parts", &key), ERROR_SUCCESS);
  RegCloseKey(key);

  // REGEDIT4 text with CRLF line ends, each key including the value-less parent as a header and
  // blank line, parents before their subkeys.
  const std::string expected =
      "REGEDIT4\r\n\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Telvaro]\r\n\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Telvaro\\VARNOK]\r\n"
      "\"VarnokStatus\"=hex:00,00,00,10\r\n"
      "\"HomeDir\"=hex(1):43,3a,5c,56,41,52,4e,4f,4b\r\n\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Telvaro\\VARNOK\\Parts]\r\n\r\n";
  // The full root name and the HKLM short form in a different case give identical output, so key
  // names are matched without regard to case.
  for (const char* name : {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Telvaro", "HKLM\\software\\TELVARO"}) {
    SCOPED_TRACE(name);
    ToolResult r = RunTool({"reg", "export", name});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, expected);
  }
  ToolResult all = RunTool({"reg", "export"});
  EXPECT_EQ(all.status, 0);
  // 12 is the length of the header line plus the blank line that must start every export.
  EXPECT_EQ(all.out.compare(0, 12, "REGEDIT4\r\n\r\n"), 0);
  EXPECT_NE(all.out.find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Telvaro\\VARNOK]"), std::string::npos);
  // The default Programs value shows string values written in quotes with each backslash doubled.
  EXPECT_NE(all.out.find("\"Programs\"=\"C:\\\\WINDOWS\\\\Start Menu\\\\Programs\""), std::string::npos);

  // A missing key is a failure with status 1; an unknown root, an empty path component, an unknown
  // subcommand or none at all are usage mistakes with status 2.
  struct Failure {
    std::vector<std::string> args;
    int status;
  } failures[] = {
      {{"reg", "export", "HKLM\\SOFTWARE\\Nothing"}, 1},
      {{"reg", "export", "HKEY_DYN_DATA\\X"}, 2},
      {{"reg", "export", "HKLM\\\\SOFTWARE"}, 2},
      {{"reg", "import", "x.reg"}, 2},
      {{"reg"}, 2},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.args.back());
    ToolResult r = RunTool(f.args);
    EXPECT_EQ(r.status, f.status);
    EXPECT_EQ(r.out, "");
    // 17 is the length of the "quendel-machine: " prefix every error message starts with.
    EXPECT_EQ(r.err.compare(0, 17, "quendel-machine: "), 0) << r.err;
  }

  // The fourth line is neither a value nor a key, so the export fails and names the file with :4:
  // for that line.
  WriteHost(machine.HostPath("system.reg"), "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\A]\r\nnonsense\r\n");
  ToolResult damaged = RunTool({"reg", "export"});
  EXPECT_EQ(damaged.status, 1);
  EXPECT_NE(damaged.err.find(machine.HostPath("system.reg") + ":4:"), std::string::npos) << damaged.err;
}

TEST(MachineTool, UseInsertAndShortcuts) {
  TempMachine machine;
  WriteHost(machine.HostPath("drive_c/VARNOK/BIN/CORE.DLL"), "x");
  // The path is given in lower case and still matches; use makes DeleteFileA fail with a sharing
  // violation until unuse releases the file.
  ASSERT_EQ(RunTool({"use", "C:\\varnok\\bin\\core.dll"}).status, 0);
  EXPECT_FALSE(DeleteFileA("C:\\VARNOK\\BIN\\CORE.DLL"));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
  ASSERT_EQ(RunTool({"unuse", "C:\\VARNOK\\BIN\\CORE.DLL"}).status, 0);
  EXPECT_TRUE(DeleteFileA("C:\\VARNOK\\BIN\\CORE.DLL"));
  // A string that is not a DOS path is a failure, 1; a missing argument is a usage mistake, 2.
  EXPECT_EQ(RunTool({"use", "not a path?"}).status, 1);
  EXPECT_EQ(RunTool({"use"}).status, 2);

  const std::string disk = machine.HostPath("DISK02");
  WriteHost(disk + "/VARNOK.002", "volume 2");
  // insert puts the host directory in drive A: as a removable disk with the given label, so the
  // machine sees its files.
  ToolResult inserted = RunTool({"insert", "A:", disk, "--label", "DISK2"});
  ASSERT_EQ(inserted.status, 0) << inserted.err;
  EXPECT_EQ(GetDriveTypeA("A:\\"), UINT(DRIVE_REMOVABLE));
  EXPECT_NE(GetFileAttributesA("A:\\VARNOK.002"), INVALID_FILE_ATTRIBUTES);
  // A missing host directory fails with 1; a drive name that is no letter is a usage mistake, 2.
  EXPECT_EQ(RunTool({"insert", "A:", machine.HostPath("missing")}).status, 1);
  EXPECT_EQ(RunTool({"insert", "1:", disk}).status, 2);

  // None of these files holds a real shell link; readme.txt is left out of the listing while both
  // .lnk and .LNK appear, so the extension is matched in any case.
  for (const char* link : {"VARNOK/Tools.lnk", "VARNOK/VARNOK.LNK", "VARNOK/readme.txt", "Other.lnk"}) {
    WriteHost(machine.HostPath(std::string("drive_c/WINDOWS/Start Menu/Programs/") + link), "L");
  }
  ToolResult shortcuts = RunTool({"shortcuts"});
  EXPECT_EQ(shortcuts.status, 0);
  const std::string notALink = "  (not a shell link: wrong header size or class id)\n";
  EXPECT_EQ(shortcuts.out,
            "C:\\WINDOWS\\Start Menu\\Programs\\Other.lnk\n" + notALink +
            "C:\\WINDOWS\\Start Menu\\Programs\\VARNOK\\Tools.lnk\n" + notALink +
            "C:\\WINDOWS\\Start Menu\\Programs\\VARNOK\\VARNOK.LNK\n" + notALink);
}

TEST(MachineTool, EveryCommandHasHelpAndMistakesAreExplained) {
  TempMachine machine;
  ToolResult help = RunTool({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* command : {"init", "reg", "renames", "reboot", "use", "unuse", "insert", "set", "status",
                              "shortcuts", "install-status-library"}) {
    SCOPED_TRACE(command);
    // The top-level help lists each command as two spaces, the name and a space.
    EXPECT_NE(help.out.find(std::string("  ") + command + " "), std::string::npos);
    ToolResult one = RunTool({command, "--help"});
    EXPECT_EQ(one.status, 0);
    // 23 is the length of "usage: quendel-machine ", so the compared prefix ends right after the
    // command's name.
    EXPECT_EQ(one.out.compare(0, 23 + std::strlen(command), std::string("usage: quendel-machine ") + command), 0)
        << one.out;
  }
  // Each mistake is checked by its exit status and by a part of its message found somewhere in
  // stderr.
  struct Mistake {
    std::vector<std::string> args;
    int status;
    const char* message;
  } mistakes[] = {
      {{}, 2, "usage:"},
      {{"frobnicate"}, 2, "unknown command frobnicate"},
      {{"--colour"}, 2, "unknown option --colour"},
      {{"renames", "extra"}, 2, "takes no arguments"},
      {{"status"}, 1, "no status report"},
      {{"set", "machine", "version", "98"}, 1, "refused"},
      {{"install-status-library", "/nonexistent/ismif32.dll"}, 1, "no status library"},
  };
  for (const Mistake& m : mistakes) {
    SCOPED_TRACE(m.message);
    ToolResult r = RunTool(m.args);
    EXPECT_EQ(r.status, m.status);
    EXPECT_NE(r.err.find(m.message), std::string::npos) << r.err;
  }
  // set writes a key of a section of the machine's settings, which Setting reads back.
  ASSERT_EQ(RunTool({"set", "settings", "refuse_restart", "1"}).status, 0);
  EXPECT_EQ(machine.Get().Setting("settings", "refuse_restart"), "1");

  // --machine chooses another machine than QUENDEL_MACHINE.
  const std::string other = machine.HostPath("other");
  ASSERT_EQ(RunTool({"init", other}).status, 0);
  // --machine before the command sends it to the other machine; its machine.ini records the file
  // in use while QUENDEL_MACHINE's machine stays untouched.
  ASSERT_EQ(RunTool({"--machine", other, "use", "C:\\X.DLL"}).status, 0);
  EXPECT_NE(ReadHost(other + "/machine.ini").find("C:\\X.DLL"), std::string::npos);
  EXPECT_TRUE(machine.Get().InUse().empty());
}

}  // namespace
