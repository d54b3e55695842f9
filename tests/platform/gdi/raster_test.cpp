// Raster operations of BitBlt and PatBlt, and the conversions between monochrome and
// colour bitmaps, checked pixel by pixel on 1-, 8- and 32-bit bitmaps.
#include <gtest/gtest.h>

#include <functional>

#include "platform/gdi/gdi.h"
#include "tests/platform/gdi/bitmap_helpers.h"
#include "tests/platform/gdi/screen_fixture.h"

namespace {

using quendel_test::MakeRawBitmap;
using quendel_test::MemoryDC;
using quendel_test::TempMachine;

// One row of the operation table: the raster-operation code handed to BitBlt, and a function
// giving the expected result for pattern p, source s and destination d, computed on whole 32-bit
// words and cut to the depth afterwards.
struct RopCase {
  const char* name;
  DWORD rop;
  std::function<uint32_t(uint32_t p, uint32_t s, uint32_t d)> expected;
};

// Each entry is checked on every source/destination pair of every depth with every brush; the last
// two codes are passed as bare numbers, having no named constant.
const RopCase kRops[] = {
    {"SRCCOPY", SRCCOPY, [](uint32_t, uint32_t s, uint32_t) { return s; }},
    {"SRCPAINT", SRCPAINT, [](uint32_t, uint32_t s, uint32_t d) { return s | d; }},
    {"SRCAND", SRCAND, [](uint32_t, uint32_t s, uint32_t d) { return s & d; }},
    {"SRCINVERT", SRCINVERT, [](uint32_t, uint32_t s, uint32_t d) { return s ^ d; }},
    {"SRCERASE", SRCERASE, [](uint32_t, uint32_t s, uint32_t d) { return s & ~d; }},
    {"NOTSRCCOPY", NOTSRCCOPY, [](uint32_t, uint32_t s, uint32_t) { return ~s; }},
    {"NOTSRCERASE", NOTSRCERASE, [](uint32_t, uint32_t s, uint32_t d) { return ~(s | d); }},
    {"MERGECOPY", MERGECOPY, [](uint32_t p, uint32_t s, uint32_t) { return p & s; }},
    {"MERGEPAINT", MERGEPAINT, [](uint32_t, uint32_t s, uint32_t d) { return ~s | d; }},
    {"PATCOPY", PATCOPY, [](uint32_t p, uint32_t, uint32_t) { return p; }},
    {"PATPAINT", PATPAINT, [](uint32_t p, uint32_t s, uint32_t d) { return p | ~s | d; }},
    {"PATINVERT", PATINVERT, [](uint32_t p, uint32_t, uint32_t d) { return p ^ d; }},
    {"DSTINVERT", DSTINVERT, [](uint32_t, uint32_t, uint32_t d) { return ~d; }},
    {"BLACKNESS", BLACKNESS, [](uint32_t, uint32_t, uint32_t) { return 0u; }},
    {"WHITENESS", WHITENESS, [](uint32_t, uint32_t, uint32_t) { return ~0u; }},
    // Two operations outside the named set: the general table must serve them too.
    {"PSDPxax", 0x00B8074Au, [](uint32_t p, uint32_t s, uint32_t d) { return ((d ^ p) & s) ^ p; }},
    {"DSPDxax", 0x00E20746u, [](uint32_t p, uint32_t s, uint32_t d) { return ((p ^ d) & s) ^ d; }},
};

// One bitmap depth under test: sources[i] is blitted onto destinations[i], mask cuts the expected
// value to the depth's width (so ~0x0F at 8 bits is expected as 0xF0), and each pattern pairs a
// brush colour with the raw value it must produce.
struct Depth {
  int bits;
  uint32_t mask;
  std::vector<uint32_t> sources, destinations;  // raw pixel values, paired up
  std::vector<std::pair<COLORREF, uint32_t>> patterns;  // brush colour, its raw value
};

// Always yields the 1-bit depth first, then the 8-bit depth, whose brushes are palette indices, on
// an 8-bit screen, or the 32-bit depth on any other screen.
std::vector<Depth> Depths(int screenBits) {
  std::vector<Depth> depths;
  // Every combination of source and destination bit.
  depths.push_back({1, 1, {0, 0, 1, 1}, {0, 1, 0, 1}, {{RGB(0, 0, 0), 0}, {RGB(255, 255, 255), 1}}});
  if (screenBits == 8)
    depths.push_back({8, 0xFF, {0x00, 0xFF, 0x0F, 0xF3, 0x5A}, {0xFF, 0x00, 0x3C, 0x96, 0xA5},
                      {{PALETTEINDEX(3), 3}, {PALETTEINDEX(12), 248}, {RGB(255, 255, 255), 255}}});
  else
    depths.push_back({32, 0xFFFFFF,
                      {0x000000, 0xFFFFFF, 0x0F0F0F, 0x123456, 0xA5A5A5},
                      {0xFFFFFF, 0x000000, 0x3C3C3C, 0xFEDCBA, 0x5A5A5A},
                      {{RGB(0x12, 0x80, 0xF0), 0x1280F0}, {RGB(0, 0, 0), 0}, {RGB(255, 255, 255), 0xFFFFFF}}});
  return depths;
}

class RopTable : public ::testing::TestWithParam<int> {};

TEST_P(RopTable, EveryOperationCombinesPatternSourceAndDestinationBitwise) {
  TempMachine machine(GetParam());
  for (const Depth& depth : Depths(GetParam())) {
    // One row of n pixels, one per source/destination pair.
    int n = static_cast<int>(depth.sources.size());
    for (const auto& [brushColor, p] : depth.patterns) {
      for (const RopCase& op : kRops) {
        // The trace names operation, depth and pattern value, so a failing pixel can be told apart
        // among the nested loops.
        SCOPED_TRACE(std::string(op.name) + " at " + std::to_string(depth.bits) + " bits, pattern " +
                     std::to_string(p));
        // Fresh source and destination for every operation, because each BitBlt overwrites the
        // destination that the next expectation would read.
        MemoryDC src(MakeRawBitmap(depth.bits, n, 1, depth.sources));
        MemoryDC dst(MakeRawBitmap(depth.bits, n, 1, depth.destinations));
        HBRUSH brush = CreateSolidBrush(brushColor);
        // The brush selected into the destination supplies the pattern term p.
        HGDIOBJ previous = SelectObject(dst.dc(), brush);
        ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, n, 1, src.dc(), 0, 0, op.rop));
        // The old object goes back in before the brush is deleted, so the context never holds a
        // deleted brush.
        SelectObject(dst.dc(), previous);
        DeleteObject(brush);
        std::vector<uint32_t> got = dst.Raw();
        // Example at 1 bit with SRCERASE: the pair s = 1, d = 0 gives 1 & ~0, all ones, and the
        // mask 1 leaves 1.
        for (int i = 0; i < n; ++i)
          EXPECT_EQ(got[i], op.expected(p, depth.sources[i], depth.destinations[i]) & depth.mask) << "pixel " << i;
      }
    }
  }
}

