// CPoint, CSize and CRect: POINT, SIZE and RECT with the framework's arithmetic. Each
// is the Win32 structure itself plus member functions, so a CRect* is a valid LPRECT.
#pragma once

#include "platform/kernel/types.h"

// Adds arithmetic to SIZE with no data members of its own, so a CSize converts to a SIZE and back
// freely.
class CSize : public SIZE {
 public:
  CSize() : SIZE{0, 0} {}
  CSize(int initCX, int initCY) : SIZE{initCX, initCY} {}
  CSize(SIZE initSize) : SIZE(initSize) {}
  // Maps x to cx and y to cy. It is explicit, so a point is never taken as a size without asking.
  explicit CSize(POINT initPt) : SIZE{initPt.x, initPt.y} {}
  // Width in the low word, height in the high word, as GetTextExtent packed them.
  explicit CSize(DWORD dwSize) : SIZE{static_cast<SHORT>(LOWORD(dwSize)), static_cast<SHORT>(HIWORD(dwSize))} {}

  bool operator==(SIZE size) const { return cx == size.cx && cy == size.cy; }
  bool operator!=(SIZE size) const { return !(*this == size); }
  CSize& operator+=(SIZE size) { cx += size.cx; cy += size.cy; return *this; }
  CSize& operator-=(SIZE size) { cx -= size.cx; cy -= size.cy; return *this; }
  CSize operator+(SIZE size) const { return CSize(cx + size.cx, cy + size.cy); }
  CSize operator-(SIZE size) const { return CSize(cx - size.cx, cy - size.cy); }
  // Negates both extents, so CSize(3,-4) becomes (-3,4). The result may hold negative sizes.
  CSize operator-() const { return CSize(-cx, -cy); }
};

class CPoint : public POINT {
 public:
  CPoint() : POINT{0, 0} {}
  CPoint(int initX, int initY) : POINT{initX, initY} {}
  CPoint(POINT initPt) : POINT(initPt) {}
  // Maps cx to x and cy to y. It is explicit for the same reason as the CSize constructor from a
  // POINT.
  explicit CPoint(SIZE initSize) : POINT{initSize.cx, initSize.cy} {}
  // x in the low word, y in the high word (signed), as mouse messages pack them.
  explicit CPoint(LPARAM dwPoint) : POINT{GET_X_LPARAM(dwPoint), GET_Y_LPARAM(dwPoint)} {}

  void Offset(int xOffset, int yOffset) { x += xOffset; y += yOffset; }
  void Offset(POINT point) { Offset(point.x, point.y); }
  void Offset(SIZE size) { Offset(size.cx, size.cy); }

  bool operator==(POINT point) const { return x == point.x && y == point.y; }
  bool operator!=(POINT point) const { return !(*this == point); }
  CPoint& operator+=(SIZE size) { Offset(size); return *this; }
  CPoint& operator-=(SIZE size) { Offset(-size.cx, -size.cy); return *this; }
  CPoint& operator+=(POINT point) { Offset(point); return *this; }
  CPoint& operator-=(POINT point) { Offset(-point.x, -point.y); return *this; }
  CPoint operator+(SIZE size) const { return CPoint(x + size.cx, y + size.cy); }
  CPoint operator-(SIZE size) const { return CPoint(x - size.cx, y - size.cy); }
  CPoint operator+(POINT point) const { return CPoint(x + point.x, y + point.y); }
  // A point minus a point is the distance between them, a CSize; a point minus a size stays a
  // CPoint. For example, (5,7) - (2,3) gives CSize(3,4).
  CSize operator-(POINT point) const { return CSize(x - point.x, y - point.y); }
  CPoint operator-() const { return CPoint(-x, -y); }
};

// Rectangles are half-open: right and bottom lie just outside, as Windows draws them.
// TopLeft and BottomRight return copies (the corners cannot be assigned through them).
class CRect : public RECT {
 public:
  CRect() : RECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  CRect(const RECT& srcRect) : RECT(srcRect) {}
  // lpSrcRect is dereferenced at once, so it must not be null.
  CRect(LPCRECT lpSrcRect) : RECT(*lpSrcRect) {}
  CRect(POINT point, SIZE size) : RECT{point.x, point.y, point.x + size.cx, point.y + size.cy} {}
  CRect(POINT topLeft, POINT bottomRight) : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

