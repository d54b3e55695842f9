// Resources of a module: the compiled .RES image a program carries (tools/rc) and the
// functions Windows documents for finding and loading its parts.
//
// A module's resources are registered once, before main() runs, by the source the
// resource compiler generates. Names and types are ordinals (MAKEINTRESOURCE) or
// strings; string names compare without regard to case, and "#123" stands for the
// ordinal 123. The bytes each function hands out are those of the documented formats
// (string blocks, DLGTEMPLATE(EX), bitmaps without file header, icon directories,
// VS_VERSIONINFO) and stay valid for the life of the program.
#pragma once

#include <cstddef>

#include "platform/kernel/types.h"

#define RT_CURSOR MAKEINTRESOURCEA(1)
#define RT_BITMAP MAKEINTRESOURCEA(2)
#define RT_ICON MAKEINTRESOURCEA(3)
#define RT_MENU MAKEINTRESOURCEA(4)
#define RT_DIALOG MAKEINTRESOURCEA(5)
#define RT_STRING MAKEINTRESOURCEA(6)
#define RT_FONTDIR MAKEINTRESOURCEA(7)
#define RT_FONT MAKEINTRESOURCEA(8)
#define RT_ACCELERATOR MAKEINTRESOURCEA(9)
#define RT_RCDATA MAKEINTRESOURCEA(10)
#define RT_MESSAGETABLE MAKEINTRESOURCEA(11)
#define RT_GROUP_CURSOR MAKEINTRESOURCEA(12)
#define RT_GROUP_ICON MAKEINTRESOURCEA(14)
#define RT_VERSION MAKEINTRESOURCEA(16)

// Finds the resource `lpName` of type `lpType` in module `hModule` (NULL: the
// program's own module). Returns its handle, or NULL with GetLastError()
// ERROR_RESOURCE_DATA_NOT_FOUND (the module has no resources),
// ERROR_RESOURCE_TYPE_NOT_FOUND (none of this type) or ERROR_RESOURCE_NAME_NOT_FOUND.
HRSRC WINAPI FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType);

// Returns a handle to the resource's data, or NULL (ERROR_INVALID_HANDLE) for a NULL
// hResInfo. The data needs no freeing.
HGLOBAL WINAPI LoadResource(HMODULE hModule, HRSRC hResInfo);

// Returns the first byte of the loaded resource, or NULL for a NULL handle. The bytes
// are read-only.
LPVOID WINAPI LockResource(HGLOBAL hResData);

// Returns the size in bytes of the resource, or 0 (ERROR_INVALID_HANDLE) for NULL.
DWORD WINAPI SizeofResource(HMODULE hModule, HRSRC hResInfo);

// Obsolete in 32-bit Windows: does nothing and returns FALSE.
BOOL WINAPI FreeResource(HGLOBAL hResData);

// Copies string `uID` of the module's string table into lpBuffer as code page 1252
// text, cut to cchBufferMax - 1 characters and always terminated. Returns the number
// of characters copied, terminator excluded; 0 when the string is missing or empty
// (the buffer then holds ""; GetLastError() ERROR_RESOURCE_NAME_NOT_FOUND, or
// ERROR_RESOURCE_DATA_NOT_FOUND / ERROR_RESOURCE_TYPE_NOT_FOUND as for FindResourceA),
// and 0 with ERROR_INVALID_PARAMETER, writing nothing, when lpBuffer is NULL or
// cchBufferMax is not positive.
int WINAPI LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax);

namespace platform {

// Registers `size` bytes of a 32-bit .RES image as resources of `module`. The bytes
// are not copied: they must outlive every use (the compiler's generated arrays are
// static). Registering again for the same module adds to its resources; where a
// type and name occur twice, the first registered wins. Returns true; returns false
// and registers nothing when the image is damaged (a header or data block reaching
// past the end, a name without terminator, a header size too small, no leading empty
// entry).
bool RegisterModuleResources(HMODULE module, const void* data, size_t size);

// Forgets every resource registered for `module` (for tests that register images of
// their own under a made-up handle).
void UnregisterModuleResources(HMODULE module);

}  // namespace platform
