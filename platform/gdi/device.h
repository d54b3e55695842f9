// How the window system obtains device contexts on the pictures of its windows.
#pragma once

#include <vector>

#include "platform/display/surface.h"
#include "platform/kernel/types.h"

namespace platform {

// Creates a device context that draws into `target`, with logical point (0,0) at
// `origin` (in target pixels) and output clipped to the union of `clip` (target
// pixels; an empty list clips everything). `window` is recorded for WindowFromDC.
// Returns null when out of memory. Delete it with DeleteSurfaceDC (ReleaseDC and
// EndPaint of the window system call that).
HDC CreateSurfaceDC(Surface* target, POINT origin, const std::vector<RECT>& clip, HWND window);
void DeleteSurfaceDC(HDC dc);
// The window a surface device context was made for, or null.
HWND SurfaceDCWindow(HDC dc);

// Called after a realization changed the system palette, with the window whose device
// context realized the palette (null for a memory device context). The window system
// installs it to tell every top-level window (WM_PALETTECHANGED).
using PaletteChangedHandler = void (*)(HWND realizer);
void SetPaletteChangedHandler(PaletteChangedHandler handler);

}  // namespace platform
