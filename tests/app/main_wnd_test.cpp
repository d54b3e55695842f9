/*
 * Tests CMainWnd, the frame behind the wizard. It covers the frame's placement for each screen
 * size, the minimised window in batch mode, and the 256-entry palette made of the 20 default
 * colours followed by a blue ramp on an 8-bit screen, left empty on a true-colour one. It also
 * covers LogPaletteBuffer, the row gradient painter, the ramp and the logo as painted, and the
 * question Alt+F4 asks. Frame makes the window as InitInstance does and installs it as the main
 * window, so AppTest's End destroys it. Pixels are read back from the headless screen once pending
 * messages are handled.
 */
#include "app/main_wnd.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/drawable_bitmap.h"
#include "app/gradient.h"
#include "platform/display/screen.h"
#include "res/resource.h"
#include "tests/app/app_fixture.h"

namespace app_test {
namespace {

class MainWndTest : public AppTest {
 protected:
  // The main window alone, as InitInstance creates it.
  CMainWnd* Frame() {
    auto* frame = new CMainWnd;
    EXPECT_TRUE(frame->CreateFrame());
    // As the main window it is destroyed by End in TearDown, and Alt+F4 reaches it through the
    // application.
    App().m_pMainWnd = frame;
    return frame;
  }
  // The colour on the screen at a point of the window's client area.
  static COLORREF ClientPixel(CWnd* wnd, int x, int y) {
    CPoint point(x, y);
    wnd->ClientToScreen(&point);
    platform::ProcessPendingMessages();
    uint32_t rgb = platform::Screen::Instance().PixelRgb(point.x, point.y);
    // PixelRgb holds red in bits 16 to 23, but a COLORREF keeps red in its low byte, so the
    // channels are reordered: 0x0000FF becomes RGB(0, 0, 255).
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  }
  // The ramp's blue at row y of `height` rows.
  static int RampBlue(int y, int height) { return 255 + (y * (0 - 255)) / height; }
};

struct PlacementCase {
  int width, height;
  FramePlacement expected;
};

TEST_F(MainWndTest, PlacementFollowsTheScreenAndThePageSize) {
  // Each x centres the width, (1024 - 722) / 2 = 151; on the two smaller screens the height is the
  // screen's height and y is 0.
  const PlacementCase cases[] = {
      {1024, 768, {151, 71, 722, 625}},
      {800, 600, {95, 0, 610, 600}},
      {640, 480, {55, 0, 530, 480}},
  };
  for (const PlacementCase& c : cases) {
    SetScreen(c.width, c.height, 8);
    // Recomputed after SetScreen, so the placement follows the new screen size.
    ComputeFramePlacement();
    EXPECT_EQ(g_framePlacement.x, c.expected.x) << c.width;
    EXPECT_EQ(g_framePlacement.y, c.expected.y) << c.width;
    EXPECT_EQ(g_framePlacement.width, c.expected.width) << c.width;
    EXPECT_EQ(g_framePlacement.height, c.expected.height) << c.width;

    CMainWnd* frame = Frame();
    CRect window;
    frame->GetWindowRect(&window);
    // The frame's window rectangle must equal the computed placement exactly.
    EXPECT_EQ(window, CRect(c.expected.x, c.expected.y, c.expected.x + c.expected.width,
                            c.expected.y + c.expected.height))
        << c.width;
    EXPECT_EQ(g_hMainWnd, frame->GetSafeHwnd());
    // Destroyed and detached within the loop, so the next case makes a fresh frame for its own
    // screen.
    frame->DestroyWindow();
    App().m_pMainWnd = nullptr;
  }
}

TEST_F(MainWndTest, BatchModeShowsTheWindowMinimised) {
  // The flag is set before the frame is made, because the frame reads it when it is shown.
  App().m_bBatch = 1;
  CMainWnd* frame = Frame();
  EXPECT_TRUE(frame->IsIconic());
}

struct RampEntryCase {
  int i;
  int blue;
};

TEST_F(MainWndTest, PaletteHoldsTheDefaultColoursThenTheRamp) {
  SetScreen(800, 600, 8);
  CMainWnd* frame = Frame();
  ASSERT_NE(frame->m_pPalette, nullptr);
  ASSERT_NE(frame->m_pPalette->GetSafeHandle(), nullptr);
  ASSERT_EQ(frame->m_pPalette->GetEntryCount(), 256);
  PALETTEENTRY entries[256];
  ASSERT_EQ(frame->m_pPalette->GetPaletteEntries(0, 256, entries), 256u);

  PALETTEENTRY defaults[20];
  // The first 20 entries must equal the stock default palette's 20 entries, colour by colour.
  ASSERT_EQ(::GetPaletteEntries(static_cast<HPALETTE>(::GetStockObject(DEFAULT_PALETTE)), 0, 20, defaults),
            20u);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(entries[i].peRed, defaults[i].peRed) << i;
    EXPECT_EQ(entries[i].peGreen, defaults[i].peGreen) << i;
    EXPECT_EQ(entries[i].peBlue, defaults[i].peBlue) << i;
  }
  // The expected blues follow 255 - i * 255 / 236 with the division truncated, 236 being the
  // entries left after the 20 defaults: i 117 gives 29835 / 236 = 126, so 129.
  const RampEntryCase ramp[] = {{0, 255}, {1, 254}, {2, 253}, {117, 129}, {118, 128}, {235, 2}};
  for (const RampEntryCase& c : ramp) {
    const PALETTEENTRY& e = entries[20 + c.i];
    EXPECT_EQ(e.peBlue, c.blue) << c.i;
    EXPECT_EQ(e.peRed, 0) << c.i;
    EXPECT_EQ(e.peGreen, 0) << c.i;
    // Ramp entries are pure blue, and their flags are 0.
    EXPECT_EQ(e.peFlags, 0) << c.i;
  }
}

TEST_F(MainWndTest, TrueColourScreenLeavesThePaletteEmpty) {
  SetScreen(800, 600, 32);
  CMainWnd* frame = Frame();
  ASSERT_NE(frame->m_pPalette, nullptr);
  // On a 32-bit screen the palette object exists but holds no GDI palette.
  EXPECT_EQ(frame->m_pPalette->GetSafeHandle(), nullptr);
}

TEST_F(MainWndTest, LogPaletteBufferGrowsKeepingItsEntries) {
  LogPaletteBuffer buffer;
  EXPECT_EQ(buffer.GetCount(), 1);
  EXPECT_EQ(buffer.GetLogPalette()->palVersion, 0x300);
  buffer.SetSize(3);
  buffer.SetEntry(2, 1, 2, 3, 0);
  // Growing from 3 to 300 entries keeps the entries already set: entry 2 keeps its blue of 3.
  buffer.SetSize(300);
  EXPECT_EQ(buffer.GetCount(), 300);
  EXPECT_EQ(buffer.GetLogPalette()->palPalEntry[2].peBlue, 3);
  // With a null argument the buffer is left with 20 entries.
  buffer.CopyDefaultPalette(nullptr);
  EXPECT_EQ(buffer.GetCount(), 20);
}

struct RowCase {
  int y;
  int blue;
};

// Rows painted into a true-colour bitmap: one colour per row, only between left and right.
TEST_F(MainWndTest, GradientPaintsOneColourPerRow) {
  SetScreen(800, 600, 32);
  CDC screen;
  screen.Attach(::GetDC(nullptr));
  CDC memory;
  memory.CreateCompatibleDC(&screen);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&screen, 40, 600);
  CBitmap* previous = memory.SelectObject(&bitmap);
  // White everywhere first, so the columns the gradient leaves alone can be told apart.
  memory.FillSolidRect(0, 0, 40, 600, RGB(255, 255, 255));
  PaintGradient(&memory, 10, 30, 600, FALSE, RGB(0, 0, 255), RGB(0, 0, 0));
  // These are RampBlue(y, 600): row 3 gives 255 - 765 / 600 = 254, and row 598 gives 255 - 254 =
  // 1.
  const RowCase rows[] = {{0, 255}, {1, 255}, {2, 255}, {3, 254}, {300, 128}, {597, 2}, {598, 1}, {599, 1}};
  for (const RowCase& r : rows) {
    EXPECT_EQ(memory.GetPixel(10, r.y), RGB(0, 0, r.blue)) << r.y;
    EXPECT_EQ(memory.GetPixel(29, r.y), RGB(0, 0, r.blue)) << r.y;
    // Columns 10 to 29 are painted; column 9 and column 30 stay white, so the right edge is
    // exclusive.
    EXPECT_EQ(memory.GetPixel(9, r.y), RGB(255, 255, 255)) << r.y;
    EXPECT_EQ(memory.GetPixel(30, r.y), RGB(255, 255, 255)) << r.y;
  }
  memory.SelectObject(previous);
  ::ReleaseDC(nullptr, screen.Detach());
}

