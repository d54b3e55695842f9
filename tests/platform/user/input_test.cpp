// Input and its consequences: mouse routing and hit testing, double clicks, activation
// by clicking, the keyboard and its focus, Alt+F4 and the close box, capture, enabling,
// and the activation messages.
#include "tests/platform/user/window_fixture.h"

namespace quendel_test {
namespace {

using Strings = std::vector<std::string>;

// The press and the release are at the same point, with the same third argument. The capture test
// passes 0 there for a plain move.
void Click(int x, int y) {
  platform::InjectMouse(x, y, 1, true);
  platform::InjectMouse(x, y, 1, false);
}

// Returns the earliest logged entry carrying the message, or nullptr if there is none. The pointer
// points into the log itself.
const Logged* First(UINT message) {
  for (const Logged& l : Log())
    if (l.message == message) return &l;
  return nullptr;
}

class InputTest : public WindowTest {};

// top is at 100,100. 135,135 falls in a1 at 130,130, giving client 5,5. 115,115 falls in a at
// 110,110. 255,115 falls in the disabled off, which spans x 250 to 300, so top gets the click at
// 155,15.
TEST_F(InputTest, ClicksGoToTheDeepestEnabledWindowInItsClientCoordinates) {
  Make("top", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200);
  // The handle is looked up by window title rather than taken from Make.
  HWND top = FindWindowA(nullptr, "top");
  HWND a = Make("a", WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, top, 1);
  Make("a1", WS_CHILD | WS_VISIBLE, 20, 20, 30, 30, a, 2);
  Make("off", WS_CHILD | WS_VISIBLE | WS_DISABLED, 150, 10, 50, 50, top, 3);
  const struct {
    const char* what;
    int x, y;
    const char* receiver;
    int clientX, clientY;
  } cases[] = {
      {"grandchild", 135, 135, "a1", 5, 5},
      {"child", 115, 115, "a", 5, 5},
      {"a disabled child passes the click to its parent", 255, 115, "top", 155, 15},
      {"the window itself", 350, 250, "top", 250, 150},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Log().clear();
    Click(c.x, c.y);
    Pump();
    const Logged* down = First(WM_LBUTTONDOWN);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->window, c.receiver);
    EXPECT_EQ(GET_X_LPARAM(down->lParam), c.clientX);
    EXPECT_EQ(GET_Y_LPARAM(down->lParam), c.clientY);
    // On the press the left button flag is set. By the up message the button is already released,
    // so the flag is clear there.
    EXPECT_EQ(down->wParam & MK_LBUTTON, static_cast<WPARAM>(MK_LBUTTON));
    const Logged* up = First(WM_LBUTTONUP);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->window, c.receiver);
    EXPECT_EQ(up->wParam & MK_LBUTTON, 0u);
  }
}

