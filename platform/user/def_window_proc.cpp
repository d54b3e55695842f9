// The default processing of window messages.
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/user/control_support.h"
#include "platform/user/window_system.h"

namespace platform {

namespace {

// Turns a pressed caption button into its system command, or 0 when the class or style rules the
// button out. The minimize and maximize buttons restore when the window is already in that state:
// HTMAXBUTTON on a maximized window with WS_MAXIMIZEBOX gives SC_RESTORE.
UINT CommandOfButton(Window* w, int hit) {
  switch (hit) {
    case HTCLOSE: return (w->wndClass->style & CS_NOCLOSE) ? 0 : SC_CLOSE;
    case HTMINBUTTON: return (w->style & WS_MINIMIZEBOX) ? (w->Minimized() ? SC_RESTORE : SC_MINIMIZE) : 0;
    case HTMAXBUTTON: return (w->style & WS_MAXIMIZEBOX) ? (w->Maximized() ? SC_RESTORE : SC_MAXIMIZE) : 0;
    default: return 0;
  }
}

// Only owned top-level popups follow their owner. hiddenByOwner records that this function hid the
// window, so only such a window is shown again, and a popup the program hid itself stays hidden.
void ShowForOwner(Window* w, bool show) {
  if (!(w->style & WS_POPUP) || !w->IsTopLevel()) return;
  if (!show && w->Visible()) {
    w->hiddenByOwner = true;
    SetWindowPosInternal(w->handle, nullptr, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  } else if (show && w->hiddenByOwner) {
    w->hiddenByOwner = false;
    SetWindowPosInternal(w->handle, nullptr, 0, 0, 0, 0,
                         SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

}  // namespace

}  // namespace platform

using platform::Window;
using platform::WindowRef;
using platform::WindowSystem;

LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  WindowSystem& ws = WindowSystem::Get();
  WindowRef w = ws.Ref(hWnd);
  // An unknown handle gets 0, as unhandled messages do.
  if (!w) return 0;
  switch (Msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      // A resource ordinal as the name (icons and bitmaps of statics) is no text.
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName) && static_cast<unsigned char>(cs->lpszName[0]) != 0xFF)
        w->text = cs->lpszName;
      // TRUE lets the creation of the window go on.
      return TRUE;
    }
    case WM_NCCALCSIZE:
      // With wParam nonzero, lParam is an NCCALCSIZE_PARAMS and only its first rectangle becomes
      // the client rectangle; otherwise lParam is a bare RECT, and a null one is left alone.
      if (wParam) {
        auto* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
        p->rgrc[0] = platform::DefaultClientRect(w.get(), p->rgrc[0]);
      } else if (lParam) {
        auto* r = reinterpret_cast<RECT*>(lParam);
        *r = platform::DefaultClientRect(w.get(), *r);
      }
      return 0;
    case WM_NCHITTEST:
      return platform::DefaultHitTest(w.get(), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCPAINT:
      platform::PaintNonClient(w.get());
      return 0;
    case WM_NCACTIVATE:
      // The frame is redrawn in its active (wParam nonzero) or inactive look only when the window
      // is really visible; TRUE lets the activation change go ahead.
      if (platform::ReallyVisible(w.get())) platform::PaintNonClient(w.get(), wParam ? 1 : 0);
      return TRUE;
    case WM_ACTIVATE:
      // A nonzero high word means the window is minimized, so the focus is set only on activation
      // of a window that is not minimized.
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) SetFocus(hWnd);
      return 0;
    case WM_MOUSEACTIVATE:
      // A child asks its parent first, and a nonzero answer from the parent wins; otherwise the
      // window is activated.
      if (!w->IsTopLevel() && w->parent) {
        LRESULT r = platform::Send(w->parent->handle, WM_MOUSEACTIVATE, wParam, lParam);
        if (r) return r;
      }
      return MA_ACTIVATE;
    case WM_ERASEBKGND: {
      HBRUSH brush = platform::ClassBrush(w->wndClass->background);
      // Without a class brush or a device context nothing is drawn, and 0 tells the caller that
      // the background is still unerased.
      if (!brush || !wParam) return 0;
      RECT r{0, 0, w->ClientWidth(), w->ClientHeight()};
      FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Begin and end validate the update region, so WM_PAINT stops coming for it.
      if (BeginPaint(hWnd, &ps)) EndPaint(hWnd, &ps);
      return 0;
    }
    case WM_CLOSE:
      DestroyWindow(hWnd);
      return 0;
    case WM_SETTEXT:
      w->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
      // WS_CAPTION is two style bits, and only a window with both set redraws its frame to show
      // the new title.
      if ((w->style & WS_CAPTION) == WS_CAPTION) platform::PaintNonClient(w.get());
      return TRUE;
    case WM_GETTEXT: {
      if (!wParam || !lParam) return 0;
      // wParam counts the buffer with its terminating zero: the text "Hello" with wParam 4 copies
      // "Hel" and returns 3.
      size_t n = std::min(w->text.size(), static_cast<size_t>(wParam) - 1);
      std::memcpy(reinterpret_cast<char*>(lParam), w->text.data(), n);
      reinterpret_cast<char*>(lParam)[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_SETREDRAW:
      // Windows keeps a window from being drawn by taking its visible bit away.
      if (wParam)
        w->style |= WS_VISIBLE;
      else
        w->style &= ~static_cast<DWORD>(WS_VISIBLE);
      return 0;
    case WM_SHOWWINDOW:
      if (lParam == SW_PARENTCLOSING) platform::ShowForOwner(w.get(), false);
      if (lParam == SW_PARENTOPENING) platform::ShowForOwner(w.get(), true);
      return 0;
    case WM_WINDOWPOSCHANGED: {
      auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (!pos) return 0;
      if (!(pos->flags & platform::kNoClientMove))
        platform::Send(hWnd, WM_MOVE, 0, MAKELPARAM(w->client.left, w->client.top));
      // A WM_MOVE handler may destroy the window, so WM_SIZE is skipped then.
      if (!w->destroyed && !(pos->flags & platform::kNoClientSize)) {
        WPARAM kind = w->Minimized() ? SIZE_MINIMIZED : w->Maximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
        platform::Send(hWnd, WM_SIZE, kind, MAKELPARAM(w->ClientWidth(), w->ClientHeight()));
      }
      return 0;
    }
    case WM_SYSCOMMAND:
      // The low four bits of a system command are used internally by Windows, so they are masked
      // off before the comparison.
      switch (wParam & 0xFFF0) {
        case SC_CLOSE:
          if (!(w->wndClass->style & CS_NOCLOSE)) platform::Send(hWnd, WM_CLOSE);
          return 0;
        case SC_MINIMIZE:
          ShowWindow(hWnd, SW_MINIMIZE);
          return 0;
        case SC_MAXIMIZE:
          ShowWindow(hWnd, SW_MAXIMIZE);
          return 0;
        case SC_RESTORE:
          ShowWindow(hWnd, SW_RESTORE);
          return 0;
        default:
          return 0;
      }
    case WM_SYSKEYDOWN:
      // Alt+F4 closes the top-level window the key went to.
      if (wParam == VK_F4 && (lParam & (1 << 29)))
        platform::Send(platform::RootOf(w.get())->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_NCLBUTTONDOWN: {
      int hit = static_cast<int>(wParam);
      if (hit == HTCLOSE || hit == HTMINBUTTON || hit == HTMAXBUTTON) {
        // A press only records the button and draws it pressed; the command follows on
        // WM_NCLBUTTONUP.
        w->pressedNcButton = hit;
        platform::PaintNonClient(w.get());
      } else if (hit == HTVSCROLL || hit == HTHSCROLL) {
        // Scroll bar presses go to the installed hook, if there is one, with 1 for vertical and 0
        // for horizontal.
        if (const auto& hooks = platform::CurrentScrollBarHooks(); hooks.press)
          hooks.press(hWnd, hit == HTVSCROLL ? 1 : 0, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      } else if (hit == HTCAPTION && w->Minimized()) {
        // Clicking the caption of a minimized window restores it.
        platform::Send(hWnd, WM_SYSCOMMAND, SC_RESTORE, lParam);
      }
      return 0;
    }
    case WM_NCLBUTTONUP: {
      int pressed = w->pressedNcButton;
      if (!pressed) return 0;
      w->pressedNcButton = 0;
      platform::PaintNonClient(w.get());
      UINT command = platform::CommandOfButton(w.get(), pressed);
      // The command runs only when the button is released over the same button that was pressed; a
      // release elsewhere just clears the pressed look.
      if (static_cast<int>(wParam) == pressed && command) platform::Send(hWnd, WM_SYSCOMMAND, command, lParam);
      return 0;
    }
    case WM_CANCELMODE:
      if (ws.capture == hWnd) ReleaseCapture();
      if (w->pressedNcButton) {
        w->pressedNcButton = 0;
        platform::PaintNonClient(w.get());
      }
      return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return reinterpret_cast<LRESULT>(platform::DefaultControlColor(reinterpret_cast<HDC>(wParam), Msg, false));
    case WM_GETICON:
      // The window's own icon comes first, then the class icon.
      return reinterpret_cast<LRESULT>(w->icon ? w->icon : w->wndClass->icon);
    case WM_SETICON: {
      HICON old = w->icon;
      w->icon = reinterpret_cast<HICON>(lParam);
      if (platform::ReallyVisible(w.get())) platform::PaintNonClient(w.get());
      // Returns the previous icon.
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_CONTEXTMENU:
      // A child passes the context menu request up to its parent; a top-level window does nothing.
      if (!w->IsTopLevel() && w->parent) platform::Send(w->parent->handle, Msg, wParam, lParam);
      return 0;
    case WM_QUERYOPEN:
    case WM_QUERYENDSESSION:
      // TRUE lets the minimized window open and the session end.
      return TRUE;
    default:
      return 0;
  }
}
