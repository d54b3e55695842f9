// Sizes and places: frames of the Windows 95 look, coordinate conversions, moving and
// sizing with their messages, show states, system metrics and colours, rectangles.
#include "tests/platform/user/window_fixture.h"

namespace quendel_test {
namespace {

using Strings = std::vector<std::string>;

class GeometryTest : public WindowTest {};

constexpr DWORD kModalFrame = 0x80;  // DS_MODALFRAME

// Each row starts from the client rectangle 0,0,100,100 and checks all four edges. For the
// overlapped row the sides grow by the sizing frame of 4 and the top by 4 plus an 18-pixel
// caption, giving -4,-22,104,104. A menu bar adds another 18 to the top, giving -40. A tool window
// with dialog frame 3 has -19 at the top, so its caption is 16.
TEST_F(GeometryTest, AdjustWindowRectExUsesWindows95Frames) {
  const struct {
    const char* what;
    DWORD style, exStyle;
    BOOL menu;
    RECT expected;  // from the client rectangle 0,0,100,100
  } cases[] = {
      {"overlapped window: sizing frame 4, caption 18", WS_OVERLAPPEDWINDOW, 0, FALSE, {-4, -22, 104, 104}},
      {"with a menu bar", WS_OVERLAPPEDWINDOW, 0, TRUE, {-4, -40, 104, 104}},
      {"captioned pop-up: dialog frame 3", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, FALSE, {-3, -21, 103, 103}},
      {"modal frame without caption", WS_POPUP, WS_EX_DLGMODALFRAME, FALSE, {-3, -3, 103, 103}},
      {"thin border", WS_POPUP | WS_BORDER, 0, FALSE, {-1, -1, 101, 101}},
      {"bare pop-up", WS_POPUP, 0, FALSE, {0, 0, 100, 100}},
      {"sunken client edge", WS_CHILD, WS_EX_CLIENTEDGE, FALSE, {-2, -2, 102, 102}},
      {"static edge inside a border", WS_CHILD | WS_BORDER, WS_EX_STATICEDGE, FALSE, {-2, -2, 102, 102}},
      {"tool window caption", WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, FALSE, {-3, -19, 103, 103}},
  };
  for (const auto& c : cases) {
    // SCOPED_TRACE attaches the row's text to any failure, so a failing row in the table can be
    // told apart from the others.
    SCOPED_TRACE(c.what);
    RECT r{0, 0, 100, 100};
    // An ASSERT here ends the whole test, not only this row, because the edge checks below would
    // mean nothing if the call failed.
    ASSERT_TRUE(AdjustWindowRectEx(&r, c.style, c.menu, c.exStyle));
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.bottom, c.expected.bottom);
  }
}

// Real windows are created, and their client rectangles are grown back by the windows' own styles.
// Each result must match the 300 by 200 size given at creation, so the frame and the client area
// add up.
TEST_F(GeometryTest, ClientAreaIsWhatTheFrameLeaves) {
  const struct {
    const char* what;
    DWORD style, exStyle;
    const char* cls;
  } cases[] = {
      {"overlapped", WS_OVERLAPPEDWINDOW, 0, kTestClass},
      {"dialog-like pop-up", WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, kTestClass},
      {"scroll bars take their room", WS_POPUP | WS_BORDER | WS_VSCROLL | WS_HSCROLL, 0, kTestClass},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The window is placed at 50,40 and sized 300 by 200, so its bottom is 40 + 200 = 240.
    HWND h = Make("w", c.style, 50, 40, 300, 200, nullptr, 0, c.exStyle, c.cls);
    RECT window, client;
    GetWindowRect(h, &window);
    GetClientRect(h, &client);
    EXPECT_EQ(window.left, 50);
    EXPECT_EQ(window.bottom, 240);
    RECT adjusted = client;
    // The styles are read back from the window rather than taken from the case, so any bits the
    // window carries after creation are counted by the adjustment too.
    AdjustWindowRectEx(&adjusted, static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(h, GWL_EXSTYLE)));
    // Only WS_VSCROLL is tested, and its width is added to both dimensions. This holds because the
    // one scroll-bar case sets both bars, and SM_CXVSCROLL and SM_CYHSCROLL are both 16.
    int bars = (c.style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    EXPECT_EQ(adjusted.right - adjusted.left + bars, 300);
    EXPECT_EQ(adjusted.bottom - adjusted.top + bars, 200);
  }
}

// A class named #32770 with kModalFrame in its style gets a dialog frame of 3 on each side and no
// caption: 426 - 6 = 420 and 274 - 6 = 268.
TEST_F(GeometryTest, DialogClassModalFrameStyleGivesTheDialogFrame) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "#32770";
  // RegisterClassA fails if the class already exists, and in that case finding it with
  // GetClassInfoA still passes, so either way the class is usable.
  ASSERT_TRUE(RegisterClassA(&wc) || GetClassInfoA(nullptr, "#32770", &wc));
  HWND dialog = CreateWindowExA(0, "#32770", "", WS_POPUP | kModalFrame, 0, 0, 426, 274, nullptr, nullptr, nullptr,
                                nullptr);
  RECT client;
  GetClientRect(dialog, &client);
  EXPECT_EQ(client.right, 420);
  EXPECT_EQ(client.bottom, 268);
}

