/*
 * Converts COLORREF values to pixels of the 1-, 8- and 32-bit formats and back. It also converts
 * pixels between formats by going through their colour. For 8 bits it searches either the static
 * colours, a logical palette, or the screen's system palette by squared RGB distance. PALETTEINDEX
 * and PALETTERGB colours are translated through a per-palette cache of system indices, which
 * SystemIndexOf builds on first use. Monochrome results come from a weighted luminance threshold.
 */
#include "platform/gdi/color_mapping.h"

#include "platform/display/screen.h"
#include "platform/display/system_palette.h"

namespace platform {
namespace {

// Squared distance with no square root, since it is only compared.
int Distance(int r1, int g1, int b1, int r2, int g2, int b2) {
  int dr = r1 - r2, dg = g1 - g2, db = b1 - b2;
  return dr * dr + dg * dg + db * db;
}

// Integer luminance weights scaled by 1000. For example, pure green gives 255×587 = 149685, which
// is at least 128000, so 1 (white). Pure red gives 76245, so 0.
uint32_t MonoOf(int r, int g, int b) { return (r * 299 + g * 587 + b * 114) >= 128 * 1000 ? 1u : 0u; }

}  // namespace

bool ScreenHasPalette() { return Screen::Instance().BitsPerPixel() == 8; }

uint8_t NearestStaticIndex(int r, int g, int b) {
  int best = 0, bestDistance = 1 << 30;
  // Searches the static colours at both ends of the palette. StaticIndex turns each position into
  // its system index, and on a tie the first stays.
  for (int i = 0; i < 2 * kStaticColorsEachEnd; ++i) {
    PaletteColor c = StaticPaletteColor(i);
    int d = Distance(r, g, b, c.red, c.green, c.blue);
    if (d < bestDistance) bestDistance = d, best = StaticIndex(i);
  }
  return static_cast<uint8_t>(best);
}

uint8_t NearestSystemIndex(int r, int g, int b) {
  return NearestUsableEntry(Screen::Instance().SystemPalette(), r, g, b);
}

UINT NearestPaletteEntry(const PaletteObject& palette, int r, int g, int b) {
  UINT best = 0;
  int bestDistance = 1 << 30;
  for (UINT i = 0; i < palette.entries.size(); ++i) {
    const PALETTEENTRY& e = palette.entries[i];
    int d = Distance(r, g, b, e.peRed, e.peGreen, e.peBlue);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
      // An exact match ends the search early.
      if (d == 0) break;
    }
  }
  return best;
}

uint8_t SystemIndexOf(PaletteObject& palette, UINT entry) {
  // The cache is rebuilt whenever its size differs from the entry count, for example after entries
  // are added.
  if (palette.systemIndex.size() != palette.entries.size()) {
    palette.systemIndex.resize(palette.entries.size());
    for (size_t i = 0; i < palette.entries.size(); ++i) {
      const PALETTEENTRY& e = palette.entries[i];
      palette.systemIndex[i] = NearestSystemIndex(e.peRed, e.peGreen, e.peBlue);
    }
  }
  // An entry beyond the palette gives index 0.
  return entry < palette.systemIndex.size() ? palette.systemIndex[entry] : 0;
}

uint32_t ColorToPixel(PaletteObject* palette, COLORREF color, int bitsPerPixel) {
  int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
  // The top byte chooses the kind: 0x01 for PALETTEINDEX, 0x02 for PALETTERGB, and anything else
  // is plain RGB.
  DWORD kind = color >> 24;
  bool indexed = kind == 0x01;
  bool paletteRelative = kind == 0x02;
  if (indexed) {
    UINT entry = color & 0xFFFF;
    // A missing or empty palette gives pixel 0. An out-of-range index falls back to entry 0.
    if (!palette || palette->entries.empty()) return 0;
    if (entry >= palette->entries.size()) entry = 0;
    // At 8 bits the entry's system index is used directly. Other depths take the entry's RGB.
    if (bitsPerPixel == 8) return SystemIndexOf(*palette, entry);
    const PALETTEENTRY& e = palette->entries[entry];
    r = e.peRed, g = e.peGreen, b = e.peBlue;
  }
  switch (bitsPerPixel) {
    case 1:
      return MonoOf(r, g, b);
    case 8:
      if (paletteRelative && palette && !palette->entries.empty())
        return SystemIndexOf(*palette, NearestPaletteEntry(*palette, r, g, b));
      return NearestStaticIndex(r, g, b);
    default:
      return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
  }
}

COLORREF PixelToColor(uint32_t pixel, int bitsPerPixel) {
  switch (bitsPerPixel) {
    case 1:
      return pixel & 1 ? RGB(255, 255, 255) : RGB(0, 0, 0);
    case 8: {
      const PaletteColor& c = Screen::Instance().SystemPalette()[pixel & 0xFF];
      return RGB(c.red, c.green, c.blue);
    }
    default:
      return RGB(pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF);
  }
}

uint32_t ConvertPixel(uint32_t pixel, int fromBits, int toBits) {
  if (fromBits == toBits) return pixel;
  COLORREF c = PixelToColor(pixel, fromBits);
  int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  if (toBits == 1) return MonoOf(r, g, b);
  // Unlike plain colours in ColorToPixel, this searches the whole system palette, not only the
  // static colours.
  if (toBits == 8) return NearestSystemIndex(r, g, b);
  return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
}

}  // namespace platform
