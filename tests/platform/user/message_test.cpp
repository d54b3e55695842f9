// The message queue: posted and sent messages, the order of retrieval, nested loops,
// the quit request, timers, key translation, and the automation's time-out.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/display/automation.h"
#include "tests/platform/user/window_fixture.h"

namespace quendel_test {
namespace {

using Strings = std::vector<std::string>;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

class MessageTest : public WindowTest {};

TEST_F(MessageTest, PostedMessagesWaitSentMessagesDoNot) {
  HWND h = Make("w", WS_POPUP, 0, 0, 10, 10);
  HWND other = Make("other", WS_POPUP, 0, 0, 10, 10);
  Log().clear();
  // A posted message waits in the queue, while a sent one calls the window procedure at once, so
  // the log holds only wParam 2.
  ASSERT_TRUE(PostMessageA(h, WM_USER + 1, 1, 0));
  EXPECT_EQ(SendMessageA(h, WM_USER + 2, 2, 0), 0);
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].wParam, 2u) << "only the sent message has arrived";
  PostMessageA(h, WM_USER + 3, 3, 0);

  // The queue holds wParam 1 and then 3. PM_NOREMOVE leaves the message in place. A range filter
  // takes the later message ahead of the earlier one. A filter for another window finds nothing.
  // Then message 1 comes out, and the queue is empty.
  const struct {
    const char* what;
    HWND window;
    UINT first, last, remove;
    bool found;
    WPARAM wParam;
  } peeks[] = {
      {"look without taking", nullptr, 0, 0, PM_NOREMOVE, true, 1},
      {"still there", nullptr, 0, 0, PM_NOREMOVE, true, 1},
      {"a range picks a later message", nullptr, WM_USER + 3, WM_USER + 3, PM_REMOVE, true, 3},
      {"nothing for another window", other, 0, 0, PM_REMOVE, false, 0},
      {"the first one now", h, 0, 0, PM_REMOVE, true, 1},
      {"empty", nullptr, 0, 0, PM_REMOVE, false, 0},
  };
  for (const auto& p : peeks) {
    SCOPED_TRACE(p.what);
    MSG m{};
    EXPECT_EQ(PeekMessageA(&m, p.window, p.first, p.last, p.remove) != FALSE, p.found);
    if (p.found) {
      EXPECT_EQ(m.wParam, p.wParam);
    }
  }
  // Peeking only takes messages off the queue; it never calls the window procedure, so the log
  // still has one entry.
  EXPECT_EQ(Log().size(), 1u) << "peeking dispatches nothing";
  // A handle that names no window makes the post fail and sets the last error.
  EXPECT_FALSE(PostMessageA(reinterpret_cast<HWND>(0x00440001), WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(MessageTest, RetrievalOrderPostedInputQuitPaintTimer) {
  HWND h = Make("w", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
  SetTimer(h, 1, 10, nullptr);
  // The wait lets the 10 ms timer become due before anything else is queued.
  std::this_thread::sleep_for(milliseconds(30));
  PostQuitMessage(7);
  PostMessageA(h, WM_USER + 1, 0, 0);
  ASSERT_TRUE(platform::SendKey('Q'));
  Strings got;
  for (int guard = 0; guard < 10; ++guard) {
    MSG m{};
    BOOL more = GetMessageA(&m, nullptr, 0, 0);
    got.push_back(MessageName(m.message) + std::string(m.message == WM_QUIT ? ":" + std::to_string(m.wParam) : ""));
    // WM_PAINT is dispatched so the window becomes valid and the paint is not handed out again.
    if (m.message == WM_PAINT) DispatchMessageA(&m);
    // The loop goes on past WM_QUIT so that the paint and timer messages after it can be seen.
    if (!more && m.message != WM_QUIT) break;
    if (m.message == WM_TIMER) break;
  }
  // Whatever the order of posting, retrieval gives posted messages first, then input, then the
  // quit with code 7, then paint, then the timer.
  EXPECT_EQ(got, (Strings{"WM_USER+n", "WM_KEYDOWN", "WM_KEYUP", "other:7", "WM_PAINT", "WM_TIMER"}));
}

TEST_F(MessageTest, QuitComesOnceAfterEveryPostedMessage) {
  HWND h = Make("w", WS_POPUP, 0, 0, 10, 10);
  PostMessageA(h, WM_USER + 1, 0, 0);
  PostQuitMessage(3);
  PostMessageA(h, WM_USER + 2, 0, 0);
  MSG m{};
  // The quit, requested between the two posts, still comes after both of them, then exactly once,
  // and after it the queue is empty.
  EXPECT_TRUE(GetMessageA(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 1));
  EXPECT_TRUE(GetMessageA(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 2));
  EXPECT_FALSE(GetMessageA(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(m.wParam, 3u);
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageTest, SentMessageHandlerCanRunANestedLoop) {
  HWND h = Make("w", WS_POPUP, 0, 0, 10, 10);
  bool done = false;
  // The handler for +10 runs its own loop until done is set. +12 sends +13 back to the same
  // window, which nests deeper, and +11 sets done. Because done is checked before each
  // GetMessageA, the loop stops right after +11 and leaves +14 queued.
  Override() = [&](HWND hwnd, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_USER + 10) {
      MSG msg;
      while (!done && GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
      return 99;
    }
    if (m == WM_USER + 11) done = true;
    if (m == WM_USER + 12) SendMessageA(hwnd, WM_USER + 13, 0, 0);  // back into the same window
    return std::nullopt;
  };
  PostMessageA(h, WM_USER + 12, 0, 0);
  PostMessageA(h, WM_USER + 11, 0, 0);
  PostMessageA(h, WM_USER + 14, 0, 0);
  Log().clear();
  EXPECT_EQ(SendMessageA(h, WM_USER + 10, 0, 0), 99);
  std::vector<UINT> order;
  for (const Logged& l : Log()) order.push_back(l.message - WM_USER);
  EXPECT_EQ(order, (std::vector<UINT>{10, 12, 13, 11})) << "the nested loop stops when told; the rest waits";
  MSG m;
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 14));
}

TEST_F(MessageTest, ModalLoopInsideAModalLoopAndTheQuitRequest) {
  HWND h = Make("w", WS_POPUP, 0, 0, 10, 10);
  bool outerDone = false, innerDone = false;
  std::vector<int> depths;
  // +1 posts +2 and runs an inner loop until innerDone; +2 sets it and posts +3; the outer loop
  // then gets +3 and ends. InModalLoop gives 1 inside the outer loop both before and after the
  // inner loop runs, and 0 once the outer loop has returned.
  Override() = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_USER + 1) {
      depths.push_back(platform::InModalLoop());
      PostMessageA(h, WM_USER + 2, 0, 0);
      platform::RunModalLoop(nullptr, [&] { return innerDone; });
      depths.push_back(platform::InModalLoop());
    }
    if (m == WM_USER + 2) {
      innerDone = true;
      PostMessageA(h, WM_USER + 3, 0, 0);
    }
    if (m == WM_USER + 3) outerDone = true;
    return std::nullopt;
  };
  EXPECT_FALSE(platform::InModalLoop());
  PostMessageA(h, WM_USER + 1, 0, 0);
  platform::RunModalLoop(nullptr, [&] { return outerDone; });
  EXPECT_EQ(depths, (std::vector<int>{1, 1}));
  EXPECT_FALSE(platform::InModalLoop());

  // A quit request inside the inner loop ends both loops and still reaches the outermost.
  outerDone = innerDone = false;
  // Neither flag is ever set here; the quit posted inside the inner loop ends both loops, and
  // afterwards it is still waiting with code 5.
  Override() = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_USER + 1) {
      PostQuitMessage(5);
      platform::RunModalLoop(nullptr, [&] { return innerDone; });
    }
    return std::nullopt;
  };
  PostMessageA(h, WM_USER + 1, 0, 0);
  platform::RunModalLoop(nullptr, [&] { return outerDone; });
  MSG m{};
  EXPECT_FALSE(GetMessageA(&m, nullptr, 0, 0));
  EXPECT_EQ(m.wParam, 5u);
}

