// Invalidation and painting: update areas, erasing, the order of painting, clipping,
// the pictures composed on the screen, and the drawing helpers DrawTextA and DrawEdge.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "tests/platform/user/window_fixture.h"

namespace quendel_test {
namespace {

using Strings = std::vector<std::string>;

// Screen::PixelRgb packs red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, and this
// repacks them with RGB so the result compares directly with the RGB(...) constants in the tests;
// for example 0x0000FF becomes RGB(0, 0, 255).
COLORREF ScreenColor(int x, int y) {
  uint32_t rgb = platform::Screen::Instance().PixelRgb(x, y);
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Compares all four edges one by one, so expectations can be written as plain RECT literals.
bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Fills the area being painted with a colour.
std::optional<LRESULT> PaintWith(HWND h, COLORREF color, const RECT* area = nullptr) {
  // BeginPaint and EndPaint bracket the fill, so the window's update area is validated and drawing
  // through the paint DC is clipped to it, even when `area` reaches far beyond the window;
  // returning 0 marks WM_PAINT as handled by the override.
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  HBRUSH brush = CreateSolidBrush(color);
  RECT all;
  GetClientRect(h, &all);
  FillRect(dc, area ? area : &all, brush);
  DeleteObject(brush);
  EndPaint(h, &ps);
  return 0;
}

// Make, Pump, Log, Count, Sequence and Override all come from WindowTest; this fixture adds
// nothing of its own.
class PaintTest : public WindowTest {};

TEST_F(PaintTest, UpdateAreaAndPaintStruct) {
  // Each invalidation is a rectangle, or nullopt for the whole client area, with its erase flag;
  // eraseAnswer is what WM_ERASEBKGND returns; erasedMessage says whether WM_ERASEBKGND must be
  // seen; fErase is the PAINTSTRUCT flag expected. Worked cases: {10,10,20,20} plus {30,5,40,15}
  // bound to {10,5,40,20}; {90,70,200,200} is cut to the 100 by 80 client area as {90,70,100,80};
  // an erase answer of 0 leaves fErase TRUE.
  const struct {
    const char* what;
    std::vector<std::pair<std::optional<RECT>, BOOL>> invalidations;
    LRESULT eraseAnswer;
    RECT expected;
    BOOL erasedMessage, fErase;
  } cases[] = {
      {"one rectangle, erased by the window", {{RECT{10, 10, 20, 20}, TRUE}}, 1, {10, 10, 20, 20}, TRUE, FALSE},
      {"two rectangles make their bounds, no erasing", {{RECT{10, 10, 20, 20}, FALSE}, {RECT{30, 5, 40, 15}, FALSE}},
       1, {10, 5, 40, 20}, FALSE, FALSE},
      {"the whole client area, left for the painter to erase", {{std::nullopt, TRUE}}, 0, {0, 0, 100, 80}, TRUE, TRUE},
      {"clipped to the client area", {{RECT{90, 70, 200, 200}, FALSE}}, 1, {90, 70, 100, 80}, FALSE, FALSE},
  };
  HWND h = Make("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80);
  // Lets the first paint after showing finish, so each case's update area holds only its own
  // invalidations.
  Pump();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PAINTSTRUCT seen{};
    // The override is replaced on every pass and captures `c` and `seen` by reference, so it
    // answers with this case's erase value and records the PAINTSTRUCT that BeginPaint fills in.
    Override() = [&](HWND hwnd, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (m == WM_ERASEBKGND) return c.eraseAnswer;
      if (m == WM_PAINT) {
        BeginPaint(hwnd, &seen);
        EndPaint(hwnd, &seen);
        return 0;
      }
      return std::nullopt;
    };
    for (const auto& [rect, erase] : c.invalidations) InvalidateRect(h, rect ? &*rect : nullptr, erase);
    RECT update;
    // FALSE asks GetUpdateRect not to erase; it returns nonzero only while an update area is
    // pending.
    EXPECT_TRUE(GetUpdateRect(h, &update, FALSE));
    EXPECT_TRUE(SameRect(update, c.expected));
    // Cleared after invalidating, so the counts below cover only what UpdateWindow sends.
    Log().clear();
    UpdateWindow(h);
    EXPECT_EQ(Count("w", WM_ERASEBKGND), c.erasedMessage ? 1 : 0);
    EXPECT_EQ(Count("w", WM_PAINT), 1);
    EXPECT_TRUE(SameRect(seen.rcPaint, c.expected));
    EXPECT_EQ(seen.fErase, c.fErase);
    // Painting must leave no update area, which also means the next case starts from a valid
    // window.
    EXPECT_FALSE(GetUpdateRect(h, &update, FALSE));
  }
}

TEST_F(PaintTest, ValidatingTakesAreasAway) {
  HWND h = Make("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80);
  Pump();
  InvalidateRect(h, nullptr, TRUE);
  RECT band{0, 0, 100, 30};
  // Taking the top 30 rows away from the whole 100 by 80 client area leaves {0,30,100,80}.
  ValidateRect(h, &band);
  RECT update;
  ASSERT_TRUE(GetUpdateRect(h, &update, FALSE));
  EXPECT_TRUE(SameRect(update, RECT{0, 30, 100, 80}));
  // A null rectangle validates everything, so the following Pump must bring no WM_PAINT.
  ValidateRect(h, nullptr);
  Log().clear();
  Pump();
  EXPECT_EQ(Count("w", WM_PAINT), 0);
}

TEST_F(PaintTest, ParentsPaintBeforeTheChildrenTheyCover) {
  const struct {
    const char* what;
    DWORD parentStyle;
    Strings expected;
  } cases[] = {
      {"a child under the invalid area is painted again, after its parent", 0,
       {"parent:WM_PAINT", "covered:WM_PAINT"}},
      {"a parent that clips its children leaves them alone", WS_CLIPCHILDREN, {"parent:WM_PAINT"}},
  };
  // The invalid square {0,0,40,40} overlaps "covered" at (10,10)-(60,60) but not "elsewhere" at
  // (200,100), so only "covered" can be painted again.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The windows are made anew on each pass and destroyed at its end, so the log names always
    // refer to this case's windows.
    HWND parent = Make("parent", WS_POPUP | WS_VISIBLE | c.parentStyle, 0, 0, 300, 200);
    Make("covered", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, parent, 1);
    Make("elsewhere", WS_CHILD | WS_VISIBLE, 200, 100, 50, 50, parent, 2);
    Pump();
    Log().clear();
    RECT r{0, 0, 40, 40};
    InvalidateRect(parent, &r, TRUE);
    Pump();
    // Only WM_PAINT entries are compared, in order, as window:message strings.
    EXPECT_EQ(Sequence({WM_PAINT}), c.expected);
    DestroyWindow(parent);
  }
}

TEST_F(PaintTest, FirstShowPaintsFrameBackgroundAndClientOfEveryWindow) {
  HWND parent = Make("parent", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 300, 200);
  Make("child", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 50, 50, parent, 1);
  Pump();
  // Each window's WM_PAINT is logged before its WM_NCPAINT and WM_ERASEBKGND, because those two
  // come from inside BeginPaint during the default paint handling; the parent finishes before its
  // child.
  EXPECT_EQ(Sequence({WM_NCPAINT, WM_ERASEBKGND, WM_PAINT}),
            (Strings{"parent:WM_PAINT", "parent:WM_NCPAINT", "parent:WM_ERASEBKGND", "child:WM_PAINT",
                     "child:WM_NCPAINT", "child:WM_ERASEBKGND"}))
      << "BeginPaint draws the frame and erases the background";
}

TEST_F(PaintTest, UpdateWindowPaintsAtOnceAndOnlyWhatIsInvalid) {
  HWND h = Make("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80);
  Pump();
  Log().clear();
  // With no update area UpdateWindow sends nothing.
  UpdateWindow(h);
  EXPECT_EQ(Count("w", WM_PAINT), 0);
  InvalidateRect(h, nullptr, FALSE);
  // No Pump comes between these two lines, so the single WM_PAINT must have been sent directly.
  UpdateWindow(h);
  EXPECT_EQ(Count("w", WM_PAINT), 1) << "without going through the queue";
}

TEST_F(PaintTest, APaintHandlerThatPaintsNothingIsNotAskedForever) {
  Make("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80);
  // The handler answers WM_PAINT without BeginPaint, so it never validates the update area itself;
  // exactly one WM_PAINT over a whole Pump shows the window is not asked again.
  Override() = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_PAINT) return 0;
    return std::nullopt;
  };
  Pump();
  EXPECT_EQ(Count("w", WM_PAINT), 1);
}

TEST_F(PaintTest, HiddenWindowsWaitUntilShown) {
  HWND h = Make("w", WS_POPUP, 0, 0, 100, 80);
  // The window has no WS_VISIBLE, so this invalidation must bring no WM_PAINT until it is shown.
  InvalidateRect(h, nullptr, TRUE);
  Pump();
  EXPECT_EQ(Count("w", WM_PAINT), 0);
  // SW_SHOWNA shows the window without activating it; the pending paint then arrives once.
  ShowWindow(h, SW_SHOWNA);
  Pump();
  EXPECT_EQ(Count("w", WM_PAINT), 1);
}

TEST_F(PaintTest, RedrawWindowFlags) {
  // WS_BORDER gives the parent a frame for RDW_FRAME to repaint, and WS_CLIPCHILDREN keeps the
  // child out unless RDW_ALLCHILDREN asks for it.
  HWND parent = Make("parent", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_BORDER, 0, 0, 200, 200);
  Make("child", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, parent, 1);
  Pump();
  const struct {
    const char* what;
    UINT flags;
    Strings expected;
  } cases[] = {
      {"invalidate and paint now, children too", RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN,
       {"parent:WM_PAINT", "child:WM_PAINT"}},
      {"with the frame", RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_NOCHILDREN,
       {"parent:WM_PAINT", "parent:WM_NCPAINT"}},
      {"invalidate, then validate", RDW_INVALIDATE | RDW_VALIDATE | RDW_UPDATENOW, {}},
      {"an internal paint", RDW_INTERNALPAINT | RDW_UPDATENOW, {"parent:WM_PAINT"}},
      {"erase now, paint later", RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW, {"parent:WM_ERASEBKGND"}},
  };
  // The cases run one after another on the same windows; the Pump at the end of each pass delivers
  // whatever was left pending, such as the WM_PAINT that "erase now, paint later" leaves behind,
  // so it cannot leak into the next case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Log().clear();
    // {0,0,100,100} covers the whole child at (10,10)-(60,60).
    RECT r{0, 0, 100, 100};
    RedrawWindow(parent, &r, nullptr, c.flags);
    // Checked before pumping, so only the messages RedrawWindow sends straight away under
    // RDW_UPDATENOW or RDW_ERASENOW are counted.
    EXPECT_EQ(Sequence({WM_NCPAINT, WM_ERASEBKGND, WM_PAINT}), c.expected);
    Pump();
  }
}

// Registers the class "QuendelRed", whose background brush is red, so windows of that class show
// red wherever default erasing fills them.
class ScreenPictureTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    red_ = CreateSolidBrush(RGB(255, 0, 0));
    WNDCLASSA wc{};
    wc.lpfnWndProc = LoggingProc;
    wc.hbrBackground = red_;
    wc.lpszClassName = "QuendelRed";
    ASSERT_TRUE(RegisterClassA(&wc));
  }
  void TearDown() override {
    WindowTest::TearDown();
    // The class brush is deleted only after WindowTest::TearDown has run.
    DeleteObject(red_);
  }
  HBRUSH red_ = nullptr;
};

