// The shell link object behind CLSID_ShellLink (platform internal).
#pragma once

#include "platform/shell/shell.h"

namespace platform {

// A new shell link object asked for riid: S_OK with *ppv (one reference), else
// E_NOINTERFACE or E_OUTOFMEMORY with *ppv null.
HRESULT CreateShellLink(REFIID riid, void** ppv);

// The serial number the machine gives the volume of a drive: stable for the drive's
// directory, as a formatted disk keeps its serial.
DWORD VolumeSerialNumber(char driveLetter);

}  // namespace platform
