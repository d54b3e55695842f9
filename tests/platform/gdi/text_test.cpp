// Fonts and text: metrics of the faces the program asks for, extents, alignment, and
// the clipped, opaque text the progress gauge draws in two halves.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/gdi/gdi.h"
#include "tests/platform/gdi/bitmap_helpers.h"
#include "tests/platform/gdi/screen_fixture.h"

namespace {

using quendel_test::MemoryDC;
using quendel_test::TempMachine;

// Width 0 leaves the width to the font; a negative height asks for that character height and a
// positive one for that cell height, as the metrics tests check.
HFONT Font(const char* face, int height, int weight = FW_NORMAL) {
  return CreateFontA(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face);
}

// A true-colour canvas filled with one colour, and where anything else was drawn.
struct Canvas {
  // Magenta, a colour none of the tests draws with, so ink and background are never mistaken for
  // untouched paper.
  static constexpr COLORREF kPaper = RGB(255, 0, 255);
  MemoryDC memory;
  int w, h;
  Canvas(int width, int height) : memory(CreateBitmap(width, height, 1, 32, nullptr)), w(width), h(height) {
    HBRUSH paper = CreateSolidBrush(kPaper);
    RECT all{0, 0, w, h};
    FillRect(memory.dc(), &all, paper);
    DeleteObject(paper);
  }
  HDC dc() const { return memory.dc(); }
  // Bounding box of the pixels of colour c (or, with c = CLR_INVALID, of all but paper).
  RECT Box(COLORREF c = CLR_INVALID) const {
    // Starts inverted, so with no matching pixel the box comes back with left > right, which the
    // tests read as nothing drawn.
    RECT box{w, h, -1, -1};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        COLORREF p = GetPixel(memory.dc(), x, y);
        if (c == CLR_INVALID ? p != kPaper : p == c) {
          box.left = std::min<LONG>(box.left, x), box.top = std::min<LONG>(box.top, y);
          // Right and bottom are exclusive: a single match at (3,4) gives {3, 4, 4, 5}.
          box.right = std::max<LONG>(box.right, x + 1), box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
      }
    return box;
  }
  // Counts exact matches of c in area, right and bottom exclusive.
  int Count(COLORREF c, RECT area) const {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) n += GetPixel(memory.dc(), x, y) == c;
    return n;
  }
};

TEST(Metrics, DialogFontGivesTheDialogBaseUnits) {
  TempMachine machine(8);
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = Font("MS Sans Serif", -11);  // 8 points at 96 dpi
  HGDIOBJ previous = SelectObject(dc, font);
  TEXTMETRICA tm{};
  ASSERT_TRUE(GetTextMetricsA(dc, &tm));
  // 11 of character height plus 2 of internal leading.
  EXPECT_EQ(tm.tmHeight, 13);
  EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
  EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 11);
  SIZE m{}, four{}, alphabet{};
  ASSERT_TRUE(GetTextExtentPoint32A(dc, "M", 1, &m));
  ASSERT_TRUE(GetTextExtentPoint32A(dc, "MMMM", 4, &four));
  EXPECT_EQ(m.cy, 13);
  EXPECT_GT(m.cx, 0);
  // Four Ms measure exactly four times one M, so widths add up with no per-string rounding.
  EXPECT_EQ(four.cx, 4 * m.cx);
  // The horizontal dialog base unit from the average of the alphabet.
  const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  GetTextExtentPoint32A(dc, letters, 52, &alphabet);
  // alphabet.cx / 26 is twice the average width and (x + 1) / 2 halves it rounding up; any cx from
  // 286 to 337 gives 11 or 12, and so 6.
  EXPECT_EQ((alphabet.cx / 26 + 1) / 2, 6);
  // The older call measures the same, and another context with the same font agrees.
  SIZE again{};
  HDC other = CreateCompatibleDC(nullptr);
  HGDIOBJ otherPrevious = SelectObject(other, font);
  // The same font measured through a second context.
  GetTextExtentPointA(other, "M", 1, &again);
  EXPECT_EQ(again.cx, m.cx);
  EXPECT_EQ(again.cy, m.cy);
  int widths[2];
  // The range 'M' to 'N' is inclusive, so two widths are written.
  ASSERT_TRUE(GetCharWidth32A(dc, 'M', 'N', widths));
  EXPECT_EQ(widths[0], m.cx);
  SelectObject(other, otherPrevious);
  DeleteDC(other);
  SelectObject(dc, previous);
  DeleteObject(font);
  DeleteDC(dc);
}