TEST_F(ScreenPictureTest, WindowsAreComposedInZOrderWithTheirFramesAndCaptions) {
  // A covers the screen from (100,100) to (300,250); its last column and row are therefore x 299
  // and y 249, where the outer frame is probed.
  HWND a = Make("A", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 100, 100, 200, 150);
  HWND blue = Make("blue", WS_CHILD | WS_VISIBLE, 10, 10, 50, 40, a, 1);
  Override() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_PAINT && h == blue) return PaintWith(h, RGB(0, 0, 255));
    return std::nullopt;
  };
  Pump();
  POINT client{0, 0};
  // The client origin in screen coordinates, which lies inside the frame and below the caption;
  // the client and child probes are offset by it.
  ClientToScreen(a, &client);
  const struct {
    const char* what;
    int x, y;
    COLORREF color;
  } active[] = {
      {"client background", client.x + 100, client.y + 100, RGB(255, 255, 255)},
      {"child", client.x + 15, client.y + 15, RGB(0, 0, 255)},
      {"outer frame, top left", 100, 100, RGB(192, 192, 192)},
      {"inner frame, top left", 101, 101, RGB(255, 255, 255)},
      {"outer frame, bottom right", 299, 249, RGB(0, 0, 0)},
      {"inner frame, bottom right", 298, 248, RGB(128, 128, 128)},
      {"active caption", 100 + 120, 100 + 3 + 8, RGB(0, 0, 128)},
  };
  for (const auto& p : active) EXPECT_EQ(ScreenColor(p.x, p.y), p.color) << p.what;

  // The red window spans (250,200)-(350,300) and overlaps A's lower right corner; being newer and
  // active, it is on top at (260,210).
  HWND red = Make("red", WS_POPUP | WS_VISIBLE, 250, 200, 100, 100, nullptr, 0, 0, "QuendelRed");
  Pump();
  EXPECT_EQ(ScreenColor(260, 210), RGB(255, 0, 0)) << "the newer window is on top";
  EXPECT_EQ(ScreenColor(220, 111), RGB(128, 128, 128)) << "A's caption turned inactive";
  // Once A is active again its right frame column, x 299, shows on top of red, while (320,280)
  // lies outside A and stays red.
  SetActiveWindow(a);
  Pump();
  EXPECT_EQ(ScreenColor(299, 210), RGB(0, 0, 0)) << "A's frame is on top again";
  EXPECT_EQ(ScreenColor(320, 280), RGB(255, 0, 0));
  ShowWindow(a, SW_HIDE);
  Pump();
  // Hiding A must also remove its blue child from the picture.
  EXPECT_NE(ScreenColor(client.x + 15, client.y + 15), RGB(0, 0, 255)) << "a hidden window is not shown";
  (void)red;
}

