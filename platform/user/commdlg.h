// The common file dialog in its old style (the one without OFN_EXPLORER), as Windows
// documents it: GetOpenFileNameA and GetSaveFileNameA with OPENFILENAMEA, a custom
// template (OFN_ENABLETEMPLATE, OFN_ENABLETEMPLATEHANDLE) and a hook procedure
// (OFN_ENABLEHOOK), and CommDlgExtendedError.
//
// The dialog works on the controls its template has, by their standard ids: the file name
// edit 1152, the file list 1120, the folder list 1121, the file type combo 1136, the drive
// combo 1137, the current folder 1088, the read-only check box 1040 and the help button
// 1038. Without a template it builds the standard one.
//
// - The folder list shows the current folder's path, one item per level from the drive's
//   root, each indented one step further, then the current folder's sub-folders one step
//   deeper (sorted without regard to case). In an owner-drawn list (LBS_OWNERDRAWFIXED)
//   the items are the bare names, drawn with an open or closed folder and the indent;
//   otherwise the indent is written as two blanks a step. Double-clicking an item (or
//   OK while the list has the focus) opens that folder.
// - The drive combo lists the machine's drives ("c: label"); choosing one opens its
//   current folder. A drive that is not ready is refused with a message and the previous
//   drive chosen again.
// - The current folder's full path is written into control 1088; when it is wider than
//   the control, the middle folders are replaced by "...".
// - The hook sees every message first (WM_INITDIALOG last, after the dialog has filled
//   its controls, with the OPENFILENAMEA as lParam); returning nonzero stops the default
//   handling. After each selection change in a list or combo (the user's or a folder
//   opened), the hook is sent the registered message "commdlg_LBSelChangedNotify" with
//   the control's id and MAKELONG(index, CD_LBSELCHANGE); control 1088 is written again
//   just before, so it shows the current folder even if something else changed it. Before accepting a file name
//   it is sent "commdlg_FileNameOK" with the OPENFILENAMEA; nonzero keeps the dialog open.
#pragma once

#include "platform/kernel/types.h"
#include "platform/user/user.h"

typedef UINT_PTR(CALLBACK* LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAMEA {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;  // the template's module, or with OFN_ENABLETEMPLATEHANDLE the template
  LPCSTR lpstrFilter;   // pairs "description\0pattern\0", ended by an empty string
  LPSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;   // 1-based; 0 takes the custom filter (or the first)
  LPSTR lpstrFile;      // in: the initial file name; out: the full path chosen
  DWORD nMaxFile;
  LPSTR lpstrFileTitle; // out: the file name without its folder
  DWORD nMaxFileTitle;
  LPCSTR lpstrInitialDir;
  LPCSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;     // out: where the file name starts in lpstrFile
  WORD nFileExtension;  // out: where the extension starts (0 when none)
  LPCSTR lpstrDefExt;
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
};
typedef OPENFILENAMEA* LPOPENFILENAMEA;
typedef OPENFILENAMEA OPENFILENAME;
typedef LPOPENFILENAMEA LPOPENFILENAME;

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_ENABLEHOOK 0x00000020
#define OFN_ENABLETEMPLATE 0x00000040
#define OFN_ENABLETEMPLATEHANDLE 0x00000080
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_SHAREAWARE 0x00004000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_NOTESTFILECREATE 0x00010000
#define OFN_NONETWORKBUTTON 0x00020000
#define OFN_NOLONGNAMES 0x00040000
#define OFN_EXPLORER 0x00080000
#define OFN_NODEREFERENCELINKS 0x00100000
#define OFN_LONGNAMES 0x00200000

// Control ids of the file dialog templates.
#define chx1 0x0410
#define pshHelp 0x040e
#define stc1 0x0440
#define stc2 0x0441
#define stc3 0x0442
#define stc4 0x0443
#define lst1 0x0460
#define lst2 0x0461
#define cmb1 0x0470
#define cmb2 0x0471
#define edt1 0x0480

// Registered messages of the old-style dialog.
#define LBSELCHSTRINGA "commdlg_LBSelChangedNotify"
#define SHAREVISTRINGA "commdlg_ShareViolation"
#define FILEOKSTRINGA "commdlg_FileNameOK"
#define HELPMSGSTRINGA "commdlg_help"
#define LBSELCHSTRING LBSELCHSTRINGA
#define SHAREVISTRING SHAREVISTRINGA
#define FILEOKSTRING FILEOKSTRINGA
#define HELPMSGSTRING HELPMSGSTRINGA
#define CD_LBSELNOITEMS (-1)
#define CD_LBSELCHANGE 0
#define CD_LBSELSUB 1
#define CD_LBSELADD 2

// CommDlgExtendedError.
#define CDERR_DIALOGFAILURE 0xFFFF
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define CDERR_NOTEMPLATE 0x0003
#define CDERR_NOHINSTANCE 0x0004
#define CDERR_FINDRESFAILURE 0x0006
#define CDERR_NOHOOK 0x000B
#define FNERR_SUBCLASSFAILURE 0x3001
#define FNERR_INVALIDFILENAME 0x3002
#define FNERR_BUFFERTOOSMALL 0x3003

// Run the dialog modally. Return nonzero when the user chose a file (lpstrFile then holds
// its full path, unless the dialog was ended by other code, which leaves it unchanged);
// 0 when the user cancelled or on an error, which CommDlgExtendedError then names:
// CDERR_STRUCTSIZE, CDERR_NOHINSTANCE (a template flag without module or template),
// CDERR_NOHOOK (OFN_ENABLEHOOK without hook), CDERR_FINDRESFAILURE (no such template),
// CDERR_DIALOGFAILURE (the dialog could not be made), FNERR_BUFFERTOOSMALL (lpstrFile is
// too small for the path; its first two bytes then hold the size needed),
// FNERR_INVALIDFILENAME (the initial file name is not valid). OFN_EXPLORER is not provided:
// the dialog is always the old style.
BOOL WINAPI GetOpenFileNameA(LPOPENFILENAMEA lpofn);
BOOL WINAPI GetSaveFileNameA(LPOPENFILENAMEA lpofn);
#define GetOpenFileName GetOpenFileNameA
#define GetSaveFileName GetSaveFileNameA
// The error of the last common dialog call on this thread, 0 after a success or a cancel.
DWORD WINAPI CommDlgExtendedError();
