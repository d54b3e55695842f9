// Device-dependent bitmaps, pens and brushes.
#include <new>

#include "platform/display/screen.h"
#include "platform/gdi/drawing.h"

namespace platform {

// The colour depth of the screen, read each time it is called, so CreateBitmap checks each request
// against the current screen.
int ScreenBits() { return Screen::Instance().BitsPerPixel(); }

namespace {

// The initializer gives CreateObject the result of AllocateSurface, which tells it whether the
// width × height surface at `bits` per pixel could be allocated.
HBITMAP NewBitmap(int width, int height, int bits) {
  return static_cast<HBITMAP>(CreateObject<BitmapObject>(
      [&](BitmapObject& b) { return AllocateSurface(&b.surface, width, height, bits); }));
}

}  // namespace
}  // namespace platform

using namespace platform;

HBITMAP WINAPI CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits) {
  if (nWidth < 0 || nHeight < 0 || nPlanes != 1) return nullptr;
  // A zero width or height does not fail. It gives a 1×1 monochrome bitmap.
  if (nWidth == 0 || nHeight == 0) return NewBitmap(1, 1, 1);
  int bits = static_cast<int>(nBitCount);
  // A 24-bit request on a 32-bit screen is stored as 32 bits per pixel. Only monochrome or the
  // screen's own depth are accepted after that, so an 8-bit request on a 32-bit screen returns
  // null.
  if (bits == 24 && ScreenBits() == 32) bits = 32;
  if (bits != 1 && bits != ScreenBits()) return nullptr;
  HBITMAP handle = NewBitmap(nWidth, nHeight, bits);
  // Without lpBits no pixels are copied into the new surface.
  if (!handle || !lpBits) return handle;
  Surface& s = FindBitmap(handle)->surface;
  // Rows are padded to 16 bits; 24-bit rows are widened to 32-bit pixels.
  const uint8_t* in = static_cast<const uint8_t*>(lpBits);
  // Each input row is padded to a multiple of 2 bytes. For example, 10 pixels at 24 bits is 240
  // bits, and (240+15)/16*2 gives 30 bytes. 10 pixels at 1 bit gives (10+15)/16*2, which is 2
  // bytes.
  int inStride = ((nWidth * static_cast<int>(nBitCount) + 15) / 16) * 2;
  for (int y = 0; y < nHeight; ++y) {
    const uint8_t* row = in + static_cast<size_t>(y) * inStride;
    if (nBitCount == 24) {
      // Each 3-byte triple is packed with its first byte lowest, giving 0x00 byte2 byte1 byte0.
      for (int x = 0; x < nWidth; ++x)
        WritePixel(s, x, y, uint32_t{row[3 * x]} | uint32_t{row[3 * x + 1]} << 8 | uint32_t{row[3 * x + 2]} << 16);
    } else {
      // Formats that are not 24-bit copy one surface row of bytes unchanged.
      std::memcpy(s.Row(y), row, static_cast<size_t>(s.stride));
      if (bits == 32)
        for (int x = 0; x < nWidth; ++x) WritePixel(s, x, y, ReadPixel(s, x, y));  // clear the unused byte
    }
  }
  return handle;
}

HBITMAP WINAPI CreateBitmapIndirect(const BITMAP* pbm) {
  if (!pbm) return nullptr;
  return CreateBitmap(pbm->bmWidth, pbm->bmHeight, pbm->bmPlanes, pbm->bmBitsPixel, pbm->bmBits);
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc || cx < 0 || cy < 0) return nullptr;
  if (cx == 0 || cy == 0) return NewBitmap(1, 1, 1);
  // A memory device context gives its own depth. Any other context gives the screen's depth.
  return NewBitmap(cx, cy, dc->memory ? dc->BitsPerPixel() : ScreenBits());
}

HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* plbrush) {
  // Hatched and pattern brushes are drawn as solid ones of their colour.
  if (!plbrush) return nullptr;
  return static_cast<HBRUSH>(CreateObject<BrushObject>([&](BrushObject& brush) {
    brush.log = *plbrush;
    // BS_NULL stays hollow. The colour and lbHatch are kept as given.
    if (brush.log.lbStyle != BS_NULL) brush.log.lbStyle = BS_SOLID;
    return true;
  }));
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
  LOGBRUSH log{BS_SOLID, color, 0};
  return CreateBrushIndirect(&log);
}

HPEN WINAPI CreatePenIndirect(const LOGPEN* plpen) {
  // Every pen is drawn one pixel wide; dashed styles are drawn solid.
  if (!plpen || plpen->lopnStyle > PS_INSIDEFRAME) return nullptr;
  return static_cast<HPEN>(CreateObject<PenObject>([&](PenObject& pen) {
    pen.log = *plpen;
    return true;
  }));
}

HPEN WINAPI CreatePen(int iStyle, int cWidth, COLORREF color) {
  if (iStyle < 0) return nullptr;
  // LOGPEN keeps the width in lopnWidth.x, with y left 0.
  LOGPEN log{static_cast<UINT>(iStyle), POINT{cWidth, 0}, color};
  return CreatePenIndirect(&log);
}
