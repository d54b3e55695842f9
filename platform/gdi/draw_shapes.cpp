// Rectangles, ellipses and polygons: filled with a brush, outlined with the pen.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gdi/drawing.h"

namespace platform {

// Null for a missing brush or a BS_NULL brush; any other brush is drawn as its solid lbColor.
std::optional<uint32_t> BrushPixel(DeviceContext& dc, HBRUSH brush) {
  BrushObject* b = FindBrush(brush);
  if (!b || b->log.lbStyle == BS_NULL) return std::nullopt;
  return ColorPixel(dc, b->log.lbColor);
}

// Only the pen colour is used here; PS_NULL or a missing pen means no outline.
std::optional<uint32_t> PenPixel(DeviceContext& dc) {
  PenObject* p = dc.Pen();
  if (!p || p->log.lopnStyle == PS_NULL) return std::nullopt;
  return ColorPixel(dc, p->log.lopnColor);
}

namespace {

// Ternary raster-operation codes in the form the drawing helpers take: pattern copy, destination
// invert, and pattern XOR destination.
constexpr uint8_t kPatCopy = 0xF0;
constexpr uint8_t kDstInvert = 0x55;
constexpr uint8_t kPatInvert = 0x5A;

// Fills rows of spans: spans[y - top] = {x0, x1} (x1 excluded), in device coordinates.
void FillSpans(const Canvas& canvas, int top, const std::vector<std::pair<int, int>>& spans, uint32_t pixel,
               uint8_t code) {
  for (size_t i = 0; i < spans.size(); ++i) {
    int y = top + static_cast<int>(i);
    if (spans[i].first < spans[i].second) FillArea(canvas, RECT{spans[i].first, y, spans[i].second, y + 1}, pixel, code);
  }
}

// What a filled figure is drawn with: its box in device coordinates, the pen and brush
// pixels (none when null) and the mix mode.
struct Figure {
  RECT box{};
  std::optional<uint32_t> pen, brush;
  uint8_t code = 0;
  Canvas canvas;
  // Snapshots everything a figure needs, with the box normalized so left and top hold the smaller
  // coordinates. Returns false only when hdc names no context.
  bool Begin(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = FindDC(hdc);
    if (!dc) return false;
    POINT a = dc->ToDevice(left, top), b = dc->ToDevice(right, bottom);
    box = NormalizedRect(a.x, a.y, b.x, b.y);
    pen = PenPixel(*dc);
    brush = BrushPixel(*dc, dc->state.brush);
    code = Rop3FromRop2(dc->state.rop2);
    canvas = dc->MakeCanvas();
    return true;
  }
};

}  // namespace
}  // namespace platform

using namespace platform;

int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  DeviceContext* dc = FindDC(hDC);
  if (!dc || !lprc) return 0;
  std::optional<uint32_t> pixel = BrushPixel(*dc, hbr);
  // BrushPixel is null both for a missing brush and for a BS_NULL one. FindBrush separates a
  // failure, which returns 0, from a hollow brush, which draws nothing but succeeds.
  if (!FindBrush(hbr)) return 0;
  if (!pixel) return 1;
  RECT r = dc->ToDevice(*lprc);
  FillArea(dc->MakeCanvas(), r, *pixel, kPatCopy);
  return 1;
}

BOOL WINAPI FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr) {
  DeviceContext* dc = FindDC(hdc);
  RegionObject* region = FindRegion(hrgn);
  if (!dc || !region || !FindBrush(hbr)) return FALSE;
  std::optional<uint32_t> pixel = BrushPixel(*dc, hbr);
  if (!pixel) return TRUE;
  Canvas canvas = dc->MakeCanvas();
  // Region rectangles are in logical coordinates and are mapped one by one.
  for (RECT r : region->region.Rects()) FillArea(canvas, dc->ToDevice(r), *pixel, kPatCopy);
  return TRUE;
}