TEST_P(RopTable, PatBltRefusesOperationsThatNeedASource) {
  TempMachine machine(GetParam());
  MemoryDC dst(MakeRawBitmap(1, 8, 1, std::vector<uint32_t>(8, 0)));
  // SRCCOPY reads a source, which PatBlt has none of, so it fails; WHITENESS reads none and sets
  // every 1-bit pixel to 1.
  EXPECT_FALSE(PatBlt(dst.dc(), 0, 0, 8, 1, SRCCOPY));
  EXPECT_TRUE(PatBlt(dst.dc(), 0, 0, 8, 1, WHITENESS));
  EXPECT_EQ(dst.Raw(), std::vector<uint32_t>(8, 1));
  // A source-reading operation with a null source context fails in BitBlt as well.
  EXPECT_FALSE(BitBlt(dst.dc(), 0, 0, 8, 1, nullptr, 0, 0, SRCCOPY));
}

// Runs each test on an 8-bit and a 32-bit screen; the generator names the instances 8bit and
// 32bit.
INSTANTIATE_TEST_SUITE_P(Screens, RopTable, ::testing::Values(8, 32),
                         [](const auto& info) { return std::to_string(info.param) + "bit"; });

class Conversion : public ::testing::TestWithParam<int> {};

TEST_P(Conversion, ColourToMonochromeMarksTheSourceBackgroundColourWhite) {
  TempMachine machine(GetParam());
  HDC screen = CreateCompatibleDC(nullptr);
  // Green, a near-green, black, white and green again.
  const COLORREF colours[] = {RGB(0, 128, 0), RGB(0, 128, 128), RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 128, 0)};
  // The picture takes the screen's depth, read from a memory context, so the conversion runs from
  // the depth the screen uses.
  HBITMAP picture = CreateBitmap(5, 1, 1, static_cast<UINT>(GetDeviceCaps(screen, BITSPIXEL)), nullptr);
  MemoryDC src(picture);
  for (int i = 0; i < 5; ++i) SetPixel(src.dc(), i, 0, colours[i]);
  MemoryDC mask(CreateBitmap(5, 1, 1, 1, nullptr));
  SetBkColor(src.dc(), RGB(0, 128, 0));
  // Conversion to monochrome sets 1 where a pixel equals the source context's background colour
  // and 0 elsewhere: green at 0 and 4 matches, the near-green at 1 does not.
  ASSERT_TRUE(BitBlt(mask.dc(), 0, 0, 5, 1, src.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(mask.Raw(), (std::vector<uint32_t>{1, 0, 0, 0, 1}));
  // With the background colour white, only the white pixel becomes 1.
  SetBkColor(src.dc(), RGB(255, 255, 255));
  BitBlt(mask.dc(), 0, 0, 5, 1, src.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(mask.Raw(), (std::vector<uint32_t>{0, 0, 0, 1, 0}));
  DeleteDC(screen);
}

TEST_P(Conversion, MonochromeToColourTakesTheDestinationTextAndBackgroundColours) {
  TempMachine machine(GetParam());
  MemoryDC mono(MakeRawBitmap(1, 4, 1, {0, 1, 1, 0}));
  MemoryDC colour(CreateBitmap(4, 1, 1, static_cast<UINT>(GetParam()), nullptr));
  SetTextColor(colour.dc(), RGB(255, 0, 0));
  SetBkColor(colour.dc(), RGB(0, 0, 255));
  // The source context's colours play no part.
  SetTextColor(mono.dc(), RGB(0, 255, 0));
  SetBkColor(mono.dc(), RGB(255, 255, 0));
  // Monochrome 0 bits take the destination's text colour and 1 bits its background colour: {0, 1,
  // 1, 0} becomes red, blue, blue, red.
  ASSERT_TRUE(BitBlt(colour.dc(), 0, 0, 4, 1, mono.dc(), 0, 0, SRCCOPY));
  const COLORREF expected[] = {RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 0, 255), RGB(255, 0, 0)};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(GetPixel(colour.dc(), i, 0), expected[i]) << i;
}

// The transparent-bitmap technique: a monochrome mask made from the picture with the
// background set to the transparent colour, the picture's transparent pixels blackened
// through the mask, then mask with SRCAND and picture with SRCPAINT onto the screen.
TEST_P(Conversion, MaskTechniqueShowsTheDestinationThroughTheTransparentColour) {
  TempMachine machine(GetParam());
  const COLORREF kTransparent = RGB(0, 128, 0);
  const int w = 6, h = 3;
  // Picture: the transparent colour in a diagonal band, other static colours elsewhere.
  const COLORREF palette[] = {RGB(255, 0, 0), RGB(0, 0, 128), RGB(255, 255, 255), RGB(0, 0, 0), RGB(192, 192, 192)};
  // Transparent where x + y is a multiple of 3, as at (0,0), (1,2) and (2,1); other pixels pick
  // from the palette by (7x + y) mod 5, and no palette colour equals the transparent one.
  auto pictureAt = [&](int x, int y) { return (x + y) % 3 == 0 ? kTransparent : palette[(x * 7 + y) % 5]; };
  // (x + 2y) mod 2 is just the parity of x: yellow on odd columns, blue on even ones.
  auto backgroundAt = [&](int x, int y) { return (x + 2 * y) % 2 ? RGB(255, 255, 0) : RGB(0, 0, 255); };

  HDC screenDc = CreateCompatibleDC(nullptr);
  UINT bits = static_cast<UINT>(GetDeviceCaps(screenDc, BITSPIXEL));
  MemoryDC picture(CreateBitmap(w, h, 1, bits, nullptr));
  MemoryDC target(CreateBitmap(w, h, 1, bits, nullptr));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      SetPixel(picture.dc(), x, y, pictureAt(x, y));
      SetPixel(target.dc(), x, y, backgroundAt(x, y));
    }

  // Making the mask.
  MemoryDC mask(CreateBitmap(w, h, 1, 1, nullptr));
  // With the background colour set to the transparent colour, the copy marks transparent pixels 1
  // and all others 0.
  SetBkColor(picture.dc(), kTransparent);
  ASSERT_TRUE(BitBlt(mask.dc(), 0, 0, w, h, picture.dc(), 0, 0, SRCCOPY));
  // Monochrome to colour now maps mask 1 to black and 0 to white, so the AND blackens only the
  // picture's transparent pixels and leaves the rest as they were.
  SetBkColor(picture.dc(), RGB(0, 0, 0));
  SetTextColor(picture.dc(), RGB(255, 255, 255));
  ASSERT_TRUE(BitBlt(picture.dc(), 0, 0, w, h, mask.dc(), 0, 0, SRCAND));

  // Drawing it.
  SetBkColor(target.dc(), RGB(255, 255, 255));
  SetTextColor(target.dc(), RGB(0, 0, 0));
  ASSERT_TRUE(BitBlt(target.dc(), 0, 0, w, h, mask.dc(), 0, 0, SRCAND));
  // ORing fills the black holes with the picture's colours, while its blackened transparent pixels
  // leave the background unchanged.
  ASSERT_TRUE(BitBlt(target.dc(), 0, 0, w, h, picture.dc(), 0, 0, SRCPAINT));

  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      COLORREF want = pictureAt(x, y) == kTransparent ? backgroundAt(x, y) : pictureAt(x, y);
      EXPECT_EQ(GetPixel(target.dc(), x, y), want) << x << "," << y;
    }
  DeleteDC(screenDc);
}

