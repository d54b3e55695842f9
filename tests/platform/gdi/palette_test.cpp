// Logical palettes on a 256-colour screen (20 static colours reserved) and on a
// true-colour screen without a palette.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "platform/display/screen.h"
#include "platform/gdi/device.h"
#include "platform/gdi/gdi.h"
#include "tests/platform/gdi/bitmap_helpers.h"
#include "tests/platform/gdi/screen_fixture.h"

namespace {

using quendel_test::TempMachine;
using quendel_test::WindowDC;

// The ramp palette the main window builds: the stock default palette's entries, then
// the free entries running from blue toward black.
HPALETTE MakeRampPalette(HDC dc) {
  // n is the device's palette size and m the stock palette's entry count, read as a WORD through
  // GetObjectA; k entries are left for the ramp.
  int n = GetDeviceCaps(dc, SIZEPALETTE);
  WORD m = 0;
  HPALETTE stock = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  GetObjectA(stock, sizeof m, &m);
  int k = n - m;
  // On a true-colour screen SIZEPALETTE is 0, so k is not positive and no palette is made.
  if (k <= 0) return nullptr;
  std::vector<uint8_t> block(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * static_cast<size_t>(n));
  auto* log = reinterpret_cast<LOGPALETTE*>(block.data());
  log->palVersion = 0x300;
  log->palNumEntries = static_cast<WORD>(n);
  GetPaletteEntries(stock, 0, m, log->palPalEntry);
  for (int i = 0; i < k; ++i)
    log->palPalEntry[m + i] = PALETTEENTRY{0, 0, static_cast<BYTE>(255 + (0 - 255) * i / k), 0};
  return CreatePalette(log);
}

std::vector<PALETTEENTRY> SystemPalette(HDC dc) {
  std::vector<PALETTEENTRY> entries(256);
  // The vector shrinks to the count returned, which is 0 on a screen without a palette.
  entries.resize(GetSystemPaletteEntries(dc, 0, 256, entries.data()));
  return entries;
}

// Compares only red, green and blue; the flags byte is ignored.
bool Same(const PALETTEENTRY& e, COLORREF c) {
  return e.peRed == GetRValue(c) && e.peGreen == GetGValue(c) && e.peBlue == GetBValue(c);
}

struct CapsCase {
  int bits;
  int index;
  int expected;
};

TEST(DeviceCaps, DescribeTheScreen) {
  const CapsCase cases[] = {
      {8, BITSPIXEL, 8},      {8, SIZEPALETTE, 256}, {8, NUMRESERVED, 20},  {8, NUMCOLORS, 20},
      {8, LOGPIXELSX, 96},    {8, LOGPIXELSY, 96},   {8, HORZRES, 800},     {8, VERTRES, 600},
      {8, PLANES, 1},         {8, TECHNOLOGY, DT_RASDISPLAY},
      {32, BITSPIXEL, 32},    {32, SIZEPALETTE, 0},  {32, LOGPIXELSY, 96},  {32, NUMCOLORS, -1},
  };
  // Each case builds its own machine of the given depth.
  for (const CapsCase& c : cases) {
    TempMachine machine(c.bits);
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, c.index), c.expected) << c.bits << " bits, index " << c.index;
    DeleteDC(dc);
  }
  TempMachine palette(8);
  HDC dc = CreateCompatibleDC(nullptr);
  // RC_PALETTE is set on the 8-bit screen only.
  EXPECT_TRUE(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE);
  DeleteDC(dc);
  TempMachine trueColour(32);
  dc = CreateCompatibleDC(nullptr);
  EXPECT_FALSE(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE);
  // A null context reports 0.
  EXPECT_EQ(GetDeviceCaps(nullptr, BITSPIXEL), 0);
  DeleteDC(dc);
}

