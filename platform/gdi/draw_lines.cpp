// Lines and single pixels.
#include <cstdlib>

#include "platform/gdi/drawing.h"

namespace platform {

// Bresenham line with one combined error term: from (0,0) to (3,1) it plots (0,0), (1,0) and
// (2,1). Equal endpoints draw nothing, and joined segments do not plot their shared joint twice.
void DrawLine(const Canvas& canvas, POINT from, POINT to, uint32_t pixel, uint8_t code) {
  int x = from.x, y = from.y;
  int dx = std::abs(to.x - x), dy = -std::abs(to.y - y);
  int sx = x < to.x ? 1 : -1, sy = y < to.y ? 1 : -1;
  int error = dx + dy;
  while (x != to.x || y != to.y) {  // the end point itself is not drawn
    PlotPixel(canvas, x, y, pixel, code);
    int e2 = 2 * error;
    if (e2 >= dy) error += dy, x += sx;
    if (e2 <= dx) error += dx, y += sy;
  }
}

}  // namespace platform

using namespace platform;

// The stored position stays in logical coordinates; ToDevice is applied only when a line is drawn.
BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT lppt) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc) return FALSE;
  if (lppt) *lppt = dc->state.position;
  dc->state.position = POINT{x, y};
  return TRUE;
}

BOOL WINAPI LineTo(HDC hdc, int x, int y) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc) return FALSE;
  // The start is mapped before the position is replaced by the end point.
  POINT from = dc->ToDevice(dc->state.position.x, dc->state.position.y);
  // The position advances even when a null pen leaves the line undrawn.
  dc->state.position = POINT{x, y};
  if (std::optional<uint32_t> pen = PenPixel(*dc))
    DrawLine(dc->MakeCanvas(), from, dc->ToDevice(x, y), *pen, Rop3FromRop2(dc->state.rop2));
  return TRUE;
}

// Unlike LineTo, this neither uses nor changes the current position.
BOOL WINAPI Polyline(HDC hdc, const POINT* apt, int cpt) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc || !apt || cpt < 2) return FALSE;
  std::optional<uint32_t> pen = PenPixel(*dc);
  if (!pen) return TRUE;
  Canvas canvas = dc->MakeCanvas();
  uint8_t code = Rop3FromRop2(dc->state.rop2);
  for (int i = 0; i + 1 < cpt; ++i)
    DrawLine(canvas, dc->ToDevice(apt[i].x, apt[i].y), dc->ToDevice(apt[i + 1].x, apt[i + 1].y), *pen, code);
  return TRUE;
}

COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc) return static_cast<COLORREF>(-1);
  POINT p = dc->ToDevice(x, y);
  Canvas canvas = dc->MakeCanvas();
  // Points outside the clip write nothing and return -1.
  if (!CanvasContains(canvas, p.x, p.y)) return static_cast<COLORREF>(-1);
  uint32_t pixel = ColorPixel(*dc, color);
  WritePixel(*canvas.surface, p.x + canvas.originX, p.y + canvas.originY, pixel);
  // Returns the colour actually stored, which can differ from the one requested once it has gone
  // through ColorPixel and the surface depth.
  return PixelToColor(pixel, canvas.surface->bitsPerPixel);
}

BOOL WINAPI SetPixelV(HDC hdc, int x, int y, COLORREF color) {
  return SetPixel(hdc, x, y, color) != static_cast<COLORREF>(-1);
}

COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc) return CLR_INVALID;
  POINT p = dc->ToDevice(x, y);
  Canvas canvas = dc->MakeCanvas();
  if (!CanvasContains(canvas, p.x, p.y)) return CLR_INVALID;
  return PixelToColor(ReadPixel(*canvas.surface, p.x + canvas.originX, p.y + canvas.originY),
                      canvas.surface->bitsPerPixel);
}
