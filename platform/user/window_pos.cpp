// Position, size, z-order and show state of windows; coordinate conversions.
#include <algorithm>

#include "platform/kernel/kernel.h"
#include "platform/user/window_system.h"

namespace platform {

namespace {

// The position is measured after w is removed, and it is clamped to the end. Moving A to 2 in [A,
// B, C] gives [B, C, A].
void MoveInList(std::vector<Window*>& list, Window* w, size_t pos) {
  list.erase(std::remove(list.begin(), list.end(), w), list.end());
  if (pos > list.size()) pos = list.size();
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(pos), w);
}

// Returns list.size() when w is not in the list.
size_t IndexOf(const std::vector<Window*>& list, Window* w) {
  return static_cast<size_t>(std::find(list.begin(), list.end(), w) - list.begin());
}

// Returns whether the order changed.
bool ApplyZOrder(Window* w, HWND after) {
  std::vector<Window*>& list = w->parent->children;
  std::vector<Window*> before = list;
  // For a top-level window, HWND_TOPMOST sets the topmost flag. HWND_NOTOPMOST and HWND_BOTTOM
  // clear it.
  if (w->IsTopLevel()) {
    if (after == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
    if (after == HWND_NOTOPMOST || after == HWND_BOTTOM) w->exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
  }
  // Finds the index where w's group starts. That is 0 for a topmost window or a child. Otherwise
  // it is the number of other topmost windows. In [T1, T2, A, B], moving B to the top puts it at
  // index 2, giving [T1, T2, B, A].
  auto groupStart = [&]() -> size_t {
    if (!w->IsTopLevel() || (w->exStyle & WS_EX_TOPMOST)) return 0;
    size_t i = 0;
    for (Window* o : list)
      if (o != w && (o->exStyle & WS_EX_TOPMOST)) ++i;
    return i;
  };
  if (after == HWND_BOTTOM) {
    MoveInList(list, w, list.size());
  } else if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
    MoveInList(list, w, groupStart());
  } else {
    Window* a = WindowSystem::Get().Find(after);
    // Only a sibling can serve as the insert-after window; any other handle leaves the order
    // alone. w is removed first, so a's index is measured without it.
    if (a && a != w && a->parent == w->parent) {
      list.erase(std::remove(list.begin(), list.end(), w), list.end());
      MoveInList(list, w, IndexOf(list, a) + 1);
    }
  }
  // The re-sort can undo the requested spot, for example a non-topmost window placed among topmost
  // ones.
  if (w->IsTopLevel()) NormalizeTopLevelOrder();
  return before != list;
}

// A child minimizes to the bottom-left corner of its parent's client area. A top-level window
// takes the first free slot along the bottom, stepping by the spacing. A slot is taken when
// another minimized sibling sits exactly there. A slot past the right edge is used even if it is
// taken.
RECT MinimizedRect(Window* w) {
  int cx = GetSystemMetrics(SM_CXMINIMIZED), cy = GetSystemMetrics(SM_CYMINIMIZED);
  int spacing = GetSystemMetrics(SM_CXMINSPACING);
  int bottom = w->parent->ClientHeight();
  if (!w->IsTopLevel()) return RECT{0, bottom - cy, cx, bottom};
  for (int slot = 0;; ++slot) {
    int x = slot * spacing;
    bool taken = false;
    for (Window* o : w->parent->children)
      if (o != w && o->Minimized() && o->rect.left == x && o->rect.top == bottom - cy) taken = true;
    if (!taken || x + cx > w->parent->ClientWidth()) return RECT{x, bottom - cy, x + cx, bottom};
  }
}

// Fills the parent's client area and pushes the frame outside on every side by the left inset.
// With a 1024x768 client and an inset of 4, the result is {-4, -4, 1028, 772}.
RECT MaximizedRect(Window* w) {
  FrameInsets in = NonClientInsets(w->style, w->exStyle, IsDialogClass(w));
  int frame = in.left;
  return RECT{-frame, -frame, w->parent->ClientWidth() + frame, w->parent->ClientHeight() + frame};
}

// Sends WM_SHOWWINDOW to top-level windows owned by owner. Showing reaches only those marked
// hiddenByOwner, and hiding reaches only visible ones. Handles are gathered first because the
// handlers can change the desktop's list.
void NotifyOwnedPopups(Window* owner, bool show) {
  WindowSystem& ws = WindowSystem::Get();
  std::vector<HWND> owned;
  for (Window* t : ws.Desktop()->children)
    if (t->owner == owner && (show ? t->hiddenByOwner : t->Visible())) owned.push_back(t->handle);
  for (HWND h : owned) Send(h, WM_SHOWWINDOW, show, show ? SW_PARENTOPENING : SW_PARENTCLOSING);
}

enum class ShowState { Normal, Minimized, Maximized };

// Returns the earlier visibility, which ShowWindow passes back as its own result. WM_SHOWWINDOW is
// sent only when a hidden window is being shown.
BOOL ChangeState(HWND hwnd, ShowState state, bool show, bool activate) {
  WindowSystem& ws = WindowSystem::Get();
  WindowRef w = ws.Ref(hwnd);
  bool wasVisible = w->Visible();
  if (show && !wasVisible) {
    Send(hwnd, WM_SHOWWINDOW, TRUE, 0);
    if (w->destroyed) return wasVisible;
  }
  ShowState old = w->Minimized() ? ShowState::Minimized : w->Maximized() ? ShowState::Maximized : ShowState::Normal;
  UINT flags = SWP_NOZORDER | (show && !wasVisible ? SWP_SHOWWINDOW : 0) | (activate ? 0 : SWP_NOACTIVATE);
  // The z-order changes only when a top-level window is activated. An unchanged state keeps the
  // position and size as they are.
  if (activate && w->IsTopLevel()) flags &= ~static_cast<UINT>(SWP_NOZORDER);
  RECT target = w->rect;
  if (state != old) {
    // The normal placement is saved only when leaving the normal state, so a restore goes back to
    // the last normal rectangle.
    if (old == ShowState::Normal) w->normalRect = w->rect;
    w->style &= ~static_cast<DWORD>(WS_MINIMIZE | WS_MAXIMIZE);
    if (state == ShowState::Minimized) {
      w->style |= WS_MINIMIZE;
      target = MinimizedRect(w.get());
    } else if (state == ShowState::Maximized) {
      w->style |= WS_MAXIMIZE;
      target = MaximizedRect(w.get());
    } else {
      target = w->normalRect;
    }
    flags |= SWP_FRAMECHANGED;
    // Minimizing hides the owned popups before the move. Restoring from minimized shows them again
    // after the move.
    if (state == ShowState::Minimized && w->IsTopLevel()) NotifyOwnedPopups(w.get(), false);
  } else {
    flags |= SWP_NOMOVE | SWP_NOSIZE;
  }
  if (w->destroyed) return wasVisible;
  SetWindowPosInternal(hwnd, HWND_TOP, target.left, target.top, target.right - target.left,
                       target.bottom - target.top, flags);
  if (w->destroyed) return wasVisible;
  if (state != old && old == ShowState::Minimized && w->IsTopLevel()) NotifyOwnedPopups(w.get(), true);
  // A window minimised while active hands the activation on.
  if (state == ShowState::Minimized && !activate && ws.active == hwnd) ActivateOtherThan(w.get());
  // A minimized window that stays active keeps no focus on its descendants.
  if (state == ShowState::Minimized && ws.active == hwnd && ws.focus && ws.focus != hwnd) SetFocus(nullptr);
  return wasVisible;
}

}  // namespace