struct HeightCase {
  const char* face;
  int height;
  int characterHeight;  // tmHeight - tmInternalLeading for negative heights
  int cellHeight;       // tmHeight limit for positive heights
};

TEST(Metrics, NegativeHeightIsTheCharacterHeightPositiveTheCell) {
  TempMachine machine(8);
  HDC dc = CreateCompatibleDC(nullptr);
  // The detail font: Arial 8 points scaled by LOGPIXELSY over 72.
  int detail = -(8 * GetDeviceCaps(dc, LOGPIXELSY) / 72);
  // Stops the table if the machine's vertical resolution gives another value.
  ASSERT_EQ(detail, -10);
  const HeightCase cases[] = {
      {"Arial", detail, 10, 0}, {"Arial", -11, 11, 0}, {"Arial", -24, 24, 0},
      {"Times New Roman", -16, 16, 0}, {"Arial", 13, 0, 13}, {"Arial", 20, 0, 20},
  };
  for (const HeightCase& c : cases) {
    HFONT font = Font(c.face, c.height);
    HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    if (c.height < 0) {
      EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, c.characterHeight) << c.face << " " << c.height;
    } else {
      // A positive request may come out one pixel short but never taller.
      EXPECT_LE(tm.tmHeight, c.cellHeight) << c.face << " " << c.height;
      EXPECT_GE(tm.tmHeight, c.cellHeight - 1) << c.face << " " << c.height;
    }
    SelectObject(dc, previous);
    DeleteObject(font);
  }
  DeleteDC(dc);
}

TEST(Metrics, FaceNamesAndTheDefaultFont) {
  TempMachine machine(8);
  HDC dc = CreateCompatibleDC(nullptr);
  char face[LF_FACESIZE] = {};
  // A fresh context starts with the stock system font, which reports a bold weight.
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
  ASSERT_GT(GetTextFaceA(dc, sizeof face, face), 0);
  EXPECT_STREQ(face, "System");
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  EXPECT_EQ(tm.tmWeight, FW_BOLD);
  HFONT arial = Font("Arial", -11);
  SelectObject(dc, arial);
  // The count includes the terminating null: "Arial" gives 6.
  EXPECT_EQ(GetTextFaceA(dc, sizeof face, face), 6);
  EXPECT_STREQ(face, "Arial");
  // With a 3-byte buffer the name is cut to "Ar" plus the null, and 3 is returned.
  EXPECT_EQ(GetTextFaceA(dc, 3, face), 3);
  EXPECT_STREQ(face, "Ar");
  LOGFONTA log{};
  // GetObjectA fills a LOGFONTA and returns the bytes written; the height and face are those the
  // font was created with.
  ASSERT_EQ(GetObjectA(arial, sizeof log, &log), static_cast<int>(sizeof log));
  EXPECT_EQ(log.lfHeight, -11);
  EXPECT_STREQ(log.lfFaceName, "Arial");
  // The stock font goes back in first, so Arial is never deleted while selected.
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(arial);
  SIZE size{};
  // A negative count and a null context both make the measurement fail.
  EXPECT_FALSE(GetTextExtentPoint32A(dc, "x", -1, &size));
  EXPECT_FALSE(GetTextExtentPoint32A(nullptr, "x", 1, &size));
  DeleteDC(dc);
}

// Fonts of one face and size share their glyphs, yet each reports the family it asked for.
TEST(Metrics, EachFontKeepsItsOwnFamily) {
  TempMachine machine(32);
  HDC dc = CreateCompatibleDC(nullptr);
  // Swiss comes again after Roman, so a family left behind by the previous font sharing the glyphs
  // would show.
  for (BYTE family : {FF_SWISS, FF_ROMAN, FF_SWISS}) {
    HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, family, "Arial");
    SelectObject(dc, font);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    // The family sits in the high nibble of tmPitchAndFamily; the low nibble holds pitch bits and
    // is masked off.
    EXPECT_EQ(tm.tmPitchAndFamily & 0xF0, family);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
  }
  DeleteDC(dc);
}

