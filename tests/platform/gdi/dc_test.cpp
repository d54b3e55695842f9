// Device contexts and objects: selection rules, stock objects, saved states, clipping,
// origins, and the shapes and lines drawn through them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/dc_state_guard.h"
#include "platform/gdi/gdi.h"
#include "tests/platform/gdi/bitmap_helpers.h"
#include "tests/platform/gdi/screen_fixture.h"

namespace {

using quendel_test::MakeRawBitmap;
using quendel_test::MemoryDC;
using quendel_test::TempMachine;
using quendel_test::WindowDC;

// Only these three colours get their own character in Picture; any other colour read back, such as
// a near match from a palette, shows as '?', so a wrong shade fails the expected strings.
constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kRed = RGB(255, 0, 0);

// The picture of a small true-colour device context as rows of characters: '.' for
// white, '#' for black, 'r' for red, '?' for anything else.
std::vector<std::string> Picture(HDC dc, int w, int h) {
  // Pixels are read one at a time through GetPixel, so the context's clip and origin apply: a
  // clipped pixel returns CLR_INVALID, which equals none of the three colours and shows as '?',
  // and a nonzero viewport origin shifts what is read.
  std::vector<std::string> rows;
  for (int y = 0; y < h; ++y) {
    std::string row;
    for (int x = 0; x < w; ++x) {
      COLORREF c = GetPixel(dc, x, y);
      row += c == kWhite ? '.' : c == kBlack ? '#' : c == kRed ? 'r' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

// FillRect leaves out the right and bottom edge of its rectangle, so {0, 0, w, h} covers exactly
// columns 0..w-1 and rows 0..h-1.
void Clear(HDC dc, int w, int h) {
  RECT all{0, 0, w, h};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

TEST(Objects, MemoryContextStartsWithAMonochromePixel) {
  // TempMachine's argument is the screen depth in bits per pixel, as the DeviceCaps test checks by
  // reading BITSPIXEL back; each test builds its own so no state carries over between tests.
  TempMachine machine(8);
  HDC memory = CreateCompatibleDC(nullptr);
  ASSERT_NE(memory, nullptr);
  // A context made with a null reference is a memory context, and the bitmap it starts with is 1x1
  // at 1 bit per pixel.
  EXPECT_EQ(GetObjectType(memory), static_cast<DWORD>(OBJ_MEMDC));
  BITMAP bm{};
  ASSERT_EQ(GetObjectA(GetCurrentObject(memory, OBJ_BITMAP), sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 1);
  EXPECT_EQ(bm.bmHeight, 1);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  // Compatible with the memory context: monochrome; with a window context: the screen's depth.
  HBITMAP mono = CreateCompatibleBitmap(memory, 10, 3);
  GetObjectA(mono, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  // Rows are padded to 16 bits: 10 pixels at 1 bit are 10 bits, rounded up to 2 bytes; at 8 bits
  // the 10 bytes are already even.
  EXPECT_EQ(bm.bmWidthBytes, 2);
  WindowDC window(4, 4);
  HBITMAP colour = CreateCompatibleBitmap(window.dc, 10, 3);
  GetObjectA(colour, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 8);
  EXPECT_EQ(bm.bmWidthBytes, 10);
  EXPECT_EQ(GetObjectType(window.dc), static_cast<DWORD>(OBJ_DC));
  // With size 0 and a null buffer GetObjectA reports how many bytes it would fill.
  EXPECT_EQ(GetObjectA(colour, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
  DeleteObject(mono);
  DeleteObject(colour);
  DeleteDC(memory);
}

TEST(Objects, SelectionRules) {
  TempMachine machine(32);
  HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
  WindowDC window(2, 2);
  HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
  // SelectObject returns what it replaced, here the context's starting 1x1 bitmap, which is kept
  // so it can be put back and the new bitmap released.
  HGDIOBJ original = SelectObject(a, bitmap);
  EXPECT_EQ(GetObjectType(original), static_cast<DWORD>(OBJ_BITMAP));
  EXPECT_EQ(SelectObject(b, bitmap), nullptr) << "a bitmap lives in one context at a time";
  EXPECT_EQ(SelectObject(window.dc, bitmap), nullptr) << "only memory contexts take bitmaps";
  // DeleteObject refuses an object that is selected into a context, and the handle keeps its type
  // afterwards.
  EXPECT_FALSE(DeleteObject(bitmap)) << "still selected";
  EXPECT_EQ(GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP));
  EXPECT_EQ(SelectObject(a, original), bitmap);
  // Once a holds its original bitmap again, the bitmap is free to go into b.
  EXPECT_NE(SelectObject(b, bitmap), nullptr);
  EXPECT_TRUE(DeleteDC(b)) << "deleting the context lets the bitmap go";
  EXPECT_TRUE(DeleteObject(bitmap));
  // A deleted handle has no type: GetObjectType returns 0, and every later use of it fails.
  EXPECT_EQ(GetObjectType(bitmap), 0u);
  EXPECT_EQ(SelectObject(a, bitmap), nullptr) << "a deleted handle is refused";
  EXPECT_FALSE(DeleteObject(bitmap));

  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  HGDIOBJ previousPen = SelectObject(window.dc, pen);
  EXPECT_EQ(previousPen, GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(window.dc, OBJ_PEN), pen);
  // Pens follow the same rule as bitmaps: selected into any context, they cannot be deleted until
  // something else replaces them.
  EXPECT_FALSE(DeleteObject(pen));
  SelectObject(window.dc, previousPen);
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_EQ(SelectObject(window.dc, GetStockObject(DEFAULT_PALETTE)), nullptr) << "palettes need SelectPalette";
  EXPECT_FALSE(DeleteDC(window.dc)) << "window contexts belong to the window system";
  // A made-up handle as the reference context makes creation fail rather than fall back to the
  // screen.
  EXPECT_EQ(CreateCompatibleDC(reinterpret_cast<HDC>(0x1234)), nullptr);
  DeleteDC(a);
}

// One stock object and what GetObjectA should report for it; colour is compared only for solid
// styles.
struct StockCase {
  int index;
  DWORD type;
  UINT style;       // lbStyle or lopnStyle
  COLORREF colour;  // lbColor or lopnColor
};

TEST(Objects, StockObjects) {
  TempMachine machine(8);
  const StockCase cases[] = {
      {WHITE_BRUSH, OBJ_BRUSH, BS_SOLID, RGB(255, 255, 255)}, {LTGRAY_BRUSH, OBJ_BRUSH, BS_SOLID, RGB(192, 192, 192)},
      {GRAY_BRUSH, OBJ_BRUSH, BS_SOLID, RGB(128, 128, 128)},  {DKGRAY_BRUSH, OBJ_BRUSH, BS_SOLID, RGB(64, 64, 64)},
      {BLACK_BRUSH, OBJ_BRUSH, BS_SOLID, RGB(0, 0, 0)},       {NULL_BRUSH, OBJ_BRUSH, BS_NULL, 0},
      {WHITE_PEN, OBJ_PEN, PS_SOLID, RGB(255, 255, 255)},     {BLACK_PEN, OBJ_PEN, PS_SOLID, RGB(0, 0, 0)},
      {NULL_PEN, OBJ_PEN, PS_NULL, 0},
  };
  for (const StockCase& c : cases) {
    HGDIOBJ object = GetStockObject(c.index);
    ASSERT_EQ(GetObjectType(object), c.type) << c.index;
    if (c.type == OBJ_BRUSH) {
      LOGBRUSH log{};
      GetObjectA(object, sizeof log, &log);
      EXPECT_EQ(log.lbStyle, c.style) << c.index;
      // A null brush carries no meaningful colour, so only its style is compared.
      if (c.style == BS_SOLID) {
        EXPECT_EQ(log.lbColor, c.colour) << c.index;
      }
    } else {
      LOGPEN log{};
      GetObjectA(object, sizeof log, &log);
      EXPECT_EQ(log.lopnStyle, c.style) << c.index;
      if (c.style == PS_SOLID) {
        EXPECT_EQ(log.lopnColor, c.colour) << c.index;
      }
    }
    // DeleteObject on a stock object reports success, yet the object stays valid for every later
    // caller.
    EXPECT_TRUE(DeleteObject(object));
    EXPECT_EQ(GetObjectType(object), c.type) << "stock objects outlive DeleteObject";
  }
  for (int font : {SYSTEM_FONT, DEFAULT_GUI_FONT, ANSI_VAR_FONT, DEVICE_DEFAULT_FONT})
    EXPECT_EQ(GetObjectType(GetStockObject(font)), static_cast<DWORD>(OBJ_FONT)) << font;
  EXPECT_EQ(GetObjectType(GetStockObject(DEFAULT_PALETTE)), static_cast<DWORD>(OBJ_PAL));
  // Indices 9, -1 and 99 are expected to name no stock object.
  EXPECT_EQ(GetStockObject(9), nullptr);
  EXPECT_EQ(GetStockObject(-1), nullptr);
  EXPECT_EQ(GetStockObject(99), nullptr);
}

TEST(SavedStates, RestoreBringsBackObjectsColoursOriginsAndClipping) {
  TempMachine machine(32);
  WindowDC window(10, 10);
  HDC dc = window.dc;
  HBRUSH red = CreateSolidBrush(kRed);
  // SaveDC returns the new depth of the saved-state stack, starting at 1 for a fresh context.
  int first = SaveDC(dc);
  EXPECT_EQ(first, 1);
  SelectObject(dc, red);
  SetTextColor(dc, kRed);
  SetViewportOrgEx(dc, 3, 4, nullptr);
  IntersectClipRect(dc, 0, 0, 2, 2);
  EXPECT_EQ(SaveDC(dc), 2);
  SetBkMode(dc, TRANSPARENT);
  // A restore with -1 pops only the latest level, which was saved after the red text colour but
  // before the transparent mode, so the mode goes back and the colour stays.
  ASSERT_TRUE(RestoreDC(dc, -1));
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_EQ(GetTextColor(dc), kRed) << "level 2 kept what was set before it";
  // Restoring an absolute level drops it and every level above, so the context is back to its
  // starting state: black text, the stock white brush, origin 0 and a clip covering the whole
  // 10x10 window.
  ASSERT_TRUE(RestoreDC(dc, first));
  EXPECT_EQ(GetTextColor(dc), kBlack);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  POINT origin{};
  GetViewportOrgEx(dc, &origin);
  EXPECT_EQ(origin.x, 0);
  RECT box{};
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 10);
  // After returning to level 1 no saved state is left, so both an absolute and a relative restore
  // fail.
  EXPECT_FALSE(RestoreDC(dc, 1)) << "that state is gone";
  EXPECT_FALSE(RestoreDC(dc, -1));
  EXPECT_TRUE(DeleteObject(red));
}

TEST(SavedStates, GuardRestoresOnEveryWayOut) {
  TempMachine machine(32);
  WindowDC window(4, 4);
  auto draw = [&](bool leaveEarly) {
    // The guard saves in its constructor and, as the checks after each call show, restores when it
    // goes out of scope, both on the early return and at the normal end.
    platform::DcStateGuard guard(window.dc);
    EXPECT_TRUE(guard.Saved());
    SetTextColor(window.dc, kRed);
    SelectObject(window.dc, GetStockObject(NULL_PEN));
    if (leaveEarly) return;
    SetBkMode(window.dc, TRANSPARENT);
  };
  for (bool early : {true, false}) {
    draw(early);
    EXPECT_EQ(GetTextColor(window.dc), kBlack);
    EXPECT_EQ(GetCurrentObject(window.dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetBkMode(window.dc), OPAQUE);
    // A level left behind by the guard would make this return 2; restoring it again keeps the next
    // pass starting from an empty stack.
    EXPECT_EQ(SaveDC(window.dc), 1) << "no saved state is left behind";
    RestoreDC(window.dc, 1);
  }
  // A guard on a null context reports that nothing was saved.
  EXPECT_FALSE(platform::DcStateGuard(nullptr).Saved());
}

TEST(Clipping, DrawingStaysInsideTheWindowsClipAndTheContextsOwn) {
  TempMachine machine(32);
  // The window system's clip: two separate bands.
  WindowDC window(8, 4, {RECT{0, 0, 8, 1}, RECT{0, 2, 8, 3}});
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  RECT all{0, 0, 8, 4};
  FillRect(window.dc, &all, black);
  // Unclipped pixels of the surface stay at zero (black too): read the surface itself.
  auto row = [&](int y) {
    std::string s;
    for (int x = 0; x < 8; ++x) s += window.surface.pixels[static_cast<size_t>(y) * window.surface.stride + 4 * x] ? '.' : '#';
    return s;
  };
  // With every byte set to 0xFF, untouched pixels read '.', so only the pixels the black fill
  // reached read '#'.
  std::fill(window.surface.pixels.begin(), window.surface.pixels.end(), 0xFF);
  FillRect(window.dc, &all, black);
  EXPECT_EQ(row(0), "########");
  EXPECT_EQ(row(1), "........");
  EXPECT_EQ(row(2), "########");
  EXPECT_EQ(row(3), "........");
  RECT box{};
  // Two separate bands make a complex region; its box runs from row 0 to the bottom edge 3
  // (exclusive), covering the gap at row 1.
  EXPECT_EQ(GetClipBox(window.dc, &box), COMPLEXREGION);
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.bottom, 3);
  // Outside the window's clip both reading and writing fail: GetPixel gives CLR_INVALID and
  // SetPixel gives -1.
  EXPECT_EQ(GetPixel(window.dc, 0, 1), CLR_INVALID);
  EXPECT_EQ(SetPixel(window.dc, 0, 3, kRed), static_cast<COLORREF>(-1));

  // Own clipping on top: keep x 2..5, then cut out x 3.
  std::fill(window.surface.pixels.begin(), window.surface.pixels.end(), 0xFF);
  // Intersecting with x 2..5 still leaves two bands, so the clip stays complex.
  EXPECT_EQ(IntersectClipRect(window.dc, 2, 0, 6, 4), COMPLEXREGION);
  ExcludeClipRect(window.dc, 3, 0, 4, 4);
  FillRect(window.dc, &all, black);
  // Row 0 keeps x 2, 4 and 5: x 2..5 from the intersection minus x 3; row 1 is outside the
  // window's bands.
  EXPECT_EQ(row(0), "..#.##..");
  EXPECT_EQ(row(1), "........");
  EXPECT_FALSE(PtVisible(window.dc, 3, 0));
  EXPECT_TRUE(PtVisible(window.dc, 2, 0));
  // A region selected replaces it (as a copy: the region stays the caller's).
  HRGN region = CreateRectRgn(0, 0, 1, 4);
  // SelectClipRgn takes a copy: widening the region afterwards to 8x8 does not widen the clip, so
  // only x 0 is drawn.
  SelectClipRgn(window.dc, region);
  SetRectRgn(region, 0, 0, 8, 8);
  std::fill(window.surface.pixels.begin(), window.surface.pixels.end(), 0xFF);
  FillRect(window.dc, &all, black);
  EXPECT_EQ(row(0), "#.......");
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  // GetClipRgn returns 1 and copies the context's own clip into the given region; a right edge of
  // 1 shows it is the region as selected, not as changed later.
  EXPECT_EQ(GetClipRgn(window.dc, copy), 1);
  RECT copyBox{};
  GetRgnBox(copy, &copyBox);
  EXPECT_EQ(copyBox.right, 1);
  SelectClipRgn(window.dc, nullptr);
  // After selecting null the context has no clip region of its own, and GetClipRgn returns 0.
  EXPECT_EQ(GetClipRgn(window.dc, copy), 0);
  DeleteObject(region);
  DeleteObject(copy);
}

TEST(Origins, ViewportOriginShiftsDrawingAndClipRectangles) {
  TempMachine machine(32);
  WindowDC window(6, 3);
  Clear(window.dc, 6, 3);
  POINT previous{-1, -1};
  // previous receives the origin before the call, (0, 0) for a fresh context.
  SetViewportOrgEx(window.dc, 2, 1, &previous);
  EXPECT_EQ(previous.x, 0);
  // The offset adds to the current origin: (2, 1) + (1, 0) = (3, 1), so the logical cell (0, 0)
  // lands on device pixel (3, 1), as row 1 of the picture shows.
  OffsetViewportOrgEx(window.dc, 1, 0, nullptr);
  RECT one{0, 0, 1, 1};
  FillRect(window.dc, &one, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // Picture reads through GetPixel in logical coordinates, so the origin goes back to 0 before
  // reading.
  SetViewportOrgEx(window.dc, 0, 0, nullptr);
  EXPECT_EQ(Picture(window.dc, 6, 3), (std::vector<std::string>{"......", "...#..", "......"}));
  POINT p{3, 1};
  SetViewportOrgEx(window.dc, 3, 1, nullptr);
  // DPtoLP subtracts the origin: device (3, 1) minus origin (3, 1) gives logical (0, 0).
  DPtoLP(window.dc, &p, 1);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  RECT box{};
  GetClipBox(window.dc, &box);
  // The device clip starts at x 0, which is logical x -3 with the origin at 3.
  EXPECT_EQ(box.left, -3) << "the clip box is in logical coordinates";
}

TEST(Shapes, RectanglesFramesAndInversions) {
  TempMachine machine(32);
  WindowDC window(7, 6);
  HDC dc = window.dc;
  HBRUSH red = CreateSolidBrush(kRed);
  Clear(dc, 7, 6);
  HGDIOBJ previousBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  // With the null brush only the black pen outline is drawn, covering x 1..5 and y 1..4: the right
  // and bottom coordinates are left out.
  Rectangle(dc, 1, 1, 6, 5);
  EXPECT_EQ(Picture(dc, 7, 6), (std::vector<std::string>{".......", ".#####.", ".#...#.", ".#...#.", ".#####.", "......."}));
  SelectObject(dc, red);
  // The red brush fills the inside (x and y 1..2) and the new outline paints over the earlier one
  // where they cross, leaving the rest of the old outline.
  Rectangle(dc, 0, 0, 4, 4);
  EXPECT_EQ(Picture(dc, 7, 6), (std::vector<std::string>{"####...", "#rr###.", "#rr#.#.", "####.#.", ".#####.", "......."}));
  // Without a pen the filled area loses its right and bottom edge.
  Clear(dc, 7, 6);
  HGDIOBJ previousPen = SelectObject(dc, GetStockObject(NULL_PEN));
  // The box (1,1)-(4,4) fills only x and y 1..2, a 2x2 block instead of 3x3.
  Rectangle(dc, 1, 1, 4, 4);
  EXPECT_EQ(Picture(dc, 7, 6), (std::vector<std::string>{".......", ".rr....", ".rr....", ".......", ".......", "......."}));
  SelectObject(dc, previousPen);
  SelectObject(dc, previousBrush);

  Clear(dc, 7, 6);
  RECT frame{1, 1, 5, 4};
  // FrameRect draws a one-pixel border with the brush, inside the rectangle: columns 1..4 and rows
  // 1..3.
  FrameRect(dc, &frame, red);
  EXPECT_EQ(Picture(dc, 7, 6), (std::vector<std::string>{".......", ".rrrr..", ".r..r..", ".rrrr..", ".......", "......."}));
  RECT cell{0, 0, 2, 1};
  // InvertRect flips every pixel of the cell, x 0..1 of row 0, so white turns black and a second
  // call brings back white.
  InvertRect(dc, &cell);
  EXPECT_EQ(Picture(dc, 7, 6)[0], "##.....");
  InvertRect(dc, &cell);
  EXPECT_EQ(Picture(dc, 7, 6)[0], ".......");
  // A focus rectangle inverts every other border pixel; a second one takes it away.
  Clear(dc, 7, 6);
  RECT focus{0, 0, 7, 6};
  // In the rows checked, the inverted border pixels are those with an even x + y: (0,0), (2,0),
  // (0,2), (6,2), while (0,1) and (6,1) stay white.
  DrawFocusRect(dc, &focus);
  std::vector<std::string> dotted = Picture(dc, 7, 6);
  EXPECT_EQ(dotted[0], "#.#.#.#");
  EXPECT_EQ(dotted[1], ".......");
  EXPECT_EQ(dotted[2], "#.....#");
  DrawFocusRect(dc, &focus);
  EXPECT_EQ(Picture(dc, 7, 6), std::vector<std::string>(6, "......."));
  DeleteObject(red);
}

TEST(Lines, EndPointIsLeftOutAndThePositionMoves) {
  TempMachine machine(32);
  WindowDC window(6, 6);
  HDC dc = window.dc;
  Clear(dc, 6, 6);
  POINT previous{};
  // previous receives the position before the move.
  MoveToEx(dc, 0, 0, &previous);
  LineTo(dc, 5, 0);
  LineTo(dc, 5, 5);
  // The last diagonal runs from (5,5) to (1,1) and leaves out (0,0), which the first segment
  // already drew.
  LineTo(dc, 0, 0);
  POINT now{};
  GetCurrentPositionEx(dc, &now);
  // The current position ends on the last LineTo's end point, even though that pixel is not drawn.
  EXPECT_EQ(now.x, 0);
  // Each segment leaves out its end, which the next one starts on.
  EXPECT_EQ(Picture(dc, 6, 6),
            (std::vector<std::string>{"######", ".#...#", "..#..#", "...#.#", "....##", ".....#"}));
  // The check mark's cross: two diagonals, drawn as the component list draws them.
  Clear(dc, 6, 6);
  HPEN red = CreatePen(PS_SOLID, 1, kRed);
  HGDIOBJ old = SelectObject(dc, red);
  MoveToEx(dc, 0, 0, nullptr);
  // (0,0) to (4,4) draws (0,0) through (3,3); (0,3) to (4,-1) draws (0,3), (1,2), (2,1) and (3,0),
  // so the two cross at rows 1 and 2.
  LineTo(dc, 4, 4);
  MoveToEx(dc, 0, 3, nullptr);
  LineTo(dc, 4, -1);
  EXPECT_EQ(Picture(dc, 6, 6), (std::vector<std::string>{"r..r..", ".rr...", ".rr...", "r..r..", "......", "......"}));
  const POINT path[] = {{0, 5}, {3, 5}, {3, 2}};
  // Polyline draws (0,5) to (3,5) and then (3,5) up to (3,2), leaving out only the final point.
  Polyline(dc, path, 3);
  EXPECT_EQ(Picture(dc, 6, 6)[5], "rrrr..");
  EXPECT_EQ(Picture(dc, 6, 6)[4], "...r..");
  EXPECT_EQ(Picture(dc, 6, 6)[2], ".rr...") << "(3,2) is the end point";
  // R2_NOT ignores the pen colour and inverts the pixels under the line: (0,4) to (3,4) covers x
  // 0..2, turning white into black, while (3,4) stays red from the polyline.
  SetROP2(dc, R2_NOT);
  MoveToEx(dc, 0, 4, nullptr);
  LineTo(dc, 3, 4);
  EXPECT_EQ(Picture(dc, 6, 6)[4], "###r..") << "R2_NOT inverts what is there";
  SelectObject(dc, old);
  DeleteObject(red);
}

TEST(Shapes, EllipseStaysInItsBoxAndIsSymmetric) {
  TempMachine machine(32);
  WindowDC window(12, 10);
  Clear(window.dc, 12, 10);
  SelectObject(window.dc, GetStockObject(BLACK_BRUSH));
  // The box (1,1)-(11,9) leaves out its right and bottom edge, so rows 0 and 9 and columns 0 and
  // 11 stay white, and the shape spans columns 1..10 and rows 1..8.
  Ellipse(window.dc, 1, 1, 11, 9);
  std::vector<std::string> p = Picture(window.dc, 12, 10);
  EXPECT_EQ(p[0], "............");
  EXPECT_EQ(p[9], "............");
  for (const std::string& row : p) {
    EXPECT_EQ(row[0], '.');
    EXPECT_EQ(row[11], '.');
    EXPECT_EQ(row, std::string(row.rbegin(), row.rend())) << "left-right symmetric";
  }
  for (int y = 0; y < 10; ++y) EXPECT_EQ(p[y], p[9 - y]) << "top-bottom symmetric";
  // Row 4, next to the middle, reaches the full width of the box, columns 1..10.
  EXPECT_EQ(p[4], ".##########.");
  // The stock white brush is the context's starting brush; being a stock object it needs no
  // deleting.
  SelectObject(window.dc, GetStockObject(WHITE_BRUSH));
}

// One CombineRgn mode with the region type it should return, the bounding box of the result, and
// one point inside and one outside.
struct RegionCase {
  int mode;
  int type;
  RECT box;
  POINT inside, outside;
};

TEST(Regions, CombineModes) {
  TempMachine machine(8);
  // A = (0,0)-(4,4), B = (2,2)-(6,6).
  const RegionCase cases[] = {
      {RGN_AND, SIMPLEREGION, {2, 2, 4, 4}, {3, 3}, {1, 1}},
      {RGN_OR, COMPLEXREGION, {0, 0, 6, 6}, {5, 5}, {5, 0}},
      {RGN_XOR, COMPLEXREGION, {0, 0, 6, 6}, {0, 0}, {3, 3}},
      {RGN_DIFF, COMPLEXREGION, {0, 0, 4, 4}, {0, 3}, {3, 3}},
      {RGN_COPY, SIMPLEREGION, {0, 0, 4, 4}, {3, 3}, {4, 4}},
  };
  HRGN a = CreateRectRgn(0, 0, 4, 4), b = CreateRectRgn(2, 2, 6, 6), out = CreateRectRgn(0, 0, 0, 0);
  for (const RegionCase& c : cases) {
    // CombineRgn returns the type of the region it wrote into out, replacing what out held before.
    EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.type) << c.mode;
    RECT box{};
    GetRgnBox(out, &box);
    EXPECT_TRUE(box.left == c.box.left && box.top == c.box.top && box.right == c.box.right && box.bottom == c.box.bottom)
        << c.mode;
    EXPECT_TRUE(PtInRegion(out, c.inside.x, c.inside.y)) << c.mode;
    // Examples: (5,0) lies in neither square for RGN_OR, (3,3) in both for RGN_XOR, and (4,4) on
    // A's excluded corner for RGN_COPY.
    EXPECT_FALSE(PtInRegion(out, c.outside.x, c.outside.y)) << c.mode;
  }
  // Pieces that make up a rectangle are one rectangle again.
  HRGN left = CreateRectRgn(0, 0, 2, 4), right = CreateRectRgn(2, 0, 4, 4);
  // Two halves that meet along x 2 merge into one rectangle, so the union is simple and equal to
  // A.
  EXPECT_EQ(CombineRgn(out, left, right, RGN_OR), SIMPLEREGION);
  EXPECT_TRUE(EqualRgn(out, a));
  // A minus itself is empty, giving NULLREGION.
  EXPECT_EQ(CombineRgn(out, a, a, RGN_DIFF), NULLREGION);
  // A missing second source for a two-source mode, or an unknown mode, gives ERROR.
  EXPECT_EQ(CombineRgn(out, a, nullptr, RGN_OR), ERROR);
  EXPECT_EQ(CombineRgn(out, a, b, 42), ERROR);
  for (HRGN r : {a, b, out, left, right}) DeleteObject(r);
}

}  // namespace
