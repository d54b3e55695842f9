// Dialog boxes, message boxes, icons, cursors and bitmaps from resources, as Windows
// documents them: templates (DLGTEMPLATE, DLGTEMPLATEEX), modeless and modal creation,
// the dialog manager (DefDlgProcA, IsDialogMessageA, keyboard interface, default
// button), the control helpers (GetDlgItemTextA, CheckRadioButton, ...), MessageBoxA.
//
// Every function reports failure as Windows does: its documented failure value, with
// the reason available from GetLastError() where Windows sets one.
#pragma once

#include "platform/kernel/types.h"
#include "platform/user/user.h"
#include "platform/user/controls.h"

// ---- Dialog styles -------------------------------------------------------------------
#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_3DLOOK 0x04L
#define DS_FIXEDSYS 0x08L
#define DS_NOFAILCREATE 0x10L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L
#define DS_SETFOREGROUND 0x200L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L
#define DS_CENTERMOUSE 0x1000L
#define DS_CONTEXTHELP 0x2000L
#define DS_SHELLFONT (DS_SETFONT | DS_FIXEDSYS)

// ---- Dialog manager messages ----------------------------------------------------------
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DM_REPOSITION (WM_USER + 2)
#define DC_HASDEFID 0x534B

// ---- Standard control ids ---------------------------------------------------------------
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDCLOSE 8
#define IDHELP 9

// ---- Templates in memory --------------------------------------------------------------
// The fixed headers of DLGTEMPLATE and DLGITEMTEMPLATE as they lie in memory (WORD
// packing, little-endian); the variable-length fields follow them. The dialog manager
// reads templates field by field and never through these structures.
#pragma pack(push, 2)
struct DLGTEMPLATE {
  DWORD style;
  DWORD dwExtendedStyle;
  WORD cdit;
  short x;
  short y;
  short cx;
  short cy;
};
struct DLGITEMTEMPLATE {
  DWORD style;
  DWORD dwExtendedStyle;
  short x;
  short y;
  short cx;
  short cy;
  WORD id;
};
#pragma pack(pop)
typedef DLGTEMPLATE* LPDLGTEMPLATEA;
typedef const DLGTEMPLATE* LPCDLGTEMPLATEA;
typedef LPCDLGTEMPLATEA LPCDLGTEMPLATE;
typedef DLGITEMTEMPLATE* LPDLGITEMTEMPLATEA;

// ---- Creating and running dialogs -------------------------------------------------------
// Modeless dialogs. Return the dialog window, or null when the template cannot be found
// (ERROR_RESOURCE_NAME_NOT_FOUND), is malformed (ERROR_INVALID_DATA), or a window or
// control could not be created (the error of CreateWindowExA). WM_INITDIALOG has been
// sent, with dwInitParam as its lParam, before they return.
HWND WINAPI CreateDialogParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                               DLGPROC lpDialogFunc, LPARAM dwInitParam);
HWND WINAPI CreateDialogIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA lpTemplate,
                                       HWND hWndParent, DLGPROC lpDialogFunc,
                                       LPARAM dwInitParam);
#define CreateDialogA(hInstance, lpName, hWndParent, lpDialogFunc) \
  CreateDialogParamA(hInstance, lpName, hWndParent, lpDialogFunc, 0L)
#define CreateDialogIndirectA(hInstance, lpTemplate, hWndParent, lpDialogFunc) \
  CreateDialogIndirectParamA(hInstance, lpTemplate, hWndParent, lpDialogFunc, 0L)

// Modal dialogs: the owner (the top-level window of hWndParent) is disabled while the
// dialog runs its own message loop. Return the value given to EndDialog, after the
// dialog window has been destroyed; 0 when hWndParent is not a window
// (ERROR_INVALID_WINDOW_HANDLE), -1 when the dialog could not be created.
INT_PTR WINAPI DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                               DLGPROC lpDialogFunc, LPARAM dwInitParam);
INT_PTR WINAPI DialogBoxIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA hDialogTemplate,
                                       HWND hWndParent, DLGPROC lpDialogFunc,
                                       LPARAM dwInitParam);
#define DialogBoxA(hInstance, lpTemplate, hWndParent, lpDialogFunc) \
  DialogBoxParamA(hInstance, lpTemplate, hWndParent, lpDialogFunc, 0L)
#define DialogBoxIndirectA(hInstance, lpTemplate, hWndParent, lpDialogFunc) \
  DialogBoxIndirectParamA(hInstance, lpTemplate, hWndParent, lpDialogFunc, 0L)

