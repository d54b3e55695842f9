/*
 * Implements ExitWindowsEx. A machine setting can refuse the call. Shutdown, reboot or power-off
 * flags first call RestartMachine, then all output streams are flushed and the process exits with
 * status 0.
 */
#include "platform/user/exit_windows.h"

#include <cstdio>
#include <cstdlib>

#include "platform/kernel/errors.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/machine.h"
#include "platform/kernel/startup.h"

BOOL WINAPI ExitWindowsEx(UINT uFlags, DWORD /*dwReason*/) {
  platform::Machine& machine = platform::Machine::Current();
  if (machine.Setting("settings", "refuse_restart", "0") == "1") {
    SetLastError(ERROR_PRIVILEGE_NOT_HELD);
    return FALSE;
  }
  if (uFlags & (EWX_SHUTDOWN | EWX_REBOOT | EWX_POWEROFF)) platform::RestartMachine();
  std::fflush(nullptr);
  std::exit(0);
}
