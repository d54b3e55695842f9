// Parents, owners, siblings and the searches over the window tree.
#include <algorithm>
#include <cstring>

#include "platform/display/screen.h"
#include "platform/kernel/kernel.h"
#include "platform/user/window_system.h"

namespace platform {

namespace {

// Case-insensitive comparison through lstrcmpiA.
bool SameText(const std::string& a, const char* b) { return lstrcmpiA(a.c_str(), b) == 0; }

// Control ids come as 16-bit values from dialog templates and as ints from programs:
// -1 and 0xFFFF name the same control.
bool SameId(LONG_PTR stored, int wanted) {
  // A stored 0xFFFF and a wanted -1 give 0x0000FFFF and 0xFFFFFFFF. Both high words are 0 or
  // 0xFFFF and both low words are 0xFFFF, so they match. 0x12345 never matches 0x2345, because its
  // high word is 1.
  auto a = static_cast<DWORD>(stored), b = static_cast<DWORD>(wanted);
  if (a == b) return true;
  auto high = [](DWORD v) { return v >> 16 == 0 || v >> 16 == 0xFFFF; };
  return high(a) && high(b) && static_cast<WORD>(a) == static_cast<WORD>(b);
}

// Depth-first pre-order: each child precedes its own children, and siblings come topmost first.
void CollectDescendants(Window* w, std::vector<HWND>* out) {
  for (Window* c : w->children) {
    out->push_back(c->handle);
    CollectDescendants(c, out);
  }
}

// The deepest visible window under a point (client coordinates of `w`), skipping disabled
// children as mouse input does.
Window* DeepestAt(Window* w, POINT screen) {
  // Children's rectangles are in this window's client coordinates, so the point is converted
  // first.
  POINT origin = ClientOriginOnScreen(w);
  POINT local{screen.x - origin.x, screen.y - origin.y};
  for (Window* c : w->children) {
    if (!c->Visible() || !PtInRect(&c->rect, local)) continue;
    // A disabled child still claims the point, so it falls to the parent rather than to siblings
    // below it.
    if (!c->Enabled()) return w;
    RECT client = ClientRectOnScreen(c);
    if (PtInRect(&client, screen)) return DeepestAt(c, screen);
    // A point on the child's frame, outside its client area, stops at the child.
    return c;
  }
  return w;
}

}  // namespace

Window* TopLevelAt(POINT screen) {
  // The desktop's client area starts at (0,0), so top-level rectangles are already screen
  // coordinates; the first hit in z-order is the topmost.
  for (Window* t : WindowSystem::Get().Desktop()->children) {
    if (!t->Visible()) continue;
    if (PtInRect(&t->rect, screen)) return t;
  }
  return nullptr;
}

Window* WindowAt(POINT screen) {
  Window* top = TopLevelAt(screen);
  if (!top) return nullptr;
  RECT client = ClientRectOnScreen(top);
  // A point on the frame gives the top-level window itself. A disabled top-level window is not
  // skipped.
  return PtInRect(&client, screen) ? DeepestAt(top, screen) : top;
}

}  // namespace platform

using platform::Window;
using platform::WindowRef;
using platform::WindowSystem;

// Desktop() also resizes the desktop to the current screen.
HWND WINAPI GetDesktopWindow() { return WindowSystem::Get().Desktop()->handle; }

