// A rectangle of pixels: what the screen shows, what a window paints into and what a
// bitmap holds. Pixel formats follow the screen's depth: 8 bits are indices into the
// system palette, 32 bits are 0x00RRGGBB; monochrome bitmaps use 1 bit, most
// significant bit first, 1 = white (background), 0 = black.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct Surface {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 32;  // 1, 8 or 32
  int stride = 0;         // bytes per row
  std::vector<uint8_t> pixels;

  Surface() = default;
  Surface(int w, int h, int bpp) { Resize(w, h, bpp); }

  void Resize(int w, int h, int bpp) {
    width = w > 0 ? w : 0;
    height = h > 0 ? h : 0;
    bitsPerPixel = bpp;
    stride = bpp == 1 ? (width + 7) / 8 : width * (bpp / 8);
    pixels.assign(static_cast<size_t>(stride) * height, 0);
  }
  uint8_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * stride; }
  const uint8_t* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * stride; }
};

}  // namespace platform
