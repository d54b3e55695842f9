// What the screen device can do.
#include "platform/display/screen.h"
#include "platform/gdi/device_context.h"

// Returns 0 for an unknown context or an unlisted index. Physical sizes are derived from a fixed
// 96 dots per inch.
int WINAPI GetDeviceCaps(HDC hdc, int index) {
  if (!platform::FindDC(hdc)) return 0;
  platform::Screen& screen = platform::Screen::Instance();
  bool palette = screen.BitsPerPixel() == 8;
  constexpr int kDpi = 96;
  switch (index) {
    case DRIVERVERSION: return 0x400;
    case TECHNOLOGY: return DT_RASDISPLAY;
    // Pixels are converted to millimetres. For example, 1024 pixels gives 1024×254/960 = 270.
    case HORZSIZE: return screen.Width() * 254 / (kDpi * 10);  // millimetres
    case VERTSIZE: return screen.Height() * 254 / (kDpi * 10);
    case HORZRES: return screen.Width();
    case VERTRES: return screen.Height();
    case BITSPIXEL: return screen.BitsPerPixel();
    case PLANES: return 1;
    case NUMBRUSHES: return -1;
    case NUMPENS: return -1;
    case NUMFONTS: return 0;
    // With a palette, only the 20 static colours count. Without one, -1 is returned.
    case NUMCOLORS: return palette ? 20 : -1;
    case ASPECTX: return 36;
    case ASPECTY: return 36;
    case ASPECTXY: return 51;
    case RASTERCAPS:
      return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB |
             (palette ? RC_PALETTE : 0);
    case LOGPIXELSX: return kDpi;
    case LOGPIXELSY: return kDpi;
    case SIZEPALETTE: return palette ? 256 : 0;
    case NUMRESERVED: return 20;
    // 18 bits of colour resolution with a palette, 24 bits without.
    case COLORRES: return palette ? 18 : 24;
    default: return 0;
  }
}