HWND WINAPI GetParent(HWND hWnd) {
  Window* w = WindowSystem::Get().Find(hWnd);
  // The desktop has no parent and gives null without an error; an invalid handle sets one.
  if (!w || !w->parent) {
    if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // Top-level windows report their owner only when they are popups; they never report the desktop.
  if (w->IsTopLevel()) return (w->style & WS_POPUP) && w->owner ? w->owner->handle : nullptr;
  return w->parent->handle;
}

HWND WINAPI GetAncestor(HWND hwnd, UINT gaFlags) {
  WindowSystem& ws = WindowSystem::Get();
  Window* w = ws.Find(hwnd);
  // Invalid handles and the desktop give null for every flag.
  if (!w || w == ws.Desktop()) return nullptr;
  switch (gaFlags) {
    case GA_PARENT:
      // Unlike GetParent, this yields the desktop for a top-level window.
      return w->parent->handle;
    case GA_ROOT:
      return platform::RootOf(w)->handle;
    case GA_ROOTOWNER: {
      Window* r = platform::RootOf(w);
      while (r->owner) r = r->owner;
      return r->handle;
    }
    default:
      return nullptr;
  }
}

BOOL WINAPI IsChild(HWND hWndParent, HWND hWnd) {
  WindowSystem& ws = WindowSystem::Get();
  Window* parent = ws.Find(hWndParent);
  Window* w = ws.Find(hWnd);
  if (!parent || !w) return FALSE;
  // The climb stops at the top-level ancestor, so no window counts as a child of the desktop and a
  // top-level window is nobody's child.
  for (; w->parent && !w->IsTopLevel(); w = w->parent)
    if (w->parent == parent) return TRUE;
  return FALSE;
}

HWND WINAPI SetParent(HWND hWndChild, HWND hWndNewParent) {
  WindowSystem& ws = WindowSystem::Get();
  // A reference keeps the window alive through the invalidation calls below.
  WindowRef w = ws.Ref(hWndChild);
  Window* desktop = ws.Desktop();
  // A null new parent means the desktop.
  Window* np = hWndNewParent ? ws.Find(hWndNewParent) : desktop;
  if (!w || !np || w.get() == desktop) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // Refuses moves that would make the window its own ancestor.
  if (np == w.get() || platform::IsDescendant(w.get(), np)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Window* old = w->parent;
  bool visible = w->Visible();
  // Repaints where a child used to stand in its old parent.
  if (visible && !w->IsTopLevel()) platform::InvalidateParentArea(w.get(), w->rect);
  auto& siblings = old->children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), w.get()), siblings.end());
  w->parent = np;
  if (np == desktop) {
    w->owner = nullptr;
    // Enters at the top of the z-order and loses its owner. Its window rectangle is kept as is and
    // sized into a new surface at the screen's depth.
    np->children.insert(np->children.begin(), w.get());
    platform::NormalizeTopLevelOrder();
    w->surface = std::make_unique<platform::Surface>(w->Width(), w->Height(),
                                                     platform::Screen::Instance().BitsPerPixel());
  } else {
    np->children.insert(np->children.begin(), w.get());
    // A child draws into its top-level window's surface, so its own device contexts and surface
    // go.
    platform::ReleaseWindowDCs(w.get());
    w->surface.reset();
  }
  ws.screenDirty = true;
  if (visible) platform::InvalidateAll(w.get());
  // Gives the old parent, which is the desktop handle for a window that was top-level.
  return old->handle;
}

