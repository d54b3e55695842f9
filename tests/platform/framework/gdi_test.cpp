// The GDI wrappers: which object speaks for a handle, who deletes what, the previous
// object that SelectObject returns, fonts in points, palettes, the state guard, and
// painting through CPaintDC.
#include <string>

#include "tests/platform/framework/ui_fixture.h"

namespace framework_test {
namespace {

class GdiTest : public UiTest {};

// Raw handles of five kinds are wrapped through FromHandle, and each wrapper must have the class
// that matches its handle's kind. After the idle pass, each handle must still exist. The test then
// deletes the handles itself, because the wrappers do not own them.
TEST_F(GdiTest, TemporaryWrappersMatchTheKindOfHandle) {
  HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
  HBRUSH brush = ::CreateSolidBrush(RGB(4, 5, 6));
  HFONT font = ::CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  HBITMAP bitmap = ::CreateBitmap(4, 4, 1, 1, nullptr);
  HRGN region = ::CreateRectRgn(0, 0, 5, 5);
  // Pairs each handle with the class its wrapper should have. The `what` name labels any failure.
  const struct {
    const char* what;
    HGDIOBJ handle;
    CRuntimeClass* cls;
  } cases[] = {
      {"pen", pen, RUNTIME_CLASS(CPen)},
      {"brush", brush, RUNTIME_CLASS(CBrush)},
      {"font", font, RUNTIME_CLASS(CFont)},
      {"bitmap", bitmap, RUNTIME_CLASS(CBitmap)},
      {"region", region, RUNTIME_CLASS(CRgn)},
  };
  for (const auto& c : cases) {
    CGdiObject* object = CGdiObject::FromHandle(c.handle);
    ASSERT_NE(object, nullptr) << c.what;
    // The class names are compared as strings. A mismatch then prints readable names instead of
    // two pointers.
    EXPECT_STREQ(object->GetRuntimeClass()->m_lpszClassName, c.cls->m_lpszClassName) << c.what;
    EXPECT_EQ(object->m_hObject, c.handle) << c.what;
  }
  EXPECT_EQ(CPen::FromHandle(pen), CGdiObject::FromHandle(pen));
  // The typed FromHandle checks what kind of object the handle is. A brush handle cast to HPEN
  // yields null, not a CPen wrapper for a brush.
  EXPECT_EQ(CPen::FromHandle(reinterpret_cast<HPEN>(brush)), nullptr) << "a brush is no pen";

  // The idle pass with count 1 discards temporary wrappers. The loop below checks that discarding
  // them did not delete the handles they spoke for.
  App().OnIdle(1);
  for (const auto& c : cases) {
    EXPECT_NE(::GetObjectType(c.handle), 0u) << c.what << ": the temporary wrapper left the handle alone";
    ::DeleteObject(c.handle);
  }
}

// A constructed CPen owns its handle and deletes it when destroyed. An attached handle is taken
// over from any temporary wrapper.
TEST_F(GdiTest, AnObjectDeletesItsHandleAndAnAttachedOneSpeaksForIt) {
  HGDIOBJ handle = nullptr;
  {
    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    handle = pen.m_hObject;
    EXPECT_EQ(CGdiObject::FromHandle(handle), &pen);
    EXPECT_EQ(::GetObjectType(handle), static_cast<DWORD>(OBJ_PEN));
  }
  // GetObjectType returns 0 once a handle has been deleted.
  EXPECT_EQ(::GetObjectType(handle), 0u) << "the pen went with its object";

  // A handle first seen through FromHandle, then attached: the temporary wrapper gives
  // way without deleting it.
  HBRUSH raw = ::CreateSolidBrush(RGB(9, 9, 9));
  // The result is discarded on purpose. This call only creates a temporary wrapper, so the Attach
  // below must replace it.
  CGdiObject::FromHandle(raw);
  CBrush brush;
  ASSERT_TRUE(brush.Attach(raw));
  // After Attach, lookups find the permanent object, not the temporary one made above.
  EXPECT_EQ(CBrush::FromHandle(raw), &brush);
  EXPECT_NE(::GetObjectType(raw), 0u);
  // `brush` keeps `raw` after this refusal. Because of that, `raw` is deleted when `brush` leaves
  // scope.
  EXPECT_FALSE(brush.Attach(::GetStockObject(WHITE_BRUSH))) << "an object holds one handle";
}

TEST_F(GdiTest, SelectObjectReturnsTheProgramsOwnPreviousObject) {
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  CPen red(PS_SOLID, 1, RGB(255, 0, 0));
  CPen blue(PS_SOLID, 1, RGB(0, 0, 255));
  // `original` is the wrapper for the pen the fresh memory DC started with. Selecting it again at
  // the end leaves `red` and `blue` unselected before they are destroyed.
  CPen* original = dc.SelectObject(&red);
  ASSERT_NE(original, nullptr);
  // The returned pointer is `&red` itself, not a new temporary wrapper around red's handle.
  EXPECT_EQ(dc.SelectObject(&blue), &red);
  EXPECT_EQ(dc.GetCurrentPen(), &blue);
  EXPECT_EQ(dc.SelectObject(original), &blue);

  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateBitmap(8, 8, 1, 1, nullptr));
  // The previous bitmap is restored below. That way `bitmap`, destroyed before `dc`, is no longer
  // selected into it.
  CBitmap* oldBitmap = dc.SelectObject(&bitmap);
  ASSERT_NE(oldBitmap, nullptr);
  EXPECT_EQ(dc.SelectObject(oldBitmap), &bitmap);
}

TEST_F(GdiTest, AnObjectDestroyedWhileSelectedNoLongerAnswersForItsHandle) {
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  HGDIOBJ handle = nullptr;
  CBrush* original = nullptr;
  {
    CBrush brush(RGB(1, 1, 1));
    handle = brush.m_hObject;
    // `brush` goes out of scope while it is still selected, so its destructor runs with the handle
    // in use by the DC.
    original = dc.SelectObject(&brush);
  }
  // The platform kept the selected brush; the framework must not hand out the dead object.
  CGdiObject* now = CGdiObject::FromHandle(handle);
  // The object that answers must be a live CBrush for the same handle, since `&brush` no longer
  // exists.
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->m_hObject, handle);
  EXPECT_TRUE(now->IsKindOf(RUNTIME_CLASS(CBrush)));
  // The brush is deselected first because the platform does not delete an object that is still
  // selected into a DC.
  dc.SelectObject(original);
  ::DeleteObject(handle);
}

