// The window system's own state: classes, the window tree, the message queue, timers,
// activation, focus and capture. One per process; everything runs on the GUI thread.
//
// Windows are reached through handles: a window's memory lives as long as somebody holds
// a WindowRef to it, so code that calls a window procedure keeps one and checks
// `destroyed` afterwards instead of trusting a raw pointer across the call.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/screen.h"
#include "platform/display/surface.h"
#include "platform/user/user.h"

namespace platform {

using Clock = std::chrono::steady_clock;

// Flags SetWindowPos adds in WM_WINDOWPOSCHANGED when the client area kept its size or its
// place: DefWindowProc sends WM_SIZE and WM_MOVE only for what changed.
constexpr UINT kNoClientSize = 0x0800;
constexpr UINT kNoClientMove = 0x1000;

struct WindowClass {
  std::string name;
  ATOM atom = 0;
  bool system = false;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int clsExtraBytes = 0;
  int wndExtraBytes = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON iconSmall = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  std::string menuName;
  LONG_PTR menuId = 0;  // an integer menu resource
  std::vector<uint8_t> extra;
  int windows = 0;  // windows of this class alive
};

struct Window;
using WindowRef = std::shared_ptr<Window>;

struct Window {
  HWND handle = nullptr;
  WindowClass* wndClass = nullptr;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  std::string text;
  HINSTANCE instance = nullptr;
  LONG_PTR id = 0;  // control id of a child; menu of a top-level window
  LONG_PTR userData = 0;
  std::vector<uint8_t> extra;
  HICON icon = nullptr;  // WM_SETICON

  Window* parent = nullptr;  // the desktop for top-level windows; null for the desktop
  Window* owner = nullptr;   // top-level windows only
  std::vector<Window*> children;  // z-order, topmost first

  RECT rect{};    // window rectangle, in the parent's client coordinates
  RECT client{};  // client rectangle, in the parent's client coordinates
  RECT normalRect{};  // where a minimised or maximised window is restored to

  bool created = false;     // WM_NCCREATE has been answered
  bool destroying = false;  // DestroyWindow has begun
  bool destroyed = false;   // WM_NCDESTROY has been sent; the handle is gone
  bool hiddenByOwner = false;
  bool flashed = false;     // FlashWindow inverted the caption
  HWND lastActivePopup = nullptr;
  int pressedNcButton = 0;  // HTCLOSE, HTMINBUTTON, HTMAXBUTTON while the mouse holds it

  // Painting: the update area (bounding rectangle, client coordinates) and what else
  // waits to be done.
  bool hasUpdate = false;
  RECT update{};
  bool erasePending = false;
  bool ncPending = false;
  bool internalPaint = false;
  int paintDepth = 0;  // inside BeginPaint/EndPaint
  unsigned validations = 0;  // counts BeginPaint and ValidateRect calls

  std::unique_ptr<Surface> surface;  // top-level windows: their picture
  std::vector<HDC> dcs;              // device contexts handed out and not yet released

  bool IsTopLevel() const { return parent && !parent->parent; }
  bool IsChild() const { return (style & WS_CHILD) != 0 && !IsTopLevel(); }
  bool Visible() const { return (style & WS_VISIBLE) != 0; }
  bool Enabled() const { return (style & WS_DISABLED) == 0; }
  bool Minimized() const { return (style & WS_MINIMIZE) != 0; }
  bool Maximized() const { return (style & WS_MAXIMIZE) != 0; }
  int Width() const { return rect.right - rect.left; }
  int Height() const { return rect.bottom - rect.top; }
  int ClientWidth() const { return client.right - client.left; }
  int ClientHeight() const { return client.bottom - client.top; }
  bool NeedsPaint() const { return hasUpdate || ncPending || internalPaint; }
};

struct Timer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  UINT interval = 0;
  TIMERPROC proc = nullptr;
  Clock::time_point due;
};

class WindowSystem {
 public:
  static WindowSystem& Get();

  // ---- Handles ----
  Window* Find(HWND hwnd) const;  // null for an invalid or destroyed handle
  WindowRef Ref(HWND hwnd) const;
  HWND Allocate(const WindowRef& window);
  void Release(HWND hwnd);
  Window* Desktop();
  std::vector<HWND> TopLevelHandles() const;  // z-order, topmost first

  // ---- Classes ----
  void EnsureSystemClasses();
  WindowClass* FindClass(LPCSTR name, HINSTANCE instance);
  std::vector<std::unique_ptr<WindowClass>> classes;
  ATOM nextAtom = 0xC000;

  // ---- Queue ----
  std::deque<MSG> posted;
  std::deque<MSG> input;
  bool quitPending = false;
  int quitCode = 0;
  MSG last{};  // the last message retrieved
  std::vector<Timer> timers;
  UINT_PTR nextThreadTimerId = 1;
  std::map<std::string, UINT> registeredMessages;

  // ---- Activation, focus, capture, input state ----
  HWND active = nullptr;
  HWND focus = nullptr;
  HWND capture = nullptr;
  bool appActive = false;
  BYTE keyState[256] = {};
  POINT cursor{0, 0};
  HCURSOR cursorShape = nullptr;
  int cursorCount = 0;
  HWND lastClickWindow = nullptr;  // double-click detection
  UINT lastClickMessage = 0;
  DWORD lastClickTime = 0;
  POINT lastClickPoint{0, 0};
  std::vector<UINT> beeps;
  int modalDepth = 0;

  // ---- Screen ----
  bool screenDirty = true;
  Clock::time_point lastIdle{};