// Dispatches every message for the span and counts only this window's timer with this id.
// GetMessageA blocks, so the clock is checked again only when some message arrives; a quit ends
// the count early.
int CountTicks(HWND h, UINT_PTR id, milliseconds span) {
  int ticks = 0;
  auto end = Clock::now() + span;
  MSG m;
  while (Clock::now() < end && GetMessageA(&m, nullptr, 0, 0)) {
    if (m.message == WM_TIMER && m.hwnd == h && m.wParam == id) ++ticks;
    DispatchMessageA(&m);
  }
  return ticks;
}

TEST_F(MessageTest, TimersTickAtTheirIntervalAndStopWhenKilled) {
  HWND h = Make("w", WS_POPUP, 0, 0, 10, 10);
  HWND keepAlive = Make("k", WS_POPUP, 0, 0, 10, 10);
  ASSERT_EQ(SetTimer(h, 5, 50, nullptr), 5u);
  // Without it, once the measured timer is killed nothing would arrive, and CountTicks would block
  // past its span.
  SetTimer(keepAlive, 1, 20, nullptr);  // keeps the loop turning once the other is gone
  int ticks = CountTicks(h, 5, milliseconds(330));
  // 330 ms at 50 ms gives about 6 ticks; the bounds allow for scheduling delay.
  EXPECT_GE(ticks, 2) << "about one tick every 50 ms";
  EXPECT_LE(ticks, 7) << "never more often than the interval";
  ASSERT_TRUE(KillTimer(h, 5));
  // The second kill fails because the timer no longer exists.
  EXPECT_FALSE(KillTimer(h, 5));
  EXPECT_EQ(CountTicks(h, 5, milliseconds(150)), 0);
}