// top sits at 100,50 with a 1-pixel border, so its client area starts at 101,51. child is at 10,20
// inside that, plus its own border, giving 112,72. inner has no border and adds 5,6, giving
// 117,78.
TEST_F(GeometryTest, CoordinatesThroughNestedWindows) {
  HWND top = Make("top", WS_POPUP | WS_BORDER, 100, 50, 400, 300);
  HWND child = Make("child", WS_CHILD | WS_BORDER, 10, 20, 200, 100, top, 1);
  HWND inner = Make("inner", WS_CHILD, 5, 6, 20, 20, child, 2);
  const struct {
    HWND window;
    POINT clientOrigin;  // on the screen
  } cases[] = {{top, {101, 51}}, {child, {101 + 10 + 1, 51 + 20 + 1}}, {inner, {112 + 5, 72 + 6}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(NameOf(c.window));
    POINT p{0, 0};
    ClientToScreen(c.window, &p);
    EXPECT_EQ(p.x, c.clientOrigin.x);
    EXPECT_EQ(p.y, c.clientOrigin.y);
    // Converting back must land exactly on 0,0, so the two conversions are exact inverses.
    ScreenToClient(c.window, &p);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
  }
  // The window rectangle of child starts outside its border: 101 + 10 = 111 and 51 + 20 = 71.
  RECT r;
  GetWindowRect(child, &r);
  EXPECT_EQ(r.left, 111);
  EXPECT_EQ(r.top, 71);
  POINT pts[2] = {{0, 0}, {3, 4}};
  // The offset from inner's client area to top's is 117 - 101 = 16 and 78 - 51 = 27. The return
  // value packs these as signed shorts, x in the low word and y in the high word.
  int offset = MapWindowPoints(inner, top, pts, 2);
  EXPECT_EQ(pts[0].x, 16);
  EXPECT_EQ(pts[1].y, 4 + 27);
  EXPECT_EQ(static_cast<short>(LOWORD(offset)), 16);
  EXPECT_EQ(static_cast<short>(HIWORD(offset)), 27);
  POINT screen{0, 0};
  // A null target means screen coordinates, so 0 becomes 117.
  MapWindowPoints(inner, nullptr, &screen, 1);
  EXPECT_EQ(screen.x, 117);
}

// The cases run in order on one window, and each starts where the previous one left it. The
// "nothing" row asks for 10,20 and 50 by 60, which the "move" and "size" rows have already set. It
// therefore gets no WM_NCCALCSIZE, WM_MOVE or WM_SIZE.
TEST_F(GeometryTest, MovingAndSizingSendOnlyWhatChanged) {
  HWND h = Make("w", WS_POPUP | WS_BORDER, 0, 0, 100, 100);
  const struct {
    const char* what;
    int x, y, cx, cy;
    UINT flags;
    Strings expected;
  } cases[] = {
      {"move", 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER,
       {"w:WM_WINDOWPOSCHANGING", "w:WM_WINDOWPOSCHANGED", "w:WM_MOVE"}},
      {"size", 0, 0, 50, 60, SWP_NOMOVE | SWP_NOZORDER,
       {"w:WM_WINDOWPOSCHANGING", "w:WM_NCCALCSIZE", "w:WM_WINDOWPOSCHANGED", "w:WM_SIZE"}},
      {"nothing", 10, 20, 50, 60, SWP_NOZORDER, {"w:WM_WINDOWPOSCHANGING", "w:WM_WINDOWPOSCHANGED"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Log().clear();
    // SWP_NOACTIVATE is added so each call changes only position and size.
    SetWindowPos(h, nullptr, c.x, c.y, c.cx, c.cy, c.flags | SWP_NOACTIVATE);
    EXPECT_EQ(Sequence({WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}), c.expected);
  }
  Log().clear();
  // The new window is 80 by 90 at 30,40, so inside the 1-pixel border the client area is 78 by 88
  // and starts at 31,41.
  MoveWindow(h, 30, 40, 80, 90, FALSE);
  const Logged* size = nullptr;
  const Logged* move = nullptr;
  // The last logged WM_SIZE and WM_MOVE are kept, if either is sent more than once.
  for (const Logged& l : Log()) {
    if (l.message == WM_SIZE) size = &l;
    if (l.message == WM_MOVE) move = &l;
  }
  ASSERT_TRUE(size && move);
  EXPECT_EQ(size->wParam, static_cast<WPARAM>(SIZE_RESTORED));
  EXPECT_EQ(LOWORD(size->lParam), 78);  // the client area inside the one-pixel border
  EXPECT_EQ(HIWORD(size->lParam), 88);
  EXPECT_EQ(LOWORD(move->lParam), 31);  // where the client area starts
  EXPECT_EQ(HIWORD(move->lParam), 41);
}

// The hook changes cx in the WINDOWPOS and returns nullopt, so normal processing goes on with the
// altered width. The result is 33 wide from x 0, while the height stays at the requested 200.
TEST_F(GeometryTest, ChangesMadeInWindowPosChangingAreApplied) {
  HWND h = Make("w", WS_POPUP, 0, 0, 100, 100);
  Override() = [](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
    if (m == WM_WINDOWPOSCHANGING) reinterpret_cast<WINDOWPOS*>(l)->cx = 33;
    return std::nullopt;
  };
  MoveWindow(h, 0, 0, 200, 200, TRUE);
  RECT r;
  GetWindowRect(h, &r);
  EXPECT_EQ(r.right, 33);
  EXPECT_EQ(r.bottom, 200);
}

// Minimised, the window moves to the bottom-left of the 600-pixel-high screen and takes the
// SM_CXMINIMIZED by SM_CYMINIMIZED size. Restoring brings back 95 to 95 + 610 = 705. Maximised,
// the client area spans the 800-pixel screen width. Restoring after that gives the 610 width
// again.
TEST_F(GeometryTest, MinimisingAndRestoring) {
  HWND h = Make("main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 95, 0, 610, 600);
  HWND page = Make("page", WS_POPUP | WS_VISIBLE, 200, 100, 300, 200, h);
  Log().clear();
  EXPECT_TRUE(ShowWindow(h, SW_SHOWMINIMIZED));
  EXPECT_TRUE(IsIconic(h));
  // page was created with h passed as its parent. As a pop-up this makes h its owner, and owned
  // pop-ups are hidden along with their owner.
  EXPECT_FALSE(IsWindowVisible(page)) << "owned pop-ups go with their owner";
  RECT r;
  GetWindowRect(h, &r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.bottom, 600);
  EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXMINIMIZED));
  EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYMINIMIZED));
  GetClientRect(h, &r);
  EXPECT_TRUE(IsRectEmpty(&r));
  bool minimizedSize = false;
  // The whole log is scanned, because other messages are sent in between during minimising.
  for (const Logged& l : Log()) minimizedSize |= l.window == "main" && l.message == WM_SIZE && l.wParam == SIZE_MINIMIZED;
  EXPECT_TRUE(minimizedSize);

  ShowWindow(h, SW_RESTORE);
  EXPECT_FALSE(IsIconic(h));
  EXPECT_TRUE(IsWindowVisible(page));
  GetWindowRect(h, &r);
  EXPECT_EQ(r.left, 95);
  EXPECT_EQ(r.right, 705);

  ShowWindow(h, SW_MAXIMIZE);
  EXPECT_TRUE(IsZoomed(h));
  GetClientRect(h, &r);
  EXPECT_EQ(r.right, 800);
  ShowWindow(h, SW_RESTORE);
  GetWindowRect(h, &r);
  EXPECT_EQ(r.right - r.left, 610);
}

