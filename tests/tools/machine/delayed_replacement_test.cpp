// Replacing a file in use at the next start of Windows, on both Windows versions: the delayed
// move (NT) or wininit.ini (95), the queue as quendel-machine shows it, and the restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/advapi/registry.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/startup.h"
#include "tests/support/host_files.h"
#include "tests/support/temp_machine.h"
#include "tests/tools/machine/tool_runner.h"

namespace {

using test_support::HostExists;
using test_support::ReadHost;
using test_support::WriteHost;

// A text with its embedded zeros.
template <size_t N>
std::string Zeros(const char (&text)[N]) {
  // N counts the literal's closing zero, so N - 1 keeps every embedded zero and drops only that
  // last one; Zeros("a\0b") gives three bytes, where building from the pointer alone would stop at
  // the first zero.
  return std::string(text, N - 1);
}

// kCore is the file the machine holds in use and kNew the replacement written beside it; both are
// DOS paths under drive_c of the test machine.
const char kCore[] = "C:\\VARNOK\\BIN\\CORE.DLL";
const char kNew[] = "C:\\VARNOK\\BIN\\0A1B2C3D.DLL";

// The first query passes no buffer and only learns the size, the second fills the vector; a key
// that cannot be opened or an absent value gives an empty vector, which the tests read as an empty
// queue.
std::vector<uint8_t> PendingOperations() {
  HKEY key = nullptr;
  std::vector<uint8_t> data;
  // RegOpenKeyExA returns a nonzero error code on any failure, so every failure to open ends here
  // with nothing read.
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, platform::kSessionManagerKey, 0, KEY_READ, &key)) return data;
  DWORD type = 0, size = 0;
  if (RegQueryValueExA(key, platform::kPendingRenamesValue, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
    data.resize(size);
    RegQueryValueExA(key, platform::kPendingRenamesValue, nullptr, &type, data.data(), &size);
    // The pending-rename value must be a multi-string; a value of another type is reported as a
    // test failure but its bytes are still returned.
    EXPECT_EQ(type, DWORD(REG_MULTI_SZ));
  }
  RegCloseKey(key);
  return data;
}

// Each pass builds a fresh TempMachine, so files, registry and wininit.ini of the 95 pass cannot
// leak into the NT pass.
TEST(DelayedReplacement, AFileInUseIsReplacedAtTheNextStartOnBothVersions) {
  for (bool nt : {false, true}) {
    SCOPED_TRACE(nt ? "nt4" : "95");
    TempMachine machine;
    machine.SetNT(nt);
    WriteHost(machine.HostPath("drive_c/VARNOK/BIN/CORE.DLL"), "old");
    WriteHost(machine.HostPath("drive_c/VARNOK/BIN/0A1B2C3D.DLL"), "new");
    // Marking CORE.DLL in use makes DeleteFileA fail, which is why the replacement has to wait for
    // the restart.
    machine.SetInUse(kCore);
    ASSERT_FALSE(DeleteFileA(kCore));

    BOOL delayed = MoveFileExA(kNew, kCore, MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING);
    std::string listed;
    if (nt) {
      ASSERT_TRUE(delayed);
      const std::string expected = Zeros("\\??\\C:\\VARNOK\\BIN\\0A1B2C3D.DLL\0!\\??\\C:\\VARNOK\\BIN\\CORE.DLL\0\0");
      EXPECT_EQ(PendingOperations(), std::vector<uint8_t>(expected.begin(), expected.end()));
      listed = "registry: C:\\VARNOK\\BIN\\0A1B2C3D.DLL -> C:\\VARNOK\\BIN\\CORE.DLL\n";
    } else {
      // Windows 95 has no delayed move: the call fails with ERROR_CALL_NOT_IMPLEMENTED and writes
      // nothing to the registry.
      ASSERT_FALSE(delayed);
      EXPECT_EQ(GetLastError(), DWORD(ERROR_CALL_NOT_IMPLEMENTED));
      EXPECT_TRUE(PendingOperations().empty());
      // What a Windows 95 installer writes instead.
      WriteHost(machine.HostPath("drive_c/WINDOWS/wininit.ini"),
                "[rename]\r\nC:\\VARNOK\\BIN\\CORE.DLL=C:\\VARNOK\\BIN\\0A1B2C3D.DLL\r\n");
      // wininit.ini writes target=source, while the tool prints the step the other way round,
      // source -> target.
      listed = "wininit.ini: C:\\VARNOK\\BIN\\0A1B2C3D.DLL -> C:\\VARNOK\\BIN\\CORE.DLL\n";
    }
    // renames only lists the queue; CORE.DLL still holds "old" afterwards.
    ToolResult renames = RunTool({"renames"});
    EXPECT_EQ(renames.status, 0) << renames.err;
    EXPECT_EQ(renames.out, listed);
    EXPECT_EQ(ReadHost(machine.HostPath("drive_c/VARNOK/BIN/CORE.DLL")), "old");

    // reboot carries out the queue and prints each step after "done: ", in the same form renames
    // used.
    ToolResult reboot = RunTool({"reboot"});
    EXPECT_EQ(reboot.status, 0) << reboot.err;
    EXPECT_EQ(reboot.out, "done: " + listed);
    EXPECT_EQ(ReadHost(machine.HostPath("drive_c/VARNOK/BIN/CORE.DLL")), "new");
    EXPECT_FALSE(HostExists(machine.HostPath("drive_c/VARNOK/BIN/0A1B2C3D.DLL")));
    // The restart also clears the machine's in-use list, as a real start of Windows would.
    EXPECT_TRUE(machine.Get().InUse().empty());
    EXPECT_TRUE(PendingOperations().empty());
    // Only the 95 pass had a wininit.ini, and the restart keeps it as wininit.bak; on NT neither
    // file exists afterwards.
    EXPECT_EQ(HostExists(machine.HostPath("drive_c/WINDOWS/wininit.bak")), !nt);
    EXPECT_FALSE(HostExists(machine.HostPath("drive_c/WINDOWS/wininit.ini")));
    // With both queues carried out, renames prints nothing at all.
    EXPECT_EQ(RunTool({"renames"}).out, "");
  }
}

