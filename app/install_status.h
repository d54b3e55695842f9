// The installation status report to a systems-management product, through its status
// library "ismif32.dll" when the machine has one.
#pragma once

#include "platform/windows.h"

// Loads "ismif32.dll" through the platform's library search (the program's directory, the
// current directory, the system directory, the Windows directory) and calls its entry point
// "InstallStatusMIF" with the report. Returns the entry point's result; 0 when the library
// or its entry point is missing (nothing is reported then).
BOOL ReportInstallStatus(LPCSTR fileName, LPCSTR manufacturer, LPCSTR product, LPCSTR version,
                         LPCSTR message, BOOL status, LPCSTR locale, LPCSTR serialNumber);