// The steps depend on their order. The window starts hidden, so the first SW_HIDE reports FALSE,
// and SW_SHOW after SW_SHOWNA reports TRUE.
TEST_F(GeometryTest, ShowWindowReportsThePreviousVisibility) {
  HWND h = Make("w", WS_POPUP, 0, 0, 10, 10);
  const struct {
    int command;
    BOOL wasVisible;
    bool visibleAfter;
  } steps[] = {{SW_HIDE, FALSE, false}, {SW_SHOWNA, FALSE, true}, {SW_SHOW, TRUE, true}, {SW_HIDE, TRUE, false}};
  for (const auto& s : steps) {
    EXPECT_EQ(ShowWindow(h, s.command), s.wasVisible) << s.command;
    EXPECT_EQ(IsWindowVisible(h) != FALSE, s.visibleAfter) << s.command;
  }
  // child has WS_VISIBLE itself, but parent was never shown.
  HWND parent = Make("parent", WS_POPUP, 0, 0, 100, 100);
  HWND child = Make("child", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent);
  EXPECT_FALSE(IsWindowVisible(child)) << "a hidden parent hides its children";
}

// Index 9999 is not a known metric, so it reads 0.
TEST_F(GeometryTest, Windows95MetricsAndColours) {
  const struct {
    int index;
    int value;
  } metrics[] = {{SM_CXSCREEN, 800},   {SM_CYSCREEN, 600},   {SM_CXVSCROLL, 16},  {SM_CYHSCROLL, 16},
                 {SM_CYCAPTION, 18},   {SM_CXBORDER, 1},     {SM_CXDLGFRAME, 3},  {SM_CXFRAME, 4},
                 {SM_CXHTHUMB, 16},    {SM_CYVTHUMB, 16},    {SM_CXICON, 32},     {SM_CXSMICON, 16},
                 {SM_CXSIZE, 18},      {SM_CXEDGE, 2},       {SM_CXDOUBLECLK, 4}, {SM_CXMINIMIZED, 160},
                 {SM_CYMINIMIZED, 24}, {SM_CXMAXIMIZED, 808}, {9999, 0}};
  // The index is streamed into the failure message, so a failing entry in the table can be
  // identified.
  for (const auto& m : metrics) EXPECT_EQ(GetSystemMetrics(m.index), m.value) << m.index;
  const struct {
    int index;
    COLORREF color;
  } colors[] = {{COLOR_SCROLLBAR, RGB(192, 192, 192)},     {COLOR_BACKGROUND, RGB(0, 128, 128)},
                {COLOR_ACTIVECAPTION, RGB(0, 0, 128)},     {COLOR_INACTIVECAPTION, RGB(128, 128, 128)},
                {COLOR_WINDOW, RGB(255, 255, 255)},        {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
                {COLOR_CAPTIONTEXT, RGB(255, 255, 255)},   {COLOR_HIGHLIGHT, RGB(0, 0, 128)},
                {COLOR_BTNFACE, RGB(192, 192, 192)},       {COLOR_BTNSHADOW, RGB(128, 128, 128)},
                {COLOR_GRAYTEXT, RGB(128, 128, 128)},      {COLOR_INACTIVECAPTIONTEXT, RGB(192, 192, 192)},
                {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},  {COLOR_3DDKSHADOW, RGB(0, 0, 0)},
                {COLOR_3DLIGHT, RGB(192, 192, 192)},       {COLOR_INFOBK, RGB(255, 255, 225)}};
  for (const auto& c : colors) {
    EXPECT_EQ(GetSysColor(c.index), c.color) << c.index;
    EXPECT_NE(GetSysColorBrush(c.index), nullptr);
  }
  // Two calls give the same handle, so brushes are not made anew on each call.
  EXPECT_EQ(GetSysColorBrush(COLOR_WINDOW), GetSysColorBrush(COLOR_WINDOW)) << "one stock brush per colour";
  // 99 is not a colour index, so no brush is returned.
  EXPECT_EQ(GetSysColorBrush(99), nullptr);
  RECT work;
  // The work area's right edge equals the full screen width of 800.
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work.right, 800);
}

