// Modal message loops and the helpers tests use to let the window system catch up.
#include "platform/kernel/kernel.h"
#include "platform/user/window_system.h"

namespace platform {

// modalDepth counts nested modal loops; LeaveModalLoop never takes it below zero.
void EnterModalLoop() { ++WindowSystem::Get().modalDepth; }

void LeaveModalLoop() {
  WindowSystem& ws = WindowSystem::Get();
  if (ws.modalDepth > 0) --ws.modalDepth;
}

bool InModalLoop() { return WindowSystem::Get().modalDepth > 0; }

void RunModalLoop(HWND dialog, const std::function<bool()>& done) {
  EnterModalLoop();
  // The destructor leaves the modal loop on every way out, exceptions included.
  struct Leave {
    ~Leave() { LeaveModalLoop(); }
  } leave;
  MSG msg;
  // done is checked before each message, so a dialog that ended while handling one stops the loop
  // before the next wait.
  while (!done()) {
    BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == -1) break;
    if (!got) {
      // The outer loop is to see the request to end too.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    // Dialog keyboard handling (Tab, Enter, Esc) takes precedence over ordinary translation.
    if (dialog && IsWindow(dialog) && IsDialogMessageA(dialog, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

void ProcessPendingMessages() {
  MSG msg;
  // Drains what is due without waiting or idle turns; a quit is re-posted for the caller's loop,
  // and the screen is presented at the end.
  while (RetrieveMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    WindowSystem::Get().last = msg;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  PresentScreen();
}

void ResetWindowSystem() {
  WindowSystem& ws = WindowSystem::Get();
  for (HWND h : ws.TopLevelHandles())
    if (Window* w = ws.Find(h)) DestroyWindowSilently(w);
  ws.posted.clear();
  ws.input.clear();
  ws.timers.clear();
  ws.quitPending = false;
  ws.quitCode = 0;
  ws.active = ws.focus = ws.capture = nullptr;
  ws.appActive = false;
  for (BYTE& s : ws.keyState) s = 0;
  ResetInputState();
  ws.cursor = POINT{0, 0};
  ws.lastClickWindow = nullptr;
  ws.beeps.clear();
  ws.modalDepth = 0;
  ws.last = MSG{};
  // Only system classes survive a reset; every other registered class is erased.
  for (auto it = ws.classes.begin(); it != ws.classes.end();)
    it = (*it)->system ? it + 1 : ws.classes.erase(it);
  ws.screenDirty = true;
}

}  // namespace platform
