// Timers: WM_TIMER is made when a timer is due and nothing else waits, one at a time per
// timer, so ticks missed while the program was busy do not pile up.
#include <algorithm>
#include <climits>

#include "platform/kernel/kernel.h"
#include "platform/user/window_system.h"

namespace platform {

namespace {

constexpr UINT kMinimumInterval = 10;  // USER_TIMER_MINIMUM
// Upper bound of SetTimer's interval clamp.
constexpr UINT kMaximumInterval = 0x7FFFFFFF;

}  // namespace

// Among timers due now whose window passes the filter, the one due earliest wins, ties going to
// the first in the list; lParam carries its procedure. A range without WM_TIMER never yields one.
bool NextTimerDue(HWND filter, UINT first, UINT last, MSG* msg, bool remove) {
  if (!InRange(WM_TIMER, first, last)) return false;
  WindowSystem& ws = WindowSystem::Get();
  Clock::time_point now = Clock::now();
  Timer* due = nullptr;
  for (Timer& t : ws.timers)
    if (t.due <= now && ForWindow(t.hwnd, filter) && (!due || t.due < due->due)) due = &t;
  if (!due) return false;
  *msg = MSG{due->hwnd, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->proc), Now(), ws.cursor};
  // Rescheduling from now rather than from the old due time folds missed ticks into this one; a
  // peek leaves the timer due.
  if (remove) due->due = now + std::chrono::milliseconds(due->interval);
  return true;
}

// -1 without timers, 0 when any is overdue, capped at INT_MAX.
int MillisecondsToNextTimer() {
  WindowSystem& ws = WindowSystem::Get();
  if (ws.timers.empty()) return -1;
  Clock::time_point now = Clock::now();
  long long best = LLONG_MAX;
  for (const Timer& t : ws.timers) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(t.due - now).count();
    best = std::min(best, std::max(0LL, static_cast<long long>(left)));
  }
  return static_cast<int>(std::min<long long>(best, INT_MAX));
}

void KillTimersOf(HWND hwnd) {
  auto& timers = WindowSystem::Get().timers;
  timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
               timers.end());
}

bool TimerExists(HWND hwnd, UINT_PTR id, TIMERPROC proc) {
  for (const Timer& t : WindowSystem::Get().timers)
    if (t.hwnd == hwnd && t.id == id && t.proc == proc) return true;
  return false;
}

}  // namespace platform

using platform::WindowSystem;

UINT_PTR WINAPI SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
  WindowSystem& ws = WindowSystem::Get();
  if (hWnd && !ws.Find(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  uElapse = std::clamp(uElapse, platform::kMinimumInterval, platform::kMaximumInterval);
  UINT_PTR id = nIDEvent;
  platform::Timer* existing = nullptr;
  for (platform::Timer& t : ws.timers)
    if (t.hwnd == hWnd && t.id == id && (hWnd || id)) existing = &t;
  if (!hWnd && !existing) {
    // A thread timer gets an id of its own.
    for (;;) {
      id = ws.nextThreadTimerId++;
      if (id == 0) continue;
      bool used = false;
      for (const platform::Timer& t : ws.timers) used = used || (!t.hwnd && t.id == id);
      if (!used) break;
    }
  }
  // A replaced timer restarts its interval from now.
  auto due = platform::Clock::now() + std::chrono::milliseconds(uElapse);
  if (existing) {
    existing->interval = uElapse;
    existing->proc = lpTimerFunc;
    existing->due = due;
  } else {
    ws.timers.push_back(platform::Timer{hWnd, id, uElapse, lpTimerFunc, due});
  }
  // A window timer set with id 0 still reports 1, since 0 means failure.
  return id ? id : 1;
}

BOOL WINAPI KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
  auto& timers = WindowSystem::Get().timers;
  // Only the first match goes; thread timers are killed with a null hWnd.
  auto it = std::find_if(timers.begin(), timers.end(),
                         [&](const platform::Timer& t) { return t.hwnd == hWnd && t.id == uIDEvent; });
  if (it == timers.end()) return FALSE;
  timers.erase(it);
  return TRUE;
}
