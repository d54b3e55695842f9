// Scroll bars: the scroll information of window bars and of the "ScrollBar" control.
#include <gtest/gtest.h>

#include "tests/platform/user/ui_test_support.h"

namespace quendel_test {
namespace {

// Every test here inherits UiTest's SetUp and TearDown, so each one starts with a reset window
// system, default dialog colours and an empty recording.
class ScrollBarTest : public UiTest {};

TEST_F(ScrollBarTest, PositionsStayWithinRangeLessPage) {
  HWND parent = CreateParentWindow();
  HWND bar = CreateWindowExA(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 10, 10, 16, 120, parent,
                             reinterpret_cast<HMENU>(77), nullptr, nullptr);
  ASSERT_NE(bar, nullptr);
  const struct {
    UINT mask;
    int min, max;
    UINT page;
    int pos;
    int expectedPos;
    UINT expectedPage;
  } cases[] = {
      {SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 50, 50, 10},
      {SIF_POS, 0, 0, 0, 95, 90, 10},
      {SIF_POS, 0, 0, 0, -4, 0, 10},
      {SIF_PAGE, 0, 0, 200, 0, 0, 100},  // a page larger than the range shrinks to it
      {SIF_RANGE | SIF_PAGE | SIF_POS, 10, 20, 0, 30, 20, 0},
  };
  for (const auto& c : cases) {
    // The brace order follows SCROLLINFO: cbSize, fMask, nMin, nMax, nPage, nPos, nTrackPos.
    // Fields outside the mask are ignored.
    SCROLLINFO si{sizeof si, c.mask, c.min, c.max, c.page, c.pos, 0};
    // SetScrollInfo's return value is the position after clamping, so it is checked against the
    // same expected position as the stored nPos.
    int returned = SetScrollInfo(bar, SB_CTL, &si, TRUE);
    SCROLLINFO got{sizeof got, SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &got));
    EXPECT_EQ(returned, c.expectedPos);
    EXPECT_EQ(got.nPos, c.expectedPos);
    EXPECT_EQ(got.nPage, c.expectedPage);
    // SBM_GETPOS must report the same clamped position as GetScrollInfo.
    EXPECT_EQ(SendMessageA(bar, SBM_GETPOS, 0, 0), c.expectedPos);
  }
  // A zero mask asks for nothing, and GetScrollInfo then reports failure. This holds for the
  // control and for the parent's vertical window bar alike.
  SCROLLINFO none{sizeof none, 0, 0, 0, 0, 0, 0};
  EXPECT_FALSE(GetScrollInfo(bar, SB_CTL, &none));
  EXPECT_FALSE(GetScrollInfo(parent, SB_VERT, &none));
}

// The bar is 16 by 120 pixels with position 50 in 0..99. The y values hit the top arrow (3), the
// bottom arrow (116), and the trough above (20) and below (95) the thumb. Each click must produce
// its line or page code first and SB_ENDSCROLL last.
TEST_F(ScrollBarTest, ControlTellsItsParentWhereItWasClicked) {
  HWND parent = CreateParentWindow();
  HWND bar = CreateWindowExA(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 10, 10, 16, 120, parent,
                             reinterpret_cast<HMENU>(77), nullptr, nullptr);
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 50, 0};
  SetScrollInfo(bar, SB_CTL, &si, TRUE);
  const struct {
    int y;
    int code;
  } clicks[] = {{3, SB_LINEUP}, {116, SB_LINEDOWN}, {20, SB_PAGEUP}, {95, SB_PAGEDOWN}};
  for (const auto& c : clicks) {
    // The recording is cleared so that only this click's notifications are counted.
    Recording().clear();
    // Press and release queued together: the bar follows the mouse in a loop of its own
    // until the release, which a headless run cannot give later.
    POINT p{8, c.y};
    // The injected coordinates are screen coordinates, so the client point is converted first.
    ClientToScreen(bar, &p);
    // Unlike Mouse in the support code, this sends no separate movement first. Both button events
    // are queued before Pump runs.
    platform::InjectMouse(p.x, p.y, 1, true);
    platform::InjectMouse(p.x, p.y, 1, false);
    Pump();
    std::vector<int> codes;
    // ParentProc records WM_VSCROLL with the control's handle in lParam and the scroll code in the
    // low word of wParam. Bars of other windows are filtered out here.
    for (const Recorded& r : Recording())
      if (r.msg == WM_VSCROLL && reinterpret_cast<HWND>(r.lp) == bar) codes.push_back(LOWORD(r.wp));
    // At least two codes are needed, because the first and the last are checked separately.
    ASSERT_GE(codes.size(), 2u) << c.y;
    EXPECT_EQ(codes.front(), c.code) << c.y;
    EXPECT_EQ(codes.back(), SB_ENDSCROLL) << c.y;
  }
}

// Registration is not checked: the class only needs to exist for the next line. DefWindowProcA
// supplies all window behaviour.
TEST_F(ScrollBarTest, WindowBarsComeAndGoWithTheRange) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "ScrollingWindow";
  RegisterClassA(&wc);
  HWND w = CreateWindowExA(0, "ScrollingWindow", "w", WS_OVERLAPPED | WS_VISIBLE | WS_VSCROLL, 0, 0, 200, 200,
                           nullptr, nullptr, nullptr, nullptr);
  // This width is measured while WS_VSCROLL is still set, and it is compared against the width
  // without the bar.
  RECT withBar{};
  GetClientRect(w, &withBar);
  // Range 0..9 is 10 units and a page of 20 covers all of it. Nothing is left to scroll, so the
  // bar is hidden and WS_VSCROLL is cleared.
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE, 0, 9, 20, 0, 0};
  SetScrollInfo(w, SB_VERT, &si, TRUE);
  EXPECT_FALSE(GetWindowLongA(w, GWL_STYLE) & WS_VSCROLL);
  RECT without{};
  GetClientRect(w, &without);
  // Hiding the bar widens the client area by exactly the system's vertical bar width.
  EXPECT_EQ(without.right - withBar.right, GetSystemMetrics(SM_CXVSCROLL));
  // A page of 5 is smaller than the 10 units, so scrolling is possible again and the bar
  // reappears.
  si.nPage = 5;
  SetScrollInfo(w, SB_VERT, &si, TRUE);
  EXPECT_TRUE(GetWindowLongA(w, GWL_STYLE) & WS_VSCROLL);
  // SIF_DISABLENOSCROLL makes a page that covers the whole range disable the bar instead of hiding
  // it.
  si.fMask = SIF_PAGE | SIF_DISABLENOSCROLL;
  si.nPage = 20;
  SetScrollInfo(w, SB_VERT, &si, TRUE);
  EXPECT_TRUE(GetWindowLongA(w, GWL_STYLE) & WS_VSCROLL) << "kept, disabled";
}

}  // namespace
}  // namespace quendel_test