void NormalizeTopLevelOrder() {
  std::vector<Window*>& list = WindowSystem::Get().Desktop()->children;
  // A stable partition puts topmost windows first without changing their relative order.
  std::stable_partition(list.begin(), list.end(), [](Window* w) { return (w->exStyle & WS_EX_TOPMOST) != 0; });
  // Owned windows stay above their owners.
  for (size_t guard = 0, i = 0; i < list.size() && guard < list.size() * list.size() + 1; ++guard) {
    Window* w = list[i];
    size_t ownerAt = w->owner ? IndexOf(list, w->owner) : list.size();
    if (ownerAt < i) {
      MoveInList(list, w, ownerAt);
      i = 0;
      continue;
    }
    ++i;
  }
}

bool SetWindowPosInternal(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
  WindowSystem& ws = WindowSystem::Get();
  WindowRef w = ws.Ref(hwnd);
  if (!w || w.get() == ws.Desktop()) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  // NOMOVE and NOSIZE stand in the current values. Show and hide flags that would change nothing
  // are dropped.
  if (flags & SWP_NOMOVE) {
    x = w->rect.left;
    y = w->rect.top;
  }
  if (flags & SWP_NOSIZE) {
    cx = w->Width();
    cy = w->Height();
  }
  if ((flags & SWP_SHOWWINDOW) && w->Visible()) flags &= ~static_cast<UINT>(SWP_SHOWWINDOW);
  if ((flags & SWP_HIDEWINDOW) && !w->Visible()) flags &= ~static_cast<UINT>(SWP_HIDEWINDOW);
  WINDOWPOS wp{hwnd, after, x, y, cx, cy, flags};
  if (!(flags & SWP_NOSENDCHANGING)) {
    Send(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    if (w->destroyed) return false;
    // The WM_WINDOWPOSCHANGING handler may edit the position, the size, hwndInsertAfter and the
    // flags, and all of these are read back from wp.
    flags = wp.flags;
  }
  cx = std::max(0, wp.cx);
  cy = std::max(0, wp.cy);
  RECT oldRect = w->rect, oldClient = w->client;
  bool wasVisible = w->Visible();
  RECT newRect{wp.x, wp.y, wp.x + cx, wp.y + cy};
  bool moved = newRect.left != oldRect.left || newRect.top != oldRect.top;
  bool sized = cx != w->Width() || cy != w->Height();
  // Flags are added for what did not actually change, whatever the caller asked for.
  if (!moved) flags |= SWP_NOMOVE;
  if (!sized) flags |= SWP_NOSIZE;

  w->rect = newRect;
  // The client area is recomputed through WM_NCCALCSIZE when the size or frame changes. Otherwise
  // it moves with the window. A move from (10,10) to (30,15) offsets it by (20,5).
  if (sized || (flags & SWP_FRAMECHANGED)) {
    NCCALCSIZE_PARAMS params{};
    params.rgrc[0] = newRect;
    params.rgrc[1] = oldRect;
    params.rgrc[2] = oldClient;
    params.lppos = &wp;
    Send(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    if (w->destroyed) return false;
    w->client = params.rgrc[0];
  } else if (moved) {
    OffsetRect(&w->client, newRect.left - oldRect.left, newRect.top - oldRect.top);
  }
  bool reordered = !(flags & SWP_NOZORDER) && ApplyZOrder(w.get(), wp.hwndInsertAfter);
  if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
  if (flags & SWP_HIDEWINDOW) w->style &= ~static_cast<DWORD>(WS_VISIBLE);
  bool nowVisible = w->Visible();
  bool topLevel = w->IsTopLevel();
  // The surface is resized before anything repaints into it.
  if (topLevel && sized) ResizeSurface(w.get());
  if (topLevel && (moved || sized || reordered || nowVisible != wasVisible)) ws.screenDirty = true;

  if (topLevel) {
    // The picture is the window's own: it needs painting again only when it was lost.
    if (nowVisible && (!wasVisible || sized || (flags & SWP_FRAMECHANGED))) InvalidateAll(w.get());
  } else if (!(flags & SWP_NOREDRAW)) {
    bool changed = moved || sized || reordered || (flags & SWP_FRAMECHANGED) || nowVisible != wasVisible;
    if (wasVisible && changed) InvalidateParentArea(w.get(), oldRect);
    if (nowVisible && changed) InvalidateAll(w.get());
  }

  if (wasVisible && !nowVisible) {
    // The activation moves first; the focus goes with it (or is taken away after).
    if (topLevel && ws.active == hwnd) ActivateOtherThan(w.get());
    if (!w->destroyed) FocusLeaving(w.get());
  }
  if (w->destroyed) return false;
  // A top-level window that ends up visible gets activated unless the caller passed
  // SWP_NOACTIVATE.
  if (topLevel && nowVisible && !(flags & SWP_NOACTIVATE) && ws.active != hwnd) Activate(hwnd, WA_ACTIVE);
  if (w->destroyed) return false;

  // WM_WINDOWPOSCHANGED reports the final rectangle and flags. It also marks when the client size
  // or client origin did not change.
  wp.flags = flags;
  wp.x = w->rect.left;
  wp.y = w->rect.top;
  wp.cx = w->Width();
  wp.cy = w->Height();
  if (w->ClientWidth() == oldClient.right - oldClient.left && w->ClientHeight() == oldClient.bottom - oldClient.top)
    wp.flags |= kNoClientSize;
  if (w->client.left == oldClient.left && w->client.top == oldClient.top) wp.flags |= kNoClientMove;
  Send(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
  return true;
}

}  // namespace platform

using platform::Window;
using platform::WindowRef;
using platform::WindowSystem;

BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
  return platform::SetWindowPosInternal(hWnd, hWndInsertAfter, X, Y, cx, cy, uFlags) ? TRUE : FALSE;
}

BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) {
  // bRepaint FALSE adds SWP_NOREDRAW, which only affects child windows.
  return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight,
                      SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

// SWP_NOACTIVATE is not passed, so a visible top-level window is also activated.
BOOL WINAPI BringWindowToTop(HWND hWnd) { return SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) {
  WindowSystem& ws = WindowSystem::Get();
  WindowRef w = ws.Ref(hWnd);
  if (!w || w.get() == ws.Desktop()) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  bool wasVisible = w->Visible();
  using platform::ShowState;
  ShowState current = w->Minimized() ? ShowState::Minimized : w->Maximized() ? ShowState::Maximized : ShowState::Normal;
  switch (nCmdShow) {
    case SW_HIDE:
      // SW_HIDE on a hidden window returns FALSE without sending anything.
      if (!wasVisible) return FALSE;
      platform::Send(hWnd, WM_SHOWWINDOW, FALSE, 0);
      if (w->destroyed) return TRUE;
      platform::SetWindowPosInternal(hWnd, nullptr, 0, 0, 0, 0,
                                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return TRUE;
    case SW_SHOWMINIMIZED:
      return platform::ChangeState(hWnd, ShowState::Minimized, true, true);
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
      return platform::ChangeState(hWnd, ShowState::Minimized, true, false);
    case SW_SHOWMAXIMIZED:
      return platform::ChangeState(hWnd, ShowState::Maximized, true, true);
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
      return platform::ChangeState(hWnd, ShowState::Normal, true, true);
    case SW_SHOWNOACTIVATE:
      return platform::ChangeState(hWnd, ShowState::Normal, true, false);
    // SW_SHOW and SW_SHOWNA keep the current minimized, maximized or normal state and only make
    // the window visible.
    case SW_SHOW:
      return platform::ChangeState(hWnd, current, true, true);
    case SW_SHOWNA:
      return platform::ChangeState(hWnd, current, true, false);
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      // An unknown command leaves the window as it is and reports its current visibility.
      return wasVisible;
  }
}

BOOL WINAPI IsWindowVisible(HWND hWnd) { return platform::ReallyVisible(WindowSystem::Get().Find(hWnd)); }

BOOL WINAPI IsIconic(HWND hWnd) {
  Window* w = WindowSystem::Get().Find(hWnd);
  return w && w->Minimized();
}

BOOL WINAPI IsZoomed(HWND hWnd) {
  Window* w = WindowSystem::Get().Find(hWnd);
  return w && w->Maximized();
}

BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect) {
  Window* w = WindowSystem::Get().Find(hWnd);
  if (!w || !lpRect) {
    SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  *lpRect = platform::WindowRectOnScreen(w);
  return TRUE;
}

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) {
  Window* w = WindowSystem::Get().Find(hWnd);
  if (!w || !lpRect) {
    SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  *lpRect = RECT{0, 0, w->ClientWidth(), w->ClientHeight()};
  return TRUE;
}

int WINAPI MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints) {
  WindowSystem& ws = WindowSystem::Get();
  // A null handle stands for the desktop.
  Window* from = hWndFrom ? ws.Find(hWndFrom) : ws.Desktop();
  Window* to = hWndTo ? ws.Find(hWndTo) : ws.Desktop();
  if (!from || !to) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  POINT a = platform::ClientOriginOnScreen(from), b = platform::ClientOriginOnScreen(to);
  // The offset is the difference between the client origins. Mapping from an origin at (100,50) to
  // one at (20,10) adds (80,40) to each point.
  int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; lpPoints && i < cPoints; ++i) {
    lpPoints[i].x += dx;
    lpPoints[i].y += dy;
  }
  // The error is cleared, so a caller can tell a zero offset apart from a failure.
  SetLastError(0);
  // dx goes in the low word and dy in the high word, each truncated to 16 bits.
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
  Window* w = WindowSystem::Get().Find(hWnd);
  if (!w || !lpPoint) return FALSE;
  POINT o = platform::ClientOriginOnScreen(w);
  lpPoint->x += o.x;
  lpPoint->y += o.y;
  return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
  Window* w = WindowSystem::Get().Find(hWnd);
  if (!w || !lpPoint) return FALSE;
  POINT o = platform::ClientOriginOnScreen(w);
  lpPoint->x -= o.x;
  lpPoint->y -= o.y;
  return TRUE;
}

BOOL WINAPI AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle) {
  if (!lpRect) return FALSE;
  // The insets never use the dialog frame. A menu adds its height above the top inset.
  platform::FrameInsets in = platform::NonClientInsets(dwStyle, dwExStyle, false);
  lpRect->left -= in.left;
  lpRect->top -= in.top + (bMenu ? GetSystemMetrics(SM_CYMENU) : 0);
  lpRect->right += in.right;
  lpRect->bottom += in.bottom;
  return TRUE;
}

BOOL WINAPI AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu) {
  return AdjustWindowRectEx(lpRect, dwStyle, bMenu, 0);
}