// This is a plain test with no fixture and no windows. The second row shows that rectangles
// sharing an edge at x 10 do not intersect, because right edges are exclusive. The third row's b
// has left equal to right and is empty: it neither intersects nor widens the union.
TEST(RectTest, RectangleHelpers) {
  const struct {
    RECT a, b;
    BOOL intersects;
    RECT intersection, unionRect;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 15, 15}, TRUE, {5, 5, 10, 10}, {0, 0, 15, 15}},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {0, 0, 0, 0}, {0, 0, 20, 10}},  // touching edges do not overlap
      {{0, 0, 10, 10}, {3, 3, 3, 8}, FALSE, {0, 0, 0, 0}, {0, 0, 10, 10}},     // an empty one adds nothing
  };
  for (const auto& c : cases) {
    RECT r;
    EXPECT_EQ(IntersectRect(&r, &c.a, &c.b), c.intersects);
    // Even when there is no intersection, r must come back as all zeros and not be left unset.
    EXPECT_TRUE(EqualRect(&r, &c.intersection));
    UnionRect(&r, &c.a, &c.b);
    EXPECT_TRUE(EqualRect(&r, &c.unionRect));
  }
  // SubtractRect shrinks a only when b covers a whole band across one side. A hole inside a leaves
  // a unchanged, and the call still reports non-empty.
  const struct {
    RECT a, b;
    BOOL nonEmpty;
    RECT result;
  } subtractions[] = {
      {{0, 0, 10, 10}, {0, 0, 10, 4}, TRUE, {0, 4, 10, 10}},    // a full-width band off the top
      {{0, 0, 10, 10}, {6, -1, 12, 11}, TRUE, {0, 0, 6, 10}},   // a full-height band off the right
      {{0, 0, 10, 10}, {2, 2, 4, 4}, TRUE, {0, 0, 10, 10}},     // a hole leaves the rectangle
      {{0, 0, 10, 10}, {-1, -1, 11, 11}, FALSE, {0, 0, 0, 0}},  // nothing left
  };
  for (const auto& s : subtractions) {
    RECT r;
    EXPECT_EQ(SubtractRect(&r, &s.a, &s.b), s.nonEmpty);
    EXPECT_TRUE(EqualRect(&r, &s.result));
  }
  RECT r;
  // 1,2,3,4 inflated by 1,2 becomes 0,0,4,6, and the offset of 10 moves it to 10,10,14,16.
  SetRect(&r, 1, 2, 3, 4);
  InflateRect(&r, 1, 2);
  OffsetRect(&r, 10, 10);
  const RECT moved{10, 10, 14, 16};
  EXPECT_TRUE(EqualRect(&r, &moved));
  EXPECT_TRUE(PtInRect(&r, POINT{10, 10}));
  EXPECT_FALSE(PtInRect(&r, POINT{14, 10})) << "the right edge is outside";
  SetRectEmpty(&r);
  EXPECT_TRUE(IsRectEmpty(&r));
  // A null pointer counts as empty.
  EXPECT_TRUE(IsRectEmpty(nullptr));
}

}  // namespace
}  // namespace quendel_test
