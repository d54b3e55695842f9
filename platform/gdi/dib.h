// Device-independent bitmaps: the layout a BITMAPINFO describes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/display/surface.h"
#include "platform/gdi/gdi_objects.h"

namespace platform {

struct DibLayout {
  int width = 0;
  int height = 0;  // rows, always positive
  int bits = 0;    // 1, 4, 8, 24 or 32
  bool topDown = false;
  int stride = 0;  // bytes per row, padded to 32 bits
  int colors = 0;  // entries in the colour table
};

// Checks the header (uncompressed, 1 plane, 1/4/8/24/32 bits, sane size). False for
// anything else.
bool ReadDibLayout(const BITMAPINFO* info, DibLayout* layout);

// Converts scan lines [firstScan, firstScan + lines) of a DIB (scan 0 is the bottom row
// of a bottom-up DIB, the top row of a top-down one) into `target` (layout.width x
// layout.height, any depth), mapping colours through `palette` (the device context's
// logical palette). `bits` points at scan line firstScan. Returns the lines converted.
int DecodeDibScans(const BITMAPINFO* info, const DibLayout& layout, UINT usage, const void* bits, UINT firstScan,
                   UINT lines, PaletteObject* palette, Surface* target);

}  // namespace platform
