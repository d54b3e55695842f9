// The "Static" control: notifications, images and their sizes, frames and lines,
// colours asked from the parent.
#include <gtest/gtest.h>

#include "tests/platform/user/ui_test_support.h"

namespace quendel_test {
namespace {

// This is the top-level style of every dialog template in this file. It is popup, captioned and
// visible, so the controls are painted on the screen.
constexpr DWORD kPopup = WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE;

class StaticTest : public UiTest {
 protected:
  // Creation messages and the first paint are pumped through before the recording is cleared. What
  // is left afterwards comes only from what the test does.
  HWND Create(TemplateBuilder& b, DLGPROC proc = RecordingProc) {
    HWND dlg = CreateDialogIndirectParamA(nullptr, b.Get(), nullptr, proc, 0);
    EXPECT_NE(dlg, nullptr);
    Pump(dlg);
    Recording().clear();
    return dlg;
  }
  // MapWindowPoints converts both corners of the screen rectangle (two POINTs) into the dialog's
  // client coordinates.
  RECT RectIn(HWND dlg, HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  // The point is in the control's client coordinates. ScreenPixel flushes pending painting before
  // it reads.
  COLORREF Pixel(HWND control, int x, int y) {
    POINT p{x, y};
    ClientToScreen(control, &p);
    return ScreenPixel(p.x, p.y);
  }
};

// Click and DoubleClick give three press/release pairs at the same spot. The notify static reports
// two of them as STN_CLICKED and one as STN_DBLCLK.
TEST_F(StaticTest, NotifyStylesReportClicksOthersLetThemThrough) {
  TemplateBuilder b(kPopup, 0, 0, 200, 120, "Clicks");
  b.Font(8, "MS Sans Serif")
      .Item(Ordinal(kStatic), "notify", 1019, SS_LEFT | SS_NOTIFY, 5, 5, 60, 20)
      .Item(Ordinal(kStatic), "quiet", 1020, SS_LEFT, 5, 40, 60, 20);
  HWND dlg = Create(b);
  Click(GetDlgItem(dlg, 1019), 3, 3);
  DoubleClick(GetDlgItem(dlg, 1019), 3, 3);
  std::vector<std::pair<int, int>> commands = Commands();
  int clicked = 0, doubled = 0;
  for (auto [id, code] : commands) {
    clicked += id == 1019 && code == STN_CLICKED;
    doubled += id == 1019 && code == STN_DBLCLK;
  }
  EXPECT_EQ(clicked, 2);
  EXPECT_EQ(doubled, 1);

  Recording().clear();
  Click(GetDlgItem(dlg, 1020), 3, 3);
  bool dialogGotIt = false;
  // RecordingProc only sees messages sent to the dialog. A WM_LBUTTONDOWN addressed to the dialog
  // therefore shows that the click passed through the plain static.
  for (const Recorded& r : Recording()) dialogGotIt |= r.msg == WM_LBUTTONDOWN && r.hwnd == dlg;
  EXPECT_TRUE(Commands().empty());
  EXPECT_TRUE(dialogGotIt) << "a plain static is transparent to the mouse";
}

TEST_F(StaticTest, ImagesSizeTheControlUnlessCentred) {
  HDC screen = GetDC(nullptr);
  // The 20x10 bitmap is what sizes the control in the bitmap cases below.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 20, 10);
  ReleaseDC(nullptr, screen);
  HICON icon = LoadIconA(nullptr, IDI_QUESTION);
  ASSERT_NE(icon, nullptr);
  const struct {
    const char* what;
    DWORD style;
    UINT type;
    HANDLE image;
    // Icon: 32x32 from 30,30 gives 62,62. Bitmap: 20x10 gives 50,40. Right-justified keeps the
    // bottom-right at 60,60, so it starts at 40,50. Centred keeps the 30x30 size. A border or
    // sunken edge adds one pixel on each side, so 22x12 gives 52,42.
    RECT expected;  // in dialog client pixels; the control starts at 30,30 - 60,60
  } cases[] = {
      {"icon", SS_ICON, IMAGE_ICON, icon, {30, 30, 62, 62}},
      {"bitmap", SS_BITMAP, IMAGE_BITMAP, bitmap, {30, 30, 50, 40}},
      {"right-justified bitmap", SS_BITMAP | SS_RIGHTJUST, IMAGE_BITMAP, bitmap, {40, 50, 60, 60}},
      {"centred bitmap", SS_BITMAP | SS_CENTERIMAGE, IMAGE_BITMAP, bitmap, {30, 30, 60, 60}},
      {"bordered bitmap", SS_BITMAP | WS_BORDER, IMAGE_BITMAP, bitmap, {30, 30, 52, 42}},
      {"sunken bitmap", SS_BITMAP | SS_SUNKEN, IMAGE_BITMAP, bitmap, {30, 30, 52, 42}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh window system, so the previous dialog is gone and its template id 5
    // cannot be confused with this one.
    platform::ResetWindowSystem();
    TemplateBuilder b(kPopup, 0, 0, 200, 120, "Images");
    // The template has no Font() call, so DS_SETFONT is not set and the dialog units are those of
    // the system font.
    b.Item(Ordinal(kStatic), "", 5, c.style, 15, 15, 15, 15);  // 30,30 - 60,60 in system-font units
    HWND dlg = Create(b);
    HWND control = GetDlgItem(dlg, 5);
    ASSERT_NE(control, nullptr);
    // The first STM_SETIMAGE returns the previous image, which is none, so 0.
    EXPECT_EQ(SendMessageA(control, STM_SETIMAGE, c.type, reinterpret_cast<LPARAM>(c.image)), 0);
    // The rectangle is read after STM_SETIMAGE, because setting the image is what resizes the
    // control.
    RECT r = RectIn(dlg, control);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.bottom, c.expected.bottom);
    EXPECT_EQ(SendMessageA(control, STM_GETIMAGE, c.type, 0), reinterpret_cast<LRESULT>(c.image));
    // Setting a null image returns the image that was set just before, which is the same handle
    // that STM_GETIMAGE returned.
    EXPECT_EQ(SendMessageA(control, STM_SETIMAGE, c.type, 0), reinterpret_cast<LRESULT>(c.image))
        << "the previous image comes back";
  }
  DeleteObject(bitmap);
}

// All coordinates are control client pixels. The etched line's first row is the shadow colour and
// its second row the highlight. A gray rectangle is filled with the shadow colour. A black frame's
// edge is the dark shadow colour while its inside shows the dialog's button-face background. An
// etched frame is shadow then highlight from the outside in.
TEST_F(StaticTest, LinesFramesAndRectanglesUseThe3dColours) {
  TemplateBuilder b(kPopup, 0, 0, 200, 120, "Lines");
  b.Item(Ordinal(kStatic), "", 1, SS_ETCHEDHORZ, 5, 5, 60, 1)
      .Item(Ordinal(kStatic), "", 2, SS_GRAYRECT, 5, 10, 20, 5)
      .Item(Ordinal(kStatic), "", 3, SS_BLACKFRAME, 30, 10, 20, 5)
      .Item(Ordinal(kStatic), "", 4, SS_ETCHEDFRAME, 60, 10, 20, 5);
  HWND dlg = Create(b);
  EXPECT_EQ(Pixel(GetDlgItem(dlg, 1), 5, 0), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(Pixel(GetDlgItem(dlg, 1), 5, 1), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(Pixel(GetDlgItem(dlg, 2), 5, 5), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(Pixel(GetDlgItem(dlg, 3), 0, 5), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(Pixel(GetDlgItem(dlg, 3), 5, 5), GetSysColor(COLOR_BTNFACE)) << "frames leave the inside alone";
  EXPECT_EQ(Pixel(GetDlgItem(dlg, 4), 0, 5), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(Pixel(GetDlgItem(dlg, 4), 1, 5), GetSysColor(COLOR_BTNHIGHLIGHT));
}

// The brush is a global because a dialog procedure has no other way to reach test state. The test
// creates it before the dialog and deletes it afterwards.
HBRUSH redBrush;
// Only control id 2 gets the red brush, with a transparent background mode so its text leaves the
// brush showing. Every other message, including the colour query for id 1, falls through to
// RecordingProc, which answers FALSE, and the default colours apply.
INT_PTR CALLBACK RedStatics(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CTLCOLORSTATIC && GetDlgCtrlID(reinterpret_cast<HWND>(lp)) == 2) {
    SetBkMode(reinterpret_cast<HDC>(wp), TRANSPARENT);
    return reinterpret_cast<INT_PTR>(redBrush);
  }
  return RecordingProc(hwnd, msg, wp, lp);
}

TEST_F(StaticTest, TextStaticsPaintWithTheParentsBrush) {
  redBrush = CreateSolidBrush(RGB(255, 0, 0));
  TemplateBuilder b(kPopup, 0, 0, 200, 120, "Colours");
  b.Font(8, "MS Sans Serif")
      .Item(Ordinal(kStatic), "plain", 1, SS_LEFT, 5, 5, 60, 20)
      .Item(Ordinal(kStatic), "red", 2, SS_LEFT, 5, 40, 60, 20);
  HWND dlg = Create(b, RedStatics);
  RECT rc{};
  // Both statics are 60x20 dialog units, so the client rectangle of id 2 also locates the same
  // corner in id 1.
  GetClientRect(GetDlgItem(dlg, 2), &rc);
  // The pixel two in from the bottom-right corner lies clear of the short text, so it shows the
  // background brush.
  EXPECT_EQ(Pixel(GetDlgItem(dlg, 2), rc.right - 2, rc.bottom - 2), RGB(255, 0, 0));
  EXPECT_EQ(Pixel(GetDlgItem(dlg, 1), rc.right - 2, rc.bottom - 2), GetSysColor(COLOR_BTNFACE));
  // The dialog is destroyed first, so no static is left to paint with the brush once it is
  // deleted.
  platform::ResetWindowSystem();
  DeleteObject(redBrush);
}

}  // namespace
}  // namespace quendel_test