// Calls run in order on one machine, so the value grows; expected collects every pair appended so
// far and is compared to the whole value after each call.
TEST(DelayedReplacement, TheDelayedMoveRecordsWhatWindowsRecords) {
  TempMachine machine;
  machine.SetNT(true);
  // The current directory makes relative names resolvable: SYSTEM\N.TMP becomes
  // C:\WINDOWS\SYSTEM\N.TMP and ..\F.DLL becomes C:\F.DLL.
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\WINDOWS"));
  struct Case {
    const char* what;
    const char* from;
    const char* to;
    DWORD flags;
    BOOL result;
    DWORD error;
    // The strings this call adds to the value: a delete adds an empty target, and a failing call
    // adds nothing, leaving the value as it was.
    std::vector<std::string> appended;
  } cases[] = {
      {"move", "C:\\A\\N.TMP", "C:\\A\\F.DLL", MOVEFILE_DELAY_UNTIL_REBOOT, TRUE, 0,
       {"\\??\\C:\\A\\N.TMP", "\\??\\C:\\A\\F.DLL"}},
      {"replacing move", "C:\\A\\N.TMP", "C:\\A\\F.DLL", MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING,
       TRUE, 0, {"\\??\\C:\\A\\N.TMP", "!\\??\\C:\\A\\F.DLL"}},
      {"delete", "C:\\A\\OLD.DLL", nullptr, MOVEFILE_DELAY_UNTIL_REBOOT, TRUE, 0, {"\\??\\C:\\A\\OLD.DLL", ""}},
      {"relative names are made full", "SYSTEM\\N.TMP", "..\\F.DLL", MOVEFILE_DELAY_UNTIL_REBOOT, TRUE, 0,
       {"\\??\\C:\\WINDOWS\\SYSTEM\\N.TMP", "\\??\\C:\\F.DLL"}},
      {"copy is not possible at restart", "C:\\A\\N.TMP", "D:\\F.DLL",
       MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_COPY_ALLOWED, FALSE, ERROR_INVALID_PARAMETER, {}},
      {"no source", nullptr, "C:\\A\\F.DLL", MOVEFILE_DELAY_UNTIL_REBOOT, FALSE, ERROR_INVALID_PARAMETER, {}},
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing the last error first means a stale code from an earlier case cannot satisfy the
    // check below.
    SetLastError(0);
    EXPECT_EQ(MoveFileExA(c.from, c.to, c.flags), c.result);
    if (!c.result) {
      EXPECT_EQ(GetLastError(), c.error);
    }
    expected.insert(expected.end(), c.appended.begin(), c.appended.end());
    // SplitMultiString turns the raw value back into its strings so the whole queue so far can be
    // compared at once.
    EXPECT_EQ(platform::SplitMultiString(PendingOperations()), expected);
  }
}