// Disabling the owner stands in for what a modal dialog does. 50,300 lies inside the owner (600 by
// 400) and outside the dialog (200..400, 100..200). The click is refused with one beep, and the
// dialog stays active, so it also takes the space key.
TEST_F(InputTest, AWindowDisabledByAModalDialogTakesNoInput) {
  HWND owner = Make("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400);
  HWND dialog = Make("dialog", WS_POPUP | WS_CAPTION | WS_VISIBLE, 200, 100, 200, 100, owner);
  EnableWindow(owner, FALSE);
  platform::ClearRecordedBeeps();
  Log().clear();
  Click(50, 300);
  Pump();
  EXPECT_EQ(Count("owner", WM_LBUTTONDOWN), 0);
  EXPECT_EQ(GetActiveWindow(), dialog);
  EXPECT_EQ(platform::RecordedBeeps().size(), 1u);
  EXPECT_FALSE(platform::ClickWindow(owner));
  ASSERT_TRUE(platform::SendKey(VK_SPACE));
  Pump();
  EXPECT_EQ(Count("owner", WM_KEYDOWN), 0);
  EXPECT_EQ(Count("dialog", WM_KEYDOWN), 1);
}

// Each case makes a fresh window called "w" and destroys it at the end, so the log names match and
// no click history carries over. In the third row the second click is 10 pixels away, well beyond
// the SM_CXDOUBLECLK of 4.
TEST_F(InputTest, DoubleClicksOnlyForClassesThatAskForThem) {
  const struct {
    const char* what;
    const char* cls;
    int secondX;
    Strings expected;
  } cases[] = {
      {"a class with CS_DBLCLKS", kDoubleClickClass, 50,
       {"w:WM_LBUTTONDOWN", "w:WM_LBUTTONUP", "w:WM_LBUTTONDBLCLK", "w:WM_LBUTTONUP"}},
      {"a class without", kTestClass, 50,
       {"w:WM_LBUTTONDOWN", "w:WM_LBUTTONUP", "w:WM_LBUTTONDOWN", "w:WM_LBUTTONUP"}},
      {"too far apart", kDoubleClickClass, 60,
       {"w:WM_LBUTTONDOWN", "w:WM_LBUTTONUP", "w:WM_LBUTTONDOWN", "w:WM_LBUTTONUP"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HWND w = Make("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, 0, 0, c.cls);
    // Pumping before the log is cleared keeps creation and show messages out of the checked
    // sequence.
    Pump();
    Log().clear();
    Click(50, 50);
    Click(c.secondX, 50);
    Pump();
    EXPECT_EQ(Sequence({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK}), c.expected);
    DestroyWindow(w);
  }
}

// b is made first and a last, so a starts active. 350,50 lies in b, which spans x 300 to 400. b is
// asked with WM_MOUSEACTIVATE, then a is deactivated and b activated, all before the button
// message.
TEST_F(InputTest, ClickingAnInactiveWindowActivatesIt) {
  HWND b = Make("b", WS_POPUP | WS_VISIBLE, 300, 0, 100, 100);
  HWND a = Make("a", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  ASSERT_EQ(GetActiveWindow(), a);
  Log().clear();
  Click(350, 50);
  Pump();
  EXPECT_EQ(GetActiveWindow(), b);
  EXPECT_EQ(GetFocus(), b);
  EXPECT_EQ(Sequence({WM_MOUSEACTIVATE, WM_ACTIVATE, WM_LBUTTONDOWN}),
            (Strings{"b:WM_MOUSEACTIVATE", "a:WM_ACTIVATE", "b:WM_ACTIVATE", "b:WM_LBUTTONDOWN"}));
  const Logged* activate = nullptr;
  for (const Logged& l : Log())
    if (l.window == "b" && l.message == WM_ACTIVATE) activate = &l;
  ASSERT_TRUE(activate);
  EXPECT_EQ(LOWORD(activate->wParam), WA_CLICKACTIVE);
  // For the newly active window, lParam is the window that lost activation.
  EXPECT_EQ(reinterpret_cast<HWND>(activate->lParam), a);
}

// w spans x 100 to 400 with a sizing frame of 4. The close box centre is 400 - 4 - 2 - 8 = 386.
// Each further box lies 16 + 2 to the left: maximise at 368, minimise at 350. y 112 is 100 + 4 +
// 8, mid-caption. d has a dialog frame of 3, so 501 is on its non-sizing border, and at 506 there
// is only caption.
TEST_F(InputTest, HitTestingTheFrame) {
  HWND w = Make("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
  HWND d = Make("d", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 500, 100, 200, 100, nullptr, 0,
                WS_EX_DLGMODALFRAME);
  const struct {
    const char* what;
    HWND window;
    int x, y;
    LRESULT hit;
  } cases[] = {
      {"caption", w, 250, 110, HTCAPTION},
      {"close box", w, 100 + 300 - 4 - 2 - 8, 100 + 4 + 8, HTCLOSE},
      {"maximise box", w, 100 + 300 - 4 - 2 - 16 - 2 - 8, 112, HTMAXBUTTON},
      {"minimise box", w, 100 + 300 - 4 - 2 - 16 - 2 - 16 - 8, 112, HTMINBUTTON},
      {"system menu icon", w, 106, 112, HTSYSMENU},
      {"client", w, 250, 200, HTCLIENT},
      {"sizing frame, left", w, 101, 200, HTLEFT},
      {"sizing frame, bottom right corner", w, 398, 298, HTBOTTOMRIGHT},
      {"outside", w, 50, 50, HTNOWHERE},
      {"a modal frame has no system menu icon", d, 506, 112, HTCAPTION},
      {"nor sizing", d, 501, 150, HTBORDER},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The point is packed in screen coordinates and sent directly, without going through input.
    EXPECT_EQ(SendMessageA(c.window, WM_NCHITTEST, 0, MAKELPARAM(c.x, c.y)), c.hit);
  }
}

// For this pop-up with a dialog frame of 3, the close box centre is at x 300 - 3 - 2 - 8 = 287 and
// y 112. Only a release on the box itself produces SC_CLOSE.
TEST_F(InputTest, TheCloseBoxActsOnRelease) {
  HWND w = Make("w", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 100, 100, 200, 150);
  Override() = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // Returning a value answers WM_CLOSE instead of letting default handling destroy the window,
    // so the same window serves both cases and still exists at the end.
    if (m == WM_CLOSE) return 0;  // the window stays, as the main window's does
    return std::nullopt;
  };
  const int closeX = 100 + 200 - 3 - 2 - 8, closeY = 100 + 3 + 2 + 7;
  const struct {
    const char* what;
    int upX;
    Strings expected;
  } cases[] = {
      {"pressed and released on the box", closeX,
       {"w:WM_NCLBUTTONDOWN", "w:WM_NCLBUTTONUP", "w:WM_SYSCOMMAND", "w:WM_CLOSE"}},
      {"released elsewhere", 150, {"w:WM_NCLBUTTONDOWN", "w:WM_NCLBUTTONUP"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Log().clear();
    platform::InjectMouse(closeX, closeY, 1, true);
    platform::InjectMouse(c.upX, closeY, 1, false);
    Pump();
    EXPECT_EQ(Sequence({WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_SYSCOMMAND, WM_CLOSE}), c.expected);
    if (const Logged* command = First(WM_SYSCOMMAND)) {
      // The low four bits of a WM_SYSCOMMAND code are masked off before comparing, as Win32
      // reserves them.
      EXPECT_EQ(command->wParam & 0xFFF0, static_cast<WPARAM>(SC_CLOSE));
    }
  }
  EXPECT_TRUE(IsWindow(w));
}

// With the second argument set, the focused child gets two WM_SYSKEYDOWN messages. The close is
// then carried out on top, the active top-level window, and destroying top destroys child after
// it.
TEST_F(InputTest, AltF4ClosesTheActiveWindowFromWhereverTheFocusIs) {
  HWND top = Make("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
  HWND child = Make("child", WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, top, 1);
  SetFocus(child);
  Log().clear();
  ASSERT_TRUE(platform::SendKey(VK_F4));
  Pump();
  EXPECT_EQ(Count("top", WM_CLOSE), 0) << "F4 alone does nothing";
  ASSERT_TRUE(platform::SendKey(VK_F4, true));
  Pump();
  EXPECT_EQ(Sequence({WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}),
            (Strings{"child:WM_SYSKEYDOWN", "child:WM_SYSKEYDOWN", "top:WM_SYSCOMMAND", "top:WM_CLOSE",
                     "top:WM_DESTROY", "child:WM_DESTROY"}));
  EXPECT_FALSE(IsWindow(top));
}

TEST_F(InputTest, KeysGoToTheFocusWindowAndBecomeCharacters) {
  HWND top = Make("top", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
  HWND edit = Make("edit", WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, top, 1);
  SetFocus(edit);
  Log().clear();
  ASSERT_TRUE(platform::SendKey('A'));
  Pump();
  EXPECT_EQ(Sequence({WM_KEYDOWN, WM_CHAR, WM_KEYUP}), (Strings{"edit:WM_KEYDOWN", "edit:WM_CHAR", "edit:WM_KEYUP"}));
  // The key 'A' arrives as the character 'a' when no shift key is involved.
  EXPECT_EQ(First(WM_CHAR)->wParam, static_cast<WPARAM>('a'));
  EXPECT_FALSE(GetKeyState('A') & 0x8000) << "released by the time its key-up was taken";

  // With the focus set to nothing, keys go to the active window top, and plain keys such as Enter
  // arrive as WM_SYSKEYDOWN.
  SetFocus(nullptr);
  Log().clear();
  ASSERT_TRUE(platform::SendKey(VK_RETURN));
  Pump();
  EXPECT_EQ(Sequence({WM_KEYDOWN, WM_SYSKEYDOWN}), (Strings{"top:WM_SYSKEYDOWN"}))
      << "without a focus the active window gets system keys";
}

// SetCapture returns the previous capture window, which is none here. a is at 0,0, so its client
// coordinates equal screen coordinates, and the move over b arrives at a with x 250.
TEST_F(InputTest, CaptureTakesTheMouseWherever) {
  HWND a = Make("a", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  Make("b", WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
  EXPECT_EQ(SetCapture(a), nullptr);
  Log().clear();
  platform::InjectMouse(250, 50, 0, false);
  Pump();
  const Logged* move = First(WM_MOUSEMOVE);
  ASSERT_TRUE(move);
  EXPECT_EQ(move->window, "a");
  EXPECT_EQ(GET_X_LPARAM(move->lParam), 250);
  Log().clear();
  ReleaseCapture();
  // Releasing capture tells the window that loses it.
  EXPECT_EQ(Sequence({WM_CAPTURECHANGED}), (Strings{"a:WM_CAPTURECHANGED"}));
  EXPECT_EQ(GetCapture(), nullptr);
  platform::InjectMouse(250, 50, 0, false);
  Pump();
  EXPECT_EQ(First(WM_MOUSEMOVE)->window, "b");
}

class ActivationTest : public WindowTest {};

// b was made last, so it has both focus and activation. Setting focus on a's child first
// deactivates b and activates a. Activation hands focus to a, and a then passes it on to child.
TEST_F(ActivationTest, FocusOnAnInactiveWindowActivatesItFirst) {
  HWND a = Make("a", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND child = Make("child", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, a, 1);
  HWND b = Make("b", WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
  ASSERT_EQ(GetFocus(), b);
  Log().clear();
  EXPECT_EQ(SetFocus(child), b) << "the focus before the call";
  EXPECT_EQ(Sequence({WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS}),
            (Strings{"b:WM_ACTIVATE", "a:WM_ACTIVATE", "b:WM_KILLFOCUS", "a:WM_SETFOCUS", "a:WM_KILLFOCUS",
                     "child:WM_SETFOCUS"}));
  for (const Logged& l : Log()) {
    if (l.window == "a" && l.message == WM_KILLFOCUS) {
      // The wParam of WM_KILLFOCUS names the window taking the focus. The wParam of WM_SETFOCUS
      // names the window that lost it.
      EXPECT_EQ(reinterpret_cast<HWND>(l.wParam), child);
    }
    if (l.window == "child" && l.message == WM_SETFOCUS) {
      EXPECT_EQ(reinterpret_cast<HWND>(l.wParam), a);
    }
  }
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(GetForegroundWindow(), a);
  // The second call returns child as the previous focus.
  EXPECT_EQ(SetFocus(child), child) << "no change, no messages";
}

// hidden is never shown, yet it still gets WM_ACTIVATEAPP with main and page. The steps run in
// order. Once page is destroyed it no longer appears, and hiding the last visible window turns the
// application off and leaves no active window.
TEST_F(ActivationTest, TheApplicationIsActivatedAndDeactivatedAsAWhole) {
  HWND hidden = Make("hidden", WS_POPUP, 0, 0, 10, 10);
  HWND main = Make("main", WS_POPUP, 0, 0, 100, 100);
  HWND page = Make("page", WS_POPUP, 0, 0, 50, 50, main);
  auto activateApp = [] {
    Strings out;
    for (const Logged& l : Log())
      if (l.message == WM_ACTIVATEAPP) out.push_back(l.window + (l.wParam ? ":on" : ":off"));
    return out;
  };
  const struct {
    const char* what;
    std::function<void()> step;
    Strings expected;
    HWND active;
  } steps[] = {
      {"the first window shown", [&] { ShowWindow(main, SW_SHOW); }, {"page:on", "main:on", "hidden:on"}, main},
      {"another window of the application", [&] { ShowWindow(page, SW_SHOW); }, {}, page},
      {"an owned window goes: its owner takes over", [&] { DestroyWindow(page); }, {}, main},
      {"the last visible window goes", [&] { ShowWindow(main, SW_HIDE); }, {"main:off", "hidden:off"}, nullptr},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    Log().clear();
    s.step();
    EXPECT_EQ(activateApp(), s.expected);
    EXPECT_EQ(GetActiveWindow(), s.active);
  }
  (void)hidden;
}

// EnableWindow returns whether the window was disabled before the call. The focus is taken away
// before WM_ENABLE arrives.
TEST_F(ActivationTest, DisablingOrHidingTheFocusWindowTakesTheFocusAway) {
  HWND top = Make("top", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND child = Make("child", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top, 1);
  SetFocus(child);
  Log().clear();
  EXPECT_FALSE(EnableWindow(child, FALSE)) << "it was enabled";
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(Sequence({WM_KILLFOCUS, WM_ENABLE}), (Strings{"child:WM_KILLFOCUS", "child:WM_ENABLE"}));
  EXPECT_FALSE(IsWindowEnabled(child));
  EXPECT_TRUE(EnableWindow(child, FALSE)) << "already disabled: no change";
  EXPECT_TRUE(EnableWindow(child, TRUE));
  SetFocus(child);
  ShowWindow(child, SW_HIDE);
  EXPECT_EQ(GetFocus(), top) << "the parent takes the focus of a hidden child";
}

// FlashWindow returns whether the caption looked active before the call. a, which is inactive,
// turns active on its first flash. b was made last and is active, so it reports TRUE each time
// with FALSE passed.
TEST_F(ActivationTest, FlashWindowTurnsTheCaptionLookOver) {
  HWND a = Make("a", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 100, 100);
  HWND b = Make("b", WS_POPUP | WS_CAPTION | WS_VISIBLE, 200, 0, 100, 100);
  EXPECT_FALSE(FlashWindow(a, TRUE)) << "inactive before";
  EXPECT_TRUE(FlashWindow(a, TRUE)) << "shown active by the first flash";
  EXPECT_TRUE(FlashWindow(b, FALSE)) << "b is active";
  EXPECT_TRUE(FlashWindow(b, FALSE));
}

}  // namespace
}  // namespace quendel_test
