// What the predefined controls and the dialog manager share: per-window state, the
// control-colour exchange with the parent, notifications, fonts and device-context
// guards. Internal to the window system.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/gdi/gdi.h"
#include "platform/user/controls.h"
#include "platform/user/user.h"

namespace platform {

// State of one kind of control for each of its windows: made when the window is
// created, dropped at WM_NCDESTROY. A window that is created again under a recycled
// handle starts afresh because Create replaces any stale entry.
template <class State>
class WindowStates {
 public:
  State* Create(HWND hwnd) {
    auto& slot = states_[hwnd];
    slot = std::make_unique<State>();
    return slot.get();
  }
  State* Find(HWND hwnd) const {
    auto it = states_.find(hwnd);
    return it == states_.end() ? nullptr : it->second.get();
  }
  // Hands the state over to the caller (who frees it once the window is gone).
  std::unique_ptr<State> Release(HWND hwnd) {
    auto it = states_.find(hwnd);
    if (it == states_.end()) return nullptr;
    std::unique_ptr<State> state = std::move(it->second);
    states_.erase(it);
    return state;
  }
  void Erase(HWND hwnd) { states_.erase(hwnd); }

 private:
  std::unordered_map<HWND, std::unique_ptr<State>> states_;
};

// Saves a device context's state and restores it when the guard ends.
class SavedDC {
 public:
  explicit SavedDC(HDC dc) : dc_(dc), level_(dc ? SaveDC(dc) : 0) {}
  ~SavedDC() {
    if (level_ > 0) RestoreDC(dc_, level_);
  }
  SavedDC(const SavedDC&) = delete;
  SavedDC& operator=(const SavedDC&) = delete;

 private:
  HDC dc_;
  int level_;
};

// A client-area device context of a window for drawing outside WM_PAINT.
class WindowDC {
 public:
  explicit WindowDC(HWND hwnd, bool wholeWindow = false)
      : hwnd_(hwnd), dc_(wholeWindow ? GetWindowDC(hwnd) : GetDC(hwnd)) {}
  ~WindowDC() {
    if (dc_) ReleaseDC(hwnd_, dc_);
  }
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  HDC get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HWND hwnd_;
  HDC dc_;
};

// Sends `message` (one of WM_CTLCOLOR*) to the control's parent with the control's
// device context. Returns the parent's brush; when the parent leaves the message to the
// default (answers 0) the default colours are set in `dc` and the default brush is
// returned. Never returns null.
HBRUSH ControlColor(HWND control, HDC dc, UINT message);
// The default answer to a WM_CTLCOLOR* message: sets the text and background colours
// into `dc` and returns the brush. `dialog` chooses the application's dialog colours
// (SetDialogColors) for WM_CTLCOLORDLG/STATIC/BTN/MSGBOX.
HBRUSH DefaultControlColor(HDC dc, UINT message, bool dialog);

// Whether the message is one of WM_CTLCOLORMSGBOX ... WM_CTLCOLORSTATIC.
inline bool IsControlColorMessage(UINT msg) { return msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC; }

// Answers WM_PAINT: draws with `draw(dc)` between BeginPaint and EndPaint.
template <class Draw>
LRESULT PaintWith(HWND hwnd, Draw draw) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc) draw(dc);
  EndPaint(hwnd, &ps);
  return 0;
}

// Ends following the mouse after a press (button released or capture lost).
inline void EndMouseTracking(HWND hwnd, bool* tracking) {
  if (!*tracking) return;
  *tracking = false;
  if (GetCapture() == hwnd) ReleaseCapture();
}

// WM_COMMAND with the control's id and `code` to its parent; the parent's answer.
LRESULT NotifyParent(HWND control, WORD code);

// The control's style, the type bits of its style, and a test for the whole-style bits.
DWORD WindowStyle(HWND hwnd);
inline bool HasStyle(HWND hwnd, DWORD bits) { return (WindowStyle(hwnd) & bits) == bits; }

// The font a control draws with: the one set by WM_SETFONT, else the system font.
HFONT FontOrSystem(HFONT font);
// Runs `measure(dc)` on a screen device context with `font` (or the system font)
// selected; does nothing when no device context can be had.
template <class Measure>
void MeasureWith(HFONT font, Measure measure) {
  HDC dc = GetDC(nullptr);
  if (!dc) return;
  HGDIOBJ old = SelectObject(dc, FontOrSystem(font));
  measure(dc);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
}
// Height of a line of text in the font (tmHeight), at least 1.
int FontLineHeight(HFONT font);

// A window's text as a string.
std::string WindowText(HWND hwnd);

// Draws text the way controls do: enabled in the DC's text colour; disabled in the
// embossed look of Windows 95 (highlight offset by one pixel under the shadow colour).
// `format` takes DrawTextA's flags. Returns the height drawn.
int DrawControlText(HDC dc, const std::string& text, RECT* rect, UINT format, bool enabled);

// The predefined classes' window procedures (registered by RegisterControlClasses).
LRESULT CALLBACK StaticWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ButtonWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK EditWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ListBoxWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ComboBoxWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ComboListWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ScrollBarWndProc(HWND, UINT, WPARAM, LPARAM);

// ---- Dialog manager services the controls use --------------------------------------
// Whether the window is a dialog (made by the dialog manager or of the dialog class).
bool IsDialogWindow(HWND hwnd);
// Sets the focus as the dialog manager does: edit-like controls get their whole text
// selected first.
void DialogSetFocus(HWND control);
// Default push button tracking: a push button that takes the focus shows as the
// default; when the focus goes to a control that is not a push button the dialog's
// default button shows as the default again.
void PushButtonGotFocus(HWND button);
void PushButtonLostFocus(HWND button, HWND newFocus);
// The auto radio buttons of `button`'s WS_GROUP group other than it are unchecked.
void UncheckOtherRadios(HWND button);

}  // namespace platform