// The window's ramp spans its whole client height, after a resize too.
TEST_F(MainWndTest, RampSpansTheClientHeight) {
  SetScreen(800, 600, 32);
  CMainWnd* frame = Frame();
  for (int height : {600, 300}) {
    // Only the size changes, to 610 wide, first 600 high and then 300.
    frame->SetWindowPos(nullptr, 0, 0, 610, height, SWP_NOMOVE | SWP_NOZORDER);
    CRect client;
    frame->GetClientRect(&client);
    int h = client.Height();
    // The first, middle and last rows are each compared with the ramp for the current client
    // height, so a stale ramp from before the resize would fail.
    for (int y : {0, h / 2, h - 1}) {
      // Two pixels in from the right edge, where the logo at the top left does not reach.
      EXPECT_EQ(ClientPixel(frame, client.right - 2, y), RGB(0, 0, RampBlue(y, h)))
          << "height " << h << " row " << y;
    }
  }
}

// On a palette screen the active application's ramp goes through the ramp entries.
TEST_F(MainWndTest, ActiveRampUsesThePaletteOnAPaletteScreen) {
  SetScreen(800, 600, 8);
  CMainWnd* frame = Frame();
  // Activation sets m_bAppActive, which makes the ramp go through the palette.
  frame->SendMessage(WM_ACTIVATEAPP, TRUE, 0);
  EXPECT_TRUE(frame->m_bAppActive);
  frame->Invalidate();
  CRect client;
  frame->GetClientRect(&client);
  int h = client.Height();
  for (int y : {0, 100, h / 2, h - 1}) {
    COLORREF pixel = ClientPixel(frame, client.right - 2, y);
    EXPECT_EQ(GetRValue(pixel), 0) << y;
    EXPECT_EQ(GetGValue(pixel), 0) << y;
    // Through the palette the blue can differ from RampBlue by one.
    EXPECT_LE(std::abs(GetBValue(pixel) - RampBlue(y, h)), 1) << y;
  }
}

