/*
 * Keeps every device context in one process-wide table keyed by its handle value, and implements
 * the Win32 calls that create, delete, save, restore and query contexts and select objects into
 * them. NewDC issues handles and stock defaults for both kinds of context. Surface contexts come
 * from CreateSurfaceDC and draw on a window's surface through a visible region. Memory contexts
 * come from CreateCompatibleDC and draw on whichever bitmap is selected. SelectObject, RestoreDC
 * and DeleteDC update a non-stock bitmap's selectedInto as it enters or leaves a memory context.
 * DeleteObject refuses any object that ObjectInUse finds in a current or saved state.
 */
#include "platform/gdi/device_context.h"

#include <cstring>
#include <new>
#include <unordered_map>

#include "platform/gdi/device.h"

namespace platform {
namespace {

// Owns every live device context; erasing an entry destroys its DeviceContext.
struct DcTable {
  std::unordered_map<uintptr_t, std::unique_ptr<DeviceContext>> dcs;
  // Handles come from this counter in steps of 4 and are never reused: 0x20000002, then
  // 0x20000006, and so on.
  uintptr_t next = 0x20000002;  // distinct from object handles
};

// The table is allocated once and never deleted, so it stays usable even while other static
// objects are being destroyed.
DcTable& Table() {
  static DcTable* table = new DcTable();
  return *table;
}

// Assigns the next handle, gives the context the stock black pen, white brush, system font and
// default palette, then stores it. The handle is copied out before the move, because dc is empty
// afterwards. On allocation failure the call returns null.
HDC NewDC(std::unique_ptr<DeviceContext> dc) {
  DcTable& table = Table();
  uintptr_t value = table.next;
  table.next += 4;
  dc->handle = reinterpret_cast<HDC>(value);
  HDC handle = dc->handle;
  dc->state.pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
  dc->state.brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  dc->state.font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  dc->state.palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  try {
    table.dcs.emplace(value, std::move(dc));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return handle;
}

// Only handle fields are compared; a state's clip region is not an object handle.
bool StateHolds(const DcState& s, HGDIOBJ object) {
  return s.pen == object || s.brush == object || s.font == object || s.bitmap == object || s.palette == object;
}

// Follows GetObject's size protocol. With no buffer it returns the full size of T, and with a
// non-positive size it returns 0. Otherwise it copies min(size, sizeof(T)) bytes, so a 4-byte
// buffer for a 16-byte struct receives the first 4 bytes and the call returns 4.
template <class T>
int CopyOut(const T& value, int size, LPVOID out) {
  if (!out) return static_cast<int>(sizeof(T));
  if (size <= 0) return 0;
  int n = size < static_cast<int>(sizeof(T)) ? size : static_cast<int>(sizeof(T));
  std::memcpy(out, &value, static_cast<size_t>(n));
  return n;
}

}  // namespace

DeviceContext* FindDC(HDC hdc) {
  if (!hdc) return nullptr;
  auto& dcs = Table().dcs;
  auto it = dcs.find(reinterpret_cast<uintptr_t>(hdc));
  return it == dcs.end() ? nullptr : it->second.get();
}

// Scans each context's current state and every saved state, so the cost grows with the number of
// contexts and the depth of their save stacks.
bool ObjectInUse(HGDIOBJ object) {
  for (auto& [value, dc] : Table().dcs) {
    if (StateHolds(dc->state, object)) return true;
    for (const DcState& s : dc->saved)
      if (StateHolds(s, object)) return true;
  }
  return false;
}

// A surface context draws on its window surface. A memory context draws on its selected bitmap's
// surface, or on nothing (null) if that handle no longer names a bitmap.
Surface* DeviceContext::Target() {
  if (!memory) return windowSurface;
  BitmapObject* bitmap = FindBitmap(state.bitmap);
  return bitmap ? &bitmap->surface : nullptr;
}

// Maps the two corners separately and does not reorder them.
RECT DeviceContext::ToDevice(const RECT& r) const {
  POINT a = ToDevice(r.left, r.top), b = ToDevice(r.right, r.bottom);
  return RECT{a.x, a.y, b.x, b.y};
}

Region DeviceContext::ClipRegion() {
  Surface* s = Target();
  // Without a target, the default Region is returned and nothing is intersected.
  if (!s) return Region();
  // Target bounds in device coordinates: device x is surface x minus origin.x. With origin (100,
  // 50) and an 800x600 surface, this is {-100, -50, 700, 550}.
  RECT bounds{-origin.x, -origin.y, s->width - origin.x, s->height - origin.y};
  // Memory contexts are limited only by their bitmap. Surface contexts are also limited by the
  // window system's visible region, which CreateSurfaceDC already moved into device coordinates.
  Region r = memory ? Region(bounds) : visible.Intersect(bounds);
  if (state.hasClip) r = r.Intersect(state.clip);
  return r;
}

Canvas DeviceContext::MakeCanvas(const RECT* limit) {
  Canvas c;
  c.surface = Target();
  c.originX = origin.x;
  c.originY = origin.y;
  Region r = ClipRegion();
  if (limit) r = r.Intersect(*limit);
  // The clip is flattened to rectangles here, so later changes to the context's clip do not affect
  // a canvas already made.
  c.clip = r.Rects();
  return c;
}

PenObject* DeviceContext::Pen() { return FindPen(state.pen); }
BrushObject* DeviceContext::Brush() { return FindBrush(state.brush); }
FontObject* DeviceContext::Font() { return FindFont(state.font); }
PaletteObject* DeviceContext::Palette() { return FindPalette(state.palette); }

HDC CreateSurfaceDC(Surface* target, POINT origin, const std::vector<RECT>& clip, HWND window) {
  if (!target) return nullptr;
  try {
    auto dc = std::make_unique<DeviceContext>();
    dc->windowSurface = target;
    dc->origin = origin;
    dc->visible = Region(clip);
    // clip arrives in surface coordinates and is shifted by -origin, so visible uses the same
    // device coordinates as ClipRegion.
    dc->visible.Offset(-origin.x, -origin.y);
    dc->window = window;
    return NewDC(std::move(dc));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void DeleteSurfaceDC(HDC hdc) {
  DeviceContext* dc = FindDC(hdc);
  // Only surface contexts are removed here; memory contexts go through DeleteDC, which also
  // releases their bitmap.
  if (dc && !dc->memory) Table().dcs.erase(reinterpret_cast<uintptr_t>(hdc));
}

HWND SurfaceDCWindow(HDC hdc) {
  DeviceContext* dc = FindDC(hdc);
  return dc ? dc->window : nullptr;
}

}  // namespace platform

using platform::DeviceContext;
using platform::FindDC;

HDC WINAPI CreateCompatibleDC(HDC hdc) {
  // The reference context is only checked for validity; nothing is copied from it.
  if (hdc && !FindDC(hdc)) return nullptr;
  try {
    auto dc = std::make_unique<DeviceContext>();
    dc->memory = true;
    dc->state.bitmap = platform::DefaultBitmap();
    return platform::NewDC(std::move(dc));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

BOOL WINAPI DeleteDC(HDC hdc) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc || !dc->memory) return FALSE;
  // Releases the current bitmap so it can be selected elsewhere or deleted once the context is
  // gone.
  if (platform::BitmapObject* bitmap = platform::FindBitmap(dc->state.bitmap)) bitmap->selectedInto = nullptr;
  platform::Table().dcs.erase(reinterpret_cast<uintptr_t>(hdc));
  return TRUE;
}

int WINAPI SaveDC(HDC hdc) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc) return 0;
  try {
    // The whole state is copied, clip region included. The returned level is the new stack depth,
    // 1 for the first save.
    dc->saved.push_back(dc->state);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return static_cast<int>(dc->saved.size());
}

BOOL WINAPI RestoreDC(HDC hdc, int nSavedDC) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc) return FALSE;
  int count = static_cast<int>(dc->saved.size());
  // Negative values count back from the top: with 3 saved states, -1 picks level 3 and -3 picks
  // level 1. Zero or anything beyond the stack fails.
  int level = nSavedDC < 0 ? count + 1 + nSavedDC : nSavedDC;
  if (level < 1 || level > count) return FALSE;
  platform::DcState restored = dc->saved[static_cast<size_t>(level - 1)];
  // Swapping bitmaps follows SelectObject's rule: the restored bitmap must still exist and must
  // not be held by another context unless it is stock. The old bitmap is released before the new
  // one is claimed.
  if (dc->memory && restored.bitmap != dc->state.bitmap) {
    platform::BitmapObject* next = platform::FindBitmap(restored.bitmap);
    if (!next || (next->selectedInto && next->selectedInto != hdc && !next->stock)) return FALSE;
    if (platform::BitmapObject* current = platform::FindBitmap(dc->state.bitmap)) current->selectedInto = nullptr;
    if (!next->stock) next->selectedInto = hdc;
  }
  dc->state = std::move(restored);
  // The restored level and every level above it are discarded, so restoring level 2 of 3 leaves
  // one saved state.
  dc->saved.resize(static_cast<size_t>(level - 1));
  return TRUE;
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h) {
  DeviceContext* dc = FindDC(hdc);
  platform::GdiObject* object = platform::FindObject(h);
  if (!dc || !object) return nullptr;
  platform::DcState& s = dc->state;
  switch (object->type) {
    case OBJ_PEN: {
      HGDIOBJ previous = s.pen;
      s.pen = static_cast<HPEN>(h);
      return previous;
    }
    case OBJ_BRUSH: {
      HGDIOBJ previous = s.brush;
      s.brush = static_cast<HBRUSH>(h);
      return previous;
    }
    case OBJ_FONT: {
      HGDIOBJ previous = s.font;
      s.font = static_cast<HFONT>(h);
      return previous;
    }
    case OBJ_BITMAP: {
      auto* bitmap = static_cast<platform::BitmapObject*>(object);
      if (!dc->memory) return nullptr;
      // Reselecting the current bitmap returns it unchanged, which keeps the busy check below from
      // rejecting it.
      if (s.bitmap == h) return h;
      // A non-stock bitmap already held by a context is refused. Stock bitmaps never record an
      // owner, so several contexts can share them.
      if (bitmap->selectedInto && !bitmap->stock) return nullptr;
      HGDIOBJ previous = s.bitmap;
      if (platform::BitmapObject* old = platform::FindBitmap(previous)) old->selectedInto = nullptr;
      if (!bitmap->stock) bitmap->selectedInto = hdc;
      s.bitmap = static_cast<HBITMAP>(h);
      return previous;
    }
    case OBJ_REGION: {
      int type = SelectClipRgn(hdc, static_cast<HRGN>(h));
      // The clip result code is returned cast to a handle value; ERROR becomes HGDI_ERROR.
      return type == ERROR ? HGDI_ERROR : reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(type));
    }
    default:
      return nullptr;  // palettes go through SelectPalette
  }
}

