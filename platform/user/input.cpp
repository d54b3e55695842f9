// Mouse and keyboard input: routing to windows, key state, characters, and the
// injection helpers the automation and the tests use.
#include <cstdlib>

#include "platform/display/screen.h"
#include "platform/kernel/kernel.h"
#include "platform/user/window_system.h"

namespace platform {

namespace {

// Returned by GetDoubleClickTime, which DeliverMouse compares with the gap between two presses.
constexpr UINT kDoubleClickMs = 500;

// Key state by virtual-key code, updated as input is routed rather than as messages are retrieved.
// Bit 0x80 means down and bit 0x01 is a toggle; WindowSystem::keyState holds the retrieved view.
BYTE asyncKeyState[256] = {};

// The code is masked to 0..255, so any int indexes the table.
bool AsyncDown(int vk) { return (asyncKeyState[vk & 0xFF] & 0x80) != 0; }

void SetAsync(UINT vk, bool down) {
  BYTE& s = asyncKeyState[vk & 0xFF];
  // The toggle flips only on an up-to-down change, so repeated presses while held do not flip it.
  // E.g. from 0x00 a press gives 0x81, a release 0x01, and the next press 0x80.
  if (down && !(s & 0x80)) s ^= 0x01;
  s = static_cast<BYTE>(down ? (s | 0x80) : (s & ~0x80));
}

// Builds the mouse wParam from the routed button and Shift/Control state at the moment of
// queueing.
WPARAM MouseKeyFlags() {
  WPARAM flags = 0;
  if (AsyncDown(VK_LBUTTON)) flags |= MK_LBUTTON;
  if (AsyncDown(VK_RBUTTON)) flags |= MK_RBUTTON;
  if (AsyncDown(VK_MBUTTON)) flags |= MK_MBUTTON;
  if (AsyncDown(VK_SHIFT)) flags |= MK_SHIFT;
  if (AsyncDown(VK_CONTROL)) flags |= MK_CONTROL;
  return flags;
}

// Buttons 1, 2 and 3 are left, middle and right; 0 or any other number gives a plain move.
UINT ButtonMessage(int button, bool down) {
  switch (button) {
    case 1: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case 2: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    case 3: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    default: return WM_MOUSEMOVE;
  }
}

// Any button other than 1 or 2 counts as the right button.
UINT ButtonKey(int button) { return button == 1 ? VK_LBUTTON : button == 2 ? VK_MBUTTON : VK_RBUTTON; }

// Appends to the window system's input queue, stamping each message with the current cursor
// position.
void Queue(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD time) {
  WindowSystem& ws = WindowSystem::Get();
  ws.input.push_back(MSG{hwnd, message, wParam, lParam, time, ws.cursor});
}

// A click on a window that takes no input (disabled by a modal dialog) brings the
// window that does take it forward instead.
void ClickOnDisabled(Window* target) {
  Window* root = RootOf(target);
  HWND popup = GetLastActivePopup(root->handle);
  if (popup && popup != root->handle) SetActiveWindow(popup);
  // The beep sounds whether or not a popup was brought forward.
  MessageBeep(MB_OK);
}

// The window below `w` under the point, for a window that answered HTTRANSPARENT.
Window* BelowTransparent(Window* w, POINT screen) {
  // Top-level windows have nothing below them here, and the null result ends RouteMouse's hit-test
  // walk.
  Window* parent = w->parent;
  if (!parent || w->IsTopLevel()) return nullptr;
  POINT origin = ClientOriginOnScreen(parent);
  POINT local{screen.x - origin.x, screen.y - origin.y};
  bool after = false;
  // Only siblings after w in the children list are tested, with the point made relative to the
  // parent's client area. The first visible, enabled one under the point wins, else the parent.
  for (Window* s : parent->children) {
    if (s == w) {
      after = true;
      continue;
    }
    if (after && s->Visible() && s->Enabled() && PtInRect(&s->rect, local)) return s;
  }
  return parent;
}

// Turns one mouse event for a chosen window into queued messages. Presses on disabled windows go
// to ClickOnDisabled, and inactive top-levels get WM_MOUSEACTIVATE. Non-client hits become WM_NC*
// messages, and client hits become client-coordinate messages with double clicks detected.
void DeliverMouse(Window* target, int hit, POINT screen, int button, bool down, DWORD time, bool allowDouble) {
  WindowSystem& ws = WindowSystem::Get();
  HWND hwnd = target->handle;
  if (!ReallyEnabled(target)) {
    if (down && button) ClickOnDisabled(target);
    return;
  }
  UINT message = ButtonMessage(button, down);
  Window* root = RootOf(target);
  // Only a press in a window whose top-level is not active asks WM_MOUSEACTIVATE. The click is
  // swallowed on either EAT answer or when the window was destroyed while handling it.
  if (down && button && ws.active != root->handle) {
    LRESULT how = Send(hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(root->handle), MAKELPARAM(hit, message));
    if (how == MA_ACTIVATE || how == MA_ACTIVATEANDEAT) Activate(root->handle, WA_CLICKACTIVE);
    if (how == MA_ACTIVATEANDEAT || how == MA_NOACTIVATEANDEAT || !ws.Find(hwnd)) return;
  }
  // A caption button pressed keeps the release, wherever it happens.
  if (!down && button == 1 && !ws.capture) {
    for (Window* t : ws.Desktop()->children)
      if (t->pressedNcButton) {
        Queue(t->handle, WM_NCLBUTTONUP, static_cast<WPARAM>(DefaultHitTest(t, screen)), MAKELPARAM(screen.x, screen.y),
              time);
        return;
      }
  }
  if (hit != HTCLIENT) {
    // Non-client messages sit at the same offset from WM_NCMOUSEMOVE as client ones from
    // WM_MOUSEMOVE, so WM_LBUTTONDOWN becomes WM_NCLBUTTONDOWN. lParam stays in screen
    // coordinates.
    Queue(hwnd, message - WM_MOUSEMOVE + WM_NCMOUSEMOVE, static_cast<WPARAM>(hit), MAKELPARAM(screen.x, screen.y), time);
    return;
  }
  if (down && button) {
    // A double click needs the same window and button message, and a class with CS_DBLCLKS. The
    // press must come within the double-click time and within half the double-click box on each
    // axis.
    bool dbl = allowDouble && (target->wndClass->style & CS_DBLCLKS) && ws.lastClickWindow == hwnd &&
               ws.lastClickMessage == message && time - ws.lastClickTime <= GetDoubleClickTime() &&
               std::abs(screen.x - ws.lastClickPoint.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
               std::abs(screen.y - ws.lastClickPoint.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    if (dbl) {
      message += 2;  // WM_xBUTTONDBLCLK follows WM_xBUTTONDOWN
      // Clearing the last click makes a third quick press a plain down rather than another double
      // click.
      ws.lastClickWindow = nullptr;
    } else {
      ws.lastClickWindow = hwnd;
      ws.lastClickMessage = message;
      ws.lastClickTime = time;
      ws.lastClickPoint = screen;
    }
  }
  POINT origin = ClientOriginOnScreen(target);
  // Coordinates are relative to the target's client origin; e.g. screen (150, 80) over a client at
  // (100, 50) gives (50, 30).
  Queue(hwnd, message, MouseKeyFlags(), MAKELPARAM(screen.x - origin.x, screen.y - origin.y), time);
}

// Updates the routed key state, then queues a key message to the focus window or, with no focus,
// to the active window. A missing or disabled target gets nothing, but the key state has still
// changed.
void QueueKey(UINT vk, bool down, DWORD time) {
  WindowSystem& ws = WindowSystem::Get();
  bool wasDown = AsyncDown(static_cast<int>(vk));
  SetAsync(vk, down);
  bool alt = AsyncDown(VK_MENU);
  Window* focus = ws.Find(ws.focus);
  Window* target = focus ? focus : ws.Find(ws.active);
  if (!target || !ReallyEnabled(target)) return;
  // It is a system key when Alt is held without Control, when there is no focus window, or for
  // F10.
  bool sys = (alt && !AsyncDown(VK_CONTROL)) || !focus || vk == VK_F10;
  UINT message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  // Repeat count 1, plus bit 29 with Alt, bit 30 when already down, and bits 30 and 31 on release;
  // e.g. a plain release is 0xC0000001.
  LPARAM lParam = 1;
  if (alt) lParam |= 1 << 29;
  if (down && wasDown) lParam |= 1 << 30;
  if (!down) lParam |= static_cast<LPARAM>(3u << 30);
  Queue(target->handle, message, vk, static_cast<LPARAM>(static_cast<DWORD>(lParam)), time);
}

// Modifier keys whose state an event reports but which came without key events of
// their own are pressed or released first.
void SyncModifiers(const InputEvent& event) {
  const struct {
    UINT vk;
    bool down;
  } modifiers[] = {{VK_SHIFT, event.shift}, {VK_CONTROL, event.control}, {VK_MENU, event.alt}};
  // The event's own key is skipped, so a Shift key event is not doubled by a synthesized Shift
  // press.
  for (const auto& m : modifiers)
    if (event.virtualKey != m.vk && AsyncDown(static_cast<int>(m.vk)) != m.down) QueueKey(m.vk, m.down, Now());
}

}  // namespace

// Moves the cursor and records the button, then delivers to the capture window as a client event.
// Without capture it goes to the window under the point, asking WM_NCHITTEST and stepping past
// windows that answer HTTRANSPARENT.
void RouteMouse(int screenX, int screenY, int button, bool down, DWORD time) {
  WindowSystem& ws = WindowSystem::Get();
  POINT screen{screenX, screenY};
  ws.cursor = screen;
  if (button) SetAsync(ButtonKey(button), down);
  if (Window* captured = ws.Find(ws.capture)) {
    DeliverMouse(captured, HTCLIENT, screen, button, down, time, true);
    return;
  }
  Window* target = WindowAt(screen);
  int hit = HTNOWHERE;
  // At most 64 windows are walked. A disabled window stops the walk unasked, and DeliverMouse then
  // handles a press on it as a click on a disabled window.
  for (int guard = 0; target && guard < 64; ++guard) {
    if (!ReallyEnabled(target)) break;
    hit = static_cast<int>(Send(target->handle, WM_NCHITTEST, 0, MAKELPARAM(screenX, screenY)));
    if (hit != HTTRANSPARENT) break;
    target = BelowTransparent(target, screen);
  }
  // Handling WM_NCHITTEST may have destroyed the window, so the handle is looked up again.
  if (!target || !ws.Find(target->handle)) return;
  // HTNOWHERE, or a transparent answer left when the walk ended, counts as a client hit.
  if (hit == HTNOWHERE || hit == HTTRANSPARENT) hit = HTCLIENT;
  DeliverMouse(target, hit, screen, button, down, time, true);
}

void RouteKey(UINT vk, bool down, DWORD time) { QueueKey(vk, down, time); }

// Turns a host desktop event into routed input stamped with the current time. Moves carry no
// button; presses and keys first bring the modifier keys in line with the event.
void RouteDesktopEvent(const InputEvent& event) {
  WindowSystem& ws = WindowSystem::Get();
  DWORD time = Now();
  switch (event.kind) {
    case InputEvent::Kind::MouseMove:
      RouteMouse(event.x, event.y, 0, false, time);
      break;
    case InputEvent::Kind::ButtonDown:
    case InputEvent::Kind::ButtonUp:
      SyncModifiers(event);
      RouteMouse(event.x, event.y, event.button, event.kind == InputEvent::Kind::ButtonDown, time);
      break;
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp:
      SyncModifiers(event);
      QueueKey(event.virtualKey, event.kind == InputEvent::Kind::KeyDown, time);
      break;
    case InputEvent::Kind::Char:
      // Plain ASCII comes from the key's own translation; other characters of the
      // host's keyboard layout are handed on as they are.
      if (static_cast<unsigned char>(event.character) >= 0x80 && ws.Find(ws.focus))
        PostMessageA(ws.focus, WM_CHAR, static_cast<unsigned char>(event.character), 1);
      break;
    case InputEvent::Kind::Close:
      // Closing is posted to the active window as a SC_CLOSE system command, and only if such a
      // window exists.
      if (ws.Find(ws.active)) PostMessageA(ws.active, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
  }
}

// Keeps WindowSystem::keyState, which GetKeyState and CharacterOfKey read, in step with messages
// the program has taken from the queue. It uses the same down and toggle bits as the routed table,
// and double clicks count as presses.
void NoteRetrievedInput(const MSG& msg) {
  WindowSystem& ws = WindowSystem::Get();
  auto set = [&](UINT vk, bool down) {
    BYTE& s = ws.keyState[vk & 0xFF];
    if (down && !(s & 0x80)) s ^= 0x01;
    s = static_cast<BYTE>(down ? (s | 0x80) : (s & ~0x80));
  };
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      set(static_cast<UINT>(msg.wParam), true);
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      set(static_cast<UINT>(msg.wParam), false);
      break;
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: set(VK_LBUTTON, true); break;
    case WM_LBUTTONUP: set(VK_LBUTTON, false); break;
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: set(VK_RBUTTON, true); break;
    case WM_RBUTTONUP: set(VK_RBUTTON, false); break;
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: set(VK_MBUTTON, true); break;
    case WM_MBUTTONUP: set(VK_MBUTTON, false); break;
    default: break;
  }
}

// Gives the character for a key under the retrieved Shift, Control and Caps Lock state, or 0 when
// there is none.
char CharacterOfKey(UINT vk) {
  WindowSystem& ws = WindowSystem::Get();
  bool shift = (ws.keyState[VK_SHIFT] & 0x80) != 0;
  bool control = (ws.keyState[VK_CONTROL] & 0x80) != 0;
  bool caps = (ws.keyState[VK_CAPITAL] & 0x01) != 0;
  if (vk >= 'A' && vk <= 'Z') {
    // Control with a letter gives its control code: 'A' gives 1, 'C' gives 3.
    if (control) return static_cast<char>(vk - 'A' + 1);
    // Caps Lock inverts Shift for letters: either one alone gives capitals, both or neither give
    // lower case ('A'+32 is 'a').
    return static_cast<char>((shift != caps) ? vk : vk + 32);
  }
  if (control) return 0;
  // Shifted digits index this row by digit: '1' gives '!', '2' gives '@', '0' gives ')'.
  if (vk >= '0' && vk <= '9') return shift ? ")!@#$%^&*("[vk - '0'] : static_cast<char>(vk);
  // Number-pad digits ignore Shift.
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<char>('0' + (vk - VK_NUMPAD0));
  switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_ESCAPE: return 0x1B;
    case VK_BACK: return '\b';
    case VK_TAB: return '\t';
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    // These punctuation key codes each map to a fixed plain and shifted character.
    case 0xBA: return shift ? ':' : ';';
    case 0xBB: return shift ? '+' : '=';
    case 0xBC: return shift ? '<' : ',';
    case 0xBD: return shift ? '_' : '-';
    case 0xBE: return shift ? '>' : '.';
    case 0xBF: return shift ? '?' : '/';
    case 0xC0: return shift ? '~' : '`';
    case 0xDB: return shift ? '{' : '[';
    case 0xDC: return shift ? '|' : '\\';
    case 0xDD: return shift ? '}' : ']';
    case 0xDE: return shift ? '"' : '\'';
    default: return 0;
  }
}

// Presses and releases a key, inside Alt down and up when asked, all with one timestamp. Returns
// false when the focus window, or the active window if nothing has focus, is missing, hidden or
// disabled.
bool SendKey(UINT virtualKey, bool alt) {
  WindowSystem& ws = WindowSystem::Get();
  Window* target = ws.Find(ws.focus);
  if (!target) target = ws.Find(ws.active);
  if (!target || !ReallyVisible(target) || !ReallyEnabled(target)) return false;
  DWORD time = Now();
  if (alt) QueueKey(VK_MENU, true, time);
  QueueKey(virtualKey, true, time);
  QueueKey(virtualKey, false, time);
  if (alt) QueueKey(VK_MENU, false, time);
  return true;
}

// Clicks the left button at the centre of the window's client area and moves the cursor there. The
// window gets the click directly, without hit-testing or capture.
bool ClickWindow(HWND hwnd) {
  WindowSystem& ws = WindowSystem::Get();
  Window* w = ws.Find(hwnd);
  if (!w || !ReallyVisible(w) || !ReallyEnabled(w)) return false;
  RECT client = ClientRectOnScreen(w);
  POINT centre{(client.left + client.right) / 2, (client.top + client.bottom) / 2};
  ws.cursor = centre;
  DWORD time = Now();
  // Two clicks of the automation never make a double click.
  ws.lastClickWindow = nullptr;
  SetAsync(VK_LBUTTON, true);
  DeliverMouse(w, HTCLIENT, centre, 1, true, time, false);
  // Cleared again after the press, so a later real click does not pair with this one.
  ws.lastClickWindow = nullptr;
  // If handling the press destroyed the window, no release is delivered and the click still
  // returns true.
  if (!ws.Find(hwnd)) return true;
  SetAsync(VK_LBUTTON, false);
  DeliverMouse(w, HTCLIENT, centre, 1, false, time, false);
  return true;
}

void InjectMouse(int screenX, int screenY, int button, bool down) { RouteMouse(screenX, screenY, button, down, Now()); }

// Clears only the routed key table; retrieved key state, cursor and click history are left as they
// are.
void ResetInputState() {
  for (BYTE& s : asyncKeyState) s = 0;
}

}  // namespace platform

using platform::WindowSystem;

// Down is bit 0x8000 and the toggle is bit 0x0001, read from the retrieved state, so only messages
// already taken from the queue count.
SHORT WINAPI GetKeyState(int nVirtKey) {
  BYTE s = WindowSystem::Get().keyState[nVirtKey & 0xFF];
  return static_cast<SHORT>(((s & 0x80) ? 0x8000 : 0) | (s & 0x01));
}

// Only the down bit, read from the routed state, so it changes as soon as input is routed.
SHORT WINAPI GetAsyncKeyState(int vKey) {
  return static_cast<SHORT>(platform::AsyncDown(vKey) ? 0x8000 : 0);
}

BOOL WINAPI GetCursorPos(LPPOINT lpPoint) {
  if (!lpPoint) return FALSE;
  *lpPoint = WindowSystem::Get().cursor;
  return TRUE;
}

// Only the stored position moves; no mouse message is produced.
BOOL WINAPI SetCursorPos(int X, int Y) {
  WindowSystem::Get().cursor = POINT{X, Y};
  return TRUE;
}

// Only the handle is stored and returned; nothing is drawn here.
HCURSOR WINAPI SetCursor(HCURSOR hCursor) {
  WindowSystem& ws = WindowSystem::Get();
  HCURSOR old = ws.cursorShape;
  ws.cursorShape = hCursor;
  return old;
}

HCURSOR WINAPI GetCursor() { return WindowSystem::Get().cursorShape; }

// Each call moves the counter by one and returns the new value; e.g. from 0, two hides give -1
// then -2.
int WINAPI ShowCursor(BOOL bShow) {
  WindowSystem& ws = WindowSystem::Get();
  ws.cursorCount += bShow ? 1 : -1;
  return ws.cursorCount;
}

UINT WINAPI GetDoubleClickTime() { return platform::kDoubleClickMs; }