  // Negative when right < left, since the sides are not normalized first; (10,0,4,0) gives -6.
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return CSize(Width(), Height()); }
  CPoint TopLeft() const { return CPoint(left, top); }
  CPoint BottomRight() const { return CPoint(right, bottom); }
  // Integer division truncates toward zero: (0,0,5,5) gives (2,2) and (-5,-5,0,0) gives (-2,-2).
  CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

  // Lets a CRect be passed directly to functions that take RECT* or const RECT*.
  operator LPRECT() { return this; }
  operator LPCRECT() const { return this; }

  // Empty: no area (width or height not positive). Null: all four values 0.
  BOOL IsRectEmpty() const { return left >= right || top >= bottom; }
  BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  // Half-open test: (0,0,10,10) contains (0,0) and (9,9) but not (10,10) or (10,0).
  BOOL PtInRect(POINT point) const {
    return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
  }

  void SetRect(int x1, int y1, int x2, int y2) { left = x1; top = y1; right = x2; bottom = y2; }
  void SetRect(POINT topLeft, POINT bottomRight) { SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y); }
  void SetRectEmpty() { SetRect(0, 0, 0, 0); }
  void CopyRect(LPCRECT lpSrcRect) { *static_cast<RECT*>(this) = *lpSrcRect; }
  BOOL EqualRect(LPCRECT lpRect) const {
    return left == lpRect->left && top == lpRect->top && right == lpRect->right && bottom == lpRect->bottom;
  }

  // Moves each side outward by the amount; negative values shrink. (0,0,10,10) inflated by (2,1)
  // becomes (-2,-1,12,11).
  void InflateRect(int x, int y) { left -= x; top -= y; right += x; bottom += y; }
  void InflateRect(SIZE size) { InflateRect(size.cx, size.cy); }
  // The fields of lpRect are per-side amounts, not coordinates: {1,2,3,4} subtracts 1 from left
  // and 2 from top, and adds 3 to right and 4 to bottom.
  void InflateRect(LPCRECT lpRect) {
    left -= lpRect->left; top -= lpRect->top; right += lpRect->right; bottom += lpRect->bottom;
  }
  void InflateRect(int l, int t, int r, int b) { left -= l; top -= t; right += r; bottom += b; }
  void DeflateRect(int x, int y) { InflateRect(-x, -y); }
  void DeflateRect(SIZE size) { InflateRect(-size.cx, -size.cy); }
  void DeflateRect(LPCRECT lpRect) {
    left += lpRect->left; top += lpRect->top; right -= lpRect->right; bottom -= lpRect->bottom;
  }
  void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
  // Moves all four sides by the same amount, so Width and Height are unchanged.
  void OffsetRect(int x, int y) { left += x; top += y; right += x; bottom += y; }
  void OffsetRect(POINT point) { OffsetRect(point.x, point.y); }
  void OffsetRect(SIZE size) { OffsetRect(size.cx, size.cy); }
  // Swaps the sides that are the wrong way round.
  void NormalizeRect() {
    // Each axis is swapped on its own: (10,0,0,5) becomes (0,0,10,5).
    if (left > right) { LONG t = left; left = right; right = t; }
    if (top > bottom) { LONG t = top; top = bottom; bottom = t; }
  }

  // Each returns FALSE, leaving an empty rectangle, when the result has no area.
  BOOL IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2);
  BOOL UnionRect(LPCRECT lpRect1, LPCRECT lpRect2);

  bool operator==(const RECT& rect) const { return EqualRect(&rect) != FALSE; }
  bool operator!=(const RECT& rect) const { return !(*this == rect); }
  CRect& operator+=(POINT point) { OffsetRect(point); return *this; }
  CRect& operator-=(POINT point) { OffsetRect(-point.x, -point.y); return *this; }
  // Passes this as the first operand while also writing to this. That works because IntersectRect
  // builds its result in a local before storing it.
  CRect& operator&=(const RECT& rect) { IntersectRect(this, &rect); return *this; }
  CRect& operator|=(const RECT& rect) { UnionRect(this, &rect); return *this; }
  CRect operator+(POINT point) const { CRect r(*this); r.OffsetRect(point); return r; }
  CRect operator-(POINT point) const { CRect r(*this); r.OffsetRect(-point.x, -point.y); return r; }
  // With no overlap the result is (0,0,0,0), not a degenerate rectangle at the overlap point.
  CRect operator&(const RECT& rect) const { CRect r; r.IntersectRect(this, &rect); return r; }
  CRect operator|(const RECT& rect) const { CRect r; r.UnionRect(this, &rect); return r; }
};

// Takes the larger left and top and the smaller right and bottom: (0,0,10,10) and (5,5,20,20) give
// (5,5,10,10).
inline BOOL CRect::IntersectRect(LPCRECT a, LPCRECT b) {
  RECT r{a->left > b->left ? a->left : b->left, a->top > b->top ? a->top : b->top,
         a->right < b->right ? a->right : b->right, a->bottom < b->bottom ? a->bottom : b->bottom};
  // Because rectangles are half-open, rectangles that only touch share no area. (0,0,5,5) and
  // (5,0,10,5) give left 5 and right 5, so the result is empty and the call returns FALSE.
  if (r.left >= r.right || r.top >= r.bottom) {
    SetRectEmpty();
    return FALSE;
  }
  *static_cast<RECT*>(this) = r;
  return TRUE;
}

inline BOOL CRect::UnionRect(LPCRECT a, LPCRECT b) {
  // An empty operand is dropped rather than letting its coordinates stretch the union. (0,0,5,5)
  // with (100,100,100,100) stays (0,0,5,5).
  bool aEmpty = a->left >= a->right || a->top >= a->bottom;
  bool bEmpty = b->left >= b->right || b->top >= b->bottom;
  if (aEmpty && bEmpty) {
    SetRectEmpty();
    return FALSE;
  }
  // Copying the whole RECT also works when this is the same object as the operand copied.
  if (aEmpty) { *static_cast<RECT*>(this) = *b; return TRUE; }
  if (bEmpty) { *static_cast<RECT*>(this) = *a; return TRUE; }
  *static_cast<RECT*>(this) = RECT{a->left < b->left ? a->left : b->left, a->top < b->top ? a->top : b->top,
                                   a->right > b->right ? a->right : b->right,
                                   a->bottom > b->bottom ? a->bottom : b->bottom};
  // The bounding box can cover area neither operand covers: (0,0,1,1) and (5,5,6,6) give
  // (0,0,6,6).
  return TRUE;
}