// CreatePointFont takes tenths of a point and stores a negative pixel height. The expected values
// fit 96 pixels per inch: 80 tenths is 8 points, and 8*96/72 = 10.67, which rounds to 11 and is
// stored as -11. The sign of the input is ignored, so -120 gives the same -16 as 120.
TEST_F(GdiTest, PointFontsAreConvertedAtTheScreensResolution) {
  const struct {
    int tenths;
    LONG height;
  } cases[] = {{80, -11}, {100, -13}, {120, -16}, {-120, -16}};
  for (const auto& c : cases) {
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(c.tenths, "MS Sans Serif")) << c.tenths;
    LOGFONT lf{};
    ASSERT_NE(font.GetLogFont(&lf), 0);
    EXPECT_EQ(lf.lfHeight, c.height) << c.tenths;
    EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
  }
}

TEST_F(GdiTest, PalettesAndTheEmptyPalette) {
  // LOGPALETTE already holds one PALETTEENTRY, so room for two more makes three. `alignas` gives
  // the byte buffer the struct's alignment for the cast.
  alignas(LOGPALETTE) BYTE storage[sizeof(LOGPALETTE) + 2 * sizeof(PALETTEENTRY)] = {};
  auto* log = reinterpret_cast<LOGPALETTE*>(storage);
  // 0x300 is the version value a LOGPALETTE must carry.
  log->palVersion = 0x300;
  log->palNumEntries = 3;
  // Each entry is red, green, blue, then flags.
  log->palPalEntry[0] = {255, 0, 0, 0};
  log->palPalEntry[1] = {0, 255, 0, 0};
  log->palPalEntry[2] = {0, 0, 255, 0};
  CPalette palette;
  ASSERT_TRUE(palette.CreatePalette(log));
  EXPECT_EQ(palette.GetEntryCount(), 3);
  PALETTEENTRY entries[3] = {};
  EXPECT_EQ(palette.GetPaletteEntries(0, 3, entries), 3u);
  EXPECT_EQ(entries[2].peBlue, 255);

  // An empty palette, as a true-colour screen leaves it: selecting it does nothing.
  CPalette empty;
  // A CPalette that was never created holds no handle and reports zero entries.
  EXPECT_EQ(empty.GetEntryCount(), 0);
  CClientDC dc(nullptr);
  // Selecting the empty palette returns null and leaves the DC's palette alone. That is why the
  // next SelectPalette still returns the DC's original palette.
  EXPECT_EQ(dc.SelectPalette(&empty, FALSE), nullptr);
  CPalette* previous = dc.SelectPalette(&palette, FALSE);
  ASSERT_NE(previous, nullptr);
  EXPECT_EQ(dc.SelectPalette(previous, FALSE), &palette);
}

