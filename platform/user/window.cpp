// Creating and destroying windows.
#include <algorithm>

#include "platform/display/screen.h"
#include "platform/kernel/kernel.h"
#include "platform/user/window_system.h"

namespace platform {

namespace {

// Where CW_USEDEFAULT puts the next overlapped window: a cascade from the top left.
POINT DefaultPosition() {
  static int next = 0;
  int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  POINT p{step * (next % 8), step * (next % 8)};
  ++next;
  return p;
}

// Sets w's parent and adds w to the parent's child list. Index 0 of that list is the top of the
// z-order. Top-level windows are then re-sorted so that the list's ordering rules still hold.
void LinkIntoParent(Window* w, Window* parent) {
  w->parent = parent;
  if (w->IsTopLevel()) {
    // New top-level windows go on top of their group (topmost or not).
    auto& list = parent->children;
    // A topmost window goes in at index 0. Any other window is placed after the run of topmost
    // windows at the front. For example, with [T1, T2, A], where T1 and T2 are topmost, a new
    // non-topmost window lands at index 2, just above A.
    auto pos = list.begin();
    if (!(w->exStyle & WS_EX_TOPMOST))
      while (pos != list.end() && ((*pos)->exStyle & WS_EX_TOPMOST)) ++pos;
    list.insert(pos, w);
    // Re-sorting keeps topmost windows first and each owned window ahead of its owner, whatever
    // the new window's owner and flags are.
    NormalizeTopLevelOrder();
  } else {
    // Children are kept in creation order: the first created is the top of the z-order,
    // which makes it the first in the dialog manager's tab order.
    parent->children.push_back(w);
  }
}

// What is left when WM_NCDESTROY has been answered: the handle, timers, queued messages,
// device contexts and the place in the tree.
void Unlink(Window* w) {
  WindowSystem& ws = WindowSystem::Get();
  HWND h = w->handle;
  // Everything keyed by the handle is cleaned up while h still names w. The handle itself is only
  // given back by ws.Release near the end.
  KillTimersOf(h);
  RemoveMessagesFor(h);
  ReleaseWindowDCs(w);
  if (w->parent) {
    auto& siblings = w->parent->children;
    // The erase-remove idiom drops every occurrence of w from the parent's list, not just the
    // first.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), w), siblings.end());
  }
  // Only the desktop's direct children are scanned. Owners are set only on top-level windows, both
  // in CreateWindowExA and in SetLong's GWLP_HWNDPARENT case. This step stops other windows from
  // keeping w as an owner, or h as a last active popup, after w is gone.
  for (Window* t : ws.Desktop()->children) {
    if (t->owner == w) t->owner = nullptr;
    if (t->lastActivePopup == h) t->lastActivePopup = nullptr;
  }
  if (ws.focus == h) ws.focus = nullptr;
  if (ws.capture == h) ws.capture = nullptr;
  // Losing the active window also marks the application as inactive.
  if (ws.active == h) {
    ws.active = nullptr;
    ws.appActive = false;
  }
  if (ws.lastClickWindow == h) ws.lastClickWindow = nullptr;
  // Callers re-check destroyed after each Send, so it is set before anything else is torn down.
  // The child list is only cleared here, not walked. Both callers deal with the children before
  // calling Unlink.
  w->destroyed = true;
  w->surface.reset();
  w->children.clear();
  w->parent = nullptr;
  w->owner = nullptr;
  // Keeps the class's live-window count in step. UnregisterClassA refuses to remove a class while
  // this count is above zero.
  if (w->wndClass) --w->wndClass->windows;
  ws.Release(h);
  ws.screenDirty = true;
}

// WM_DESTROY to the window, then its children are destroyed, then WM_NCDESTROY.
void SendDestroyMessages(Window* w) {
  WindowSystem& ws = WindowSystem::Get();
  // The reference is taken before any message is sent, so the handlers below run while this call
  // still holds w.
  WindowRef keep = ws.Ref(w->handle);
  HWND h = w->handle;
  // Set first so two things happen. A DestroyWindow call from inside the WM_DESTROY handler
  // returns TRUE at once. And the child loop of an enclosing call skips this window.
  w->destroying = true;
  if (ws.capture == h) ReleaseCapture();
  Send(h, WM_DESTROY);
  std::vector<HWND> children;
  // Handles are copied before recursing, because each child's Unlink erases it from w->children
  // while the loop runs. Each handle is looked up again, since a handler may already have
  // destroyed that child.
  for (Window* c : w->children) children.push_back(c->handle);
  for (HWND c : children) {
    Window* child = ws.Find(c);
    if (child && !child->destroying) SendDestroyMessages(child);
  }
  Send(h, WM_NCDESTROY);
  // A WM_NCDESTROY handler may itself finish the teardown. Otherwise Unlink runs here, exactly
  // once.
  if (!w->destroyed) Unlink(w);
}

}  // namespace

// Tears down w and its whole subtree without sending any message, children first and depth first.
// CreateWindowExA uses it when WM_NCCREATE rejects creation.
void DestroyWindowSilently(Window* w) {
  WindowSystem& ws = WindowSystem::Get();
  WindowRef keep = ws.Ref(w->handle);
  w->destroying = true;
  // A copy, because each child's Unlink erases that child from w->children.
  std::vector<Window*> children = w->children;
  for (Window* c : children) DestroyWindowSilently(c);
  Unlink(w);
}

}  // namespace platform

