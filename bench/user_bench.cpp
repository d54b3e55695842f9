// Costs of the window system's turns that the setup repeats most: a timer tick that
// repaints a small window (the welcome page's 50 ms animation), and painting a whole
// 800x600 window (the backdrop) through WM_PAINT up to the presented screen.
#include <benchmark/benchmark.h>

#include "bench/fresh_machine.h"
#include "platform/display/screen.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace {

int frame = 0;

LRESULT CALLBACK PageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER) {
    // The animation: the next frame into a 17x17 picture.
    ++frame;
    InvalidateRect(GetWindow(hwnd, GW_CHILD), nullptr, FALSE);
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK HubProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HBRUSH brush = CreateSolidBrush(frame % 2 ? RGB(0, 0, 0) : RGB(255, 255, 255));
    FillRect(dc, &ps.rcPaint, brush);
    DeleteObject(brush);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The backdrop: a ramp of one filled row per pixel of height, a brush for each row.
LRESULT CALLBACK BackdropProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    for (int y = 0; y < client.bottom; ++y) {
      HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255 - 255 * y / client.bottom));
      RECT row{ps.rcPaint.left, y, ps.rcPaint.right, y + 1};
      FillRect(dc, &row, brush);
      DeleteObject(brush);
    }
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

void Register(const char* name, WNDPROC proc, int background) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = proc;
  wc.hbrBackground = background ? reinterpret_cast<HBRUSH>(static_cast<LONG_PTR>(background)) : nullptr;
  wc.lpszClassName = name;
  RegisterClassA(&wc);
}

// One tick: WM_TIMER taken from the queue and dispatched, the picture invalidated,
// painted, and the screen presented. With range(1) 0 the screen is not presented, to
// tell the window system's share from the composition's.
void BM_TimerTickRepaint(benchmark::State& state) {
  FreshMachine::UseScreen(static_cast<int>(state.range(0)));
  Register("BenchPage", PageProc, COLOR_BTNFACE + 1);
  Register("BenchHub", HubProc, 0);
  HWND backdrop = CreateWindowExA(0, "BenchPage", "Backdrop", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 95, 0, 610, 600,
                                  nullptr, nullptr, nullptr, nullptr);
  HWND page = CreateWindowExA(WS_EX_DLGMODALFRAME, "BenchPage", "Welcome", WS_POPUP | WS_CAPTION | WS_VISIBLE, 190,
                              150, 426, 313, backdrop, nullptr, nullptr, nullptr);
  CreateWindowExA(0, "BenchHub", "", WS_CHILD | WS_VISIBLE, 300, 40, 17, 17, page, nullptr, nullptr, nullptr);
  platform::ProcessPendingMessages();
  bool present = state.range(1) != 0;
  for (auto _ : state) {
    PostMessageA(page, WM_TIMER, 1, 0);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    if (present) platform::PresentScreen();
  }
  platform::ResetWindowSystem();
}
BENCHMARK(BM_TimerTickRepaint)
    ->Args({8, 1})
    ->Args({8, 0})
    ->Args({32, 1})
    ->ArgNames({"bits", "present"})
    ->Unit(benchmark::kMicrosecond);

// A full 800x600 window painted again: frame, erase and the ramp through WM_PAINT, then
// presented.
void BM_RepaintFullWindow(benchmark::State& state) {
  FreshMachine::UseScreen(static_cast<int>(state.range(0)));
  Register("BenchBackdrop", BackdropProc, 0);
  HWND window = CreateWindowExA(0, "BenchBackdrop", "VARNOK Setup", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                                nullptr, nullptr, nullptr);
  platform::ProcessPendingMessages();
  for (auto _ : state) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    platform::PresentScreen();
  }
  state.SetItemsProcessed(state.iterations() * 800 * 600);
  platform::ResetWindowSystem();
}
BENCHMARK(BM_RepaintFullWindow)->Arg(8)->Arg(32)->ArgName("bits")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunOnFreshMachine(argc, argv); }