 private:
  WindowSystem();
  struct Slot {
    WindowRef window;
    uint16_t generation = 0;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  WindowRef desktop_;
  bool systemClassesRegistered_ = false;
};

// ---- Helpers shared by the window system's files ----

// Sends a message straight to the window procedure; 0 for an invalid window.
LRESULT Send(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// The window's root (top-level) ancestor, itself for a top-level window.
Window* RootOf(Window* w);
bool IsDescendant(Window* ancestor, Window* w);
// Visible with every ancestor visible.
bool ReallyVisible(Window* w);
// Enabled with every ancestor enabled.
bool ReallyEnabled(Window* w);
// Screen position of the window's client origin, and of its window rectangle's origin.
POINT ClientOriginOnScreen(Window* w);
POINT WindowOriginOnScreen(Window* w);
// The rectangle, screen coordinates.
RECT WindowRectOnScreen(Window* w);
RECT ClientRectOnScreen(Window* w);

// Non-client geometry (nonclient.cpp).
struct FrameInsets {
  int left = 0, top = 0, right = 0, bottom = 0;
};
// Frame, caption and edges of a window of these styles (no scroll bars, no menu).
FrameInsets NonClientInsets(DWORD style, DWORD exStyle, bool dialogClass);
// The client rectangle a window rectangle gets by default (DefWindowProc WM_NCCALCSIZE).
RECT DefaultClientRect(Window* w, const RECT& windowRect);
LRESULT DefaultHitTest(Window* w, POINT screen);
// Draws the frame; lookActive 1 or 0 chooses the caption's look (WM_NCACTIVATE), -1
// takes it from the activation.
void PaintNonClient(Window* w, int lookActive = -1);
// Caption button rectangles in window coordinates; empty when the window has none.
RECT CaptionButtonRect(Window* w, int hit);
bool DrawsActive(Window* w);  // the caption shows the active look
bool IsDialogClass(const Window* w);
const ScrollBarHooks& CurrentScrollBarHooks();

// Painting (paint.cpp).
void InvalidateWindow(Window* w, const RECT* clientRect, bool erase, bool frame, int children);
void InvalidateAll(Window* w);                        // frame, client, erase, children
void InvalidateParentArea(Window* w, const RECT& rectInParent);
void PaintNow(HWND hwnd, bool children, bool eraseOnly);
// Sends WM_PAINT; a handler that neither painted nor validated leaves the window valid
// all the same, so that no message loop spins on it.
LRESULT SendPaint(Window* w);
// The next window needing paint within the filter (null filter: all), parents first.
Window* NextWindowToPaint(HWND filter);
struct VisibleRegionOptions {
  bool wholeWindow = false;   // the window rectangle rather than the client area
  bool parentClip = false;    // the parent's client area (CS_PARENTDC)
  bool clipChildren = false;  // leave out visible children
  bool clipSiblings = false;  // leave out visible siblings above
};
// Where a window's drawing may go, in its top-level window's surface; empty when hidden.
std::vector<RECT> VisibleRects(Window* w, const VisibleRegionOptions& options);
// A device context on the window's frame only (the client area clipped away).
HDC GetFrameDC(Window* w);
void PresentScreen();
void ReleaseWindowDCs(Window* w);
void ResizeSurface(Window* w);

// Windows (window.cpp, window_pos.cpp, window_tree.cpp).
Window* TopLevelAt(POINT screen);  // the topmost visible top-level window there
Window* WindowAt(POINT screen);    // the deepest visible one, disabled children skipped
void DestroyWindowSilently(Window* w);
bool SetWindowPosInternal(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags);
void NormalizeTopLevelOrder();

// Activation and focus (activation.cpp).
void Activate(HWND hwnd, int how);  // WA_ACTIVE or WA_CLICKACTIVE; null deactivates the app
void ActivateOtherThan(Window* leaving);
void FocusLeaving(Window* w);  // the window or an ancestor is hidden or destroyed

// Queue (message_queue.cpp).
bool IdleStep();  // presents the screen, then the automation's turn: true when it acted
void WaitUntilMessage(HWND filter, UINT first, UINT last);
int WaitBudget();
bool RetrieveMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove);
// The filters of GetMessage and PeekMessage: a message number in first..last (both 0:
// any), and a target window that is the filter or its child (null: any window; -1:
// messages of the thread only, with no window).
inline bool InRange(UINT message, UINT first, UINT last) {
  return (!first && !last) || (message >= first && message <= last);
}
bool ForWindow(HWND target, HWND filter);
void RemoveMessagesFor(HWND hwnd);
void WaitForInput(int maxMs);
void PollDesktopInput();

// Timers (timer.cpp).
bool NextTimerDue(HWND filter, UINT first, UINT last, MSG* msg, bool remove);
bool TimerExists(HWND hwnd, UINT_PTR id, TIMERPROC proc);
int MillisecondsToNextTimer();
void KillTimersOf(HWND hwnd);

// Input (input.cpp).
void RouteMouse(int screenX, int screenY, int button, bool down, DWORD time);
void RouteKey(UINT vk, bool down, DWORD time);
void RouteDesktopEvent(const InputEvent& event);
void NoteRetrievedInput(const MSG& msg);  // GetKeyState follows the messages taken
char CharacterOfKey(UINT vk);             // the character of a key, 0 for none
void ResetInputState();

// System colours (sysmetrics.cpp).
HBRUSH SysColorBrush(int index);
HBRUSH ClassBrush(HBRUSH brush);  // resolves the COLOR_x + 1 form of a class background
HFONT CaptionFont();

DWORD Now();  // milliseconds, as GetTickCount

}  // namespace platform
