// Basic Win32 types, handles and helpers shared by every platform library.
//
// Integer types keep their 32-bit Windows sizes on this 64-bit host; pointer-sized
// types (WPARAM, LPARAM, LRESULT, handles) are pointer-sized as on Win64.
#pragma once

#include <cstddef>
#include <cstdint>

#define WINAPI
#define CALLBACK
#define APIENTRY
#define CONST const

// BOOL is a 32-bit int, not bool: any nonzero value counts as true, while TRUE is only 1.
typedef int32_t BOOL;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int32_t INT;
typedef uint32_t UINT;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef char CHAR;
typedef unsigned char UCHAR;
// WCHAR is char16_t, so wide strings hold UTF-16 units, as the conversions in strings.cpp produce.
typedef char16_t WCHAR;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef int32_t HRESULT;
typedef void VOID;
typedef void* PVOID;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef ULONG_PTR DWORD_PTR;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef WORD ATOM;
typedef DWORD COLORREF;
typedef DWORD LCID;

typedef CHAR* LPSTR;
typedef const CHAR* LPCSTR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef LPSTR LPTSTR;
typedef LPCSTR LPCTSTR;
typedef CHAR TCHAR;
typedef BYTE* LPBYTE;
typedef const BYTE* LPCBYTE;
typedef DWORD* LPDWORD;
typedef LONG* PLONG;
typedef BOOL* LPBOOL;
typedef INT* LPINT;
typedef WORD* LPWORD;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#ifndef NULL
#define NULL nullptr
#endif

#define MAX_PATH 260

// Handles are distinct opaque pointer types so that the compiler keeps them apart.
#define QUENDEL_DECLARE_HANDLE(name) \
  struct name##__ {                  \
    int unused;                      \
  };                                 \
  typedef struct name##__* name

// HANDLE stays a plain void*, so kernel handles mix freely, unlike the distinct handle types
// declared below.
typedef void* HANDLE;
typedef HANDLE* PHANDLE;
QUENDEL_DECLARE_HANDLE(HWND);
QUENDEL_DECLARE_HANDLE(HINSTANCE);
QUENDEL_DECLARE_HANDLE(HKEY);
QUENDEL_DECLARE_HANDLE(HDC);
QUENDEL_DECLARE_HANDLE(HGDIOBJ_);
QUENDEL_DECLARE_HANDLE(HBITMAP);
QUENDEL_DECLARE_HANDLE(HBRUSH);
QUENDEL_DECLARE_HANDLE(HPEN);
QUENDEL_DECLARE_HANDLE(HFONT);
QUENDEL_DECLARE_HANDLE(HPALETTE);
QUENDEL_DECLARE_HANDLE(HRGN);
QUENDEL_DECLARE_HANDLE(HICON);
QUENDEL_DECLARE_HANDLE(HMENU);
QUENDEL_DECLARE_HANDLE(HRSRC);
QUENDEL_DECLARE_HANDLE(HCONV);
QUENDEL_DECLARE_HANDLE(HSZ);
QUENDEL_DECLARE_HANDLE(HDDEDATA);
// HGDIOBJ is void*, so every distinct GDI handle type converts to it implicitly; HGDIOBJ_ is a
// separate declared type.
typedef void* HGDIOBJ;
// HCURSOR and HICON are one type, as are HMODULE and HINSTANCE, so either name can be passed where
// the other is expected.
typedef HICON HCURSOR;
typedef HINSTANCE HMODULE;
typedef HANDLE HGLOBAL;
typedef HANDLE HLOCAL;
typedef int32_t HFILE;
#define HFILE_ERROR ((HFILE)-1)
// All bits set, so it differs from a null handle.
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef INT_PTR(WINAPI* FARPROC)();

struct POINT {
  LONG x;
  LONG y;
};
typedef POINT* LPPOINT;

struct SIZE {
  LONG cx;
  LONG cy;
};
typedef SIZE* LPSIZE;

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

// The low half comes first; times.cpp joins the two halves into a count of 100-nanosecond ticks.
struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};
typedef FILETIME* LPFILETIME;

// wDayOfWeek sits before wDay; FileTimeToSystemTime fills it counting Sunday as 0.
struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};
typedef SYSTEMTIME* LPSYSTEMTIME;

struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
};
typedef GUID IID;
typedef GUID CLSID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;

// MAKEWORD puts a in the low byte and b in the high one: MAKEWORD(0, 4) is 0x0400. MAKELONG does
// the same with 16-bit halves, so MAKELONG(950, 0x0400) is 0x040003B6.
#define MAKEWORD(a, b) ((WORD)(((BYTE)((DWORD_PTR)(a) & 0xff)) | ((WORD)((BYTE)((DWORD_PTR)(b) & 0xff))) << 8))
#define MAKELONG(a, b) ((LONG)(((WORD)((DWORD_PTR)(a) & 0xffff)) | ((DWORD)((WORD)((DWORD_PTR)(b) & 0xffff))) << 16))
// Casting through DWORD_PTR lets these take pointers and 64-bit values; only the bits named are
// kept.
#define LOWORD(l) ((WORD)((DWORD_PTR)(l) & 0xffff))
#define HIWORD(l) ((WORD)(((DWORD_PTR)(l) >> 16) & 0xffff))
#define LOBYTE(w) ((BYTE)((DWORD_PTR)(w) & 0xff))
#define HIBYTE(w) ((BYTE)(((DWORD_PTR)(w) >> 8) & 0xff))
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKELRESULT(l, h) ((LRESULT)(DWORD)MAKELONG(l, h))
// The cast to short sign-extends, so a coordinate packed as 0xFFFF comes back as -1 rather than
// 65535.
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
// Only the low 16 bits are kept, so every such value passes IS_INTRESOURCE, which tests that no
// bits above them are set.
#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEA
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)

// Red goes in the low byte, green next and blue third: RGB(1, 2, 3) is 0x00030201. The top byte is
// left for the PALETTERGB and PALETTEINDEX flags.
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define PALETTERGB(r, g, b) (0x02000000 | RGB(r, g, b))
#define PALETTEINDEX(i) ((COLORREF)(0x01000000 | (DWORD)(WORD)(i)))
#define GetRValue(rgb) (LOBYTE(rgb))
#define GetGValue(rgb) (LOBYTE(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))

// The failure codes have the top bit set, so as 32-bit HRESULTs they are negative; SUCCEEDED and
// FAILED test only the sign, so S_FALSE counts as success.
#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
#define E_NOTIMPL ((HRESULT)0x80004001L)
#define E_NOINTERFACE ((HRESULT)0x80004002L)
#define E_POINTER ((HRESULT)0x80004003L)
#define E_FAIL ((HRESULT)0x80004005L)
#define E_OUTOFMEMORY ((HRESULT)0x8007000EL)
#define E_INVALIDARG ((HRESULT)0x80070057L)
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)

#define UNREFERENCED_PARAMETER(p) (void)(p)