TEST(DefaultPalette, HoldsTheTwentyStaticColours) {
  TempMachine machine(8);
  HPALETTE stock = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  WORD count = 0;
  // GetObjectA on a palette with a WORD buffer gives its entry count.
  ASSERT_EQ(GetObjectA(stock, sizeof count, &count), static_cast<int>(sizeof count));
  EXPECT_EQ(count, 20);
  PALETTEENTRY e[20];
  ASSERT_EQ(GetPaletteEntries(stock, 0, 20, e), 20u);
  const COLORREF expected[20] = {
      RGB(0, 0, 0),       RGB(128, 0, 0),     RGB(0, 128, 0),     RGB(128, 128, 0),   RGB(0, 0, 128),
      RGB(128, 0, 128),   RGB(0, 128, 128),   RGB(192, 192, 192), RGB(192, 220, 192), RGB(166, 202, 240),
      RGB(255, 251, 240), RGB(160, 160, 164), RGB(128, 128, 128), RGB(255, 0, 0),     RGB(0, 255, 0),
      RGB(255, 255, 0),   RGB(0, 0, 255),     RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(255, 255, 255)};
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(Same(e[i], expected[i])) << i;
  // The system palette shows them at its two ends.
  HDC dc = CreateCompatibleDC(nullptr);
  std::vector<PALETTEENTRY> system = SystemPalette(dc);
  ASSERT_EQ(system.size(), 256u);
  // The first ten static colours sit at entries 0..9 and the last ten at 246..255.
  for (int i = 0; i < 10; ++i) {
    EXPECT_TRUE(Same(system[i], expected[i])) << i;
    EXPECT_TRUE(Same(system[246 + i], expected[10 + i])) << 246 + i;
  }
  DeleteDC(dc);
}

TEST(Realization, RampTakesTheFreeEntriesAndRealizingAgainChangesNothing) {
  TempMachine machine(8);
  WindowDC window(40, 600);
  HPALETTE ramp = MakeRampPalette(window.dc);
  ASSERT_NE(ramp, nullptr);
  WORD count = 0;
  GetObjectA(ramp, sizeof count, &count);
  // 256 = the 20 copied default colours + 236 ramp entries.
  EXPECT_EQ(count, 256);

  HPALETTE previous = SelectPalette(window.dc, ramp, FALSE);
  EXPECT_EQ(previous, GetStockObject(DEFAULT_PALETTE));
  std::vector<PALETTEENTRY> before = SystemPalette(window.dc);
  UINT changed = RealizePalette(window.dc);
  std::vector<PALETTEENTRY> after = SystemPalette(window.dc);
  // The 20 copied default colours and the ramp's pure blue and navy share the static
  // entries; the other 234 ramp colours take free entries.
  EXPECT_EQ(changed, 234u);
  for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255})
    EXPECT_TRUE(before[i].peRed == after[i].peRed && before[i].peGreen == after[i].peGreen &&
                before[i].peBlue == after[i].peBlue)
        << "static entry " << i << " changed";
  PALETTEENTRY entries[256];
  GetPaletteEntries(ramp, 0, 256, entries);
  for (int i = 20; i < 256; ++i) {
    bool present = std::any_of(after.begin(), after.end(), [&](const PALETTEENTRY& e) {
      return e.peRed == entries[i].peRed && e.peGreen == entries[i].peGreen && e.peBlue == entries[i].peBlue;
    });
    EXPECT_TRUE(present) << "ramp entry " << i << " is not in the system palette";
  }
  // A second realization finds every colour already in place and changes 0 entries.
  EXPECT_EQ(RealizePalette(window.dc), 0u);
  SelectPalette(window.dc, previous, FALSE);
  EXPECT_TRUE(DeleteObject(ramp));
}

