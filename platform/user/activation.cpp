// Activation of top-level windows, the keyboard focus, mouse capture and enabling.
#include "platform/kernel/kernel.h"
#include "platform/user/window_system.h"

namespace platform {

namespace {

// Activate is the single path for changing the active window. It activates only root windows and
// notifies the old window, the application and the new window in that order. After each send it
// rechecks the shared WindowSystem state, because handlers may move the activation or destroy
// windows. SetActiveWindow, SetForegroundWindow and SetFocus all go through it. ActivateOtherThan
// picks a successor for a window that is leaving, and FocusLeaving moves the focus off a window
// that is going away.
void SendToAllTopLevel(UINT message, WPARAM wParam, LPARAM lParam) {
  for (HWND h : WindowSystem::Get().TopLevelHandles()) Send(h, message, wParam, lParam);
}

bool OwnedBy(Window* w, Window* owner) {
  for (Window* o = w->owner; o; o = o->owner)
    if (o == owner) return true;
  return false;
}

// Whether a window may take the activation handed on from another.
bool CanTakeActivation(Window* w, Window* leaving) {
  // A window owned by the leaving window, at any depth, is excluded.
  return w && w != leaving && !w->destroying && w->Visible() && w->Enabled() && !OwnedBy(w, leaving);
}

}  // namespace

void Activate(HWND hwnd, int how) {
  WindowSystem& ws = WindowSystem::Get();
  static int depth = 0;
  // Calls nested more than nine deep return without doing anything; the guard below undoes its
  // count on every exit.
  if (depth > 8) return;  // activation handlers that keep re-activating
  struct Depth {
    Depth() { ++depth; }
    ~Depth() { --depth; }
  } guard;

  WindowRef w = ws.Ref(hwnd);
  if (w) {
    // Only root windows are activated, so activating a child activates its root.
    w = ws.Ref(RootOf(w.get())->handle);
    hwnd = w->handle;
  } else {
    hwnd = nullptr;
  }
  HWND old = ws.active;
  if (hwnd == old) return;

  if (ws.Find(old)) {
    Send(old, WM_NCACTIVATE, FALSE, 0);
    Send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old) ? 1 : 0), reinterpret_cast<LPARAM>(hwnd));
    if (ws.active != old) return;  // a handler moved the activation itself
  }
  // With no window to activate, the application loses activation and the focus is dropped.
  if (!w || w->destroyed) {
    ws.active = nullptr;
    if (ws.appActive) {
      ws.appActive = false;
      SendToAllTopLevel(WM_ACTIVATEAPP, FALSE, 0);
    }
    if (HWND f = ws.focus) {
      ws.focus = nullptr;
      Send(f, WM_KILLFOCUS, 0, 0);
    }
    return;
  }
  ws.active = hwnd;
  // Brings the window to the top without asking for activation again.
  SetWindowPosInternal(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // Each owner up the chain records this window as its last active popup.
  for (Window* o = w->owner; o; o = o->owner) o->lastActivePopup = hwnd;
  if (!ws.appActive) {
    ws.appActive = true;
    SendToAllTopLevel(WM_ACTIVATEAPP, TRUE, static_cast<LPARAM>(GetCurrentThreadId()));
  }
  // WM_ACTIVATEAPP handlers may have activated another window or destroyed this one.
  if (ws.active != hwnd || w->destroyed) return;
  Send(hwnd, WM_QUERYNEWPALETTE);
  Send(hwnd, WM_NCACTIVATE, TRUE, 0);
  Send(hwnd, WM_ACTIVATE, MAKEWPARAM(how, w->Minimized() ? 1 : 0), reinterpret_cast<LPARAM>(old));
  // Nobody took the focus into the new active window: the old focus does not stay behind.
  Window* focus = ws.Find(ws.focus);
  if (ws.active == hwnd && focus && RootOf(focus) != w.get()) {
    ws.focus = nullptr;
    Send(focus->handle, WM_KILLFOCUS, 0, 0);
  }
}

void ActivateOtherThan(Window* leaving) {
  WindowSystem& ws = WindowSystem::Get();
  Window* next = nullptr;
  // The owner comes first, even when minimized. Otherwise the first qualifying non-minimized
  // top-level window in the desktop's child order is chosen. With none at all, the application is
  // deactivated.
  if (CanTakeActivation(leaving->owner, leaving)) next = leaving->owner;
  for (Window* t : ws.Desktop()->children) {
    if (next) break;
    if (CanTakeActivation(t, leaving) && !t->Minimized()) next = t;
  }
  Activate(next ? next->handle : nullptr, WA_ACTIVE);
}