// The logo's top-left corner is at the scroll-thumb metrics: its opaque pixels show
// the picture, its transparent ones the ramp.
TEST_F(MainWndTest, LogoIsDrawnTransparentlyAtTheThumbMetrics) {
  SetScreen(800, 600, 32);
  CMainWnd* frame = Frame();
  CRect client;
  frame->GetClientRect(&client);
  int left = ::GetSystemMetrics(SM_CXHTHUMB);
  // The logo's origin is taken from the scroll-thumb metrics.
  int top = ::GetSystemMetrics(SM_CYVTHUMB);

  DrawableBitmap logo;
  ASSERT_TRUE(logo.LoadBitmap(IDB_LOGO));
  ASSERT_EQ(logo.GetSize(), CSize(340, 96));
  CDC memory;
  memory.CreateCompatibleDC(nullptr);
  CBitmap* previous = memory.SelectObject(&logo);
  int opaque = 0, transparent = 0;
  for (int y = 0; y < 96; y += 3) {
    // Every fifth column of every third row is sampled.
    for (int x = 0; x < 340; x += 5) {
      COLORREF picture = memory.GetPixel(x, y);
      COLORREF shown = ClientPixel(frame, left + x, top + y);
      // Pixels of RGB(0, 128, 0) are the transparent ones; the ramp shows through them at client
      // row top + y.
      if (picture == RGB(0, 128, 0)) {
        ++transparent;
        EXPECT_EQ(shown, RGB(0, 0, RampBlue(top + y, client.Height()))) << x << "," << y;
      } else {
        ++opaque;
        EXPECT_EQ(shown, picture) << x << "," << y;
      }
    }
  }
  memory.SelectObject(previous);
  EXPECT_GT(opaque, 0);
  // Both counts must be non-zero, so both branches were checked.
  EXPECT_GT(transparent, 0);
}

// Alt+F4 asks; No changes nothing, Yes clears the success flag; the window stays.
TEST_F(MainWndTest, CloseAsksAndOnlyClearsTheSuccessFlag) {
  CMainWnd* frame = Frame();
  // The same frame is used for both answers: the flag is still 1 after No and is 0 after Yes.
  for (int answer : {IDNO, IDYES}) {
    std::string asked;
    Steps steps;
    // The step is started before the key is sent, so it runs inside the message box's own loop.
    steps.Answer(answer, &asked).Start();
    frame->SetActiveWindow();
    frame->SetFocus();
    ASSERT_TRUE(platform::SendKey(VK_F4, true));
    Pump();
    EXPECT_TRUE(steps.Done());
    EXPECT_EQ(asked,
              "VARNOK Setup: VARNOK  installation not complete. Do you really want to exit Setup?");
    // Even after Yes the window is still there; only the success flag has changed.
    EXPECT_TRUE(::IsWindow(frame->GetSafeHwnd()));
    EXPECT_EQ(App().m_bSuccess, answer == IDNO ? 1 : 0);
  }
}

}  // namespace
}  // namespace app_test