// Ends a modal dialog with nResult: its loop ends once the current message has been
// handled. For a modeless dialog only hides it. FALSE for a window that is not a dialog.
BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult);
// The window procedure of the dialog class "#32770": calls the dialog procedure first
// and does the default processing for what it leaves.
LRESULT WINAPI DefDlgProcA(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam);
#define DefDlgProc DefDlgProcA
// Handles keyboard input meant for hDlg or one of its controls (Tab, arrows, Enter, Esc,
// mnemonics) and dispatches the message. Returns TRUE when the message was for the
// dialog (it has then been processed), FALSE otherwise.
BOOL WINAPI IsDialogMessageA(HWND hDlg, LPMSG lpMsg);
#define IsDialogMessage IsDialogMessageA

// ---- Controls of a dialog --------------------------------------------------------------
// Return the control's answer; 0 when there is no such control.
LRESULT WINAPI SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam,
                                   LPARAM lParam);
// Characters copied without the terminating zero; 0 (and an empty string) on failure.
UINT WINAPI GetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPSTR lpString, int cchMax);
BOOL WINAPI SetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPCSTR lpString);
// The number in the control's text (leading and trailing blanks allowed, a sign when
// bSigned); 0 with *lpTranslated FALSE when the text is not a number or out of range.
UINT WINAPI GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned);
BOOL WINAPI SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned);
BOOL WINAPI CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck);
// BST_CHECKED, BST_INDETERMINATE or BST_UNCHECKED (also for a missing control).
UINT WINAPI IsDlgButtonChecked(HWND hDlg, int nIDButton);
// Checks nIDCheckButton and unchecks every other button with an id in the range.
BOOL WINAPI CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton,
                             int nIDCheckButton);
// The next (or previous) visible, enabled control with WS_TABSTOP, descending into
// WS_EX_CONTROLPARENT children; hCtl itself when there is no other, null when none.
HWND WINAPI GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
// The next (or previous) visible, enabled control of hCtl's WS_GROUP group, wrapping
// round within the group.
HWND WINAPI GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
// Dialog units to pixels with the dialog's base units. FALSE for a window that is not a
// dialog.
BOOL WINAPI MapDialogRect(HWND hDlg, LPRECT lpRect);
// The base units of the system font: width in the low word, height in the high word.
LONG WINAPI GetDialogBaseUnits();

#define SendDlgItemMessage SendDlgItemMessageA
#define GetDlgItemText GetDlgItemTextA
#define SetDlgItemText SetDlgItemTextA

// ---- Message boxes ---------------------------------------------------------------------
#define MB_USERICON 0x00000080L
#define MB_DEFBUTTON1 0x00000000L
#define MB_DEFBUTTON2 0x00000100L
#define MB_DEFBUTTON3 0x00000200L
#define MB_DEFBUTTON4 0x00000300L
#define MB_APPLMODAL 0x00000000L
#define MB_SYSTEMMODAL 0x00001000L
#define MB_TASKMODAL 0x00002000L
#define MB_HELP 0x00004000L
#define MB_NOFOCUS 0x00008000L
#define MB_SETFOREGROUND 0x00010000L
#define MB_DEFAULT_DESKTOP_ONLY 0x00020000L
#define MB_TOPMOST 0x00040000L
#define MB_RIGHT 0x00080000L
#define MB_RTLREADING 0x00100000L
#define MB_TYPEMASK 0x0000000FL
#define MB_ICONMASK 0x000000F0L
#define MB_DEFMASK 0x00000F00L
#define MB_MODEMASK 0x00003000L
#define MB_MISCMASK 0x0000C000L

// Shows a modal message box owned by hWnd (its top-level window, disabled meanwhile;
// with MB_TASKMODAL and no owner, every top-level window of the program). A null
// caption shows "Error". Returns the id of the button chosen (IDOK, IDCANCEL, IDYES,
// IDNO, ...); Esc answers IDCANCEL when there is a Cancel button, IDOK in a box with
// only OK, and nothing otherwise. Returns 0 when the box could not be created.
int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);
#define MessageBox MessageBoxA

// ---- Icons, cursors, bitmaps -------------------------------------------------------------
#define IDI_APPLICATION MAKEINTRESOURCEA(32512)
#define IDI_HAND MAKEINTRESOURCEA(32513)
#define IDI_QUESTION MAKEINTRESOURCEA(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCEA(32515)
#define IDI_ASTERISK MAKEINTRESOURCEA(32516)
#define IDI_WINLOGO MAKEINTRESOURCEA(32517)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ERROR IDI_HAND
#define IDI_INFORMATION IDI_ASTERISK