using platform::Window;
using platform::WindowRef;
using platform::WindowSystem;

HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,
                            int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                            LPVOID lpParam) {
  WindowSystem& ws = WindowSystem::Get();
  // FindClass prefers the calling module's own class. If no class matches, creation fails before
  // anything is allocated.
  platform::WindowClass* cls = ws.FindClass(lpClassName, hInstance);
  if (!cls) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  Window* desktop = ws.Desktop();
  Window* parent = desktop;
  Window* owner = nullptr;
  if (dwStyle & WS_CHILD) {
    // A WS_CHILD window needs a real parent. HWND_MESSAGE or an unknown handle fails with
    // ERROR_INVALID_WINDOW_HANDLE. A null handle fails with ERROR_TLW_WITH_WSCHILD.
    parent = hWndParent == HWND_MESSAGE ? nullptr : ws.Find(hWndParent);
    if (!parent) {
      SetLastError(hWndParent ? ERROR_INVALID_WINDOW_HANDLE : ERROR_TLW_WITH_WSCHILD);
      return nullptr;
    }
  } else if (hWndParent && hWndParent != HWND_MESSAGE) {
    // For a window without WS_CHILD, hWndParent names the owner, and the parent stays the desktop.
    // Naming the desktop leaves the window unowned.
    Window* o = ws.Find(hWndParent);
    if (!o) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    // An owner is always a top-level window.
    if (o != desktop) owner = platform::RootOf(o);
  }

  DWORD style = dwStyle;
  DWORD exStyle = dwExStyle;
  // Every window without WS_CHILD counts as top-level here. A WS_CHILD window whose found parent
  // is the desktop counts as top-level too.
  bool topLevel = parent == desktop;
  if (topLevel) {
    style |= WS_CLIPSIBLINGS;
    if (!(style & WS_POPUP)) style |= WS_CAPTION;  // an overlapped window always has a caption
    if ((style & (WS_DLGFRAME | WS_THICKFRAME)) || (exStyle & WS_EX_DLGMODALFRAME)) exStyle |= WS_EX_WINDOWEDGE;
  }
  bool overlapped = topLevel && !(style & WS_POPUP);
  // Only X is tested for CW_USEDEFAULT, and Y follows it. Popups and children get (0,0).
  if (X == CW_USEDEFAULT) {
    if (overlapped) {
      POINT p = platform::DefaultPosition();
      X = p.x;
      Y = p.y;
    } else {
      X = Y = 0;
    }
  }
  // On a 1024x768 screen, for example, an overlapped default is 768x576. Other windows get a size
  // of zero, and negative sizes are clamped to zero below.
  if (nWidth == CW_USEDEFAULT) {
    if (overlapped) {
      nWidth = GetSystemMetrics(SM_CXSCREEN) * 3 / 4;
      nHeight = GetSystemMetrics(SM_CYSCREEN) * 3 / 4;
    } else {
      nWidth = nHeight = 0;
    }
  }
  if (nWidth < 0) nWidth = 0;
  if (nHeight < 0) nHeight = 0;

  auto w = std::make_shared<Window>();
  w->wndClass = cls;
  w->proc = cls->proc;
  // The show-state bits are left out of the stored style. They are applied later through
  // ShowWindow, once the window procedure has seen WM_CREATE.
  w->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
  w->exStyle = exStyle;
  w->instance = hInstance;
  w->id = reinterpret_cast<LONG_PTR>(hMenu);
  w->owner = owner;
  // The per-window extra bytes are zero-filled and sized by the class. GetWindowLong with a
  // non-negative index reads only inside this buffer.
  w->extra.assign(static_cast<size_t>(cls->wndExtraBytes), 0);
  w->rect = RECT{X, Y, X + nWidth, Y + nHeight};
  // client equals rect until WM_NCCALCSIZE further down shrinks it.
  w->client = w->rect;
  w->normalRect = w->rect;
  HWND hwnd = ws.Allocate(w);
  if (!hwnd) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  w->handle = hwnd;
  // Counted before any message is sent, so the class cannot be unregistered while the new window
  // exists.
  ++cls->windows;
  platform::LinkIntoParent(w.get(), parent);
  // Only top-level windows get their own surface, sized to the window at the screen's colour
  // depth.
  if (topLevel) w->surface = std::make_unique<platform::Surface>(nWidth, nHeight, platform::Screen::Instance().BitsPerPixel());

  // cs carries the caller's full style, including WS_VISIBLE and the show-state bits that w->style
  // left out.
  CREATESTRUCTA cs{lpParam, hInstance, hMenu, hWndParent, nHeight, nWidth, Y, X, static_cast<LONG>(style),
                   lpWindowName, lpClassName, exStyle};
  // WM_GETMINMAXINFO is sent only to sizable top-level windows, and before WM_NCCREATE. Its answer
  // clamps the starting size. For example, a minimum track width of 112 turns a width of 50 into
  // 112. std::max keeps the upper bound at least the lower bound, so the clamp range stays valid
  // whatever the handler wrote.
  if (topLevel && (style & WS_THICKFRAME)) {
    MINMAXINFO mmi{};
    mmi.ptMaxSize = POINT{GetSystemMetrics(SM_CXMAXIMIZED), GetSystemMetrics(SM_CYMAXIMIZED)};
    mmi.ptMaxPosition = POINT{-GetSystemMetrics(SM_CXFRAME), -GetSystemMetrics(SM_CYFRAME)};
    mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mmi.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    platform::Send(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    // Any Send can run code that destroys the window. After each one, creation stops with a null
    // result if that happened.
    if (w->destroyed) return nullptr;
    int cx = std::clamp<int>(w->Width(), mmi.ptMinTrackSize.x, std::max(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x));
    int cy = std::clamp<int>(w->Height(), mmi.ptMinTrackSize.y, std::max(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y));
    w->rect.right = w->rect.left + cx;
    w->rect.bottom = w->rect.top + cy;
    w->client = w->normalRect = w->rect;
    cs.cx = cx;
    cs.cy = cy;
    platform::ResizeSurface(w.get());
  }

  // WM_NCCREATE returning 0 rejects creation. The window then gets WM_NCDESTROY but no WM_DESTROY.
  // After that it is torn down silently, unless its handler already finished the job.
  if (!platform::Send(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    if (!w->destroyed) {
      w->destroying = true;
      platform::Send(hwnd, WM_NCDESTROY);
      if (!w->destroyed) platform::DestroyWindowSilently(w.get());
    }
    return nullptr;
  }
  if (w->destroyed) return nullptr;
  w->created = true;
  RECT client = w->rect;
  // With wParam FALSE, the handler shrinks the rectangle in place to the client area.
  platform::Send(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
  if (w->destroyed) return nullptr;
  w->client = client;

  // WM_CREATE returning -1 fails creation through the full DestroyWindow path, so WM_DESTROY and
  // WM_NCDESTROY are both sent.
  if (platform::Send(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    if (!w->destroyed) DestroyWindow(hwnd);
    return nullptr;
  }
  if (w->destroyed) return nullptr;

  platform::Send(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w->ClientWidth(), w->ClientHeight()));
  if (w->destroyed) return nullptr;
  platform::Send(hwnd, WM_MOVE, 0, MAKELPARAM(w->client.left, w->client.top));
  if (w->destroyed) return nullptr;

  // Traces: WS_MINIMIZE|WS_VISIBLE gives SW_SHOWMINIMIZED. WS_MINIMIZE alone gives SW_MINIMIZE,
  // then SW_HIDE. WS_MAXIMIZE|WS_VISIBLE gives SW_SHOWMAXIMIZED. WS_MAXIMIZE alone gives
  // SW_MAXIMIZE, then SW_HIDE. ShowWindow's state changes always show the window, so a window
  // created invisible has to be hidden again afterwards.
  if (style & (WS_MINIMIZE | WS_MAXIMIZE)) {
    bool visible = (style & WS_VISIBLE) != 0;
    int show = (style & WS_MINIMIZE) ? (visible ? SW_SHOWMINIMIZED : SW_MINIMIZE) : SW_SHOWMAXIMIZED;
    if (!visible && (style & WS_MAXIMIZE)) show = SW_MAXIMIZE;
    ShowWindow(hwnd, show);
    if (!visible && !w->destroyed) ShowWindow(hwnd, SW_HIDE);
  } else if (style & WS_VISIBLE) {
    ShowWindow(hwnd, SW_SHOW);
  }
  if (w->destroyed) return nullptr;

  // The parent is notified last, once the child is fully set up. wParam packs WM_CREATE together
  // with the child's id.
  if (!topLevel && !(exStyle & WS_EX_NOPARENTNOTIFY))
    platform::Send(parent->handle, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, w->id), reinterpret_cast<LPARAM>(hwnd));
  if (w->destroyed) return nullptr;
  return hwnd;
}

BOOL WINAPI DestroyWindow(HWND hWnd) {
  WindowSystem& ws = WindowSystem::Get();
  WindowRef w = ws.Ref(hWnd);
  // The desktop cannot be destroyed (ERROR_ACCESS_DENIED). An unknown handle gives
  // ERROR_INVALID_WINDOW_HANDLE.
  if (!w || w.get() == ws.Desktop()) {
    SetLastError(w ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // A repeated call during teardown returns TRUE without doing anything.
  if (w->destroying) return TRUE;
  w->destroying = true;

  // The parent hears of the destruction first, while the child is still whole.
  if (w->parent && !w->IsTopLevel() && !(w->exStyle & WS_EX_NOPARENTNOTIFY))
    platform::Send(w->parent->handle, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, w->id), reinterpret_cast<LPARAM>(hWnd));
  if (w->destroyed) return TRUE;

  // The window is hidden without activating anything. Activation then moves elsewhere and focus
  // leaves, all before any destroy message is sent.
  if (w->Visible())
    platform::SetWindowPosInternal(hWnd, nullptr, 0, 0, 0, 0,
                                   SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  if (w->destroyed) return TRUE;
  if (ws.active == hWnd) platform::ActivateOtherThan(w.get());
  platform::FocusLeaving(w.get());
  if (w->destroyed) return TRUE;

  // Owned windows go first, whole.
  if (w->IsTopLevel()) {
    // Owned windows are gathered by handle first, because each DestroyWindow changes the desktop's
    // child list. Each owned window is destroyed completely before its owner gets WM_DESTROY.
    std::vector<HWND> owned;
    for (Window* t : ws.Desktop()->children)
      if (t->owner == w.get()) owned.push_back(t->handle);
    for (HWND o : owned) DestroyWindow(o);
  }
  if (w->destroyed) return TRUE;
  platform::SendDestroyMessages(w.get());
  return TRUE;
}

// A handle counts as a window exactly when the window system can look it up.
BOOL WINAPI IsWindow(HWND hWnd) { return WindowSystem::Get().Find(hWnd) != nullptr; }
