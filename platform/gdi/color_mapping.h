// From COLORREF to pixel values and back, for the three pixel formats:
//   32 bits: 0x00RRGGBB;
//   8 bits: an index into the system palette. Plain RGB colours take the nearest of the
//     twenty static colours (solid colours only: no dithering); PALETTERGB takes the
//     nearest entry of the device context's logical palette and PALETTEINDEX names one,
//     both shown through the system entry that entry was realized into;
//   1 bit: 1 (white) for light colours, 0 (black) for dark ones (by luminance).
#pragma once

#include <cstdint>

#include "platform/gdi/gdi_objects.h"

namespace platform {

uint32_t ColorToPixel(PaletteObject* palette, COLORREF color, int bitsPerPixel);
// The colour a pixel shows (8-bit pixels through the system palette).
COLORREF PixelToColor(uint32_t pixel, int bitsPerPixel);
// Converts a pixel between formats by its colour (the 8-bit result is the nearest
// static or realized system entry; the 1-bit one by luminance).
uint32_t ConvertPixel(uint32_t pixel, int fromBits, int toBits);

// System palette index of the static colour nearest to r,g,b.
uint8_t NearestStaticIndex(int r, int g, int b);
// System palette index of the nearest static or realized entry.
uint8_t NearestSystemIndex(int r, int g, int b);
// The logical palette entry nearest to r,g,b (the first of equals).
UINT NearestPaletteEntry(const PaletteObject& palette, int r, int g, int b);
// System index of a logical entry, mapping the palette to the nearest system colours
// first when it was never realized.
uint8_t SystemIndexOf(PaletteObject& palette, UINT entry);
// Whether the screen has a palette (256 colours).
bool ScreenHasPalette();

inline uint32_t PixelMask(int bitsPerPixel) {
  return bitsPerPixel == 1 ? 1u : bitsPerPixel == 8 ? 0xFFu : 0xFFFFFFu;
}

}  // namespace platform
