// Small well-formed .bmp and .ico files for the tests, built byte by byte.
#pragma once

#include <cstdint>
#include <vector>

namespace rc_test {

inline void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// A BITMAPINFOHEADER, a 16-colour palette and 4-bit pixels (value `fill`); with
// `and_mask` the height is doubled and a 1-bit mask follows, as in an icon image.
inline std::vector<uint8_t> Dib(int w, int h, uint8_t fill, bool and_mask) {
  std::vector<uint8_t> b;
  Put32(b, 40);
  Put32(b, static_cast<uint32_t>(w));
  Put32(b, static_cast<uint32_t>(and_mask ? 2 * h : h));
  Put16(b, 1);
  Put16(b, 4);
  for (int i = 0; i < 6; ++i) Put32(b, 0);
  for (int i = 0; i < 16; ++i) Put32(b, static_cast<uint32_t>(i * 0x111111));
  int stride = ((w * 4 + 31) / 32) * 4;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < stride; ++x) b.push_back(static_cast<uint8_t>(fill * 0x11));
  if (and_mask) {
    int mask_stride = ((w + 31) / 32) * 4;
    for (int i = 0; i < mask_stride * h; ++i) b.push_back(0);
  }
  return b;
}

inline std::vector<uint8_t> BmpFile(int w, int h, uint8_t fill) {
  std::vector<uint8_t> dib = Dib(w, h, fill, false);
  std::vector<uint8_t> b = {'B', 'M'};
  Put32(b, static_cast<uint32_t>(14 + dib.size()));
  Put32(b, 0);
  Put32(b, 14 + 40 + 64);
  b.insert(b.end(), dib.begin(), dib.end());
  return b;
}

// An icon file with one image per size; the directory's planes and bit count are left
// 0, as many icon files have them.
inline std::vector<uint8_t> IcoFile(const std::vector<int>& sizes) {
  std::vector<std::vector<uint8_t>> images;
  for (size_t i = 0; i < sizes.size(); ++i)
    images.push_back(Dib(sizes[i], sizes[i], static_cast<uint8_t>(i + 1), true));
  std::vector<uint8_t> b;
  Put16(b, 0);
  Put16(b, 1);
  Put16(b, static_cast<uint32_t>(sizes.size()));
  uint32_t offset = static_cast<uint32_t>(6 + 16 * sizes.size());
  for (size_t i = 0; i < sizes.size(); ++i) {
    b.push_back(static_cast<uint8_t>(sizes[i]));
    b.push_back(static_cast<uint8_t>(sizes[i]));
    b.push_back(16);
    b.push_back(0);
    Put16(b, 0);
    Put16(b, 0);
    Put32(b, static_cast<uint32_t>(images[i].size()));
    Put32(b, offset);
    offset += static_cast<uint32_t>(images[i].size());
  }
  for (const auto& image : images) b.insert(b.end(), image.begin(), image.end());
  return b;
}

}  // namespace rc_test
