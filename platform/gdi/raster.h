// Pixels and raster operations. Operations work on pixel values bit by bit: palette
// indices on 8-bit surfaces, 0x00RRGGBB on 32-bit ones, single bits on monochrome ones.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/display/surface.h"
#include "platform/gdi/device_context.h"

namespace platform {

inline uint32_t ReadPixel(const Surface& s, int x, int y) {
  const uint8_t* row = s.Row(y);
  switch (s.bitsPerPixel) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1u;
    case 8: return row[x];
    default: {
      uint32_t v;
      std::memcpy(&v, row + 4 * x, 4);
      return v & 0xFFFFFFu;
    }
  }
}

inline void WritePixel(Surface& s, int x, int y, uint32_t v) {
  uint8_t* row = s.Row(y);
  switch (s.bitsPerPixel) {
    case 1: {
      uint8_t bit = static_cast<uint8_t>(0x80u >> (x & 7));
      row[x >> 3] = static_cast<uint8_t>(v & 1 ? row[x >> 3] | bit : row[x >> 3] & ~bit);
      break;
    }
    case 8: row[x] = static_cast<uint8_t>(v); break;
    default: std::memcpy(row + 4 * x, &v, 4); break;
  }
}

// The ternary raster operation with index `code` (bits 16-23 of the ROP code) applied
// to pattern, source and destination: bit n of `code` is the result for pattern bit
// n>>2, source bit (n>>1)&1, destination bit n&1.
inline uint32_t ApplyRop3(uint8_t code, uint32_t p, uint32_t s, uint32_t d) {
  switch (code) {
    case 0x00: return 0;
    case 0xFF: return ~0u;
    case 0xCC: return s;
    case 0xF0: return p;
    case 0xAA: return d;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x66: return s ^ d;
    case 0x33: return ~s;
    case 0x55: return ~d;
    case 0x5A: return p ^ d;
    default: break;
  }
  uint32_t r = 0;
  for (int n = 0; n < 8; ++n)
    if (code >> n & 1) r |= (n & 4 ? p : ~p) & (n & 2 ? s : ~s) & (n & 1 ? d : ~d);
  return r;
}

// The index of the ternary operation that does what binary mix mode `rop2` (R2_*)
// does with the pen as pattern.
uint8_t Rop3FromRop2(int rop2);
inline bool RopUsesSource(uint8_t code) { return ((code >> 2) & 0x33) != (code & 0x33); }
inline bool RopUsesPattern(uint8_t code) { return (code >> 4) != (code & 0x0F); }

// Applies operation `code` with pattern value `pattern` (no source) to every pixel of
// `area` (device coordinates) inside the canvas's clip.
void FillArea(const Canvas& canvas, const RECT& area, uint32_t pattern, uint8_t code);
// Same for a single pixel (ignored when clipped away).
void PlotPixel(const Canvas& canvas, int x, int y, uint32_t pattern, uint8_t code);
bool CanvasContains(const Canvas& canvas, int x, int y);

}  // namespace platform
