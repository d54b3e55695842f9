/*
 * Converts binary mix modes to ternary raster codes and applies a code with a pattern value to
 * single pixels or rectangles of a canvas's surface. Clipping is tested in canvas coordinates, and
 * the canvas origin is added only when the surface is read or written.
 */
#include "platform/gdi/raster.h"

#include <algorithm>

#include "platform/gdi/color_mapping.h"

namespace platform {

uint8_t Rop3FromRop2(int rop2) {
  // Bit (pen * 2 + destination) of rop2 - 1 is the result of the binary mix.
  unsigned table = static_cast<unsigned>(rop2 - 1) & 0xF;
  uint8_t code = 0;
  // Source bits are ignored. For R2_COPYPEN (13), table is 12, whose bits are set only where the
  // pen is 1, so code becomes 0xF0, which ApplyRop3 returns as the pattern.
  for (int n = 0; n < 8; ++n) {
    int pen = n >> 2 & 1, dst = n & 1;
    if (table >> (pen * 2 + dst) & 1) code = static_cast<uint8_t>(code | (1u << n));
  }
  return code;
}

bool CanvasContains(const Canvas& canvas, int x, int y) {
  for (const RECT& r : canvas.clip)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

void PlotPixel(const Canvas& canvas, int x, int y, uint32_t pattern, uint8_t code) {
  if (!canvas.surface || !CanvasContains(canvas, x, y)) return;
  Surface& s = *canvas.surface;
  int sx = x + canvas.originX, sy = y + canvas.originY;
  uint32_t mask = PixelMask(s.bitsPerPixel);
  WritePixel(s, sx, sy, ApplyRop3(code, pattern, 0, ReadPixel(s, sx, sy)) & mask);
}

void FillArea(const Canvas& canvas, const RECT& area, uint32_t pattern, uint8_t code) {
  if (!canvas.surface) return;
  Surface& s = *canvas.surface;
  uint32_t mask = PixelMask(s.bitsPerPixel);
  // Equal odd and even bits mean destination 0 and 1 give the same result; 0xF0 passes this test
  // and 0x5A does not.
  bool constant = ((code >> 1) & 0x55) == (code & 0x55);  // the result ignores the destination
  uint32_t value = ApplyRop3(code, pattern, 0, 0) & mask;
  for (const RECT& clip : canvas.clip) {
    RECT r = IntersectRects(clip, area);
    if (RectEmpty(r)) continue;
    int x0 = r.left + canvas.originX, x1 = r.right + canvas.originX;
    for (int y = r.top + canvas.originY; y < r.bottom + canvas.originY; ++y) {
      uint8_t* row = s.Row(y);
      // Constant results on 8- and 32-bit rows are written in bulk; 1-bit surfaces and
      // destination-dependent codes go pixel by pixel.
      if (constant && s.bitsPerPixel == 8) {
        std::memset(row + x0, static_cast<int>(value), static_cast<size_t>(x1 - x0));
      } else if (constant && s.bitsPerPixel == 32) {
        uint32_t* p = reinterpret_cast<uint32_t*>(row) + x0;
        std::fill(p, p + (x1 - x0), value);
      } else {
        for (int x = x0; x < x1; ++x) WritePixel(s, x, y, ApplyRop3(code, pattern, 0, ReadPixel(s, x, y)) & mask);
      }
    }
  }
}

}  // namespace platform
