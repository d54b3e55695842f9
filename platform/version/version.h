// Version information of executable files: the RT_VERSION resource of PE files.
#pragma once

#include "platform/kernel/types.h"

struct VS_FIXEDFILEINFO {
  DWORD dwSignature;  // 0xFEEF04BD
  DWORD dwStrucVersion;
  DWORD dwFileVersionMS;
  DWORD dwFileVersionLS;
  DWORD dwProductVersionMS;
  DWORD dwProductVersionLS;
  DWORD dwFileFlagsMask;
  DWORD dwFileFlags;
  DWORD dwFileOS;
  DWORD dwFileType;
  DWORD dwFileSubtype;
  DWORD dwFileDateMS;
  DWORD dwFileDateLS;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52, "VS_FIXEDFILEINFO is 13 DWORDs");

#define VS_FFI_SIGNATURE 0xFEEF04BDL
#define VS_FFI_STRUCVERSION 0x00010000L
#define VS_FF_DEBUG 0x00000001L
#define VS_FF_PRERELEASE 0x00000002L
#define VFT_UNKNOWN 0x00000000L
#define VFT_APP 0x00000001L
#define VFT_DLL 0x00000002L

// Size of the buffer GetFileVersionInfoA needs for the file's version information; *lpdwHandle
// is set to 0. Returns 0 when there is none, with GetLastError: ERROR_FILE_NOT_FOUND (or the
// path error) for a missing file, ERROR_BAD_EXE_FORMAT for a file that is not a well-formed PE
// file, ERROR_RESOURCE_TYPE_NOT_FOUND for a PE file without a version resource.
DWORD WINAPI GetFileVersionInfoSizeA(LPCSTR lptstrFilename, LPDWORD lpdwHandle);

// Copies the version information into lpData, which must hold the size GetFileVersionInfoSizeA
// gave (it includes room for the text values in the ANSI code page, which VerQueryValueA hands
// out). Returns TRUE on success; FALSE with the errors above, or ERROR_INSUFFICIENT_BUFFER
// when dwLen is smaller (nothing is copied then).
BOOL WINAPI GetFileVersionInfoA(LPCSTR lptstrFilename, DWORD dwHandle, DWORD dwLen, LPVOID lpData);

// Finds a value in version information from GetFileVersionInfoA. lpSubBlock "\" gives the
// VS_FIXEDFILEINFO (length 52), "\VarFileInfo\Translation" the language and code-page pairs,
// "\StringFileInfo\<lang><codepage>\<name>" a text in the ANSI code page (length in characters,
// with the terminating zero). Returns FALSE when the value is missing or damaged.
BOOL WINAPI VerQueryValueA(LPCVOID pBlock, LPCSTR lpSubBlock, LPVOID* lplpBuffer, UINT* puLen);
