// What a real X display shows, compared with the screen's picture (for the desktop run).
#pragma once

namespace quendel_test {

// Compares the X display's root window (DISPLAY) with the screen's framebuffer over the
// rectangle; returns the number of pixels that differ (and the number compared in
// *pixels), or -1 when the display cannot be read.
long CompareDisplayWithScreen(int left, int top, int width, int height, long* pixels);

}  // namespace quendel_test