TEST_F(MessageTest, MissedTicksDoNotPileUp) {
  HWND h = Make("w", WS_POPUP, 0, 0, 10, 10);
  SetTimer(h, 1, 20, nullptr);
  // Ten intervals go by without a pump, yet only one WM_TIMER is waiting afterwards.
  std::this_thread::sleep_for(milliseconds(200));
  int pending = 0;
  MSG m;
  while (PeekMessageA(&m, h, WM_TIMER, WM_TIMER, PM_REMOVE)) ++pending;
  EXPECT_EQ(pending, 1);
}

int procCalls = 0;
UINT_PTR procId = 0;
// It starts non-null, so finding nullptr later proves that the callback wrote it.
HWND procWindow = reinterpret_cast<HWND>(1);
void CALLBACK CountingTimerProc(HWND hwnd, UINT message, UINT_PTR id, DWORD) {
  ++procCalls;
  procId = id;
  procWindow = hwnd;
  EXPECT_EQ(message, static_cast<UINT>(WM_TIMER));
}

TEST_F(MessageTest, TimerProceduresAndReplacedTimers) {
  procCalls = 0;
  // With a null window the id argument is not used; each timer gets a new nonzero id.
  UINT_PTR first = SetTimer(nullptr, 0, 10, CountingTimerProc);
  UINT_PTR second = SetTimer(nullptr, 0, 10, CountingTimerProc);
  EXPECT_NE(first, 0u);
  EXPECT_NE(first, second) << "thread timers get ids of their own";
  KillTimer(nullptr, second);
  // Pumps until the first callback or for at most 500 ms.
  for (auto end = Clock::now() + milliseconds(500); procCalls == 0 && Clock::now() < end;) {
    MSG m;
    if (GetMessageA(&m, nullptr, 0, 0)) DispatchMessageA(&m);
  }
  EXPECT_GE(procCalls, 1);
  EXPECT_EQ(procId, first);
  // A thread timer's procedure is called with a null window.
  EXPECT_EQ(procWindow, nullptr);
  KillTimer(nullptr, first);

  // A forged WM_TIMER naming a procedure of no timer calls nothing.
  procCalls = 0;
  // The lParam points at a real procedure, but no timer has id 77, so dispatch calls nothing.
  MSG forged{nullptr, WM_TIMER, 77, reinterpret_cast<LPARAM>(&CountingTimerProc), 0, {0, 0}};
  DispatchMessageA(&forged);
  EXPECT_EQ(procCalls, 0);

  HWND h = Make("w", WS_POPUP, 0, 0, 10, 10);
  SetTimer(h, 1, 100000, nullptr);
  // Setting the same window and id again replaces the interval instead of adding a timer.
  SetTimer(h, 1, 10, nullptr);  // the same timer, now fast
  EXPECT_GE(CountTicks(h, 1, milliseconds(100)), 1);
  DestroyWindow(h);
  EXPECT_FALSE(KillTimer(h, 1)) << "a window's timers go with it";
}