INSTANTIATE_TEST_SUITE_P(Screens, Conversion, ::testing::Values(8, 32),
                         [](const auto& info) { return std::to_string(info.param) + "bit"; });

TEST(StretchBlt, ScalesByNearestPixelAndMirrorsOnNegativeWidth) {
  TempMachine machine(32);
  MemoryDC src(MakeRawBitmap(32, 2, 1, {0x111111, 0x222222}));
  MemoryDC dst(MakeRawBitmap(32, 4, 2, std::vector<uint32_t>(8, 0)));
  // Scaling 2x1 up to 4x2 repeats each source column twice and the single source row in both
  // destination rows.
  ASSERT_TRUE(StretchBlt(dst.dc(), 0, 0, 4, 2, src.dc(), 0, 0, 2, 1, SRCCOPY));
  EXPECT_EQ(dst.Raw(), (std::vector<uint32_t>{0x111111, 0x111111, 0x222222, 0x222222, 0x111111, 0x111111,
                                              0x222222, 0x222222}));
  // A negative width runs from the far corner: source columns 1 and 0.
  ASSERT_TRUE(StretchBlt(dst.dc(), 0, 0, 4, 1, src.dc(), 2, 0, -2, 1, SRCCOPY));
  std::vector<uint32_t> got = dst.Raw();
  EXPECT_EQ(std::vector<uint32_t>(got.begin(), got.begin() + 4),
            (std::vector<uint32_t>{0x222222, 0x222222, 0x111111, 0x111111}));
}

