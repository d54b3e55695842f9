// Scroll bars inside the window system: the hooks that draw and drive window scroll
// bars, and what the controls with scroll bars share. Internal.
#pragma once

#include "platform/user/controls.h"

namespace platform {

// Parts of a scroll bar along its length.
constexpr int kPartLineUp = 1;
constexpr int kPartPageUp = 2;
constexpr int kPartThumb = 3;
constexpr int kPartPageDown = 4;
constexpr int kPartLineDown = 5;

// Gives the window system the drawing and the mouse handling of window scroll bars.
void InstallScrollBarHooks();
// Drops what is kept for a window's bars (its WM_NCDESTROY).
void ForgetScrollBars(HWND hwnd);
// The position a WM_VSCROLL / WM_HSCROLL code leads to from `pos`, clamped to the
// range of `si`; `line` is the amount of SB_LINEUP/SB_LINEDOWN.
int ScrollPositionFor(int code, int pos, int trackPos, const SCROLLINFO& si, int line);

}  // namespace platform