TEST(Realization, PaletteRelativeRowsUseTheRampAndPlainRowsTheStaticColours) {
  TempMachine machine(8);
  const int height = 600;
  WindowDC window(4, height);
  HPALETTE ramp = MakeRampPalette(window.dc);
  SelectPalette(window.dc, ramp, FALSE);
  RealizePalette(window.dc);
  std::set<COLORREF> statics;
  PALETTEENTRY e[20];
  GetPaletteEntries(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), 0, 20, e);
  for (const PALETTEENTRY& s : e) statics.insert(RGB(s.peRed, s.peGreen, s.peBlue));

  for (int y = 0; y < height; ++y) {
    // Row y wants blue 255 - 255 y / 600: 255 at row 0, 128 at row 300.
    int blue = 255 + y * (0 - 255) / height;
    HBRUSH relative = CreateSolidBrush(PALETTERGB(0, 0, blue));
    HBRUSH plain = CreateSolidBrush(RGB(0, 0, blue));
    RECT left{0, y, 2, y + 1}, right{2, y, 4, y + 1};
    FillRect(window.dc, &left, relative);
    FillRect(window.dc, &right, plain);
    DeleteObject(relative);
    DeleteObject(plain);
    COLORREF shown = GetPixel(window.dc, 0, y);
    EXPECT_EQ(GetRValue(shown), 0);
    EXPECT_EQ(GetGValue(shown), 0);
    // The ramp's 236 steps do not line up with 600 rows, so PALETTERGB's nearest ramp entry may
    // differ by 1.
    EXPECT_LE(std::abs(GetBValue(shown) - blue), 1) << "row " << y;
    // A plain RGB colour on the 8-bit screen comes out as one of the 20 static colours.
    EXPECT_TRUE(statics.count(GetPixel(window.dc, 2, y))) << "row " << y;
  }
  SelectPalette(window.dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
  DeleteObject(ramp);
}

