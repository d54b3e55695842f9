// A program asking Windows to restart: the machine carries out what was queued and the
// program ends with status 0, unless the machine is set to refuse.
#include <gtest/gtest.h>

#include "platform/kernel/kernel.h"
#include "platform/kernel/startup.h"
#include "platform/user/exit_windows.h"
#include "tests/support/host_files.h"
#include "tests/support/temp_machine.h"

namespace {

using test_support::HostExists;
using test_support::ReadHost;
using test_support::WriteHost;

// Queues one rename through wininit.ini: CORE.DLL holds "old" and the replacement holds "new"
// until a restart carries it out.
void QueueReplacement(const TempMachine& machine) {
  WriteHost(machine.HostPath("drive_c/VARNOK/CORE.DLL"), "old");
  WriteHost(machine.HostPath("drive_c/VARNOK/12345678.DLL"), "new");
  WriteHost(machine.HostPath("drive_c/WINDOWS/wininit.ini"), "[rename]\r\nC:\\VARNOK\\CORE.DLL=C:\\VARNOK\\12345678.DLL\r\n");
}

TEST(RestartRequest, EndsTheProgramAndCarriesOutTheQueue) {
  struct Case {
    const char* what;
    UINT flags;
    const char* core;  // CORE.DLL afterwards
  } cases[] = {
      {"reboot", EWX_REBOOT, "new"},
      {"forced reboot", EWX_REBOOT | EWX_FORCE, "new"},
      {"shutdown", EWX_SHUTDOWN, "new"},
      {"log off: Windows does not start again", EWX_LOGOFF, "old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempMachine machine;
    QueueReplacement(machine);
    // EXPECT_EXIT runs the call in a child process and requires it to end with status 0; the files
    // it changed on the host are then read by the test.
    EXPECT_EXIT(ExitWindowsEx(c.flags, 0), testing::ExitedWithCode(0), "");
    // Log off does not start Windows again, so only that case leaves CORE.DLL as "old".
    EXPECT_EQ(ReadHost(machine.HostPath("drive_c/VARNOK/CORE.DLL")), c.core);
  }
}

TEST(RestartRequest, AMachineSetToRefuseLeavesEverythingAsItWas) {
  TempMachine machine;
  QueueReplacement(machine);
  ASSERT_TRUE(machine.Get().SetSetting("settings", "refuse_restart", "1"));
  SetLastError(0);
  // With refuse_restart set the call returns to the program instead of ending it.
  EXPECT_FALSE(ExitWindowsEx(EWX_REBOOT, 0));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PRIVILEGE_NOT_HELD));
  EXPECT_EQ(ReadHost(machine.HostPath("drive_c/VARNOK/CORE.DLL")), "old");
  // Nothing was carried out: the one queued rename and wininit.ini are both still there.
  EXPECT_EQ(platform::QueuedRenames().size(), 1u);
  EXPECT_TRUE(HostExists(machine.HostPath("drive_c/WINDOWS/wininit.ini")));
}

}  // namespace
