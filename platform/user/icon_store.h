// Icons and cursors: the handles the window system hands out for them. Internal.
#pragma once

#include "platform/gdi/gdi.h"

namespace platform {

// The icon's size in pixels; {0, 0} for a handle that is not an icon or cursor.
SIZE IconSize(HICON icon);
bool IsIconHandle(HICON icon);

// An icon made from a colour image (0x00RRGGBB per pixel, rows top first) and a
// transparency mask (true = transparent). Not shared: DestroyIcon frees it.
HICON CreateIconFromPixels(int width, int height, const uint32_t* rgb, const bool* transparent);

}  // namespace platform