TEST_F(ScreenPictureTest, PaintingStaysInsideTheUpdateAreaAndTheWindow) {
  HWND h = Make("w", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
  HWND child = Make("child", WS_CHILD | WS_VISIBLE, 50, 50, 50, 50, h, 1);
  Pump();
  // Far beyond both windows, so whatever colour lands on the screen shows how painting is clipped,
  // not how large the fill was.
  RECT everything{-100, -100, 1000, 1000};
  Override() = [&](HWND hwnd, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_PAINT) return PaintWith(hwnd, hwnd == child ? RGB(0, 255, 0) : RGB(255, 0, 0), &everything);
    // Answering 1 without erasing leaves the white that is already on the screen wherever nothing
    // paints.
    if (m == WM_ERASEBKGND) return 1;
    return std::nullopt;
  };
  RECT small{0, 0, 10, 10};
  // The parent is invalid only in {0,0,10,10}, so (5,5) turns red while (30,30) stays white.
  InvalidateRect(h, &small, FALSE);
  // The child spans (50,50)-(100,100), so (75,75) must be green, while (120,120) is outside both
  // the child and the parent's update area.
  InvalidateRect(child, nullptr, FALSE);
  Pump();
  EXPECT_EQ(ScreenColor(5, 5), RGB(255, 0, 0)) << "the update area was painted";
  EXPECT_EQ(ScreenColor(30, 30), RGB(255, 255, 255)) << "the rest of the parent was not";
  EXPECT_EQ(ScreenColor(75, 75), RGB(0, 255, 0)) << "the child painted itself";
  EXPECT_EQ(ScreenColor(120, 120), RGB(255, 255, 255)) << "but not beyond its rectangle";
}