BOOL WINAPI DeleteObject(HGDIOBJ ho) {
  platform::GdiObject* object = platform::FindObject(ho);
  if (!object) return FALSE;
  // Stock objects report success without being destroyed.
  if (object->stock) return TRUE;
  // Objects still held by any current or saved state are refused rather than destroyed.
  if (platform::ObjectInUse(ho)) return FALSE;
  platform::DestroyObject(ho);
  return TRUE;
}

int WINAPI GetObjectA(HGDIOBJ h, int c, LPVOID pv) {
  platform::GdiObject* object = platform::FindObject(h);
  if (!object) return 0;
  switch (object->type) {
    case OBJ_PEN:
      return platform::CopyOut(static_cast<platform::PenObject*>(object)->log, c, pv);
    case OBJ_BRUSH:
      return platform::CopyOut(static_cast<platform::BrushObject*>(object)->log, c, pv);
    case OBJ_FONT:
      return platform::CopyOut(static_cast<platform::FontObject*>(object)->log, c, pv);
    case OBJ_PAL: {
      // For a palette, only the entry count is reported, as a WORD.
      WORD count = static_cast<WORD>(static_cast<platform::PaletteObject*>(object)->entries.size());
      return platform::CopyOut(count, c, pv);
    }
    case OBJ_BITMAP: {
      const platform::Surface& s = static_cast<platform::BitmapObject*>(object)->surface;
      BITMAP bm{};
      bm.bmWidth = s.width;
      bm.bmHeight = s.height;
      // Rows are padded to 16 bits here: 10 pixels at 4 bits are 40 bits, rounded up to 48, giving
      // 6 bytes.
      bm.bmWidthBytes = ((s.width * s.bitsPerPixel + 15) / 16) * 2;
      bm.bmPlanes = 1;
      bm.bmBitsPixel = static_cast<WORD>(s.bitsPerPixel);
      return platform::CopyOut(bm, c, pv);
    }
    default:
      return 0;
  }
}

DWORD WINAPI GetObjectType(HGDIOBJ h) {
  // Device-context handles are checked first, then GDI objects; an unknown handle yields 0.
  if (DeviceContext* dc = FindDC(static_cast<HDC>(h))) return dc->memory ? OBJ_MEMDC : OBJ_DC;
  platform::GdiObject* object = platform::FindObject(h);
  return object ? object->type : 0;
}

HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN: return dc->state.pen;
    case OBJ_BRUSH: return dc->state.brush;
    case OBJ_FONT: return dc->state.font;
    case OBJ_PAL: return dc->state.palette;
    // Surface contexts have no selected bitmap to report.
    case OBJ_BITMAP: return dc->memory ? dc->state.bitmap : nullptr;
    default: return nullptr;
  }
}
