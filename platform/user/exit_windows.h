// Ending the Windows session. A restart carries out the file replacements queued for the next
// start of Windows (see platform/kernel/startup.h) and ends the program, as the shutdown ends
// every program on a real PC.
#pragma once

#include "platform/kernel/types.h"

#define EWX_LOGOFF 0x00000000
#define EWX_SHUTDOWN 0x00000001
#define EWX_REBOOT 0x00000002
#define EWX_FORCE 0x00000004
#define EWX_POWEROFF 0x00000008

// EWX_REBOOT, EWX_SHUTDOWN and EWX_POWEROFF restart the machine (what waits for the next start
// is done at once) and end the program with exit status 0; EWX_LOGOFF only ends the program.
// It does not return then. A machine whose machine.ini sets [settings] refuse_restart=1
// refuses: FALSE with ERROR_PRIVILEGE_NOT_HELD, and nothing happens.
BOOL WINAPI ExitWindowsEx(UINT uFlags, DWORD dwReason);