// Children do not clip their siblings, yet the one higher in the z-order (created first)
// is what shows where two overlap, also when only the lower one is painted again.
TEST_F(ScreenPictureTest, OverlappingSiblingsShowTheUpperOne) {
  HWND h = Make("w", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
  // "upper" covers x 100 to 160 and "lower" x 10 to 130, so they overlap at x 100 to 130; (115,20)
  // lies in the overlap, (50,20) only in the lower one and (150,20) only in the upper one.
  HWND upper = Make("upper", WS_CHILD | WS_VISIBLE, 100, 10, 60, 30, h, 1);
  HWND lower = Make("lower", WS_CHILD | WS_VISIBLE, 10, 10, 120, 30, h, 2);
  Override() = [&](HWND hwnd, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_PAINT && hwnd == upper) return PaintWith(hwnd, RGB(0, 0, 255));
    if (m == WM_PAINT && hwnd == lower) return PaintWith(hwnd, RGB(0, 255, 0));
    return std::nullopt;
  };
  const struct {
    const char* what;
    HWND invalid;
  } cases[] = {{"first paint", nullptr}, {"the lower one painted again", lower}, {"the upper one", upper}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The first case only pumps the first paint; the later ones invalidate a single sibling and
    // check that repainting it keeps the overlap blue.
    if (c.invalid) InvalidateRect(c.invalid, nullptr, TRUE);
    Pump();
    EXPECT_EQ(ScreenColor(115, 20), RGB(0, 0, 255)) << "the overlap";
    EXPECT_EQ(ScreenColor(50, 20), RGB(0, 255, 0)) << "the lower one beside it";
    EXPECT_EQ(ScreenColor(150, 20), RGB(0, 0, 255)) << "the upper one beside it";
  }
}

class DrawingTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // A 400 by 300 canvas whose DC is held for the whole test; the GUI font is selected before the
    // metrics are read, so tm_ and Width describe the font DrawTextA draws with.
    window_ = Make("canvas", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300);
    Pump();
    dc_ = GetDC(window_);
    SelectObject(dc_, GetStockObject(DEFAULT_GUI_FONT));
    GetTextMetricsA(dc_, &tm_);
  }
  void TearDown() override {
    // The DC is released before the base fixture tears down.
    ReleaseDC(window_, dc_);
    WindowTest::TearDown();
  }
  int Width(const char* text) {
    SIZE size{};
    GetTextExtentPoint32A(dc_, text, static_cast<int>(strlen(text)), &size);
    return size.cx;
  }
  void Clear() {
    RECT all{0, 0, 400, 300};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  // The bounds of the non-white pixels inside `area`.
  RECT Ink(const RECT& area) {
    // Starts inverted, from the area's right and bottom to its left and top, so an area with no
    // ink keeps left >= right; for {0,0,20,120} with nothing drawn the right edge stays 0. A pixel
    // at x widens the bounds to x + 1, keeping right and bottom exclusive.
    RECT ink{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x)
        if (GetPixel(dc_, x, y) != RGB(255, 255, 255)) {
          ink.left = std::min<LONG>(ink.left, x);
          ink.top = std::min<LONG>(ink.top, y);
          ink.right = std::max<LONG>(ink.right, x + 1);
          ink.bottom = std::max<LONG>(ink.bottom, y + 1);
        }
    return ink;
  }
  HWND window_ = nullptr;
  HDC dc_ = nullptr;
  TEXTMETRICA tm_{};
};

