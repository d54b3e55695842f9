// The message queue: posted messages, input, the quit request, paint and timer messages,
// in Windows' order of retrieval; sending; and waiting, during which the screen is
// presented and the automation gets its turn.
#include <algorithm>
#include <cctype>
#include <thread>

#include "platform/display/automation.h"
#include "platform/display/screen.h"
#include "platform/kernel/kernel.h"
#include "platform/user/desktop.h"
#include "platform/user/window_system.h"

namespace platform {

// A null filter matches everything; -1 matches only messages without a window (thread messages);
// any other filter matches that window and its descendants.
bool ForWindow(HWND target, HWND filter) {
  if (!filter) return true;
  if (filter == reinterpret_cast<HWND>(-1)) return target == nullptr;
  return target == filter || IsChild(filter, target);
}

namespace {

constexpr auto kIdleInterval = std::chrono::milliseconds(10);  // between idle turns of PeekMessage
constexpr int kWaitSliceMs = 50;  // the longest wait before the automation is asked again
constexpr UINT kInvalidThreadId = 1444;  // ERROR_INVALID_THREAD_ID

// Finds the first message in queue order that passes both range and window filters. It always
// copies that message, but erases it only when remove is set, so a peek leaves the queue as it
// was.
bool TakeFrom(std::deque<MSG>& queue, MSG* msg, HWND filter, UINT first, UINT last, bool remove) {
  for (auto it = queue.begin(); it != queue.end(); ++it) {
    if (!InRange(it->message, first, last) || !ForWindow(it->hwnd, filter)) continue;
    *msg = *it;
    if (remove) queue.erase(it);
    return true;
  }
  return false;
}

// Stamps the message with the current time and the current cursor position, which GetMessageTime
// and GetMessagePos later report.
void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowSystem& ws = WindowSystem::Get();
  ws.posted.push_back(MSG{hwnd, message, wParam, lParam, Now(), ws.cursor});
}

}  // namespace

// Drops posted and queued input messages addressed to hwnd; timers and a pending quit are left
// alone.
void RemoveMessagesFor(HWND hwnd) {
  WindowSystem& ws = WindowSystem::Get();
  auto gone = [&](const MSG& m) { return m.hwnd == hwnd; };
  ws.posted.erase(std::remove_if(ws.posted.begin(), ws.posted.end(), gone), ws.posted.end());
  ws.input.erase(std::remove_if(ws.input.begin(), ws.input.end(), gone), ws.input.end());
}

void PollDesktopInput() {
  WindowSystem& ws = WindowSystem::Get();
  InputEvent event{};
  // One event at a time: the next is routed only once the last has been taken, so that
  // capture and focus changes made by its handler apply to what follows.
  if (!ws.input.empty() || !Screen::Instance().PollEvent(&event, 0)) return;
  RouteDesktopEvent(event);
}

// Retrieval order: posted messages, then input (polled here), then the quit request, then paint,
// then timers. A later kind is produced only when no earlier kind matches the filter.
bool RetrieveMessage(MSG* msg, HWND filter, UINT first, UINT last, UINT remove) {
  WindowSystem& ws = WindowSystem::Get();
  bool take = (remove & PM_REMOVE) != 0;
  if (TakeFrom(ws.posted, msg, filter, first, last, take)) return true;
  PollDesktopInput();
  if (TakeFrom(ws.input, msg, filter, first, last, take)) {
    // Only input actually removed is noted; a peek changes no state.
    if (take) NoteRetrievedInput(*msg);
    return true;
  }
  // WM_QUIT is produced only once posted and input messages matching the filter are gone. It is
  // cleared only on removal, so peeking sees it again.
  if (ws.quitPending && InRange(WM_QUIT, first, last)) {
    *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(ws.quitCode), 0, Now(), ws.cursor};
    if (take) ws.quitPending = false;
    return true;
  }
  if (InRange(WM_PAINT, first, last)) {
    // Caps the frame-only repaint pass at 10000 rounds so the search always ends.
    for (int guard = 0; guard < 10000; ++guard) {
      Window* w = NextWindowToPaint(filter);
      if (!w) break;
      if (!w->hasUpdate && !w->internalPaint) {
        // Only the frame is out of date: it is drawn without a WM_PAINT.
        w->ncPending = false;
        Send(w->handle, WM_NCPAINT, 1, 0);
        continue;
      }
      *msg = MSG{w->handle, WM_PAINT, 0, 0, Now(), ws.cursor};
      return true;
    }
  }
  return NextTimerDue(filter, first, last, msg, take);
}

