// The Windows version of the machine.
#include <cstring>

#include "platform/kernel/file_rules.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/machine.h"

BOOL WINAPI GetVersionExA(LPOSVERSIONINFOA lpVersionInformation) {
  if (!lpVersionInformation || lpVersionInformation->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA))
    return platform::Fail(ERROR_INSUFFICIENT_BUFFER, FALSE);
  bool nt = platform::Machine::Current().IsNT();
  lpVersionInformation->dwMajorVersion = 4;
  lpVersionInformation->dwMinorVersion = 0;
  // Windows 95 keeps the version in the build number's high word.
  lpVersionInformation->dwBuildNumber = nt ? 1381 : MAKELONG(950, MAKEWORD(0, 4));
  lpVersionInformation->dwPlatformId = nt ? VER_PLATFORM_WIN32_NT : VER_PLATFORM_WIN32_WINDOWS;
  memset(lpVersionInformation->szCSDVersion, 0, sizeof lpVersionInformation->szCSDVersion);
  return TRUE;
}

// The low word holds the major and minor version; the high word the NT build, or on
// Windows 95 the two top bits that mark a Windows that is not NT.
DWORD WINAPI GetVersion() {
  return platform::Machine::Current().IsNT() ? 0x05650004u : 0xC0000004u;
}
