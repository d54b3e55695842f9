// The pictures of the system icons (IDI_*) and cursors (IDC_*), drawn in the Windows 95
// style with the colours of the static palette. Internal to the window system.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

namespace platform {

constexpr int kSystemIconSize = 32;

// Fills a 32x32 picture: rgb (0x00RRGGBB, rows top first) and transparent (true where
// the background shows). Return false for an id that has no picture.
bool DrawSystemIcon(WORD id, uint32_t* rgb, bool* transparent);
bool DrawSystemCursor(WORD id, uint32_t* rgb, bool* transparent, POINT* hotspot);

}  // namespace platform
