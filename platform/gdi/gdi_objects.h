// GDI objects behind their handles: pens, brushes, fonts, bitmaps, palettes, regions.
//
// Handles are opaque numbers looked up in a table, so a stale or invented handle is
// refused instead of followed.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "platform/display/surface.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/region.h"

namespace platform {

class FontInstance;

struct GdiObject {
  explicit GdiObject(DWORD objectType) : type(objectType) {}
  virtual ~GdiObject() = default;
  DWORD type;  // OBJ_PEN, OBJ_BRUSH, ...
  HGDIOBJ handle = nullptr;
  bool stock = false;
};

struct PenObject : GdiObject {
  PenObject() : GdiObject(OBJ_PEN) {}
  LOGPEN log{};
};

struct BrushObject : GdiObject {
  BrushObject() : GdiObject(OBJ_BRUSH) {}
  LOGBRUSH log{};
};

struct FontObject : GdiObject {
  FontObject() : GdiObject(OBJ_FONT) {}
  LOGFONTA log{};
  std::shared_ptr<FontInstance> instance;  // resolved on first use
};

struct BitmapObject : GdiObject {
  BitmapObject() : GdiObject(OBJ_BITMAP) {}
  Surface surface;
  HDC selectedInto = nullptr;  // the memory device context holding it, if any
};

struct PaletteObject : GdiObject {
  PaletteObject() : GdiObject(OBJ_PAL) {}
  std::vector<PALETTEENTRY> entries;
  // System palette index of each entry, as the last realization (or the first use)
  // mapped it; empty until then.
  std::vector<uint8_t> systemIndex;
};

struct RegionObject : GdiObject {
  RegionObject() : GdiObject(OBJ_REGION) {}
  Region region;
};

// Puts the object into the handle table; returns its new handle (null when out of memory).
HGDIOBJ RegisterObject(std::unique_ptr<GdiObject> object);
// The object of a handle, or null for an unknown handle.
GdiObject* FindObject(HGDIOBJ handle);
template <class T>
T* FindObjectOf(HGDIOBJ handle, DWORD type) {
  GdiObject* object = FindObject(handle);
  return object && object->type == type ? static_cast<T*>(object) : nullptr;
}
inline PenObject* FindPen(HGDIOBJ h) { return FindObjectOf<PenObject>(h, OBJ_PEN); }
inline BrushObject* FindBrush(HGDIOBJ h) { return FindObjectOf<BrushObject>(h, OBJ_BRUSH); }
inline FontObject* FindFont(HGDIOBJ h) { return FindObjectOf<FontObject>(h, OBJ_FONT); }
inline BitmapObject* FindBitmap(HGDIOBJ h) { return FindObjectOf<BitmapObject>(h, OBJ_BITMAP); }
inline PaletteObject* FindPalette(HGDIOBJ h) { return FindObjectOf<PaletteObject>(h, OBJ_PAL); }
inline RegionObject* FindRegion(HGDIOBJ h) { return FindObjectOf<RegionObject>(h, OBJ_REGION); }
// Makes an object of type T, lets `fill` set it up (returning false to give up) and
// registers it. Returns its handle, or null when `fill` gave up or memory ran out.
template <class T, class Fill>
HGDIOBJ CreateObject(Fill fill) {
  try {
    auto object = std::make_unique<T>();
    if (!fill(*object)) return nullptr;
    return RegisterObject(std::move(object));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
// Removes the object from the table and frees it.
void DestroyObject(HGDIOBJ handle);

// The 1x1 monochrome bitmap every new memory device context starts with.
HBITMAP DefaultBitmap();

// A surface of the screen's depth (or 1 bit), filled with zero bits. False when the size
// is out of range or memory runs out.
bool AllocateSurface(Surface* surface, int width, int height, int bitsPerPixel);

}  // namespace platform
