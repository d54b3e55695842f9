/*
 * Asks the system version; false on query failure or non-NT platform.
 */
#include "common/path.h"

BOOL IsWindowsNT() {
  OSVERSIONINFOA info = {};
  info.dwOSVersionInfoSize = sizeof info;
  if (!GetVersionExA(&info)) return FALSE;
  return (info.dwPlatformId & VER_PLATFORM_WIN32_NT) != 0;
}
