// A region: a set of pixels made of non-overlapping rectangles (right and bottom
// edges excluded, as everywhere in GDI).
#pragma once

#include <vector>

#include "platform/kernel/types.h"

namespace platform {

class Region {
 public:
  Region() = default;
  explicit Region(const RECT& r) { Add(r); }
  explicit Region(const std::vector<RECT>& rects);

  bool Empty() const { return rects_.empty(); }
  const std::vector<RECT>& Rects() const { return rects_; }
  // The bounding box; all zero when empty.
  RECT Box() const;
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int Type() const;
  bool Contains(int x, int y) const;
  bool Overlaps(const RECT& r) const;
  void Offset(int dx, int dy);

  Region Intersect(const Region& other) const;
  Region Intersect(const RECT& r) const;
  Region Union(const Region& other) const;
  Region Subtract(const Region& other) const;
  Region Xor(const Region& other) const;
  // Same set of pixels.
  bool SameAs(const Region& other) const;

 private:
  void Add(const RECT& r);  // r must not overlap the rectangles already held
  void Merge();             // joins neighbours that form a rectangle
  std::vector<RECT> rects_;
};

inline bool RectEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }
RECT IntersectRects(const RECT& a, const RECT& b);
// Orders left/right and top/bottom.
RECT NormalizedRect(int left, int top, int right, int bottom);

}  // namespace platform
