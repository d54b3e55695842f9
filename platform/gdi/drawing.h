// Helpers shared by the drawing functions.
#pragma once

#include <optional>

#include "platform/gdi/color_mapping.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/raster.h"

namespace platform {

// The brush's pixel value for the device context's target; none for a hollow brush or
// a bad handle.
std::optional<uint32_t> BrushPixel(DeviceContext& dc, HBRUSH brush);
// The selected pen's pixel value; none for a null pen.
std::optional<uint32_t> PenPixel(DeviceContext& dc);
inline uint32_t ColorPixel(DeviceContext& dc, COLORREF color) {
  return ColorToPixel(dc.Palette(), color, dc.BitsPerPixel());
}
// Draws a line in device coordinates, the end point excluded.
void DrawLine(const Canvas& canvas, POINT from, POINT to, uint32_t pixel, uint8_t code);

}  // namespace platform

namespace platform {
// Copies (and scales) from src to dst with a raster operation; positions are logical
// coordinates of each context. FALSE when the operation needs a source and has none,
// or memory runs out.
BOOL StretchBetween(DeviceContext& dst, int xDest, int yDest, int wDest, int hDest, DeviceContext* src, int xSrc,
                    int ySrc, int wSrc, int hSrc, DWORD rop);
// The screen's depth (8 or 32).
int ScreenBits();
}  // namespace platform