void FocusLeaving(Window* w) {
  WindowSystem& ws = WindowSystem::Get();
  Window* focus = ws.Find(ws.focus);
  // Nothing to do unless the focus is w itself or lies inside it.
  if (!focus || (focus != w && !IsDescendant(w, focus))) return;
  Window* parent = w->IsTopLevel() ? nullptr : w->parent;
  // The parent takes the focus only while it is alive and inside the active window; otherwise the
  // focus is cleared.
  if (parent && !parent->destroying && ws.active == RootOf(parent)->handle)
    SetFocus(parent->handle);
  else
    SetFocus(nullptr);
}

}  // namespace platform

using platform::Window;
using platform::WindowRef;
using platform::WindowSystem;

HWND WINAPI SetActiveWindow(HWND hWnd) {
  WindowSystem& ws = WindowSystem::Get();
  HWND old = ws.active;
  // A null handle is accepted and deactivates; the previous active window is returned either way.
  if (hWnd && !ws.Find(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  platform::Activate(hWnd, WA_ACTIVE);
  return old;
}

HWND WINAPI GetActiveWindow() { return WindowSystem::Get().active; }

BOOL WINAPI SetForegroundWindow(HWND hWnd) {
  // A null or unknown handle fails.
  if (!WindowSystem::Get().Find(hWnd)) return FALSE;
  platform::Activate(hWnd, WA_ACTIVE);
  return TRUE;
}

HWND WINAPI GetForegroundWindow() { return WindowSystem::Get().active; }

HWND WINAPI SetFocus(HWND hWnd) {
  WindowSystem& ws = WindowSystem::Get();
  HWND old = ws.focus;
  if (!hWnd) {
    if (old) {
      ws.focus = nullptr;
      platform::Send(old, WM_KILLFOCUS, 0, 0);
    }
    return old;
  }
  WindowRef w = ws.Ref(hWnd);
  // The desktop cannot take the focus.
  if (!w || w.get() == ws.Desktop()) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // The answer is the focus before the call, even when activating the window on the way
  // moved it already.
  HWND before = old;
  Window* root = platform::RootOf(w.get());
  if (ws.active != root->handle) {
    platform::Activate(root->handle, WA_ACTIVE);
    // When activation failed or destroyed the window, nothing gets the focus and the result is
    // null.
    if (w->destroyed || ws.active != root->handle) return nullptr;
    old = ws.focus;
  }
  if (old == hWnd) return before;
  if (old) {
    platform::Send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
    // A WM_KILLFOCUS handler that moved the focus elsewhere or destroyed the window wins, and no
    // WM_SETFOCUS is sent.
    if (w->destroyed || ws.focus != old) return before;
  }
  ws.focus = hWnd;
  platform::Send(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return before;
}

HWND WINAPI GetFocus() { return WindowSystem::Get().focus; }

HWND WINAPI SetCapture(HWND hWnd) {
  WindowSystem& ws = WindowSystem::Get();
  HWND old = ws.capture;
  // A handle that Find does not know leaves the capture unchanged.
  if (!ws.Find(hWnd)) return old;
  ws.capture = hWnd;
  // The capture moves before the old window is told, so its handler sees the new owner.
  if (old && old != hWnd) platform::Send(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
  return old;
}

BOOL WINAPI ReleaseCapture() {
  WindowSystem& ws = WindowSystem::Get();
  HWND old = ws.capture;
  ws.capture = nullptr;
  if (old) platform::Send(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND WINAPI GetCapture() { return WindowSystem::Get().capture; }

BOOL WINAPI IsWindowEnabled(HWND hWnd) {
  Window* w = WindowSystem::Get().Find(hWnd);
  return w && w->Enabled();
}

BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable) {
  WindowSystem& ws = WindowSystem::Get();
  WindowRef w = ws.Ref(hWnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // This earlier state is the result: TRUE when the window was disabled.
  bool wasDisabled = !w->Enabled();
  if (bEnable && wasDisabled) {
    w->style &= ~static_cast<DWORD>(WS_DISABLED);
    platform::Send(hWnd, WM_ENABLE, TRUE, 0);
  } else if (!bEnable && !wasDisabled) {
    // WM_CANCELMODE goes first and may destroy the window.
    platform::Send(hWnd, WM_CANCELMODE, 0, 0);
    if (w->destroyed) return FALSE;
    w->style |= WS_DISABLED;
    Window* focus = ws.Find(ws.focus);
    // Focus and capture leave the window before WM_ENABLE reports the change.
    if (focus && (focus == w.get() || platform::IsDescendant(w.get(), focus))) SetFocus(nullptr);
    if (ws.capture == hWnd) ReleaseCapture();
    platform::Send(hWnd, WM_ENABLE, FALSE, 0);
  }
  return wasDisabled ? TRUE : FALSE;
}