TEST(BitBlt, OverlappingCopyWithinOneBitmapMovesThePixelsIntact) {
  TempMachine machine(8);
  MemoryDC dc(MakeRawBitmap(8, 6, 1, {1, 2, 3, 4, 5, 6}));
  // Source columns 0 to 3 go to 2 to 5 of the same row; the result equals reading every source
  // pixel before any write, where a plain left-to-right copy would give 1, 2, 1, 2, 1, 2.
  ASSERT_TRUE(BitBlt(dc.dc(), 2, 0, 4, 1, dc.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(dc.Raw(), (std::vector<uint32_t>{1, 2, 1, 2, 3, 4}));
}

TEST(BitBlt, SourcePixelsOutsideTheSourceBitmapLeaveTheDestination) {
  TempMachine machine(8);
  MemoryDC src(MakeRawBitmap(8, 2, 1, {9, 9}));
  MemoryDC dst(MakeRawBitmap(8, 4, 1, {1, 1, 1, 1}));
  // From source x = -1, destination columns 0 and 3 map to source columns -1 and 2, outside the
  // 2-pixel source, so they keep 1; columns 1 and 2 get the two 9s.
  ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 4, 1, src.dc(), -1, 0, SRCCOPY));
  EXPECT_EQ(dst.Raw(), (std::vector<uint32_t>{1, 9, 9, 1}));
}

}  // namespace
