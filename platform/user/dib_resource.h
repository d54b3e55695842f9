// Device-independent bitmaps as resources hold them (RT_BITMAP, and the images of
// RT_ICON): a BITMAPINFOHEADER or BITMAPCOREHEADER, the colour table, then the bits.
// Read field by field into the host structures GDI takes. Internal to the window system.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/gdi/gdi.h"

namespace platform {

struct ParsedDib {
  int width = 0;
  int height = 0;         // rows of the image (for an icon, without the AND mask)
  bool topDown = false;
  int bitCount = 0;
  std::vector<BYTE> info;  // BITMAPINFO with its colour table, for the GDI calls
  const BYTE* bits = nullptr;
  size_t bitsSize = 0;
  const BYTE* mask = nullptr;  // icons: the AND mask (1 bit, rows DWORD-aligned, bottom-up)
  size_t maskSize = 0;

  const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
  const BITMAPINFOHEADER* Header() const { return &Info()->bmiHeader; }
};

// Parses `size` bytes. With `icon` the header's height counts the image and its AND
// mask, which follows the image. Returns false for a truncated or unsupported DIB
// (compressed, 16 bits, no planes, absurd sizes).
bool ParseDib(const void* data, size_t size, bool icon, ParsedDib* out);

// A device-dependent bitmap of the screen's format made from the DIB; null on failure.
HBITMAP CreateScreenBitmap(const ParsedDib& dib);

// A monochrome bitmap from rows of 1-bit pixels, bottom-up and DWORD-aligned as DIBs
// and icon masks keep them; null on failure.
HBITMAP CreateMonochromeFromDibRows(const BYTE* rows, int width, int height);

}  // namespace platform