TEST_F(MessageTest, TranslateMessageMakesCharacters) {
  HWND h = Make("w", WS_POPUP, 0, 0, 10, 10);
  const struct {
    UINT vk;
    // Keys with a character make TranslateMessage post WM_CHAR and return TRUE. 'A' without shift
    // gives 'a'; F4 and Left give nothing and return FALSE.
    int expected;  // -1: no character
  } keys[] = {{'A', 'a'}, {'7', '7'}, {VK_RETURN, '\r'}, {VK_ESCAPE, 0x1B}, {VK_SPACE, ' '}, {VK_TAB, '\t'},
              {VK_F4, -1},  {VK_LEFT, -1}};
  for (const auto& k : keys) {
    SCOPED_TRACE(k.vk);
    MSG down{h, WM_KEYDOWN, k.vk, 1, 0, {0, 0}};
    EXPECT_EQ(TranslateMessage(&down) != FALSE, k.expected >= 0);
    MSG c{};
    bool got = PeekMessageA(&c, h, WM_CHAR, WM_CHAR, PM_REMOVE);
    EXPECT_EQ(got, k.expected >= 0);
    if (got) {
      EXPECT_EQ(c.wParam, static_cast<WPARAM>(k.expected));
    }
  }
  MSG up{h, WM_KEYUP, 'A', 1, 0, {0, 0}};
  // Key-up messages are never translated.
  EXPECT_FALSE(TranslateMessage(&up));
}

TEST_F(MessageTest, DispatchToAGoneWindowDoesNothing) {
  HWND h = Make("w", WS_POPUP, 0, 0, 10, 10);
  PostMessageA(h, WM_USER, 0, 0);
  DestroyWindow(h);
  MSG m{h, WM_USER, 0, 0, 0, {0, 0}};
  Log().clear();
  // Dispatching to a destroyed window calls no procedure and returns 0, and its queued message was
  // removed along with it.
  EXPECT_EQ(DispatchMessageA(&m), 0);
  EXPECT_TRUE(Log().empty());
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) << "its queued messages went with it";
}

TEST_F(MessageTest, BroadcastAndRegisteredMessages) {
  Make("a", WS_POPUP, 0, 0, 10, 10);
  HWND b = Make("b", WS_POPUP, 0, 0, 10, 10);
  Make("child", WS_CHILD, 0, 0, 5, 5, b);
  UINT id = RegisterWindowMessageA("QuendelPing");
  // Registered ids lie at or above 0xC000, and names are matched without regard to case.
  EXPECT_GE(id, 0xC000u);
  EXPECT_EQ(RegisterWindowMessageA("quendelping"), id);
  EXPECT_NE(RegisterWindowMessageA("QuendelPong"), id);
  EXPECT_EQ(RegisterWindowMessageA(""), 0u);
  Log().clear();
  SendMessageA(HWND_BROADCAST, id, 0, 0);
  // The broadcast reaches the two top-level windows and not the child, so each broadcast adds two
  // entries.
  EXPECT_EQ(Sequence({id}).size(), 2u) << "top-level windows only";
  PostMessageA(HWND_BROADCAST, id, 0, 0);
  Pump();
  EXPECT_EQ(Sequence({id}).size(), 4u);
}

class AutomationDeathTest : public WindowTest {};

TEST_F(AutomationDeathTest, AHeadlessRunThatWaitsForeverTimesOutWithItsWindows) {
  // The threadsafe style runs the death test in a new run of the test program, so the child starts
  // with fresh platform state.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Automation::Reset makes the automation read the changed environment. The message loop never
  // ends on its own, so the run must stop by timing out with exit code 3 and print the waiting
  // window with its title, position and width.
  EXPECT_EXIT(
      {
        setenv("QUENDEL_TIMEOUT", "1", 1);
        unsetenv("QUENDEL_INPUT");
        platform::Automation::Reset();
        Make("Waiting", WS_POPUP | WS_VISIBLE, 10, 20, 100, 50);
        MSG m;
        while (GetMessageA(&m, nullptr, 0, 0)) DispatchMessageA(&m);
        std::exit(0);
      },
      ::testing::ExitedWithCode(3), "timed out(.|\n)*window \"Waiting\" 10,20 100");
}

TEST_F(AutomationDeathTest, AScriptThatEndsWhileAModalWindowWaitsEndsTheRun) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::string script = machine_->Dir() + "/script.txt";
  std::ofstream(script) << "wait \"Question\"\n";
  // The script's only command waits for "Question". Once it has run out while that modal window
  // still waits, the run ends with code 3 instead of waiting forever.
  EXPECT_EXIT(
      {
        setenv("QUENDEL_INPUT", script.c_str(), 1);
        setenv("QUENDEL_TIMEOUT", "30", 1);
        platform::Automation::Reset();
        Make("Question", WS_POPUP | WS_VISIBLE, 0, 0, 100, 50);
        platform::RunModalLoop(nullptr, [] { return false; });
        std::exit(0);
      },
      ::testing::ExitedWithCode(3), "modal window waits(.|\n)*window \"Question\"");
}

}  // namespace
}  // namespace quendel_test