TEST(Realization, BackgroundPaletteKeepsTheForegroundColours) {
  TempMachine machine(8);
  WindowDC window(1, 1);
  // Ten entries told apart by green; the red value marks which palette they belong to.
  auto make = [](BYTE red) {
    std::vector<uint8_t> block(sizeof(LOGPALETTE) + 10 * sizeof(PALETTEENTRY));
    auto* log = reinterpret_cast<LOGPALETTE*>(block.data());
    log->palVersion = 0x300;
    log->palNumEntries = 10;
    for (int i = 0; i < 10; ++i) log->palPalEntry[i] = PALETTEENTRY{red, static_cast<BYTE>(i + 1), 7, 0};
    return CreatePalette(log);
  };
  HPALETTE a = make(10), b = make(20);
  auto shows = [&](BYTE red) {
    std::vector<PALETTEENTRY> system = SystemPalette(window.dc);
    // Counts system palette entries with the given red and blue 7.
    return std::count_if(system.begin(), system.end(), [&](const PALETTEENTRY& e) { return e.peRed == red && e.peBlue == 7; });
  };
  SelectPalette(window.dc, a, FALSE);
  EXPECT_EQ(RealizePalette(window.dc), 10u);
  // Realized in the background, b adds its colours without removing a's, so both show 10.
  SelectPalette(window.dc, b, TRUE);
  EXPECT_EQ(RealizePalette(window.dc), 10u);
  EXPECT_EQ(shows(10), 10);
  EXPECT_EQ(shows(20), 10);
  // In the foreground, b takes over the free entries: a's colours are gone.
  SelectPalette(window.dc, b, FALSE);
  RealizePalette(window.dc);
  EXPECT_EQ(shows(10), 0);
  EXPECT_GE(shows(20), 10);
  SelectPalette(window.dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
  DeleteObject(a);
  DeleteObject(b);
}

TEST(Realization, PresentedScreenShowsTheRealizedColours) {
  TempMachine machine(8);
  WindowDC window(2, 1);
  HPALETTE ramp = MakeRampPalette(window.dc);
  SelectPalette(window.dc, ramp, FALSE);
  RealizePalette(window.dc);
  SetPixel(window.dc, 0, 0, PALETTERGB(0, 0, 200));
  // The window surface is placed at (10, 20) on the screen; blue is in the low byte of PixelRgb's
  // result and red and green above it.
  platform::Screen::Instance().Present({platform::ScreenLayer{&window.surface, 10, 20}});
  uint32_t rgb = platform::Screen::Instance().PixelRgb(10, 20);
  EXPECT_EQ(rgb >> 8, 0u);
  EXPECT_LE(std::abs(static_cast<int>(rgb & 0xFF) - 200), 1);
  // Pixels outside every layer show the desktop colour.
  EXPECT_EQ(platform::Screen::Instance().PixelRgb(0, 0), 0x008080u) << "the desktop";
  SelectPalette(window.dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
  DeleteObject(ramp);
}

TEST(TrueColour, HasNoPaletteAndDrawsPaletteColoursAsPlainOnes) {
  TempMachine machine(32);
  WindowDC window(2, 1);
  EXPECT_EQ(MakeRampPalette(window.dc), nullptr);
  PALETTEENTRY some[2] = {{1, 2, 3, 0}, {4, 5, 6, 0}};
  std::vector<uint8_t> block(sizeof(LOGPALETTE) + sizeof some);
  auto* log = reinterpret_cast<LOGPALETTE*>(block.data());
  log->palVersion = 0x300;
  log->palNumEntries = 2;
  std::copy(some, some + 2, log->palPalEntry);
  HPALETTE palette = CreatePalette(log);
  SelectPalette(window.dc, palette, FALSE);
  // On a true-colour screen realizing changes nothing and there is no system palette to read.
  EXPECT_EQ(RealizePalette(window.dc), 0u);
  EXPECT_EQ(GetSystemPaletteEntries(window.dc, 0, 2, some), 0u);
  // PALETTERGB draws as the plain colour, and PALETTEINDEX(1) takes entry 1 of the selected
  // palette, (4, 5, 6).
  EXPECT_EQ(SetPixel(window.dc, 0, 0, PALETTERGB(10, 20, 30)), RGB(10, 20, 30));
  EXPECT_EQ(SetPixel(window.dc, 1, 0, PALETTEINDEX(1)), RGB(4, 5, 6));
  SelectPalette(window.dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
  DeleteObject(palette);
}

TEST(Palettes, LookupsAndBadDescriptions) {
  TempMachine machine(8);
  std::vector<uint8_t> block(sizeof(LOGPALETTE) + 3 * sizeof(PALETTEENTRY));
  auto* log = reinterpret_cast<LOGPALETTE*>(block.data());
  log->palVersion = 0x300;
  log->palNumEntries = 3;
  log->palPalEntry[0] = {255, 0, 0, 0};
  log->palPalEntry[1] = {0, 255, 0, 0};
  log->palPalEntry[2] = {0, 250, 0, 0};
  HPALETTE p = CreatePalette(log);
  ASSERT_NE(p, nullptr);
  // Green 252 is nearer to 250 than to 255, so entry 2 wins; (200, 10, 0) is nearest to red, entry
  // 0.
  EXPECT_EQ(GetNearestPaletteIndex(p, RGB(0, 252, 0)), 2u);
  EXPECT_EQ(GetNearestPaletteIndex(p, RGB(200, 10, 0)), 0u);
  // A null buffer returns the entry count; a range running past the end is cut to the entries
  // there, and one starting at the end gives 0.
  EXPECT_EQ(GetPaletteEntries(p, 0, 0, nullptr), 3u);
  PALETTEENTRY out[3];
  EXPECT_EQ(GetPaletteEntries(p, 2, 5, out), 1u);
  EXPECT_EQ(GetPaletteEntries(p, 3, 1, out), 0u);
  // A version other than 0x300, zero entries or a null description are all refused.
  log->palVersion = 0x200;
  EXPECT_EQ(CreatePalette(log), nullptr);
  log->palVersion = 0x300;
  log->palNumEntries = 0;
  EXPECT_EQ(CreatePalette(log), nullptr);
  EXPECT_EQ(CreatePalette(nullptr), nullptr);
  // On the 256-colour screen a plain colour is shown as its nearest static colour.
  WindowDC window(1, 1);
  // The nearest static colour: (250, 5, 5) goes to pure red and (0, 0, 140) to navy.
  EXPECT_EQ(GetNearestColor(window.dc, RGB(250, 5, 5)), RGB(255, 0, 0));
  EXPECT_EQ(GetNearestColor(window.dc, RGB(0, 0, 140)), RGB(0, 0, 128));
  DeleteObject(p);
}

}  // namespace
