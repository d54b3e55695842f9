// Device contexts: where drawing goes (a window's surface or a memory bitmap), with the
// selected objects, colours, modes, origins and clipping.
#pragma once

#include <vector>

#include "platform/display/surface.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/region.h"

namespace platform {

// What SaveDC keeps.
struct DcState {
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  HBITMAP bitmap = nullptr;  // memory device contexts
  HPALETTE palette = nullptr;
  bool paletteBackground = false;  // SelectPalette's bForceBkgd
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  int stretchMode = BLACKONWHITE;
  UINT textAlign = TA_LEFT | TA_TOP | TA_NOUPDATECP;
  POINT viewportOrg{0, 0};
  POINT windowOrg{0, 0};
  POINT position{0, 0};
  bool hasClip = false;
  Region clip;  // device coordinates
};

// Where pixels go: device point (x, y) is surface pixel (x + originX, y + originY);
// `clip` (device coordinates) lies inside the surface.
struct Canvas {
  Surface* surface = nullptr;
  int originX = 0, originY = 0;
  std::vector<RECT> clip;
};

class DeviceContext {
 public:
  HDC handle = nullptr;
  bool memory = false;
  Surface* windowSurface = nullptr;  // surface device contexts
  POINT origin{0, 0};                // surface device contexts: device (0,0) in the surface
  Region visible;                    // surface device contexts: the window system's clip, device coordinates
  HWND window = nullptr;
  DcState state;
  std::vector<DcState> saved;

  Surface* Target();
  int BitsPerPixel() { return Target() ? Target()->bitsPerPixel : 32; }
  POINT ToDevice(int x, int y) const {
    return POINT{x - state.windowOrg.x + state.viewportOrg.x, y - state.windowOrg.y + state.viewportOrg.y};
  }
  POINT ToLogical(int x, int y) const {
    return POINT{x + state.windowOrg.x - state.viewportOrg.x, y + state.windowOrg.y - state.viewportOrg.y};
  }
  RECT ToDevice(const RECT& r) const;
  // Everything drawing may touch, in device coordinates.
  Region ClipRegion();
  // The canvas for drawing, its clip limited further to `limit` (device) when given.
  Canvas MakeCanvas(const RECT* limit = nullptr);

  PenObject* Pen();
  BrushObject* Brush();
  FontObject* Font();
  PaletteObject* Palette();
};

// The device context of a handle, or null.
DeviceContext* FindDC(HDC hdc);
// Whether some device context (or a state saved in one) holds the object.
bool ObjectInUse(HGDIOBJ object);

}  // namespace platform
