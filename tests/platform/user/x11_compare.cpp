/*
 * Reads a rectangle of the real X root window and counts the pixels whose colour bits differ from
 * platform::Screen at the same coordinates. The display is opened and closed on each call, *pixels
 * receives the number compared, and -1 means the display or the image could not be obtained.
 */
#include "tests/platform/user/x11_compare.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>

#include "platform/display/screen.h"

namespace quendel_test {

long CompareDisplayWithScreen(int left, int top, int width, int height, long* pixels) {
  *pixels = 0;
  Display* x = XOpenDisplay(nullptr);
  if (!x) return -1;
  XSync(x, False);
  XImage* image = XGetImage(x, DefaultRootWindow(x), left, top, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  long mismatches = -1;
  if (image) {
    mismatches = 0;
    for (int y = 0; y < image->height; ++y)
      for (int xx = 0; xx < image->width; ++xx) {
        unsigned long v = XGetPixel(image, xx, y);
        // Keeping only the colour-mask bits drops any other bits in the pixel value, so that only
        // colour is compared.
        uint32_t shown = static_cast<uint32_t>((v & image->red_mask) | (v & image->green_mask) | (v & image->blue_mask));
        ++*pixels;
        mismatches += shown != platform::Screen::Instance().PixelRgb(left + xx, top + y);
      }
    XDestroyImage(image);
  }
  XCloseDisplay(x);
  return mismatches;
}

}  // namespace quendel_test
