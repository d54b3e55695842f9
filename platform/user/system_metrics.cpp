// System metrics and colours with the Windows 95 defaults.
#include "platform/display/screen.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/window_system.h"

namespace platform {

namespace {

// 25 slots, one per COLOR_ index from COLOR_SCROLLBAR (0) to COLOR_INFOBK (24).
constexpr int kColorCount = COLOR_INFOBK + 1;

struct SystemColors {
  COLORREF colors[kColorCount] = {
      RGB(192, 192, 192),  // COLOR_SCROLLBAR
      RGB(0, 128, 128),    // COLOR_BACKGROUND
      RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
      RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
      RGB(192, 192, 192),  // COLOR_MENU
      RGB(255, 255, 255),  // COLOR_WINDOW
      RGB(0, 0, 0),        // COLOR_WINDOWFRAME
      RGB(0, 0, 0),        // COLOR_MENUTEXT
      RGB(0, 0, 0),        // COLOR_WINDOWTEXT
      RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
      RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
      RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
      RGB(128, 128, 128),  // COLOR_APPWORKSPACE
      RGB(0, 0, 128),      // COLOR_HIGHLIGHT
      RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
      RGB(192, 192, 192),  // COLOR_BTNFACE
      RGB(128, 128, 128),  // COLOR_BTNSHADOW
      RGB(128, 128, 128),  // COLOR_GRAYTEXT
      RGB(0, 0, 0),        // COLOR_BTNTEXT
      RGB(192, 192, 192),  // COLOR_INACTIVECAPTIONTEXT
      RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
      RGB(0, 0, 0),        // COLOR_3DDKSHADOW
      RGB(192, 192, 192),  // COLOR_3DLIGHT
      RGB(0, 0, 0),        // COLOR_INFOTEXT
      RGB(255, 255, 225),  // COLOR_INFOBK
  };
  // Made on first request and kept; a null slot means none made yet or discarded by SetSysColors.
  HBRUSH brushes[kColorCount] = {};
};

SystemColors& Colors() {
  // Allocated once and never deleted, so the table stays usable even while other statics are being
  // destroyed.
  static SystemColors* colors = new SystemColors();
  return *colors;
}

}  // namespace

HBRUSH SysColorBrush(int index) {
  if (index < 0 || index >= kColorCount) return nullptr;
  SystemColors& c = Colors();
  // Repeated calls return the same handle until SetSysColors empties the slot.
  if (!c.brushes[index]) c.brushes[index] = CreateSolidBrush(c.colors[index]);
  return c.brushes[index];
}

HBRUSH ClassBrush(HBRUSH brush) {
  auto value = reinterpret_cast<ULONG_PTR>(brush);
  // The COLOR_x + 1 form of a class background.
  if (value >= 1 && value <= static_cast<ULONG_PTR>(kColorCount)) return SysColorBrush(static_cast<int>(value) - 1);
  return brush;
}

HFONT CaptionFont() {
  // Made on the first call and kept for the run; the negative height asks CreateFontA for a
  // character height of 11.
  static HFONT font = CreateFontA(-11, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
  return font;
}

}  // namespace platform

int WINAPI GetSystemMetrics(int nIndex) {
  platform::Screen& screen = platform::Screen::Instance();
  // Read at every call, so the screen-dependent metrics follow the current screen size.
  int cx = screen.Width(), cy = screen.Height();
  switch (nIndex) {
    case SM_CXSCREEN: return cx;
    case SM_CYSCREEN: return cy;
    case SM_CXVSCROLL: return 16;
    case SM_CYHSCROLL: return 16;
    case SM_CYCAPTION: return 18;
    case SM_CXBORDER: return 1;
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: return 3;
    case SM_CYDLGFRAME: return 3;
    case SM_CYVTHUMB: return 16;
    case SM_CXHTHUMB: return 16;
    case SM_CXICON: return 32;
    case SM_CYICON: return 32;
    case SM_CXCURSOR: return 32;
    case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 18;
    case SM_CXFULLSCREEN: return cx;
    // Screen height less an 18-pixel caption: 480 gives 462.
    case SM_CYFULLSCREEN: return cy - 18;
    case SM_CYKANJIWINDOW: return 0;
    case SM_MOUSEPRESENT: return 1;
    case SM_CYVSCROLL: return 16;
    case SM_CXHSCROLL: return 16;
    case SM_DEBUG: return 0;
    case SM_SWAPBUTTON: return 0;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXSIZE: return 18;
    case SM_CYSIZE: return 18;
    case SM_CXFRAME: return 4;
    case SM_CYFRAME: return 4;
    case SM_CXMINTRACK: return 112;
    case SM_CYMINTRACK: return 27;
    case SM_CXDOUBLECLK: return 4;
    case SM_CYDOUBLECLK: return 4;
    case SM_CXICONSPACING: return 75;
    case SM_CYICONSPACING: return 75;
    case SM_MENUDROPALIGNMENT: return 0;
    case SM_PENWINDOWS: return 0;
    case SM_DBCSENABLED: return 0;
    case SM_CMOUSEBUTTONS: return 2;
    case SM_SECURE: return 0;
    case SM_CXEDGE: return 2;
    case SM_CYEDGE: return 2;
    case SM_CXMINSPACING: return 160;
    case SM_CYMINSPACING: return 24;
    case SM_CXSMICON: return 16;
    case SM_CYSMICON: return 16;
    case SM_CYSMCAPTION: return 16;
    case SM_CXSMSIZE: return 13;
    case SM_CYSMSIZE: return 15;
    case SM_CXMENUSIZE: return 18;
    case SM_CYMENUSIZE: return 18;
    case SM_ARRANGE: return 8;  // ARW_BOTTOMLEFT | ARW_RIGHT
    case SM_CXMINIMIZED: return 160;
    case SM_CYMINIMIZED: return 24;
    // Tracking may go 12 pixels beyond the screen in each direction.
    case SM_CXMAXTRACK: return cx + 12;
    case SM_CYMAXTRACK: return cy + 12;
    // The 4-pixel sizing frame (SM_CXFRAME) hangs off both sides: a 640-wide screen gives 648.
    case SM_CXMAXIMIZED: return cx + 8;
    case SM_CYMAXIMIZED: return cy + 8;
    case SM_NETWORK: return 0;
    case SM_CLEANBOOT: return 0;
    case SM_CXDRAG: return 2;
    case SM_CYDRAG: return 2;
    case SM_SHOWSOUNDS: return 0;
    case SM_CXMENUCHECK: return 13;
    case SM_CYMENUCHECK: return 13;
    case SM_SLOWMACHINE: return 0;
    case SM_MIDEASTENABLED: return 0;
    // Every index not listed, SM_CMETRICS included, gives 0.
    default: return 0;
  }
}

DWORD WINAPI GetSysColor(int nIndex) {
  if (nIndex < 0 || nIndex >= platform::kColorCount) return 0;
  return platform::Colors().colors[nIndex];
}

HBRUSH WINAPI GetSysColorBrush(int nIndex) { return platform::SysColorBrush(nIndex); }

BOOL WINAPI SetSysColors(int cElements, const INT* lpaElements, const COLORREF* lpaRgbValues) {
  // A zero count with null arrays passes and still broadcasts WM_SYSCOLORCHANGE.
  if (cElements < 0 || (cElements && (!lpaElements || !lpaRgbValues))) return FALSE;
  // Every index is checked before any colour changes, so one bad index leaves all colours as they
  // were.
  for (int i = 0; i < cElements; ++i)
    if (lpaElements[i] < 0 || lpaElements[i] >= platform::kColorCount) return FALSE;
  platform::SystemColors& c = platform::Colors();
  for (int i = 0; i < cElements; ++i) {
    int index = lpaElements[i];
    // Only the low 24 bits are kept.
    c.colors[index] = lpaRgbValues[i] & 0x00FFFFFF;
    // The old brush may still be held by a program: it is left, not deleted.
    c.brushes[index] = nullptr;
  }
  // Windows hear of the change once all colours are stored; each top-level window is then
  // invalidated to repaint in them.
  SendMessageA(HWND_BROADCAST, WM_SYSCOLORCHANGE, 0, 0);
  for (platform::Window* t : platform::WindowSystem::Get().Desktop()->children) platform::InvalidateAll(t);
  return TRUE;
}

BOOL WINAPI SystemParametersInfoA(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni) {
  if (uiAction != SPI_GETWORKAREA || !pvParam) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *static_cast<RECT*>(pvParam) = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  return TRUE;
}
