// Copying pixels between device contexts with ternary raster operations.
#include <cstring>
#include <optional>

#include "platform/gdi/drawing.h"

namespace platform {
namespace {

// The source rectangle's pixels in the destination's format, and the part of it that
// lies on the source surface (only those pixels exist).
struct ConvertedSource {
  // The source rectangle converted to the destination's depth and sized w × h.
  Surface pixels;
  // In the coordinates of `pixels`. Pixels outside it are never written.
  RECT valid{};
};

// Fails when the source context has no target surface or the copy cannot be allocated.
bool ConvertSource(DeviceContext& src, DeviceContext& dst, RECT area, ConvertedSource* out) {
  Surface* from = src.Target();
  int toBits = dst.BitsPerPixel();
  int w = area.right - area.left, h = area.bottom - area.top;
  if (!from || !AllocateSurface(&out->pixels, w, h, toBits)) return false;
  // The surface position of the area's top-left corner.
  const int ox = area.left + src.origin.x, oy = area.top + src.origin.y;
  // This keeps only columns and rows that exist on the source surface. For example, with ox = -3,
  // w = 10 and a 100-wide surface, `valid` runs from 3 to 10, so columns 0–2 stay empty.
  out->valid = IntersectRects(RECT{0, 0, w, h}, RECT{-ox, -oy, from->width - ox, from->height - oy});
  int fromBits = from->bitsPerPixel;
  // This is in the source's depth, so it can be compared with raw source pixels.
  uint32_t sourceBk = ColorToPixel(src.Palette(), src.state.bkColor, fromBits);
  uint32_t foreground = ColorPixel(dst, dst.state.textColor);
  uint32_t background = ColorPixel(dst, dst.state.bkColor);
  for (int y = out->valid.top; y < out->valid.bottom; ++y) {
    for (int x = out->valid.left; x < out->valid.right; ++x) {
      uint32_t v = ReadPixel(*from, x + ox, y + oy);
      if (fromBits != toBits) {
        if (toBits == 1)
          v = v == sourceBk ? 1u : 0u;  // colour to monochrome by the source's background colour
        else if (fromBits == 1)
          v = v ? background : foreground;  // monochrome to colour by the destination's colours
        else
          v = ConvertPixel(v, fromBits, toBits);
      }
      WritePixel(out->pixels, x, y, v);
    }
  }
  return true;
}

// dst and src rectangles in device coordinates (src may be mirrored by negative sizes).
BOOL Blit(DeviceContext& dst, int dx, int dy, int dw, int dh, DeviceContext* src, int sx, int sy, int sw, int sh,
          DWORD rop) {
  // The ternary operation code is bits 16–23 of rop. For example, 0x00CC0020 gives 0xCC.
  uint8_t code = static_cast<uint8_t>(rop >> 16);
  bool usesSource = RopUsesSource(code);
  if (usesSource && !src) return FALSE;
  // A zero-sized destination, or a zero-sized source when one is used, draws nothing and still
  // succeeds.
  if (dw == 0 || dh == 0 || (usesSource && (sw == 0 || sh == 0))) return TRUE;
  uint32_t pattern = 0;
  if (RopUsesPattern(code)) {
    std::optional<uint32_t> brush = BrushPixel(dst, dst.state.brush);
    if (!brush) return TRUE;  // a hollow brush paints nothing
    pattern = *brush;
  }
  // NormalizedRect orders the corners, so negative widths and heights still give a proper
  // rectangle.
  RECT target = NormalizedRect(dx, dy, dx + dw, dy + dh);
  Canvas canvas = dst.MakeCanvas(&target);
  if (!usesSource) {
    FillArea(canvas, target, pattern, code);  // the canvas is clipped to the target already
    return TRUE;
  }
  // An axis is mirrored when exactly one of its two sizes is negative. For example, dw = -10 with
  // sw = 10 mirrors X.
  bool mirrorX = (dw < 0) != (sw < 0), mirrorY = (dh < 0) != (sh < 0);
  RECT source = NormalizedRect(sx, sy, sx + sw, sy + sh);
  ConvertedSource converted;
  if (!ConvertSource(*src, dst, source, &converted)) return FALSE;
  const Surface& s = converted.pixels;
  const RECT& valid = converted.valid;
  Surface& d = *canvas.surface;
  int tw = target.right - target.left, th = target.bottom - target.top;
  uint32_t mask = PixelMask(d.bitsPerPixel);
  // The fast row copy needs a source copy (0xCC) with no scaling or mirroring. 1-bit destinations
  // are left out because they have no whole bytes per pixel.
  bool plainCopy = code == 0xCC && s.width == tw && s.height == th && !mirrorX && !mirrorY && d.bitsPerPixel != 1;
  for (const RECT& r : canvas.clip) {
    for (int y = r.top; y < r.bottom; ++y) {
      // Nearest-pixel scaling, done in 64 bits so the product cannot overflow. For example, with
      // th = 20, s.height = 10 and a row offset of 7, the result is 70/20 = 3.
      int row = static_cast<int>(static_cast<long long>(y - target.top) * s.height / th);
      if (mirrorY) row = s.height - 1 - row;
      // Source rows that lie off the source surface leave the destination unchanged.
      if (row < valid.top || row >= valid.bottom) continue;
      int surfaceY = y + canvas.originY;
      // The memcpy is used only when the whole clip run maps into valid source columns. Otherwise
      // the pixel loop below skips the missing ones.
      if (plainCopy && r.left - target.left >= valid.left && r.right - target.left <= valid.right) {
        int bytes = d.bitsPerPixel / 8;
        std::memcpy(d.Row(surfaceY) + (r.left + canvas.originX) * bytes, s.Row(row) + (r.left - target.left) * bytes,
                    static_cast<size_t>(r.right - r.left) * bytes);
        continue;
      }
      for (int x = r.left; x < r.right; ++x) {
        int col = static_cast<int>(static_cast<long long>(x - target.left) * s.width / tw);
        if (mirrorX) col = s.width - 1 - col;
        if (col < valid.left || col >= valid.right) continue;
        int surfaceX = x + canvas.originX;
        uint32_t value = ApplyRop3(code, pattern, ReadPixel(s, col, row), ReadPixel(d, surfaceX, surfaceY));
        // The mask trims the result to the destination's format. For a 32-bit destination it
        // clears the top byte.
        WritePixel(d, surfaceX, surfaceY, value & mask);
      }
    }
  }
  return TRUE;
}

}  // namespace

// Shared with the DIB functions, which draw through a temporary memory device context.
BOOL StretchBetween(DeviceContext& dst, int xDest, int yDest, int wDest, int hDest, DeviceContext* src, int xSrc,
                    int ySrc, int wSrc, int hSrc, DWORD rop) {
  // Both corners are converted to device coordinates here. A null source, used by operations
  // without a source, gets (0,0).
  POINT d = dst.ToDevice(xDest, yDest);
  POINT s = src ? src->ToDevice(xSrc, ySrc) : POINT{0, 0};
  return Blit(dst, d.x, d.y, wDest, hDest, src, s.x, s.y, wSrc, hSrc, rop);
}

}  // namespace platform

using namespace platform;

// The source is the same size as the destination. A null hdcSrc is allowed, but a non-null handle
// that is not found fails.
BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
  DeviceContext* dst = FindDC(hdc);
  DeviceContext* src = FindDC(hdcSrc);
  if (!dst || (hdcSrc && !src)) return FALSE;
  return StretchBetween(*dst, x, y, cx, cy, src, x1, y1, cx, cy, rop);
}

// Unlike BitBlt, the two sizes can differ, and their signs choose mirroring.
BOOL WINAPI StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc,
                       int wSrc, int hSrc, DWORD rop) {
  DeviceContext* dst = FindDC(hdcDest);
  DeviceContext* src = FindDC(hdcSrc);
  if (!dst || (hdcSrc && !src)) return FALSE;
  return StretchBetween(*dst, xDest, yDest, wDest, hDest, src, xSrc, ySrc, wSrc, hSrc, rop);
}
