// Device-independent bitmaps in and out: 1, 4, 8, 24 and 32 bits, bottom-up and
// top-down, stretched onto a device, and headers that must be refused.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"
#include "tests/platform/gdi/bitmap_helpers.h"
#include "tests/platform/gdi/screen_fixture.h"

namespace {

using quendel_test::MemoryDC;
using quendel_test::TempMachine;
using quendel_test::WindowDC;

// A DIB in memory: header, colour table and bits.
struct Dib {
  // Header and colour table as raw bytes, so a table of any length fits; Info() views the start of
  // the buffer as BITMAPINFO.
  std::vector<uint8_t> info;
  std::vector<uint8_t> bits;
  BITMAPINFO* Info() { return reinterpret_cast<BITMAPINFO*>(info.data()); }
};

// Colours used: all static colours, so that a 256-colour screen shows them exactly.
const COLORREF kTable[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 0, 128)};

// width x |height| pixels, pixel (x, y) (y from the top) being kTable[(x + 2y) % n]
// with n = 2 for 1-bit DIBs and 4 otherwise.
Dib MakeDib(int bits, int width, int height) {
  // Rows is the absolute height; a colour table is made only for 1, 4 and 8 bits: 2 entries for 1
  // bit, 4 otherwise.
  int rows = height < 0 ? -height : height;
  int colours = bits <= 8 ? (bits == 1 ? 2 : 4) : 0;
  Dib dib;
  // At least one RGBQUAD of room is kept even without a table, since BITMAPINFO declares one.
  dib.info.resize(sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD) * static_cast<size_t>(colours ? colours : 1));
  BITMAPINFOHEADER& h = dib.Info()->bmiHeader;
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(bits);
  h.biCompression = BI_RGB;
  h.biClrUsed = static_cast<DWORD>(colours);
  for (int i = 0; i < colours; ++i)
    dib.Info()->bmiColors[i] = RGBQUAD{GetBValue(kTable[i]), GetGValue(kTable[i]), GetRValue(kTable[i]), 0};
  // Each scan line is padded to a multiple of 4 bytes: 5 pixels at 4 bits are 20 bits, giving 4
  // bytes; at 24 bits 15 bytes become 16.
  int stride = ((width * bits + 31) / 32) * 4;
  dib.bits.assign(static_cast<size_t>(stride) * rows, 0);
  int n = bits == 1 ? 2 : 4;
  for (int y = 0; y < rows; ++y) {
    // A positive height stores the top picture row last (bottom-up); a negative height stores it
    // first.
    int scan = height < 0 ? y : rows - 1 - y;
    uint8_t* row = dib.bits.data() + static_cast<size_t>(scan) * stride;
    for (int x = 0; x < width; ++x) {
      int index = (x + 2 * y) % n;
      COLORREF c = kTable[index];
      switch (bits) {
        // The leftmost pixel takes the highest bit of a 1-bit byte and the high nibble of a 4-bit
        // byte.
        case 1: row[x / 8] = static_cast<uint8_t>(row[x / 8] | (index << (7 - x % 8))); break;
        case 4: row[x / 2] = static_cast<uint8_t>(row[x / 2] | (index << (x % 2 ? 0 : 4))); break;
        case 8: row[x] = static_cast<uint8_t>(index); break;
        // True-colour pixels are stored blue, green, red; the fourth byte of a 32-bit pixel stays
        // zero.
        case 24: row[3 * x] = GetBValue(c), row[3 * x + 1] = GetGValue(c), row[3 * x + 2] = GetRValue(c); break;
        case 32: row[4 * x] = GetBValue(c), row[4 * x + 1] = GetGValue(c), row[4 * x + 2] = GetRValue(c); break;
      }
    }
  }
  return dib;
}

// Repeats MakeDib's rule, giving the colour pixel (x, y) from the top must read back as.
COLORREF Expected(int bits, int x, int y) { return kTable[(x + 2 * y) % (bits == 1 ? 2 : 4)]; }

class Dibs : public ::testing::TestWithParam<int> {};

// Parameter is the screen depth, 8 or 32.
TEST_P(Dibs, CreateDIBitmapReadsEveryDepthBothWaysUp) {
  TempMachine machine(GetParam());
  WindowDC screen(1, 1);
  for (int bits : {1, 4, 8, 24, 32})
    for (int height : {3, -3}) {
      SCOPED_TRACE(std::to_string(bits) + " bits, height " + std::to_string(height));
      Dib dib = MakeDib(bits, 5, height);
      HBITMAP bitmap = CreateDIBitmap(screen.dc, &dib.Info()->bmiHeader, CBM_INIT, dib.bits.data(), dib.Info(),
                                      DIB_RGB_COLORS);
      ASSERT_NE(bitmap, nullptr);
      BITMAP bm{};
      GetObjectA(bitmap, sizeof bm, &bm);
      // The bitmap takes the screen's depth, not the DIB's.
      EXPECT_EQ(bm.bmBitsPixel, GetParam());
      MemoryDC memory(bitmap);
      // Both orientations must read back as the same top-down picture.
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(GetPixel(memory.dc(), x, y), Expected(bits, x, y)) << x << "," << y;
    }
}

