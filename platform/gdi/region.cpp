/*
 * Represents an area as a list of non-empty rectangles and builds set operations from rectangle
 * subtraction. Union and Xor add pieces produced by Subtract, so the new pieces do not overlap the
 * ones kept, and Merge then joins rectangles that share a whole edge. Box, Contains and Overlaps
 * just scan the list.
 */
#include "platform/gdi/region.h"

#include <algorithm>

#include "platform/gdi/gdi.h"

namespace platform {

RECT IntersectRects(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  // An empty overlap becomes the all-zero rectangle; {0,0,5,5} and {10,10,20,20} give {10,10,5,5},
  // which is returned as zeros.
  if (RectEmpty(r)) r = RECT{0, 0, 0, 0};
  return r;
}

RECT NormalizedRect(int left, int top, int right, int bottom) {
  return RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

namespace {

// The parts of a that lie outside b (up to four rectangles).
void SubtractRect(const RECT& a, const RECT& b, std::vector<RECT>* out) {
  // The top and bottom bands take the full width and the side bands only the overlap's rows, so
  // the pieces never overlap: {0,0,10,10} minus {3,3,6,6} gives {0,0,10,3}, {0,6,10,10}, {0,3,3,6}
  // and {6,3,10,6}.
  RECT i = IntersectRects(a, b);
  if (RectEmpty(i)) {
    out->push_back(a);
    return;
  }
  if (a.top < i.top) out->push_back(RECT{a.left, a.top, a.right, i.top});
  if (i.bottom < a.bottom) out->push_back(RECT{a.left, i.bottom, a.right, a.bottom});
  if (a.left < i.left) out->push_back(RECT{a.left, i.top, i.left, i.bottom});
  if (i.right < a.right) out->push_back(RECT{i.right, i.top, a.right, i.bottom});
}

}  // namespace

Region::Region(const std::vector<RECT>& rects) {
  // Adding one rectangle at a time through Union keeps overlapping inputs from being covered
  // twice.
  for (const RECT& r : rects) *this = Union(Region(r));
}

void Region::Add(const RECT& r) {
  if (!RectEmpty(r)) rects_.push_back(r);
}

void Region::Merge() {
  bool merged = true;
  // The scan restarts after each join and stops when a full pass joins nothing. Only exact shared
  // edges join, so {0,0,5,5} and {5,0,9,5} become {0,0,9,5}, while an L shape stays two pieces.
  while (merged && rects_.size() > 1) {
    merged = false;
    for (size_t i = 0; i < rects_.size() && !merged; ++i) {
      for (size_t j = i + 1; j < rects_.size(); ++j) {
        RECT& a = rects_[i];
        const RECT& b = rects_[j];
        bool sideBySide = a.top == b.top && a.bottom == b.bottom && (a.right == b.left || b.right == a.left);
        bool stacked = a.left == b.left && a.right == b.right && (a.bottom == b.top || b.bottom == a.top);
        if (sideBySide || stacked) {
          a = RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                   std::max(a.bottom, b.bottom)};
          rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
          break;
        }
      }
    }
  }
}

RECT Region::Box() const {
  if (rects_.empty()) return RECT{0, 0, 0, 0};
  RECT box = rects_[0];
  for (const RECT& r : rects_) {
    box.left = std::min(box.left, r.left);
    box.top = std::min(box.top, r.top);
    box.right = std::max(box.right, r.right);
    box.bottom = std::max(box.bottom, r.bottom);
  }
  return box;
}

int Region::Type() const {
  if (rects_.empty()) return NULLREGION;
  // The type follows the number of stored rectangles.
  return rects_.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool Region::Contains(int x, int y) const {
  for (const RECT& r : rects_)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

bool Region::Overlaps(const RECT& r) const {
  for (const RECT& q : rects_)
    if (!RectEmpty(IntersectRects(q, r))) return true;
  return false;
}

void Region::Offset(int dx, int dy) {
  for (RECT& r : rects_) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
  }
}

Region Region::Intersect(const RECT& r) const {
  Region out;
  for (const RECT& q : rects_) out.Add(IntersectRects(q, r));
  return out;
}

Region Region::Intersect(const Region& other) const {
  Region out;
  for (const RECT& a : rects_)
    for (const RECT& b : other.rects_) out.Add(IntersectRects(a, b));
  out.Merge();
  return out;
}

Region Region::Subtract(const Region& other) const {
  std::vector<RECT> pieces = rects_;
  for (const RECT& b : other.rects_) {
    std::vector<RECT> next;
    for (const RECT& a : pieces) SubtractRect(a, b, &next);
    pieces.swap(next);
  }
  Region out;
  out.rects_ = std::move(pieces);
  out.Merge();
  return out;
}

Region Region::Union(const Region& other) const {
  // Taking other minus this keeps the two parts disjoint before this region's rectangles are put
  // in front.
  Region out = other.Subtract(*this);
  out.rects_.insert(out.rects_.begin(), rects_.begin(), rects_.end());
  out.Merge();
  return out;
}

Region Region::Xor(const Region& other) const {
  Region a = Subtract(other);
  Region b = other.Subtract(*this);
  a.rects_.insert(a.rects_.end(), b.rects_.begin(), b.rects_.end());
  a.Merge();
  return a;
}

// This compares covered area, not layout, so regions of the same area split differently still
// match.
bool Region::SameAs(const Region& other) const { return Xor(other).Empty(); }

}  // namespace platform