#define IDC_ARROW MAKEINTRESOURCEA(32512)
#define IDC_IBEAM MAKEINTRESOURCEA(32513)
#define IDC_WAIT MAKEINTRESOURCEA(32514)
#define IDC_CROSS MAKEINTRESOURCEA(32515)
#define IDC_UPARROW MAKEINTRESOURCEA(32516)
#define IDC_SIZE MAKEINTRESOURCEA(32640)
#define IDC_ICON MAKEINTRESOURCEA(32641)
#define IDC_SIZENWSE MAKEINTRESOURCEA(32642)
#define IDC_SIZENESW MAKEINTRESOURCEA(32643)
#define IDC_SIZEWE MAKEINTRESOURCEA(32644)
#define IDC_SIZENS MAKEINTRESOURCEA(32645)
#define IDC_SIZEALL MAKEINTRESOURCEA(32646)
#define IDC_NO MAKEINTRESOURCEA(32648)
#define IDC_APPSTARTING MAKEINTRESOURCEA(32650)
#define IDC_HELP MAKEINTRESOURCEA(32651)

// Icons: from a module's RT_GROUP_ICON (the 32x32 image closest to the screen's colours),
// or with a null module the system icons IDI_*. The same handle is returned for the same
// icon each time (shared icons, as Windows keeps them). Null when there is no such icon
// (ERROR_RESOURCE_NAME_NOT_FOUND) or its data is damaged (ERROR_INVALID_DATA).
HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName);
// Cursors: the system cursors IDC_* by handle (the screen has no pointer of its own);
// null for other names.
HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName);
#define LoadIcon LoadIconA
#define LoadCursor LoadCursorA

#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003
#define DI_COMPAT 0x0004
#define DI_DEFAULTSIZE 0x0008
// Draws the icon with its mask: transparent pixels keep the destination, inverting
// pixels invert it. FALSE for a bad handle.
BOOL WINAPI DrawIcon(HDC hDC, int X, int Y, HICON hIcon);
BOOL WINAPI DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth,
                       UINT istepIfAniCur, HBRUSH hbrFlickerFreeDraw, UINT diFlags);
// Shared icons (LoadIconA) stay; others are freed. FALSE for an unknown handle.
BOOL WINAPI DestroyIcon(HICON hIcon);
BOOL WINAPI DestroyCursor(HCURSOR hCursor);

struct ICONINFO {
  BOOL fIcon;
  DWORD xHotspot;
  DWORD yHotspot;
  HBITMAP hbmMask;
  HBITMAP hbmColor;
};
typedef ICONINFO* PICONINFO;
// Copies of the icon's mask and colour bitmaps (the caller deletes them). FALSE for a
// bad handle.
BOOL WINAPI GetIconInfo(HICON hIcon, PICONINFO piconinfo);
// A new icon from a mask and a colour bitmap (copied). Null on failure.
HICON WINAPI CreateIconIndirect(PICONINFO piconinfo);

// A device-dependent bitmap of the screen's format from a module's RT_BITMAP resource
// (1, 4, 8 and 24-bit DIBs). Null when there is no such bitmap or it is damaged. The
// caller deletes it with DeleteObject.
HBITMAP WINAPI LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName);
#define LoadBitmap LoadBitmapA

#define LR_DEFAULTCOLOR 0x00000000
#define LR_MONOCHROME 0x00000001
#define LR_LOADFROMFILE 0x00000010
#define LR_LOADTRANSPARENT 0x00000020
#define LR_DEFAULTSIZE 0x00000040
#define LR_LOADMAP3DCOLORS 0x00001000
#define LR_CREATEDIBSECTION 0x00002000
#define LR_SHARED 0x00008000
// IMAGE_BITMAP, IMAGE_ICON and IMAGE_CURSOR from a module's resources (LoadBitmapA,
// LoadIconA, LoadCursorA); LR_LOADFROMFILE is not supported. Null on failure.
HANDLE WINAPI LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad);
#define LoadImage LoadImageA

// ---- Platform services of the dialog manager ---------------------------------------------
namespace platform {

// Registers the dialog class and the predefined control classes. Safe to call more
// than once; the dialog functions call it themselves.
void RegisterControlClasses();

// Application-wide dialog colours (what the framework's SetDialogBkColor sets): the
// default answers to WM_CTLCOLORDLG, WM_CTLCOLORSTATIC, WM_CTLCOLORBTN and
// WM_CTLCOLORMSGBOX of dialogs paint with `background` and write with `text`.
void SetDialogColors(COLORREF background, COLORREF text);
// Back to the system colours (COLOR_BTNFACE, COLOR_WINDOWTEXT).
void ResetDialogColors();

}  // namespace platform