TEST_F(DrawingTest, DrawTextMeasures) {
  const struct {
    const char* what;
    const char* text;
    UINT format;
    int width;  // of the rectangle given
    int expectedWidth, expectedLines;
  } cases[] = {
      {"one line", "Hello", DT_SINGLELINE, 300, Width("Hello"), 1},
      {"a prefix is not shown", "&File", 0, 300, Width("File"), 1},
      {"a double ampersand is one", "A&&B", 0, 300, Width("A&B"), 1},
      {"no prefix processing", "&File", DT_NOPREFIX, 300, Width("&File"), 1},
      {"line breaks", "one\ntwo words", 0, 300, Width("two words"), 2},
      {"carriage return and line feed is one break", "one\r\ntwo", 0, 300, std::max(Width("one"), Width("two")), 2},
      {"single line ignores breaks", "one\ntwo", DT_SINGLELINE, 300, Width("onetwo"), 1},
      {"word wrap", "alpha beta gamma", DT_WORDBREAK, Width("alpha beta") + 1, Width("alpha beta"), 2},
      {"a long word is not broken", "Supercalifragilistic", DT_WORDBREAK, 20, Width("Supercalifragilistic"), 1},
      {"tabs expand to eight average characters", "a\tb", DT_EXPANDTABS, 300,
       8 * tm_.tmAveCharWidth + Width("b"), 1},
      {"the end gives way to an ellipsis", "A rather long caption text", DT_SINGLELINE | DT_END_ELLIPSIS, 60, -1, 1},
      {"empty text is one empty line", "", 0, 300, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The rectangle starts at x 10 and only 10 high; DT_CALCRECT does not draw but sets the
    // rectangle to the text's size and returns the height, checked as lines times tmHeight.
    RECT r{10, 20, 10 + c.width, 30};
    int height = DrawTextA(dc_, c.text, -1, &r, c.format | DT_CALCRECT);
    EXPECT_EQ(height, c.expectedLines * tm_.tmHeight);
    EXPECT_EQ(r.bottom - r.top, height);
    if (c.expectedWidth >= 0)
      EXPECT_EQ(r.right - r.left, c.expectedWidth);
    else
      EXPECT_LE(r.right - r.left, c.width);
  }
  RECT r{0, 0, 100, 100};
  // A count of 2 limits the text to "He"; since r starts at left 0, its new right edge is that
  // width.
  EXPECT_EQ(DrawTextA(dc_, "Hello", 2, &r, DT_CALCRECT | DT_SINGLELINE), tm_.tmHeight);
  EXPECT_EQ(r.right, Width("He")) << "a count limits the text";
  // With no DC DrawTextA returns 0.
  EXPECT_EQ(DrawTextA(nullptr, "x", -1, &r, 0), 0);
}

TEST_F(DrawingTest, DrawTextPlacesText) {
  // A box 200 wide and 60 high, so centring gives 20 + (200 - w) / 2 and vertical centring gives
  // 20 + (60 - tmHeight) / 2.
  const RECT box{20, 20, 220, 80};
  const struct {
    const char* what;
    UINT format;
    int left, top;  // where the ink starts, within a pixel or two
  } cases[] = {
      {"left and top", DT_SINGLELINE, 20, 20},
      {"right", DT_SINGLELINE | DT_RIGHT, 220 - Width("X"), 20},
      {"centred", DT_SINGLELINE | DT_CENTER, 20 + (200 - Width("X")) / 2, 20},
      {"bottom", DT_SINGLELINE | DT_BOTTOM, 20, 80 - tm_.tmHeight},
      {"middle", DT_SINGLELINE | DT_VCENTER, 20, 20 + (60 - tm_.tmHeight) / 2},
  };
  SetTextColor(dc_, RGB(0, 0, 0));
  // Transparent mode fills no text background, so only the glyph's pixels count as ink.
  SetBkMode(dc_, TRANSPARENT);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Clear();
    RECT r = box;
    DrawTextA(dc_, "X", -1, &r, c.format);
    RECT ink = Ink(RECT{0, 0, 300, 120});
    ASSERT_LT(ink.left, ink.right) << "something was drawn";
    // Left is checked within two pixels; top and bottom need only lie within one line cell
    // starting at the expected top.
    EXPECT_NEAR(ink.left, c.left, 2);
    EXPECT_GE(ink.top, c.top);
    EXPECT_LE(ink.bottom, c.top + tm_.tmHeight);
  }
  // The prefix character is underlined below the baseline; the same text without it is not.
  Clear();
  RECT r = box;
  DrawTextA(dc_, "X", -1, &r, DT_SINGLELINE);
  RECT plain = Ink(RECT{0, 0, 300, 120});
  Clear();
  r = box;
  DrawTextA(dc_, "&X", -1, &r, DT_SINGLELINE);
  RECT underlined = Ink(RECT{0, 0, 300, 120});
  // The underline under the prefixed X reaches lower than the plain X's ink.
  EXPECT_GT(underlined.bottom, plain.bottom);
  Clear();
  r = box;
  DrawTextA(dc_, "Clipped away", -1, &r, DT_SINGLELINE | DT_LEFT);
  // The text starts at the box's left edge, x 20, so the strip left of it must stay empty; Ink
  // then returns the strip's left edge, 0, as its right.
  EXPECT_EQ(Ink(RECT{0, 0, 20, 120}).right, 0) << "nothing left of the rectangle";
}