// No case passes MOVEFILE_DELAY_UNTIL_REBOOT, so each move must happen immediately and the
// registry queue must stay empty.
TEST(DelayedReplacement, MovesWithoutTheDelayHappenAtOnce) {
  TempMachine machine;
  // Drive D maps to its own host directory, giving the cross-drive cases a second device.
  machine.SetDrive('D', DRIVE_FIXED, "drive_d");
  struct Case {
    const char* what;
    const char* to;
    DWORD flags;
    bool targetExists;
    DWORD error;  // 0: moved
  } cases[] = {
      {"rename", "C:\\A\\B.DLL", 0, false, 0},
      {"onto an existing file", "C:\\A\\B.DLL", 0, true, ERROR_ALREADY_EXISTS},
      {"replacing an existing file", "C:\\A\\B.DLL", MOVEFILE_REPLACE_EXISTING, true, 0},
      {"to another drive", "D:\\B.DLL", 0, false, ERROR_NOT_SAME_DEVICE},
      {"to another drive by copying", "D:\\B.DLL", MOVEFILE_COPY_ALLOWED, false, 0},
      {"no target", nullptr, 0, false, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The source is rewritten every case because a successful case moved it away.
    WriteHost(machine.HostPath("drive_c/A/N.TMP"), "new");
    if (c.targetExists) WriteHost(machine.HostPath("drive_c/A/B.DLL"), "old");
    SetLastError(0);
    // The call succeeds exactly when no error is expected.
    EXPECT_EQ(MoveFileExA("C:\\A\\N.TMP", c.to, c.flags), c.error == 0);
    EXPECT_EQ(GetLastError(), c.error);
    // The source survives only when the move failed.
    EXPECT_EQ(HostExists(machine.HostPath("drive_c/A/N.TMP")), c.error != 0);
    if (c.error == 0) {
      std::string moved;
      // DosToHost maps the DOS target to its host path so the moved contents can be read and the
      // file removed before the next case.
      platform::DosToHost(c.to, &moved);
      EXPECT_EQ(ReadHost(moved), "new");
      std::filesystem::remove(moved);
    }
    // Removing B.DLL makes every case start without a target unless targetExists writes one.
    std::filesystem::remove(machine.HostPath("drive_c/A/B.DLL"));
    EXPECT_TRUE(PendingOperations().empty());
  }
}

TEST(DelayedReplacement, TheRestartCarriesOutTheQueueInOrder) {
  TempMachine machine;
  const std::string a = machine.HostPath("drive_c/A/");
  // Each file holds its own name as contents, so after the restart a target's contents show which
  // source landed on it.
  for (const char* name : {"X.DLL", "X1.TMP", "X2.TMP", "Y.DLL", "P.DLL", "P1.TMP", "Q.DLL", "Q1.TMP", "R.TMP",
                           "Z.DLL", "Z1.TMP"}) {
    WriteHost(a + name, name);
  }
  WriteHost(machine.HostPath("drive_c/WINDOWS/TEMP/OLD.TMP"), "old");
  // X.DLL is read-only, yet the expected contents below show the restart still replaces it.
  ASSERT_TRUE(SetFileAttributesA("C:\\A\\X.DLL", FILE_ATTRIBUTE_READONLY));
  // The ini covers a comment line, a section name in mixed case, NUL as target meaning delete, the
  // same target twice, spaces around =, a missing source and an [other] section whose line is
  // never carried out, leaving Z.DLL and Z1.TMP untouched.
  WriteHost(machine.HostPath("drive_c/WINDOWS/WININIT.INI"),
            "; queued by setup\r\n"
            "[Rename]\r\n"
            "NUL=C:\\WINDOWS\\TEMP\\OLD.TMP\r\n"
            "C:\\A\\X.DLL=C:\\A\\X1.TMP\r\n"
            "C:\\A\\X.DLL = C:\\A\\X2.TMP\r\n"
            "C:\\A\\Y.DLL=C:\\A\\MISSING.TMP\r\n"
            "[other]\r\n"
            "C:\\A\\Z.DLL=C:\\A\\Z1.TMP\r\n");
  // P1 replaces P (leading !), Q1 moves onto the existing Q.DLL without that flag, R is deleted
  // through its empty target, and the final zero ends the list.
  const std::string pending = Zeros(
      "\\??\\C:\\A\\P1.TMP\0!\\??\\C:\\A\\P.DLL\0"
      "\\??\\C:\\A\\Q1.TMP\0\\??\\C:\\A\\Q.DLL\0"
      "\\??\\C:\\A\\R.TMP\0\0\0");
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, platform::kSessionManagerKey, &key), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(key, platform::kPendingRenamesValue, 0, REG_MULTI_SZ,
                           reinterpret_cast<const BYTE*>(pending.data()), DWORD(pending.size())),
            ERROR_SUCCESS);
  RegCloseKey(key);

  // The expected steps show wininit.ini lines carried out first, in file order, then the registry
  // pairs in their order.
  std::vector<platform::RestartStep> steps = platform::RestartMachine();
  struct Expected {
    std::string source;
    std::string target;
    DWORD error;
  } expected[] = {
      {"C:\\WINDOWS\\TEMP\\OLD.TMP", "", 0},
      {"C:\\A\\X1.TMP", "C:\\A\\X.DLL", 0},
      {"C:\\A\\X2.TMP", "C:\\A\\X.DLL", 0},
      {"C:\\A\\MISSING.TMP", "C:\\A\\Y.DLL", ERROR_FILE_NOT_FOUND},
      {"C:\\A\\P1.TMP", "C:\\A\\P.DLL", 0},
      {"C:\\A\\Q1.TMP", "C:\\A\\Q.DLL", ERROR_ALREADY_EXISTS},
      {"C:\\A\\R.TMP", "", 0},
  };
  ASSERT_EQ(steps.size(), std::size(expected));
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(expected[i].source);
    EXPECT_EQ(steps[i].rename.source, expected[i].source);
    EXPECT_EQ(steps[i].rename.target, expected[i].target);
    EXPECT_EQ(steps[i].error, expected[i].error);
  }
  // A null content means the file must be gone. X.DLL ends with X2.TMP's contents because the
  // later duplicate line runs last; Y.DLL, Q.DLL and Q1.TMP stay as they were because their steps
  // failed.
  struct File {
    const char* name;
    const char* content;  // null: gone
  } files[] = {
      {"X.DLL", "X2.TMP"}, {"X1.TMP", nullptr}, {"X2.TMP", nullptr}, {"Y.DLL", "Y.DLL"},
      {"P.DLL", "P1.TMP"}, {"P1.TMP", nullptr}, {"Q.DLL", "Q.DLL"},  {"Q1.TMP", "Q1.TMP"},
      {"R.TMP", nullptr},  {"Z.DLL", "Z.DLL"},  {"Z1.TMP", "Z1.TMP"},
  };
  for (const File& f : files) {
    SCOPED_TRACE(f.name);
    ASSERT_EQ(HostExists(a + f.name), f.content != nullptr);
    if (f.content) {
      EXPECT_EQ(ReadHost(a + f.name), f.content);
    }
  }
  EXPECT_FALSE(HostExists(machine.HostPath("drive_c/WINDOWS/TEMP/OLD.TMP")));
  // wininit.bak keeps the whole text, [other] section included.
  EXPECT_NE(ReadHost(machine.HostPath("drive_c/WINDOWS/wininit.bak")).find("[other]"), std::string::npos);
  EXPECT_TRUE(PendingOperations().empty());
  // QueuedRenames is empty, so neither queue keeps anything after the restart.
  EXPECT_TRUE(platform::QueuedRenames().empty());
}

// A failed step makes reboot exit with status 1 and print the Windows error number ahead of the
// step, here ERROR_FILE_NOT_FOUND for the missing source.
TEST(DelayedReplacement, AFailedStepMakesRebootReportIt) {
  TempMachine machine;
  WriteHost(machine.HostPath("drive_c/WINDOWS/wininit.ini"), "[rename]\r\nC:\\A\\Y.DLL=C:\\A\\MISSING.TMP\r\n");
  ToolResult reboot = RunTool({"reboot"});
  EXPECT_EQ(reboot.status, 1);
  EXPECT_EQ(reboot.out, "failed (Windows error 2): wininit.ini: C:\\A\\MISSING.TMP -> C:\\A\\Y.DLL\n");
}

}  // namespace