TEST(Drawing, AlignmentMovesTheInkByTheFontsMetrics) {
  TempMachine machine(32);
  HFONT font = Font("Arial", -11);
  // Draws "MH" on a fresh canvas with the given alignment and reference point and returns the
  // bounding box of everything that is not paper.
  auto inkFor = [&](UINT align, int x, int y) {
    Canvas canvas(120, 60);
    SelectObject(canvas.dc(), font);
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetTextAlign(canvas.dc(), align);
    TextOutA(canvas.dc(), x, y, "MH", 2);
    SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
    return canvas.Box();
  };
  // Metrics come from a separate context with the same font, so the reference points can be
  // computed before any drawing.
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, font);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SIZE extent{};
  GetTextExtentPoint32A(dc, "MH", 2, &extent);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteDC(dc);

  RECT top = inkFor(TA_LEFT | TA_TOP, 10, 20);
  ASSERT_LT(top.left, top.right) << "nothing drawn";
  // Capital letters stand on the baseline: their ink ends on the row above it.
  EXPECT_EQ(top.bottom, 20 + tm.tmAscent);
  EXPECT_GE(top.left, 10);
  // The ink may lie inside the advance but never beyond it.
  EXPECT_LE(top.right, 10 + extent.cx);
  struct Case {
    UINT align;
    int x, y;
  } cases[] = {
      {TA_LEFT | TA_BASELINE, 10, 20 + tm.tmAscent},
      {TA_LEFT | TA_BOTTOM, 10, 20 + tm.tmHeight},
      {TA_RIGHT | TA_TOP, 10 + extent.cx, 20},
      {TA_CENTER | TA_TOP, 10 + extent.cx / 2, 20},
  };
  for (const Case& c : cases) {
    RECT r = inkFor(c.align, c.x, c.y);
    EXPECT_EQ(r.left, top.left) << c.align;
    EXPECT_EQ(r.top, top.top) << c.align;
    EXPECT_EQ(r.right, top.right) << c.align;
    EXPECT_EQ(r.bottom, top.bottom) << c.align;
  }
  DeleteObject(font);
}

TEST(Drawing, OpaqueModeFillsTheCellTransparentModeOnlyInks) {
  TempMachine machine(32);
  HFONT font = Font("Arial", -11);
  for (int mode : {OPAQUE, TRANSPARENT}) {
    Canvas canvas(80, 30);
    SelectObject(canvas.dc(), font);
    SetBkMode(canvas.dc(), mode);
    SetBkColor(canvas.dc(), RGB(0, 255, 0));
    SetTextColor(canvas.dc(), RGB(0, 0, 255));
    TextOutA(canvas.dc(), 5, 5, "Hi", 2);
    SIZE extent{};
    GetTextExtentPoint32A(canvas.dc(), "Hi", 2, &extent);
    RECT cell{5, 5, 5 + extent.cx, 5 + extent.cy};
    int area = extent.cx * extent.cy;
    int background = canvas.Count(RGB(0, 255, 0), cell), ink = canvas.Count(RGB(0, 0, 255), cell);
    EXPECT_GT(ink, 0);
    if (mode == OPAQUE) {
      // Opaque: every cell pixel is background or ink, and nothing spills past the cell.
      EXPECT_EQ(background + ink, area);
      EXPECT_EQ(canvas.Box().right, cell.right);
      EXPECT_EQ(canvas.Box().bottom, cell.bottom);
    } else {
      // Transparent mode leaves the paper around the glyphs, so no background colour appears.
      EXPECT_EQ(background, 0);
    }
    SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
  }
  DeleteObject(font);
}

