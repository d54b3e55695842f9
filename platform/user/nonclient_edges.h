// Non-client parts the controls add to what DefWindowProcA draws: the one-pixel sunken
// edge of SS_SUNKEN statics. Internal to the window system.
#pragma once

#include "platform/user/user.h"

namespace platform {

// When `enabled`, handles WM_NCCALCSIZE (the client area loses a pixel on each side)
// and WM_NCPAINT (the edge is drawn inside the frame) and returns true with the answer
// in *result; returns false for every other message.
bool HandleSunkenEdge(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, bool enabled, LRESULT* result);

}  // namespace platform