TEST_F(DrawingTest, DrawEdgeColours) {
  const struct {
    const char* what;
    UINT edge;
    COLORREF outerTopLeft, innerTopLeft, innerBottomRight, outerBottomRight;
  } cases[] = {
      {"raised", EDGE_RAISED, RGB(192, 192, 192), RGB(255, 255, 255), RGB(128, 128, 128), RGB(0, 0, 0)},
      {"sunken", EDGE_SUNKEN, RGB(128, 128, 128), RGB(0, 0, 0), RGB(192, 192, 192), RGB(255, 255, 255)},
      {"etched", EDGE_ETCHED, RGB(128, 128, 128), RGB(255, 255, 255), RGB(128, 128, 128), RGB(255, 255, 255)},
      {"bump", EDGE_BUMP, RGB(192, 192, 192), RGB(0, 0, 0), RGB(192, 192, 192), RGB(0, 0, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Clear();
    // A 10 by 10 square; a two-pixel edge on each side puts the outer pixels at 20 and 29 and the
    // inner ones at 21 and 28, and BF_ADJUST shrinks it to {22,22,28,28}.
    RECT r{20, 20, 30, 30};
    ASSERT_TRUE(DrawEdge(dc_, &r, c.edge, BF_RECT | BF_ADJUST | BF_MIDDLE));
    EXPECT_EQ(GetPixel(dc_, 20, 20), c.outerTopLeft);
    EXPECT_EQ(GetPixel(dc_, 21, 21), c.innerTopLeft);
    EXPECT_EQ(GetPixel(dc_, 28, 28), c.innerBottomRight);
    EXPECT_EQ(GetPixel(dc_, 29, 29), c.outerBottomRight);
    // (29,20) is the top right corner, which takes the right side's colour.
    EXPECT_EQ(GetPixel(dc_, 29, 20), c.outerBottomRight) << "the right side runs the full height";
    EXPECT_EQ(GetPixel(dc_, 25, 25), RGB(192, 192, 192)) << "the middle";
    EXPECT_TRUE(SameRect(r, RECT{22, 22, 28, 28}));
  }
  Clear();
  RECT top{20, 20, 30, 30};
  // One single border on the top side only, so BF_ADJUST moves only the top down by one and the
  // left column at (20,25) stays white.
  DrawEdge(dc_, &top, BDR_SUNKENOUTER, BF_TOP | BF_ADJUST);
  EXPECT_TRUE(SameRect(top, RECT{20, 21, 30, 30})) << "only the side drawn is taken off";
  EXPECT_EQ(GetPixel(dc_, 20, 25), RGB(255, 255, 255));
  // BF_DIAGONAL alone is expected to fail.
  EXPECT_FALSE(DrawEdge(dc_, &top, EDGE_RAISED, BF_DIAGONAL));
}

TEST_F(DrawingTest, FrameControlsShowTheirState) {
  const struct {
    const char* what;
    UINT type, state;
    COLORREF middle;
  } cases[] = {
      {"check box", DFC_BUTTON, DFCS_BUTTONCHECK, RGB(255, 255, 255)},
      {"checked check box", DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED, RGB(0, 0, 0)},
      {"disabled check box", DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_INACTIVE, RGB(192, 192, 192)},
      {"radio button", DFC_BUTTON, DFCS_BUTTONRADIO, RGB(255, 255, 255)},
      {"chosen radio button", DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED, RGB(0, 0, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Clear();
    // A 13 by 13 box; (46,46) is its centre pixel, white when unchecked, black when checked and
    // grey when inactive.
    RECT r{40, 40, 53, 53};
    ASSERT_TRUE(DrawFrameControl(dc_, &r, c.type, c.state));
    EXPECT_EQ(GetPixel(dc_, 46, 46), c.middle);
  }
  Clear();
  RECT close{40, 40, 56, 54};
  ASSERT_TRUE(DrawFrameControl(dc_, &close, DFC_CAPTION, DFCS_CAPTIONCLOSE));
  // Only the inner part of the 16 by 14 close button is searched, so the cross shows up as ink
  // apart from the button's edges.
  RECT ink = Ink(RECT{44, 44, 52, 50});
  EXPECT_LT(ink.left, ink.right) << "the cross is drawn";
  // A type value that none of the cases use must make DrawFrameControl fail.
  EXPECT_FALSE(DrawFrameControl(dc_, &close, 99, 0));
}

TEST(FormatTest, WsprintfFollowsWindowsRules) {
  char out[1100];
  const struct {
    const char* expected;
    int (*format)(char*);
  } cases[] = {
      {"7 -3 4294967293", [](char* o) { return wsprintfA(o, "%d %i %u", 7, -3, -3); }},
      {"ff FF 0xff", [](char* o) { return wsprintfA(o, "%x %X %#x", 255, 255, 255); }},
      {"[  42] [42  ] [0042] [007]", [](char* o) { return wsprintfA(o, "[%4d] [%-4d] [%04d] [%.3d]", 42, 42, 42, 7); }},
      {"-0042", [](char* o) { return wsprintfA(o, "%05d", -42); }},
      {"abc|ab|  abc", [](char* o) { return wsprintfA(o, "%s|%.2s|%5s", "abc", "abc", "abc"); }},
      {"x%y", [](char* o) { return wsprintfA(o, "x%%y"); }},
      {"A", [](char* o) { return wsprintfA(o, "%c", 'A'); }},
      {"-1 65535", [](char* o) { return wsprintfA(o, "%ld %hu", -1, 0xFFFF); }},
      {"12345678901", [](char* o) { return wsprintfA(o, "%I64d", 12345678901LL); }},
      {"(null)", [](char* o) { return wsprintfA(o, "%s", static_cast<const char*>(nullptr)); }},
      {"wide", [](char* o) { return wsprintfA(o, "%S", u"wide"); }},
      {"f", [](char* o) { return wsprintfA(o, "%f"); }},
      {"C:\\VARNOK\\bin\\vozuduvi.exe -r",
       [](char* o) { return wsprintfA(o, "%s\\bin\\vozuduvi.exe -r", "C:\\VARNOK"); }},
  };
  for (const auto& c : cases) {
    int n = c.format(out);
    EXPECT_STREQ(out, c.expected);
    EXPECT_EQ(n, static_cast<int>(strlen(c.expected)));
  }
  // 2000 characters are cut to 1023 plus the terminating zero, which still fits the 1100-character
  // buffer.
  std::string longText(2000, 'x');
  EXPECT_EQ(wsprintfA(out, "%s", longText.c_str()), 1023) << "1024 characters with the terminating zero";
  EXPECT_EQ(strlen(out), 1023u);
}

// The same windows on a 256-colour screen, where realizing a palette changes the
// system palette.
class PalettePaintTest : public WindowTest {
 protected:
  // machine_ is created once for the whole suite, before any of its tests run.
  static void SetUpTestSuite() { machine_ = new TempMachine(8); }
};

TEST_F(PalettePaintTest, RealizingANewPaletteTellsEveryTopLevelWindowOnce) {
  HWND main = Make("main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
  // "page" is a popup owned by "main", so both are top-level windows.
  HWND page = Make("page", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, main);
  // A ramp of colours the static entries do not have.
  struct {
    // Laid out like LOGPALETTE, with room for eight entries, so it can be passed through
    // reinterpret_cast.
    WORD version = 0x300;
    WORD count = 8;
    PALETTEENTRY entries[8];
  } logical;
  // Blue values 60, 80 and so on up to 200.
  for (int i = 0; i < 8; ++i) logical.entries[i] = PALETTEENTRY{0, 0, static_cast<BYTE>(60 + i * 20), 0};
  HPALETTE palette = CreatePalette(reinterpret_cast<LOGPALETTE*>(&logical));
  ASSERT_TRUE(palette);
  HDC dc = GetDC(page);
  HPALETTE previous = SelectPalette(dc, palette, FALSE);
  Log().clear();
  // A palette with new colours maps entries on the first realization, so the count is above zero
  // and WM_PALETTECHANGED goes out with the realizing window, page, in wParam.
  EXPECT_GT(RealizePalette(dc), 0u);
  Strings told;
  for (const Logged& entry : Log())
    if (entry.message == WM_PALETTECHANGED) {
      EXPECT_EQ(reinterpret_cast<HWND>(entry.wParam), page);
      told.push_back(entry.window);
    }
  // Sorted because the order in which the two windows hear of the change is not part of the check.
  std::sort(told.begin(), told.end());
  EXPECT_EQ(told, (Strings{"main", "page"}));
  Log().clear();
  EXPECT_EQ(RealizePalette(dc), 0u);  // nothing changes the second time
  for (const Logged& entry : Log()) EXPECT_NE(entry.message, static_cast<UINT>(WM_PALETTECHANGED));
  // The previous palette is selected back before the DC is released and the palette deleted, so
  // the palette is never deleted while selected.
  SelectPalette(dc, previous, FALSE);
  ReleaseDC(page, dc);
  DeleteObject(palette);
}

}  // namespace
}  // namespace quendel_test