// The gauge: the same centred text twice, each clipped to one part and opaque there.
TEST(Drawing, ClippedOpaqueCentredTextInTwoHalvesCoversTheBarAndStaysInside) {
  // Each depth gets its own machine, built and torn down within one pass of the loop.
  for (int bits : {8, 32}) {
    TempMachine machine(bits);
    const COLORREF fill = RGB(0, 0, 128), back = RGB(255, 255, 255);
    MemoryDC bar(CreateBitmap(104, 24, 1, static_cast<UINT>(bits), nullptr));
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT all{0, 0, 104, 24};
    FillRect(bar.dc(), &all, red);
    DeleteObject(red);
    RECT client{2, 2, 102, 22};  // a border of two pixels stays red
    const char* text = "50%";
    SIZE extent{};
    // Measured with the context's default font, the same font both draws use.
    GetTextExtentPoint32A(bar.dc(), text, 3, &extent);
    SetTextAlign(bar.dc(), TA_CENTER | TA_TOP);
    // Centred on x = 52 and vertically in the 20-pixel client: a 13-pixel extent gives y = 2 + 7 /
    // 2 = 5.
    int x = 2 + 50, y = 2 + (20 - extent.cy) / 2;
    // The halves meet at x = 52 and together cover the client exactly.
    RECT filled{2, 2, 52, 22}, empty{52, 2, 102, 22};
    SetTextColor(bar.dc(), back);
    SetBkColor(bar.dc(), fill);
    // White text on navy, clipped to and filling the left half.
    ASSERT_TRUE(ExtTextOutA(bar.dc(), x, y, ETO_CLIPPED | ETO_OPAQUE, &filled, text, 3, nullptr));
    SetTextColor(bar.dc(), fill);
    SetBkColor(bar.dc(), back);
    // The same text in swapped colours on the right half; ETO_OPAQUE fills the whole rectangle,
    // not just behind the glyphs.
    ASSERT_TRUE(ExtTextOutA(bar.dc(), x, y, ETO_CLIPPED | ETO_OPAQUE, &empty, text, 3, nullptr));

    int backInFilled = 0, fillInEmpty = 0;
    for (int py = 0; py < 24; ++py)
      for (int px = 0; px < 104; ++px) {
        COLORREF c = GetPixel(bar.dc(), px, py);
        bool inside = px >= client.left && px < client.right && py >= client.top && py < client.bottom;
        if (!inside) {
          // An ASSERT here ends the whole test, so a failure at 8 bits skips the 32-bit pass.
          ASSERT_EQ(c, RGB(255, 0, 0)) << bits << " bits: drawn outside at " << px << "," << py;
          continue;
        }
        // Every client pixel must be one of the two colours: no red, no blended shade.
        ASSERT_TRUE(c == fill || c == back) << bits << " bits: not covered at " << px << "," << py;
        bool left = px < 52;
        if (left && c == back) ++backInFilled;
        if (!left && c == fill) ++fillInEmpty;
      }
    // The centred text crosses the fill edge: ink on both sides, in the other colour.
    EXPECT_GT(backInFilled, 0) << bits;
    EXPECT_GT(fillInEmpty, 0) << bits;
  }
}

TEST(Drawing, WesternCharactersAndUnderline) {
  TempMachine machine(32);
  HFONT plain = Font("Arial", -11);
  HFONT underlined = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, TRUE, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  Canvas canvas(60, 40);
  SetBkMode(canvas.dc(), TRANSPARENT);
  SelectObject(canvas.dc(), plain);
  TEXTMETRICA tm{};
  // Metrics of the plain font, used below for the baseline of the underlined text of the same
  // height.
  GetTextMetricsA(canvas.dc(), &tm);
  // e acute and the euro sign of code page 1252 have glyphs of their own.
  for (const char* s : {"\xE9", "\x80"}) {
    Canvas one(20, 20);
    SelectObject(one.dc(), plain);
    SIZE extent{};
    GetTextExtentPoint32A(one.dc(), s, 1, &extent);
    EXPECT_GT(extent.cx, 2);
    TextOutA(one.dc(), 2, 2, s, 1);
    // A non-empty box means something besides paper was drawn; the message prints the byte as a
    // number.
    EXPECT_LT(one.Box().left, one.Box().right) << static_cast<int>(static_cast<unsigned char>(s[0]));
    SelectObject(one.dc(), GetStockObject(SYSTEM_FONT));
  }
  SelectObject(canvas.dc(), underlined);
  TextOutA(canvas.dc(), 2, 2, "HH", 2);
  // For text at y = 2 the baseline row is 2 + ascent; capital H has no descender, so ink on or
  // below it is the underline.
  EXPECT_GT(canvas.Box().bottom, 2 + tm.tmAscent) << "the underline lies below the baseline";
  SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(plain);
  DeleteObject(underlined);
}

// Text is measured without rendering its glyphs; the width measured first must be the
// width the drawn glyph advances by.
TEST(Drawing, MeasuredWidthIsTheDrawnAdvance) {
  TempMachine machine(32);
  for (int weight : {FW_NORMAL, FW_BOLD}) {
    HFONT font = Font("MS Sans Serif", -11, weight);
    Canvas canvas(40, 30);
    SelectObject(canvas.dc(), font);
    // Every single-byte character from space to 0xFF is measured, drawn, then measured again.
    for (int c = 0x20; c < 0x100; ++c) {
      const char ch = static_cast<char>(c);
      SIZE measured{}, drawn{};
      GetTextExtentPoint32A(canvas.dc(), &ch, 1, &measured);
      TextOutA(canvas.dc(), 2, 2, &ch, 1);
      GetTextExtentPoint32A(canvas.dc(), &ch, 1, &drawn);
      // The width measured after drawing must match the one measured before.
      EXPECT_EQ(measured.cx, drawn.cx) << "character " << c << ", weight " << weight;
    }
    SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
  }
}

}  // namespace