HWND WINAPI GetWindow(HWND hWnd, UINT uCmd) {
  WindowSystem& ws = WindowSystem::Get();
  Window* w = ws.Find(hWnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // Gives the topmost child.
  if (uCmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front()->handle;
  if (uCmd == GW_OWNER) return w->owner ? w->owner->handle : nullptr;
  // Gives the topmost visible, enabled top-level window owned by `w`.
  if (uCmd == GW_ENABLEDPOPUP) {
    for (Window* t : ws.Desktop()->children)
      if (t->owner == w && t->Visible() && t->Enabled()) return t->handle;
    return nullptr;
  }
  // The desktop has no siblings.
  if (!w->parent) return nullptr;
  const auto& list = w->parent->children;
  // `w` is listed in its parent's children, so `it` is a valid position.
  auto it = std::find(list.begin(), list.end(), w);
  switch (uCmd) {
    case GW_HWNDFIRST:
      return list.front()->handle;
    case GW_HWNDLAST:
      return list.back()->handle;
    case GW_HWNDNEXT:
      // "Next" is the sibling below in the z-order.
      return it + 1 < list.end() ? (*(it + 1))->handle : nullptr;
    case GW_HWNDPREV:
      return it > list.begin() ? (*(it - 1))->handle : nullptr;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

HWND WINAPI GetNextWindow(HWND hWnd, UINT wCmd) { return GetWindow(hWnd, wCmd); }

// A null handle means the desktop, giving the topmost top-level window.
HWND WINAPI GetTopWindow(HWND hWnd) {
  return GetWindow(hWnd ? hWnd : GetDesktopWindow(), GW_CHILD);
}

HWND WINAPI GetLastActivePopup(HWND hWnd) {
  Window* w = WindowSystem::Get().Find(hWnd);
  if (!w) return nullptr;
  Window* popup = WindowSystem::Get().Find(w->lastActivePopup);
  // Falls back to the window itself when the remembered popup is gone, hidden, disabled or owned
  // elsewhere.
  if (popup && popup->owner == w && popup->Visible() && popup->Enabled()) return popup->handle;
  return hWnd;
}

HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem) {
  Window* w = WindowSystem::Get().Find(hDlg);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // Searches only direct children, topmost first.
  for (Window* c : w->children)
    if (platform::SameId(c->id, nIDDlgItem)) return c->handle;
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

int WINAPI GetDlgCtrlID(HWND hWnd) {
  Window* w = WindowSystem::Get().Find(hWnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // A top-level window's id field holds its menu, so it reports 0.
  return w->IsTopLevel() ? 0 : static_cast<int>(w->id);
}

BOOL WINAPI EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam) {
  WindowSystem& ws = WindowSystem::Get();
  // A null parent enumerates the top-level windows.
  if (!hWndParent) return EnumWindows(lpEnumFunc, lParam);
  Window* w = ws.Find(hWndParent);
  if (!w || !lpEnumFunc) return FALSE;
  // Handles are collected first, so the callback may create or destroy windows. The Find below
  // skips handles destroyed meanwhile.
  std::vector<HWND> all;
  platform::CollectDescendants(w, &all);
  for (HWND h : all)
    if (ws.Find(h) && !lpEnumFunc(h, lParam)) return FALSE;
  return TRUE;
}

BOOL WINAPI EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam) {
  WindowSystem& ws = WindowSystem::Get();
  if (!lpEnumFunc) return FALSE;
  for (HWND h : ws.TopLevelHandles())
    if (ws.Find(h) && !lpEnumFunc(h, lParam)) return FALSE;
  return TRUE;
}

BOOL WINAPI EnumThreadWindows(DWORD dwThreadId, WNDENUMPROC lpfn, LPARAM lParam) {
  // Windows belong to the current thread alone, so any other thread id finds none.
  if (dwThreadId != GetCurrentThreadId()) return FALSE;
  return EnumWindows(lpfn, lParam);
}

HWND WINAPI FindWindowA(LPCSTR lpClassName, LPCSTR lpWindowName) {
  WindowSystem& ws = WindowSystem::Get();
  for (Window* t : ws.Desktop()->children) {
    if (lpClassName) {
      // An integer resource is compared as an atom, and a string is compared as a case-insensitive
      // name. A null filter matches anything, and only top-level windows are searched, topmost
      // first.
      bool match = IS_INTRESOURCE(lpClassName)
                       ? t->wndClass->atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(lpClassName))
                       : platform::SameText(t->wndClass->name, lpClassName);
      if (!match) continue;
    }
    if (lpWindowName && !platform::SameText(t->text, lpWindowName)) continue;
    return t->handle;
  }
  return nullptr;
}

HWND WINAPI WindowFromPoint(POINT Point) {
  Window* w = platform::WindowAt(Point);
  return w ? w->handle : nullptr;
}

HWND WINAPI ChildWindowFromPoint(HWND hWndParent, POINT Point) {
  Window* w = WindowSystem::Get().Find(hWndParent);
  if (!w) return nullptr;
  // The point is in the parent's client coordinates. A point outside gives null, and a point
  // inside that hits no child gives the parent.
  RECT client{0, 0, w->ClientWidth(), w->ClientHeight()};
  if (!PtInRect(&client, Point)) return nullptr;
  // Children are tested whether hidden or disabled.
  for (Window* c : w->children)
    if (PtInRect(&c->rect, Point)) return c->handle;
  return hWndParent;
}

DWORD WINAPI GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId) {
  if (!WindowSystem::Get().Find(hWnd)) return 0;
  // Every window belongs to this process and thread.
  if (lpdwProcessId) *lpdwProcessId = GetCurrentProcessId();
  return GetCurrentThreadId();
}
