// Raw pixel values in and out of bitmaps, through the public bitmap functions.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/display/screen.h"
#include "platform/gdi/device.h"
#include "platform/gdi/gdi.h"

namespace quendel_test {

// A bitmap of 1, 8 or 32 bits whose pixels (row by row) are the given raw values:
// bits, palette indices or 0x00RRGGBB.
inline HBITMAP MakeRawBitmap(int bits, int width, int height, const std::vector<uint32_t>& values) {
  int stride = ((width * bits + 15) / 16) * 2;
  std::vector<uint8_t> data(static_cast<size_t>(stride) * height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint32_t v = values[static_cast<size_t>(y) * width + x];
      uint8_t* row = data.data() + static_cast<size_t>(y) * stride;
      if (bits == 1) row[x / 8] = static_cast<uint8_t>(row[x / 8] | ((v & 1) << (7 - x % 8)));
      if (bits == 8) row[x] = static_cast<uint8_t>(v);
      if (bits == 32) std::memcpy(row + 4 * x, &v, 4);
    }
  return CreateBitmap(width, height, 1, static_cast<UINT>(bits), data.data());
}

// The raw values of a bitmap's pixels, row by row from the top (through GetDIBits in
// the bitmap's own depth: on a 256-colour screen the 8-bit values are system indices).
inline std::vector<uint32_t> ReadRawBitmap(HBITMAP bitmap) {
  BITMAP bm{};
  GetObjectA(bitmap, sizeof bm, &bm);
  std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
  bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi->bmiHeader.biWidth = bm.bmWidth;
  bi->bmiHeader.biHeight = -bm.bmHeight;
  bi->bmiHeader.biPlanes = 1;
  bi->bmiHeader.biBitCount = bm.bmBitsPixel;
  int stride = ((bm.bmWidth * bm.bmBitsPixel + 31) / 32) * 4;
  std::vector<uint8_t> data(static_cast<size_t>(stride) * bm.bmHeight);
  HDC dc = CreateCompatibleDC(nullptr);
  GetDIBits(dc, bitmap, 0, static_cast<UINT>(bm.bmHeight), data.data(), bi, DIB_RGB_COLORS);
  DeleteDC(dc);
  std::vector<uint32_t> values;
  for (int y = 0; y < bm.bmHeight; ++y)
    for (int x = 0; x < bm.bmWidth; ++x) {
      const uint8_t* row = data.data() + static_cast<size_t>(y) * stride;
      uint32_t v = 0;
      if (bm.bmBitsPixel == 1) v = (row[x / 8] >> (7 - x % 8)) & 1;
      if (bm.bmBitsPixel == 8) v = row[x];
      if (bm.bmBitsPixel == 32) std::memcpy(&v, row + 4 * x, 4), v &= 0xFFFFFF;
      values.push_back(v);
    }
  return values;
}

// A memory device context holding `bitmap`; deletes both when it goes.
class MemoryDC {
 public:
  explicit MemoryDC(HBITMAP bitmap) : dc_(CreateCompatibleDC(nullptr)), bitmap_(bitmap) {
    previous_ = SelectObject(dc_, bitmap_);
  }
  ~MemoryDC() {
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;
  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  // Raw pixel values; the bitmap is taken out of the context while they are read.
  std::vector<uint32_t> Raw() {
    SelectObject(dc_, previous_);
    std::vector<uint32_t> values = ReadRawBitmap(bitmap_);
    SelectObject(dc_, bitmap_);
    return values;
  }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ previous_ = nullptr;
};

// A window-like device context over a surface of the screen's depth, clipped to
// `clip` (the whole surface when empty).
struct WindowDC {
  platform::Surface surface;
  HDC dc;
  WindowDC(int w, int h, std::vector<RECT> clip = {})
      : surface(w, h, platform::Screen::Instance().BitsPerPixel()) {
    if (clip.empty()) clip.push_back(RECT{0, 0, w, h});
    dc = platform::CreateSurfaceDC(&surface, POINT{0, 0}, clip, nullptr);
  }
  ~WindowDC() { platform::DeleteSurfaceDC(dc); }
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
};

}  // namespace quendel_test