TEST_P(Dibs, GetDIBitsWritesTheRowsBottomUpAndFillsTheHeader) {
  TempMachine machine(GetParam());
  WindowDC screen(1, 1);
  Dib dib = MakeDib(24, 3, 2);
  HBITMAP bitmap = CreateDIBitmap(screen.dc, &dib.Info()->bmiHeader, CBM_INIT, dib.bits.data(), dib.Info(), DIB_RGB_COLORS);
  ASSERT_NE(bitmap, nullptr);
  std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  auto* out = reinterpret_cast<BITMAPINFO*>(info.data());
  out->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  // With null bits GetDIBits only fills the header, reporting the bitmap's own size and depth, and
  // still returns the 2 lines.
  ASSERT_EQ(GetDIBits(screen.dc, bitmap, 0, 2, nullptr, out, DIB_RGB_COLORS), 2);
  EXPECT_EQ(out->bmiHeader.biWidth, 3);
  EXPECT_EQ(out->bmiHeader.biHeight, 2);
  EXPECT_EQ(out->bmiHeader.biBitCount, GetParam());
  // Asking for 24 bits makes GetDIBits convert: 3 pixels are 9 bytes, padded to 12, so 2 rows take
  // 24 bytes; the 0xEE fill shows whether padding is written.
  out->bmiHeader.biBitCount = 24;
  out->bmiHeader.biHeight = 2;
  std::vector<uint8_t> bits(2 * 12, 0xEE);
  ASSERT_EQ(GetDIBits(screen.dc, bitmap, 0, 2, bits.data(), out, DIB_RGB_COLORS), 2);
  EXPECT_EQ(out->bmiHeader.biSizeImage, 24u);
  EXPECT_EQ(bits, dib.bits) << "the same 24-bit DIB comes back, padding zeroed";
  DeleteObject(bitmap);
}

TEST_P(Dibs, StretchDIBitsScalesAndCountsSourceRowsFromTheBottom) {
  TempMachine machine(GetParam());
  WindowDC window(8, 8);
  Dib dib = MakeDib(8, 4, 4);
  // Source rectangle: columns 1-2 of the two rows nearest the bottom (rows 2 and 3 from the top).
  ASSERT_EQ(StretchDIBits(window.dc, 0, 0, 4, 4, 1, 0, 2, 2, dib.bits.data(), dib.Info(), DIB_RGB_COLORS, SRCCOPY), 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(GetPixel(window.dc, x, y), Expected(8, 1 + x / 2, 2 + y / 2)) << x << "," << y;
  // SetDIBitsToDevice: the same without scaling.
  ASSERT_EQ(SetDIBitsToDevice(window.dc, 4, 4, 2, 2, 0, 0, 0, 4, dib.bits.data(), dib.Info(), DIB_RGB_COLORS), 4);
  EXPECT_EQ(GetPixel(window.dc, 4, 4), Expected(8, 0, 2));
  EXPECT_EQ(GetPixel(window.dc, 5, 5), Expected(8, 1, 3));
}

TEST_P(Dibs, PaletteIndexedColourTables) {
  TempMachine machine(GetParam());
  WindowDC window(2, 1);
  Dib dib = MakeDib(8, 2, 1);
  // Entries 13 and 16 of the default palette: red and blue.
  WORD* indices = reinterpret_cast<WORD*>(dib.Info()->bmiColors);
  indices[0] = 13;
  indices[1] = 16;
  ASSERT_EQ(SetDIBitsToDevice(window.dc, 0, 0, 2, 1, 0, 0, 0, 1, dib.bits.data(), dib.Info(), DIB_PAL_COLORS), 1);
  EXPECT_EQ(GetPixel(window.dc, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(window.dc, 1, 0), RGB(0, 0, 255));
}

// Instances are named after the depth, as 8bit and 32bit.
INSTANTIATE_TEST_SUITE_P(Screens, Dibs, ::testing::Values(8, 32),
                         [](const auto& info) { return std::to_string(info.param) + "bit"; });

// Each case damages one field of an otherwise valid 8-bit 4x4 header; both calls must refuse it,
// with null and 0.
TEST(Dibs, MalformedHeadersAreRefused) {
  TempMachine machine(8);
  WindowDC window(4, 4);
  struct Case {
    const char* what;
    void (*damage)(BITMAPINFOHEADER&);
  } cases[] = {
      {"short header", [](BITMAPINFOHEADER& h) { h.biSize = 12; }},
      {"two planes", [](BITMAPINFOHEADER& h) { h.biPlanes = 2; }},
      {"run-length compressed", [](BITMAPINFOHEADER& h) { h.biCompression = BI_RLE8; }},
      {"16 bits", [](BITMAPINFOHEADER& h) { h.biBitCount = 16; }},
      {"zero width", [](BITMAPINFOHEADER& h) { h.biWidth = 0; }},
      {"negative width", [](BITMAPINFOHEADER& h) { h.biWidth = -4; }},
      {"zero height", [](BITMAPINFOHEADER& h) { h.biHeight = 0; }},
      {"enormous", [](BITMAPINFOHEADER& h) { h.biWidth = 1 << 30; }},
  };
  for (const Case& c : cases) {
    Dib dib = MakeDib(8, 4, 4);
    c.damage(dib.Info()->bmiHeader);
    EXPECT_EQ(CreateDIBitmap(window.dc, &dib.Info()->bmiHeader, CBM_INIT, dib.bits.data(), dib.Info(), DIB_RGB_COLORS),
              nullptr)
        << c.what;
    EXPECT_EQ(StretchDIBits(window.dc, 0, 0, 4, 4, 0, 0, 4, 4, dib.bits.data(), dib.Info(), DIB_RGB_COLORS, SRCCOPY), 0)
        << c.what;
  }
  // A null bitmap with null bits and header is refused with 0.
  EXPECT_EQ(SetDIBits(window.dc, nullptr, 0, 1, nullptr, nullptr, DIB_RGB_COLORS), 0);
}

}  // namespace