int WINAPI FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  DeviceContext* dc = FindDC(hDC);
  if (!dc || !lprc || !FindBrush(hbr)) return 0;
  std::optional<uint32_t> pixel = BrushPixel(*dc, hbr);
  RECT r = dc->ToDevice(*lprc);
  if (!pixel || RectEmpty(r)) return 1;
  Canvas canvas = dc->MakeCanvas();
  // One-pixel border: full-width top and bottom rows, with side columns between them so each
  // corner is drawn once.
  FillArea(canvas, RECT{r.left, r.top, r.right, r.top + 1}, *pixel, kPatCopy);
  FillArea(canvas, RECT{r.left, r.bottom - 1, r.right, r.bottom}, *pixel, kPatCopy);
  FillArea(canvas, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, *pixel, kPatCopy);
  FillArea(canvas, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, *pixel, kPatCopy);
  return 1;
}

BOOL WINAPI InvertRect(HDC hDC, const RECT* lprc) {
  DeviceContext* dc = FindDC(hDC);
  if (!dc || !lprc) return FALSE;
  // Inverts every destination pixel in the rectangle; no brush or colour is involved.
  FillArea(dc->MakeCanvas(), dc->ToDevice(*lprc), 0, kDstInvert);
  return TRUE;
}

BOOL WINAPI DrawFocusRect(HDC hDC, const RECT* lprc) {
  DeviceContext* dc = FindDC(hDC);
  if (!dc || !lprc) return FALSE;
  RECT r = dc->ToDevice(*lprc);
  if (RectEmpty(r)) return TRUE;
  // Every other pixel of the border inverted (XOR), so a second call removes it.
  Canvas canvas = dc->MakeCanvas();
  uint32_t all = PixelMask(dc->BitsPerPixel());
  // Only pixels with even x + y are touched, which gives the dotted pattern.
  auto dot = [&](int x, int y) {
    if (((x + y) & 1) == 0) PlotPixel(canvas, x, y, all, kPatInvert);
  };
  for (int x = r.left; x < r.right; ++x) {
    dot(x, r.top);
    // The bottom and right edges are skipped when they coincide with the top or left edge, since
    // XORing a pixel twice would erase it.
    if (r.bottom - 1 > r.top) dot(x, r.bottom - 1);
  }
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    dot(r.left, y);
    if (r.right - 1 > r.left) dot(r.right - 1, y);
  }
  return TRUE;
}

BOOL WINAPI PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  DeviceContext* dc = FindDC(hdc);
  return dc ? StretchBetween(*dc, x, y, w, h, nullptr, 0, 0, 0, 0, rop) : FALSE;
}

BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  Figure f;
  if (!f.Begin(hdc, left, top, right, bottom)) return FALSE;
  const RECT& r = f.box;
  const std::optional<uint32_t>&pen = f.pen, &brush = f.brush;
  const uint8_t code = f.code;
  const Canvas& canvas = f.canvas;
  if (!pen) {
    // Without an outline the filled area is one pixel smaller, as on Windows.
    if (brush) FillArea(canvas, RECT{r.left, r.top, r.right - 1, r.bottom - 1}, *brush, code);
    return TRUE;
  }
  if (RectEmpty(r)) return TRUE;
  // With a pen, for {0,0,4,3}: rows 0 and 2 are outline, and row 1 has outline at x 0 and 3 with
  // brush at x 1 and 2.
  if (brush) FillArea(canvas, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, *brush, code);
  FillArea(canvas, RECT{r.left, r.top, r.right, r.top + 1}, *pen, code);
  // These checks keep a one-pixel-high or one-pixel-wide box from drawing the same pixels twice,
  // which matters for XOR-like mix codes.
  if (r.bottom - 1 > r.top) FillArea(canvas, RECT{r.left, r.bottom - 1, r.right, r.bottom}, *pen, code);
  FillArea(canvas, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, *pen, code);
  if (r.right - 1 > r.left) FillArea(canvas, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, *pen, code);
  return TRUE;
}

BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  Figure f;
  if (!f.Begin(hdc, left, top, right, bottom)) return FALSE;
  const RECT& r = f.box;
  if (RectEmpty(r)) return TRUE;
  const std::optional<uint32_t>&pen = f.pen, &brush = f.brush;
  const uint8_t code = f.code;
  const Canvas& canvas = f.canvas;
  // Pixel centres inside the ellipse inscribed in r.
  double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
  double rx = (r.right - r.left) / 2.0, ry = (r.bottom - r.top) / 2.0;
  int rows = r.bottom - r.top;
  std::vector<std::pair<int, int>> spans(static_cast<size_t>(rows));
  for (int i = 0; i < rows; ++i) {
    // Each row is tested at its pixel centres. For the box {0,0,4,4}, rows 0 and 3 get span [1,3)
    // and rows 1 and 2 get [0,4).
    double dy = (r.top + i + 0.5 - cy) / ry;
    // A row whose centre misses the ellipse gets half = -1, which makes x0 exceed x1 and leaves
    // the span empty.
    double half = dy * dy <= 1 ? rx * std::sqrt(1 - dy * dy) : -1;
    int x0 = static_cast<int>(std::ceil(cx - half - 0.5)), x1 = static_cast<int>(std::floor(cx + half - 0.5)) + 1;
    spans[static_cast<size_t>(i)] = {std::max(x0, static_cast<int>(r.left)), std::min(x1, static_cast<int>(r.right))};
  }
  if (brush) FillSpans(canvas, r.top, spans, *brush, code);
  if (!pen) return TRUE;
  // The outline: pixels of a row that have no neighbour inside above or below, plus the row ends.
  auto inside = [&](int i, int x) {
    return i >= 0 && i < rows && x >= spans[static_cast<size_t>(i)].first && x < spans[static_cast<size_t>(i)].second;
  };
  for (int i = 0; i < rows; ++i) {
    auto [x0, x1] = spans[static_cast<size_t>(i)];
    for (int x = x0; x < x1; ++x)
      if (x == x0 || x == x1 - 1 || !inside(i - 1, x) || !inside(i + 1, x))
        PlotPixel(canvas, x, r.top + i, *pen, code);
  }
  return TRUE;
}

BOOL WINAPI Polygon(HDC hdc, const POINT* apt, int cpt) {
  DeviceContext* dc = FindDC(hdc);
  // Two points are accepted: they fill nothing and outline a segment out and back.
  if (!dc || !apt || cpt < 2) return FALSE;
  std::vector<POINT> pts(static_cast<size_t>(cpt));
  for (int i = 0; i < cpt; ++i) pts[static_cast<size_t>(i)] = dc->ToDevice(apt[i].x, apt[i].y);
  std::optional<uint32_t> pen = PenPixel(*dc);
  std::optional<uint32_t> brush = BrushPixel(*dc, dc->state.brush);
  uint8_t code = Rop3FromRop2(dc->state.rop2);
  Canvas canvas = dc->MakeCanvas();
  if (brush) {
    // Alternate (even-odd) fill, sampling pixel centres.
    int top = pts[0].y, bottom = pts[0].y;
    for (const POINT& p : pts) top = std::min<int>(top, p.y), bottom = std::max<int>(bottom, p.y);
    // Rows run from the smallest vertex y to just before the largest; a row is filled where its
    // centre line y + 0.5 lies inside.
    for (int y = top; y < bottom; ++y) {
      double sy = y + 0.5;
      std::vector<double> xs;
      for (size_t i = 0; i < pts.size(); ++i) {
        POINT a = pts[i], b = pts[(i + 1) % pts.size()];
        // An edge counts when exactly one end lies at or below sy in value. Horizontal edges never
        // count, and since sy is never a whole number, no vertex is counted twice.
        if ((a.y <= sy) == (b.y <= sy)) continue;
        xs.push_back(a.x + (sy - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y));
      }
      std::sort(xs.begin(), xs.end());
      for (size_t i = 0; i + 1 < xs.size(); i += 2) {
        // Fills the pixels whose centres lie between two crossings: crossings at 1.2 and 4.7 give
        // x0 = 1 and x1 = 5, so x 1 to 4 are filled.
        int x0 = static_cast<int>(std::ceil(xs[i] - 0.5)), x1 = static_cast<int>(std::ceil(xs[i + 1] - 0.5));
        FillArea(canvas, RECT{x0, y, x1, y + 1}, *brush, code);
      }
    }
  }
  if (pen)
    for (size_t i = 0; i < pts.size(); ++i) DrawLine(canvas, pts[i], pts[(i + 1) % pts.size()], *pen, code);
  return TRUE;
}
