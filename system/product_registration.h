// The registry entries that record the product with the system, all under
// HKEY_LOCAL_MACHINE: the application path of its main program, its uninstall entry, and the
// product's own key. No failure is reported: a value that cannot be written is skipped.
#pragma once

#include "platform/windows.h"

// "Software\Microsoft\Windows\CurrentVersion\App Paths\<file name>": the default value is
// the program's full path, "Path" its folder; both REG_SZ with the terminating zero counted.
void RegisterAppPath(const char* programPath);

// "Software\Microsoft\Windows\CurrentVersion\Uninstall\<keyName>": "UninstallString" and
// then "DisplayName", REG_SZ with the terminating zero counted; older values are replaced.
void WriteUninstallEntry(const char* command, const char* keyName, const char* displayName);

// "SOFTWARE\Telvaro\VARNOK": "VarnokStatus" (REG_BINARY 00 00 00 10), "HomeDir" (the home
// directory) and "GroupFolder", the two texts REG_SZ without the terminating zero counted.
void WriteProductKey(const char* groupFolder);

// Each opens or creates the key and writes one value: REG_SZ of the text's length without
// its zero, REG_BINARY of `size` bytes, or the four bytes of `number` (least significant
// first) as REG_BINARY. Returns 1 when the key cannot be opened or created, otherwise the
// platform status of the write (0 = success).
LONG WriteRegistryString(HKEY root, const char* subKey, const char* valueName, const char* text);
LONG WriteRegistryBinary(HKEY root, const char* subKey, const char* valueName, const void* data, DWORD size);
LONG WriteRegistryDword(HKEY root, const char* subKey, const char* valueName, DWORD number);
