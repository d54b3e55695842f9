/*
 * Holds the shared helpers the predefined controls use. A control that is painting calls
 * ControlColor, which asks a child control's parent for a brush and falls back to
 * DefaultControlColor when the parent answers 0. The other helpers send WM_COMMAND notifications
 * to the parent, measure line height in a font, read window text into a string, and draw text
 * either plainly or in the embossed disabled look.
 */
#include "platform/user/control_support.h"

#include <vector>

#include "platform/user/dialog.h"
#include "platform/user/dialog_colors.h"

namespace platform {

HBRUSH DefaultControlColor(HDC dc, UINT message, bool dialog) {
  // Edit, list box and scroll bar colours ignore `dialog`. Every other message falls through to
  // the dialog or button-face colours.
  switch (message) {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, GetSysColor(COLOR_WINDOW));
      return GetSysColorBrush(COLOR_WINDOW);
    case WM_CTLCOLORSCROLLBAR:
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, GetSysColor(COLOR_SCROLLBAR));
      return GetSysColorBrush(COLOR_SCROLLBAR);
    default:
      break;
  }
  // The application's dialog colours apply only when the parent is a dialog and SetDialogColors
  // has set them.
  if (dialog && DialogColorsSet()) {
    SetTextColor(dc, DialogTextColor());
    SetBkColor(dc, DialogBackgroundColor());
    return DialogBackgroundBrush();
  }
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  return GetSysColorBrush(COLOR_BTNFACE);
}

HBRUSH ControlColor(HWND control, HDC dc, UINT message) {
  HWND parent = GetParent(control);
  HBRUSH brush = nullptr;
  // Only a WS_CHILD control asks its parent. A control without a parent, or one that is not a
  // child, goes straight to the defaults.
  if (parent && (GetWindowLongA(control, GWL_STYLE) & WS_CHILD))
    brush = reinterpret_cast<HBRUSH>(SendMessageA(parent, message, reinterpret_cast<WPARAM>(dc),
                                                  reinterpret_cast<LPARAM>(control)));
  if (!brush) brush = DefaultControlColor(dc, message, parent && IsDialogWindow(parent));
  return brush;
}

LRESULT NotifyParent(HWND control, WORD code) {
  HWND parent = GetParent(control);
  if (!parent) return 0;
  int id = GetDlgCtrlID(control);
  return SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
}

DWORD WindowStyle(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }

HFONT FontOrSystem(HFONT font) {
  return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

int FontLineHeight(HFONT font) {
  // 13 is used when no screen device context can be had or GetTextMetricsA fails. A tmHeight of 0
  // or less comes back as 1.
  int height = 13;
  MeasureWith(font, [&](HDC dc) {
    TEXTMETRICA tm{};
    if (GetTextMetricsA(dc, &tm)) height = tm.tmHeight;
  });
  return height > 0 ? height : 1;
}

std::string WindowText(HWND hwnd) {
  int n = GetWindowTextLengthA(hwnd);
  // A length of 0 or less gives an empty string. The buffer has room for the terminator, and the
  // result is cut to the count GetTextA actually copied.
  if (n <= 0) return {};
  std::vector<char> buf(static_cast<size_t>(n) + 1);
  int got = GetWindowTextA(hwnd, buf.data(), n + 1);
  return std::string(buf.data(), got > 0 ? static_cast<size_t>(got) : 0);
}

int DrawControlText(HDC dc, const std::string& text, RECT* rect, UINT format, bool enabled) {
  if (enabled) return DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), rect, format);
  // Disabled text is drawn twice: first in the highlight colour shifted by (1,1), then in the
  // shadow colour at the given rect. SavedDC restores the background mode and text colour on
  // return. The height returned is the one from the second draw.
  SavedDC saved(dc);
  SetBkMode(dc, TRANSPARENT);
  RECT shifted = *rect;
  OffsetRect(&shifted, 1, 1);
  SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &shifted, format);
  SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
  return DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), rect, format);
}

}  // namespace platform