// Records the idle time for PeekMessageA's throttle. A true result from the automation makes
// callers look for messages again before they wait.
bool IdleStep() {
  WindowSystem& ws = WindowSystem::Get();
  ws.lastIdle = Clock::now();
  if (ws.screenDirty) PresentScreen();
  return Automation::Instance().OnIdle(TheDesktop());
}

// Blocks on the screen's event source only while no input is queued; an event arriving ends the
// wait early once it has been routed.
void WaitForInput(int maxMs) {
  if (maxMs <= 0) return;
  auto deadline = Clock::now() + std::chrono::milliseconds(maxMs);
  InputEvent event{};
  WindowSystem& ws = WindowSystem::Get();
  if (ws.input.empty() && Screen::Instance().PollEvent(&event, maxMs)) {
    RouteDesktopEvent(event);
    return;
  }
  // A screen without input returns at once: the wait is ours.
  auto left = deadline - Clock::now();
  if (left > Clock::duration::zero()) std::this_thread::sleep_for(left);
}

// How long to wait for input before something else is due.
int WaitBudget() {
  // A negative value from either source means nothing is pending. For example, a timer due in 20
  // ms and automation with 35 ms left give a wait of 20; with neither, the wait is the 50 ms
  // slice.
  int ms = kWaitSliceMs;
  int timer = MillisecondsToNextTimer();
  if (timer >= 0) ms = std::min(ms, timer);
  int left = Automation::Instance().MillisecondsLeft();
  if (left >= 0) ms = std::min(ms, left);
  return ms;
}

// Peeks without removing, so the message is still there for the caller.
void WaitUntilMessage(HWND filter, UINT first, UINT last) {
  MSG probe;
  while (!RetrieveMessage(&probe, filter, first, last, PM_NOREMOVE)) {
    if (IdleStep()) continue;
    WaitForInput(WaitBudget());
  }
}

}  // namespace platform

using platform::Window;
using platform::WindowRef;
using platform::WindowSystem;

BOOL WINAPI GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
  WindowSystem& ws = WindowSystem::Get();
  // -1 is accepted as a filter for thread messages; any other non-null filter must be an existing
  // window.
  if (!lpMsg || (hWnd && hWnd != reinterpret_cast<HWND>(-1) && !ws.Find(hWnd))) {
    SetLastError(lpMsg ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
    return -1;
  }
  for (;;) {
    // Loops until a message is removed, giving an idle turn, then a bounded wait, between
    // attempts.
    if (platform::RetrieveMessage(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, PM_REMOVE)) break;
    if (platform::IdleStep()) continue;
    platform::WaitForInput(platform::WaitBudget());
  }
  // Kept for GetMessageTime and GetMessagePos.
  ws.last = *lpMsg;
  // FALSE only for WM_QUIT, which is how message loops end.
  return lpMsg->message != WM_QUIT;
}

BOOL WINAPI PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
  WindowSystem& ws = WindowSystem::Get();
  if (!lpMsg) return FALSE;
  bool found = platform::RetrieveMessage(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, wRemoveMsg);
  // A program that only peeks (a long operation pumping) still gets its screen shown and
  // the automation served, a little at a time.
  if (!found && platform::Clock::now() - ws.lastIdle >= platform::kIdleInterval && platform::IdleStep())
    found = platform::RetrieveMessage(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, wRemoveMsg);
  // Only a found message updates the last-message record.
  if (found) ws.last = *lpMsg;
  return found;
}

BOOL WINAPI WaitMessage() {
  // A 0..0 range takes every message; nothing is removed.
  platform::WaitUntilMessage(nullptr, 0, 0);
  return TRUE;
}

BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  WindowSystem& ws = WindowSystem::Get();
  // Each top-level window gets its own copy.
  if (hWnd == HWND_BROADCAST) {
    for (HWND h : ws.TopLevelHandles()) platform::Post(h, Msg, wParam, lParam);
    return TRUE;
  }
  if (hWnd && !ws.Find(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // A null hWnd posts a thread message, which only a null or -1 filter retrieves.
  platform::Post(hWnd, Msg, wParam, lParam);
  return TRUE;
}

BOOL WINAPI PostThreadMessageA(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam) {
  // Only the calling thread's id is accepted; the message is queued with no window.
  if (idThread != GetCurrentThreadId()) {
    SetLastError(platform::kInvalidThreadId);
    return FALSE;
  }
  platform::Post(nullptr, Msg, wParam, lParam);
  return TRUE;
}

LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (hWnd == HWND_BROADCAST) {
    // Broadcast sends run one after another, and the result is always 0.
    for (HWND h : WindowSystem::Get().TopLevelHandles()) platform::Send(h, Msg, wParam, lParam);
    return 0;
  }
  if (!WindowSystem::Get().Find(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // Send runs the window procedure directly and returns its result.
  return platform::Send(hWnd, Msg, wParam, lParam);
}

// Only sets the flag: a second call before retrieval replaces the exit code, and the quit still
// comes after every posted and input message.
void WINAPI PostQuitMessage(int nExitCode) {
  WindowSystem& ws = WindowSystem::Get();
  ws.quitPending = true;
  ws.quitCode = nExitCode;
}

LRESULT WINAPI DispatchMessageA(const MSG* lpMsg) {
  if (!lpMsg) return 0;
  if (lpMsg->message == WM_TIMER && lpMsg->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(lpMsg->lParam);
    // Only a timer that still exists calls its procedure: lParam is not to be trusted.
    if (!platform::TimerExists(lpMsg->hwnd, lpMsg->wParam, proc)) return 0;
    // The procedure receives the current time, not the time stored in the message.
    proc(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, platform::Now());
    return 0;
  }
  // Thread messages other than timers with procedures are not dispatched.
  if (!lpMsg->hwnd) return 0;
  WindowRef w = WindowSystem::Get().Ref(lpMsg->hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // WM_PAINT goes through SendPaint rather than straight to the window procedure.
  if (lpMsg->message == WM_PAINT) return platform::SendPaint(w.get());
  return CallWindowProcA(w->proc, lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

BOOL WINAPI TranslateMessage(const MSG* lpMsg) {
  if (!lpMsg || (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN)) return FALSE;
  char c = platform::CharacterOfKey(static_cast<UINT>(lpMsg->wParam));
  // Keys without a character produce no message.
  if (!c) return FALSE;
  UINT message = lpMsg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  WindowSystem& ws = WindowSystem::Get();
  // The character comes right after its key, ahead of anything posted meanwhile.
  ws.posted.push_front(MSG{lpMsg->hwnd, message, static_cast<WPARAM>(static_cast<unsigned char>(c)),
                           lpMsg->lParam, lpMsg->time, lpMsg->pt});
  return TRUE;
}

LONG WINAPI GetMessageTime() { return static_cast<LONG>(WindowSystem::Get().last.time); }

DWORD WINAPI GetMessagePos() {
  const MSG& m = WindowSystem::Get().last;
  // Coordinates are packed as 16-bit words, x low and y high; x = -1 becomes 0xFFFF.
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(m.pt.x), static_cast<WORD>(m.pt.y)));
}

// Always FALSE: Send calls the window procedure directly.
BOOL WINAPI InSendMessage() { return FALSE; }

LRESULT WINAPI CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  // With no previous procedure the call returns 0.
  if (!lpPrevWndFunc) return 0;
  return lpPrevWndFunc(hWnd, Msg, wParam, lParam);
}

UINT WINAPI RegisterWindowMessageA(LPCSTR lpString) {
  if (!lpString || !*lpString) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  WindowSystem& ws = WindowSystem::Get();
  std::string key(lpString);
  // Names are compared case-insensitively: "MyMsg" and "MYMSG" share one id.
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  auto it = ws.registeredMessages.find(key);
  if (it != ws.registeredMessages.end()) return it->second;
  // At most 0x4000 names, keeping ids within 0xC000..0xFFFF.
  if (ws.registeredMessages.size() >= 0x4000) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  // Ids follow registration order: the first name gets 0xC000, the second 0xC001.
  UINT id = 0xC000 + static_cast<UINT>(ws.registeredMessages.size());
  ws.registeredMessages.emplace(key, id);
  return id;
}