TEST_F(GdiTest, StateGuardRestoresTheContextOnLeavingItsScope) {
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  CPen pen(PS_SOLID, 1, RGB(0, 255, 0));
  dc.SetTextColor(RGB(1, 2, 3));
  dc.SetBkMode(OPAQUE);
  // `before` is read outside the guard's scope, so the check below compares against the pen from
  // before the guard.
  CPen* before = dc.GetCurrentPen();
  {
    // The guard saves the DC state when it is constructed and restores it when destroyed at the
    // closing brace.
    DCStateGuard guard(&dc);
    EXPECT_TRUE(guard.IsSaved());
    dc.SetTextColor(RGB(200, 100, 50));
    dc.SetBkMode(TRANSPARENT);
    // `pen` is declared after `dc` and so is destroyed first. The restore at the brace means it is
    // no longer selected when that happens.
    dc.SelectObject(&pen);
  }
  EXPECT_EQ(dc.GetTextColor(), RGB(1, 2, 3));
  EXPECT_EQ(dc.GetBkMode(), OPAQUE);
  EXPECT_EQ(dc.GetCurrentPen(), before);
  // With no DC the guard saves nothing and reports that through IsSaved.
  DCStateGuard none(static_cast<CDC*>(nullptr));
  EXPECT_FALSE(none.IsSaved());
}

// A window that paints its update area in one colour through CPaintDC.
class PaintedWnd : public CWnd {
 public:
  // `colour` is read at every WM_PAINT. Changing it before an invalidation changes only the next
  // paint.
  COLORREF colour = RGB(0, 0, 0);
  // Holds the update rectangle of the most recent paint, in client coordinates.
  RECT painted{};

 protected:
  afx_msg void OnPaint() {
    // CPaintDC wraps BeginPaint and EndPaint. Its `m_ps` is the PAINTSTRUCT that BeginPaint
    // filled.
    CPaintDC dc(this);
    painted = dc.m_ps.rcPaint;
    // Only rcPaint is filled, so pixels outside the update area keep their earlier colour.
    dc.FillSolidRect(&dc.m_ps.rcPaint, colour);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PaintedWnd, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(GdiTest, PaintHandlerDrawsThroughCPaintDC) {
  PaintedWnd wnd;
  wnd.colour = RGB(0, 128, 0);
  ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "painted", WS_POPUP | WS_VISIBLE, 200, 150, 120, 80, nullptr,
                           nullptr));
  // The popup spans x 200..320 and y 150..230, so (260,190) is near its centre. That pixel was
  // filled by the first paint.
  EXPECT_EQ(ScreenPixel(260, 190), RGB(0, 128, 0));

  wnd.colour = RGB(128, 0, 128);
  CRect part(10, 10, 30, 30);
  // FALSE skips erasing the background, so only OnPaint's fill decides the colour. UpdateWindow
  // then delivers the WM_PAINT at once.
  wnd.InvalidateRect(&part, FALSE);
  wnd.UpdateWindow();
  // The borderless popup's client origin is its screen origin (200,150). So (220,170) lies inside
  // `part`, and (260,190) lies outside it.
  EXPECT_EQ(CRect(wnd.painted), part);
  EXPECT_EQ(ScreenPixel(200 + 20, 150 + 20), RGB(128, 0, 128));
  EXPECT_EQ(ScreenPixel(200 + 60, 150 + 40), RGB(0, 128, 0)) << "outside the update area";
  EXPECT_TRUE(wnd.DestroyWindow());
}

}  // namespace
}  // namespace framework_test
