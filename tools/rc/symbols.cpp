/*
 * Maps predefined constant names that a resource script may use (window, control and dialog
 * styles, command ids, version-record, language and font values) to their numbers. It also tells
 * whether a name is one of a fixed list of platform header names. The name table is built once, on
 * the first lookup, as a function-local static, and is only read afterwards. Symbol lookups are
 * exact and case-sensitive, while header names are compared without regard to case.
 */
#include "tools/rc/symbols.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

namespace rc {

namespace {

// C++ runs this static's initialisation exactly once, even when several threads make the first
// call together. Several names share a value: some are plain aliases, such as WS_TILED for
// WS_OVERLAPPED. WS_MINIMIZEBOX and WS_MAXIMIZEBOX reuse the bits of WS_GROUP and WS_TABSTOP, so a
// value alone cannot say which name was written.
const std::unordered_map<std::string, uint32_t>& Table() {
  // Some entries are unions of others. WS_OVERLAPPEDWINDOW 0x00CF0000 is WS_CAPTION 0x00C00000 |
  // WS_SYSMENU 0x00080000 | WS_THICKFRAME 0x00040000 | WS_MINIMIZEBOX 0x00020000 | WS_MAXIMIZEBOX
  // 0x00010000. WS_CAPTION is WS_BORDER | WS_DLGFRAME, and LBS_STANDARD 0x00A00003 is LBS_NOTIFY |
  // LBS_SORT | WS_VSCROLL | WS_BORDER. DS_SHELLFONT 0x48 is DS_SETFONT | DS_FIXEDSYS, and
  // VOS_NT_WINDOWS32 0x40004 is VOS_NT | VOS__WINDOWS32.
  static const std::unordered_map<std::string, uint32_t> table = {
      // Window styles.
      {"WS_OVERLAPPED", 0x00000000}, {"WS_TILED", 0x00000000}, {"WS_POPUP", 0x80000000},
      {"WS_CHILD", 0x40000000}, {"WS_CHILDWINDOW", 0x40000000}, {"WS_MINIMIZE", 0x20000000},
      {"WS_ICONIC", 0x20000000}, {"WS_VISIBLE", 0x10000000}, {"WS_DISABLED", 0x08000000},
      {"WS_CLIPSIBLINGS", 0x04000000}, {"WS_CLIPCHILDREN", 0x02000000},
      {"WS_MAXIMIZE", 0x01000000}, {"WS_CAPTION", 0x00C00000}, {"WS_BORDER", 0x00800000},
      {"WS_DLGFRAME", 0x00400000}, {"WS_VSCROLL", 0x00200000}, {"WS_HSCROLL", 0x00100000},
      {"WS_SYSMENU", 0x00080000}, {"WS_THICKFRAME", 0x00040000}, {"WS_SIZEBOX", 0x00040000},
      {"WS_GROUP", 0x00020000}, {"WS_TABSTOP", 0x00010000}, {"WS_MINIMIZEBOX", 0x00020000},
      {"WS_MAXIMIZEBOX", 0x00010000}, {"WS_OVERLAPPEDWINDOW", 0x00CF0000},
      {"WS_TILEDWINDOW", 0x00CF0000}, {"WS_POPUPWINDOW", 0x80880000},
      // Extended window styles.
      {"WS_EX_DLGMODALFRAME", 0x00000001}, {"WS_EX_NOPARENTNOTIFY", 0x00000004},
      {"WS_EX_TOPMOST", 0x00000008}, {"WS_EX_ACCEPTFILES", 0x00000010},
      {"WS_EX_TRANSPARENT", 0x00000020}, {"WS_EX_MDICHILD", 0x00000040},
      {"WS_EX_TOOLWINDOW", 0x00000080}, {"WS_EX_WINDOWEDGE", 0x00000100},
      {"WS_EX_CLIENTEDGE", 0x00000200}, {"WS_EX_CONTEXTHELP", 0x00000400},
      {"WS_EX_RIGHT", 0x00001000}, {"WS_EX_LEFT", 0x00000000},
      {"WS_EX_RTLREADING", 0x00002000}, {"WS_EX_LTRREADING", 0x00000000},
      {"WS_EX_LEFTSCROLLBAR", 0x00004000}, {"WS_EX_RIGHTSCROLLBAR", 0x00000000},
      {"WS_EX_CONTROLPARENT", 0x00010000}, {"WS_EX_STATICEDGE", 0x00020000},
      {"WS_EX_APPWINDOW", 0x00040000}, {"WS_EX_OVERLAPPEDWINDOW", 0x00000300},
      {"WS_EX_PALETTEWINDOW", 0x00000188},
      // Dialog styles.
      {"DS_ABSALIGN", 0x0001}, {"DS_SYSMODAL", 0x0002}, {"DS_3DLOOK", 0x0004},
      {"DS_FIXEDSYS", 0x0008}, {"DS_NOFAILCREATE", 0x0010}, {"DS_LOCALEDIT", 0x0020},
      {"DS_SETFONT", 0x0040}, {"DS_MODALFRAME", 0x0080}, {"DS_NOIDLEMSG", 0x0100},
      {"DS_SETFOREGROUND", 0x0200}, {"DS_CONTROL", 0x0400}, {"DS_CENTER", 0x0800},
      {"DS_CENTERMOUSE", 0x1000}, {"DS_CONTEXTHELP", 0x2000}, {"DS_SHELLFONT", 0x0048},
      // Static control styles.
      {"SS_LEFT", 0x00}, {"SS_CENTER", 0x01}, {"SS_RIGHT", 0x02}, {"SS_ICON", 0x03},
      {"SS_BLACKRECT", 0x04}, {"SS_GRAYRECT", 0x05}, {"SS_WHITERECT", 0x06},
      {"SS_BLACKFRAME", 0x07}, {"SS_GRAYFRAME", 0x08}, {"SS_WHITEFRAME", 0x09},
      {"SS_USERITEM", 0x0A}, {"SS_SIMPLE", 0x0B}, {"SS_LEFTNOWORDWRAP", 0x0C},
      {"SS_OWNERDRAW", 0x0D}, {"SS_BITMAP", 0x0E}, {"SS_ENHMETAFILE", 0x0F},
      {"SS_ETCHEDHORZ", 0x10}, {"SS_ETCHEDVERT", 0x11}, {"SS_ETCHEDFRAME", 0x12},
      {"SS_TYPEMASK", 0x1F}, {"SS_NOPREFIX", 0x80}, {"SS_NOTIFY", 0x100},
      {"SS_CENTERIMAGE", 0x200}, {"SS_RIGHTJUST", 0x400}, {"SS_REALSIZEIMAGE", 0x800},
      {"SS_SUNKEN", 0x1000}, {"SS_ENDELLIPSIS", 0x4000}, {"SS_PATHELLIPSIS", 0x8000},
      {"SS_WORDELLIPSIS", 0xC000},
      // Button styles.
      {"BS_PUSHBUTTON", 0x00}, {"BS_DEFPUSHBUTTON", 0x01}, {"BS_CHECKBOX", 0x02},
      {"BS_AUTOCHECKBOX", 0x03}, {"BS_RADIOBUTTON", 0x04}, {"BS_3STATE", 0x05},
      {"BS_AUTO3STATE", 0x06}, {"BS_GROUPBOX", 0x07}, {"BS_USERBUTTON", 0x08},
      {"BS_AUTORADIOBUTTON", 0x09}, {"BS_OWNERDRAW", 0x0B}, {"BS_LEFTTEXT", 0x20},
      {"BS_RIGHTBUTTON", 0x20}, {"BS_TEXT", 0x00}, {"BS_ICON", 0x40}, {"BS_BITMAP", 0x80},
      {"BS_LEFT", 0x100}, {"BS_RIGHT", 0x200}, {"BS_CENTER", 0x300}, {"BS_TOP", 0x400},
      {"BS_BOTTOM", 0x800}, {"BS_VCENTER", 0xC00}, {"BS_PUSHLIKE", 0x1000},
      {"BS_MULTILINE", 0x2000}, {"BS_NOTIFY", 0x4000}, {"BS_FLAT", 0x8000},
      // Edit control styles.
      {"ES_LEFT", 0x0000}, {"ES_CENTER", 0x0001}, {"ES_RIGHT", 0x0002},
      {"ES_MULTILINE", 0x0004}, {"ES_UPPERCASE", 0x0008}, {"ES_LOWERCASE", 0x0010},
      {"ES_PASSWORD", 0x0020}, {"ES_AUTOVSCROLL", 0x0040}, {"ES_AUTOHSCROLL", 0x0080},
      {"ES_NOHIDESEL", 0x0100}, {"ES_OEMCONVERT", 0x0400}, {"ES_READONLY", 0x0800},
      {"ES_WANTRETURN", 0x1000}, {"ES_NUMBER", 0x2000},
      // List box styles.
      {"LBS_NOTIFY", 0x0001}, {"LBS_SORT", 0x0002}, {"LBS_NOREDRAW", 0x0004},
      {"LBS_MULTIPLESEL", 0x0008}, {"LBS_OWNERDRAWFIXED", 0x0010},
      {"LBS_OWNERDRAWVARIABLE", 0x0020}, {"LBS_HASSTRINGS", 0x0040},
      {"LBS_USETABSTOPS", 0x0080}, {"LBS_NOINTEGRALHEIGHT", 0x0100},
      {"LBS_MULTICOLUMN", 0x0200}, {"LBS_WANTKEYBOARDINPUT", 0x0400},
      {"LBS_EXTENDEDSEL", 0x0800}, {"LBS_DISABLENOSCROLL", 0x1000}, {"LBS_NODATA", 0x2000},
      {"LBS_NOSEL", 0x4000}, {"LBS_STANDARD", 0x00A00003},
      // Combo box styles.
      {"CBS_SIMPLE", 0x0001}, {"CBS_DROPDOWN", 0x0002}, {"CBS_DROPDOWNLIST", 0x0003},
      {"CBS_OWNERDRAWFIXED", 0x0010}, {"CBS_OWNERDRAWVARIABLE", 0x0020},
      {"CBS_AUTOHSCROLL", 0x0040}, {"CBS_OEMCONVERT", 0x0080}, {"CBS_SORT", 0x0100},
      {"CBS_HASSTRINGS", 0x0200}, {"CBS_NOINTEGRALHEIGHT", 0x0400},
      {"CBS_DISABLENOSCROLL", 0x0800}, {"CBS_UPPERCASE", 0x2000}, {"CBS_LOWERCASE", 0x4000},
      // Scroll bar styles.
      {"SBS_HORZ", 0x00}, {"SBS_VERT", 0x01}, {"SBS_TOPALIGN", 0x02}, {"SBS_LEFTALIGN", 0x02},
      {"SBS_BOTTOMALIGN", 0x04}, {"SBS_RIGHTALIGN", 0x04}, {"SBS_SIZEBOXTOPLEFTALIGN", 0x02},
      {"SBS_SIZEBOXBOTTOMRIGHTALIGN", 0x04}, {"SBS_SIZEBOX", 0x08}, {"SBS_SIZEGRIP", 0x10},
      // Dialog command ids.
      {"IDOK", 1}, {"IDCANCEL", 2}, {"IDABORT", 3}, {"IDRETRY", 4}, {"IDIGNORE", 5},
      {"IDYES", 6}, {"IDNO", 7}, {"IDCLOSE", 8}, {"IDHELP", 9},
      // Version record.
      {"VS_FF_DEBUG", 0x01}, {"VS_FF_PRERELEASE", 0x02}, {"VS_FF_PATCHED", 0x04},
      {"VS_FF_PRIVATEBUILD", 0x08}, {"VS_FF_INFOINFERRED", 0x10}, {"VS_FF_SPECIALBUILD", 0x20},
      {"VS_FFI_FILEFLAGSMASK", 0x3F}, {"VOS_UNKNOWN", 0}, {"VOS_DOS", 0x10000},
      {"VOS_OS216", 0x20000}, {"VOS_OS232", 0x30000}, {"VOS_NT", 0x40000},
      {"VOS__WINDOWS16", 1}, {"VOS__PM16", 2}, {"VOS__PM32", 3}, {"VOS__WINDOWS32", 4},
      {"VOS_DOS_WINDOWS16", 0x10001}, {"VOS_DOS_WINDOWS32", 0x10004},
      {"VOS_NT_WINDOWS32", 0x40004}, {"VFT_UNKNOWN", 0}, {"VFT_APP", 1}, {"VFT_DLL", 2},
      {"VFT_DRV", 3}, {"VFT_FONT", 4}, {"VFT_VXD", 5}, {"VFT_STATIC_LIB", 7},
      {"VFT2_UNKNOWN", 0},
      // Languages and fonts.
      {"LANG_NEUTRAL", 0x00}, {"LANG_ENGLISH", 0x09}, {"LANG_GERMAN", 0x07},
      {"LANG_FRENCH", 0x0C}, {"SUBLANG_NEUTRAL", 0x00}, {"SUBLANG_DEFAULT", 0x01},
      {"SUBLANG_SYS_DEFAULT", 0x02}, {"SUBLANG_ENGLISH_US", 0x01},
      {"SUBLANG_ENGLISH_UK", 0x02}, {"FW_NORMAL", 400}, {"FW_BOLD", 700},
      {"ANSI_CHARSET", 0}, {"DEFAULT_CHARSET", 1},
  };
  // Returning a reference hands every caller the one shared table without copying it. Zero-valued
  // names such as SS_LEFT, BS_PUSHBUTTON or WS_EX_LEFT leave a style unchanged when OR-ed in.
  return table;
}

}  // namespace

// On a miss *value is left untouched, so callers must test the result before reading it. Matching
// is exact, so ws_popup is not found even though WS_POPUP is.
bool LookupBuiltinSymbol(const std::string& name, uint32_t* value) {
  const auto& table = Table();
  auto it = table.find(name);
  if (it == table.end()) return false;
  *value = it->second;
  return true;
}

// The whole name must equal a listed header, so a path such as sys/windows.h does not match, while
// Windows.H does after lowering.
bool IsBuiltinHeader(const std::string& name) {
  std::string lower = name;
  // Passing each char through unsigned char keeps std::tolower defined for bytes above 0x7F, which
  // are negative where plain char is signed.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  static const char* const kHeaders[] = {"windows.h", "winres.h",  "winresrc.h", "afxres.h",
                                         "winuser.h", "winver.h",  "commctrl.h", "dlgs.h",
                                         "winnt.h",   "verrsrc.h", "winuser.rh"};
  // A linear scan is enough for eleven short names, and the lowered copy leaves the caller's
  // string unchanged.
  for (const char* h : kHeaders)
    if (lower == h) return true;
  return false;
}

}  // namespace rc
