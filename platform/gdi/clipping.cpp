// Region objects and the clipping region of a device context.
#include <new>

#include "platform/gdi/device_context.h"

using namespace platform;

namespace {

// The Region is copied into a new region object, so later changes to the argument do not affect
// the handle.
HRGN NewRegion(const Region& region) {
  return static_cast<HRGN>(CreateObject<RegionObject>([&](RegionObject& object) {
    object.region = region;
    return true;
  }));
}

// The clip region type after a change to the context's clipping.
int ClipType(DeviceContext& dc) { return dc.ClipRegion().Type(); }

// The user clipping region, or everything the device shows when none is set.
Region CurrentClip(DeviceContext& dc) {
  if (dc.state.hasClip) return dc.state.clip;
  Surface* s = dc.Target();
  if (!s) return Region();
  // The whole surface in device coordinates. For example, origin (10,20) on a 100×50 surface gives
  // {-10,-20,90,30}.
  return Region(RECT{-dc.origin.x, -dc.origin.y, s->width - dc.origin.x, s->height - dc.origin.y});
}

}  // namespace

// Swapped corners give the same region, because the rectangle is normalized first.
HRGN WINAPI CreateRectRgn(int x1, int y1, int x2, int y2) { return NewRegion(Region(NormalizedRect(x1, y1, x2, y2))); }

HRGN WINAPI CreateRectRgnIndirect(const RECT* lprect) {
  return lprect ? CreateRectRgn(lprect->left, lprect->top, lprect->right, lprect->bottom) : nullptr;
}

BOOL WINAPI SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom) {
  RegionObject* r = FindRegion(hrgn);
  if (!r) return FALSE;
  r->region = Region(NormalizedRect(left, top, right, bottom));
  return TRUE;
}

int WINAPI CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode) {
  RegionObject* dst = FindRegion(hrgnDst);
  RegionObject* a = FindRegion(hrgnSrc1);
  RegionObject* b = FindRegion(hrgnSrc2);
  // RGN_COPY needs only the first source. Every other mode also needs the second. An unknown mode
  // fails in the switch.
  if (!dst || !a || (iMode != RGN_COPY && !b)) return ERROR;
  switch (iMode) {
    case RGN_AND: dst->region = a->region.Intersect(b->region); break;
    case RGN_OR: dst->region = a->region.Union(b->region); break;
    case RGN_XOR: dst->region = a->region.Xor(b->region); break;
    case RGN_DIFF: dst->region = a->region.Subtract(b->region); break;
    case RGN_COPY: dst->region = a->region; break;
    default: return ERROR;
  }
  // The result reports the type of the new region.
  return dst->region.Type();
}

int WINAPI GetRgnBox(HRGN hrgn, LPRECT lprc) {
  RegionObject* r = FindRegion(hrgn);
  if (!r || !lprc) return ERROR;
  *lprc = r->region.Box();
  return r->region.Type();
}

int WINAPI OffsetRgn(HRGN hrgn, int x, int y) {
  RegionObject* r = FindRegion(hrgn);
  if (!r) return ERROR;
  r->region.Offset(x, y);
  return r->region.Type();
}

BOOL WINAPI PtInRegion(HRGN hrgn, int x, int y) {
  RegionObject* r = FindRegion(hrgn);
  return r && r->region.Contains(x, y);
}

BOOL WINAPI RectInRegion(HRGN hrgn, const RECT* lprect) {
  RegionObject* r = FindRegion(hrgn);
  return r && lprect && r->region.Overlaps(NormalizedRect(lprect->left, lprect->top, lprect->right, lprect->bottom));
}

BOOL WINAPI EqualRgn(HRGN hrgn1, HRGN hrgn2) {
  RegionObject* a = FindRegion(hrgn1);
  RegionObject* b = FindRegion(hrgn2);
  return a && b && a->region.SameAs(b->region);
}

int WINAPI SelectClipRgn(HDC hdc, HRGN hrgn) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc) return ERROR;
  // A null region removes the user clip, so clipping falls back to whatever ClipRegion gives
  // without one.
  if (!hrgn) {
    dc->state.hasClip = false;
    dc->state.clip = Region();
    return ClipType(*dc);
  }
  RegionObject* r = FindRegion(hrgn);
  if (!r) return ERROR;
  dc->state.hasClip = true;
  dc->state.clip = r->region;  // a copy: the region object stays the caller's
  return ClipType(*dc);
}

int WINAPI IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc) return ERROR;
  // The logical rectangle is converted to device coordinates. Without a user clip the intersection
  // starts from the whole surface, and after it a user clip is always set.
  RECT r = dc->ToDevice(NormalizedRect(left, top, right, bottom));
  dc->state.clip = CurrentClip(*dc).Intersect(r);
  dc->state.hasClip = true;
  return ClipType(*dc);
}

int WINAPI ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc) return ERROR;
  RECT r = dc->ToDevice(NormalizedRect(left, top, right, bottom));
  // Same as IntersectClipRect, but the rectangle is cut out of the current clip instead.
  dc->state.clip = CurrentClip(*dc).Subtract(Region(r));
  dc->state.hasClip = true;
  return ClipType(*dc);
}

int WINAPI OffsetClipRgn(HDC hdc, int x, int y) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc) return ERROR;
  // With no user clip there is nothing to move, and only the type is reported.
  if (dc->state.hasClip) dc->state.clip.Offset(x, y);
  return ClipType(*dc);
}

int WINAPI GetClipBox(HDC hdc, LPRECT lprect) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc || !lprect) return ERROR;
  Region clip = dc->ClipRegion();
  RECT box = clip.Box();
  // The device-coordinate box is converted back to logical coordinates, one corner at a time.
  POINT a = dc->ToLogical(box.left, box.top), b = dc->ToLogical(box.right, box.bottom);
  *lprect = RECT{a.x, a.y, b.x, b.y};
  return clip.Type();
}

int WINAPI GetClipRgn(HDC hdc, HRGN hrgn) {
  DeviceContext* dc = FindDC(hdc);
  RegionObject* r = FindRegion(hrgn);
  // Returns -1 for an unknown context or region. Returns 0 when there is no user clip, leaving
  // hrgn unchanged. Returns 1 after copying the clip into hrgn.
  if (!dc || !r) return -1;
  if (!dc->state.hasClip) return 0;
  r->region = dc->state.clip;
  return 1;
}

BOOL WINAPI PtVisible(HDC hdc, int x, int y) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc) return FALSE;
  // The point is tested in device coordinates, against the clip that is in effect.
  POINT p = dc->ToDevice(x, y);
  return dc->ClipRegion().Contains(p.x, p.y);
}

BOOL WINAPI RectVisible(HDC hdc, const RECT* lprect) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc || !lprect) return FALSE;
  RECT r = dc->ToDevice(NormalizedRect(lprect->left, lprect->top, lprect->right, lprect->bottom));
  return dc->ClipRegion().Overlaps(r);
}
