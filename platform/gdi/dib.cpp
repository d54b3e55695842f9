/*
 * Converts between device-independent bitmaps and surfaces. ReadDibLayout validates a BITMAPINFO
 * header and derives the row stride and colour-table size. DecodeDibScans uses that layout to turn
 * DIB rows into surface pixels, matching colours through a context's logical palette. SetDIBits
 * and CreateDIBitmap decode straight into a bitmap. StretchDIBits and SetDIBitsToDevice decode
 * into a temporary bitmap in a temporary memory context and blit it with StretchBetween. GetDIBits
 * goes the other way: it reads surface pixels and encodes them into rows against a fixed output
 * colour table.
 */
#include "platform/gdi/dib.h"

#include <algorithm>
#include <cstring>

#include "platform/display/screen.h"
#include "platform/display/system_palette.h"
#include "platform/gdi/drawing.h"

namespace platform {

bool ReadDibLayout(const BITMAPINFO* info, DibLayout* layout) {
  if (!info) return false;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  // With sides capped at 16384, a row is at most 16384 x 32 = 524288 bits, so the stride
  // computation below stays well inside an int.
  constexpr LONG kMaxSide = 16384;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || h.biCompression != BI_RGB) return false;
  if (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8 && h.biBitCount != 24 && h.biBitCount != 32)
    return false;
  if (h.biWidth <= 0 || h.biWidth > kMaxSide || h.biHeight == 0 || h.biHeight < -kMaxSide || h.biHeight > kMaxSide)
    return false;
  layout->width = h.biWidth;
  layout->height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  layout->topDown = h.biHeight < 0;
  layout->bits = h.biBitCount;
  // Rows are padded to 32 bits: 10 pixels at 4 bits are 40 bits, rounded up to 64, giving 8 bytes.
  layout->stride = ((h.biWidth * h.biBitCount + 31) / 32) * 4;
  int maxColors = h.biBitCount <= 8 ? 1 << h.biBitCount : 0;
  // biClrUsed can only shrink the table. A value of 0, or of at least 2^bits, means the full
  // table, so an 8-bit header claiming 300 colours gets 256. 24- and 32-bit DIBs get no table.
  layout->colors = h.biClrUsed && static_cast<int>(h.biClrUsed) < maxColors ? static_cast<int>(h.biClrUsed) : maxColors;
  return true;
}

int DecodeDibScans(const BITMAPINFO* info, const DibLayout& layout, UINT usage, const void* bits, UINT firstScan,
                   UINT lines, PaletteObject* palette, Surface* target) {
  // A null buffer or a start past the last row converts nothing.
  if (!bits || firstScan >= static_cast<UINT>(layout.height)) return 0;
  lines = std::min<UINT>(lines, static_cast<UINT>(layout.height) - firstScan);
  int toBits = target->bitsPerPixel;
  // Colours are matched against the logical palette, as a palette-relative colour would be.
  auto pixelOf = [&](BYTE r, BYTE g, BYTE b) { return ColorToPixel(palette, 0x02000000u | RGB(r, g, b), toBits); };
  // The colour table is turned into target pixels once, before the per-pixel loop.
  std::vector<uint32_t> table(static_cast<size_t>(layout.colors));
  for (int i = 0; i < layout.colors; ++i) {
    if (usage == DIB_PAL_COLORS) {
      WORD index;
      // With DIB_PAL_COLORS the table holds 16-bit palette indices, two bytes per entry. They are
      // copied out byte-wise so no alignment is assumed.
      std::memcpy(&index, reinterpret_cast<const uint8_t*>(info->bmiColors) + 2 * i, 2);
      table[static_cast<size_t>(i)] = ColorToPixel(palette, PALETTEINDEX(index), toBits);
    } else {
      const RGBQUAD& q = info->bmiColors[i];
      table[static_cast<size_t>(i)] = pixelOf(q.rgbRed, q.rgbGreen, q.rgbBlue);
    }
  }
  const uint8_t* data = static_cast<const uint8_t*>(bits);
  for (UINT line = 0; line < lines; ++line) {
    int scan = static_cast<int>(firstScan + line);
    // Bottom-up DIBs store their bottom row first, so scan 0 of a 100-row DIB lands on surface row
    // 99.
    int y = layout.topDown ? scan : layout.height - 1 - scan;
    // bits starts at scan firstScan, so rows are addressed by the loop index rather than by scan.
    const uint8_t* row = data + static_cast<size_t>(line) * layout.stride;
    for (int x = 0; x < layout.width; ++x) {
      uint32_t v;
      switch (layout.bits) {
        // The most significant bit is the leftmost pixel: x = 3 reads bit 4 of byte 0.
        case 1: v = (row[x >> 3] >> (7 - (x & 7))) & 1; break;
        case 4: v = (row[x >> 1] >> (x & 1 ? 0 : 4)) & 0xF; break;
        case 8: v = row[x]; break;
        // 24- and 32-bit rows store blue, green, red in that order; the fourth byte of a 32-bit
        // pixel is ignored.
        case 24: v = pixelOf(row[3 * x + 2], row[3 * x + 1], row[3 * x]); break;
        default: v = pixelOf(row[4 * x + 2], row[4 * x + 1], row[4 * x]); break;
      }
      // An index past the table, which biClrUsed can shorten, becomes pixel 0.
      if (layout.bits <= 8) v = v < table.size() ? table[v] : 0;
      WritePixel(*target, x, y, v);
    }
  }
  return static_cast<int>(lines);
}

namespace {

// Draws a whole decoded DIB through a temporary memory device context.
int DrawDib(DeviceContext& dst, int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc, int hSrc,
            const void* bits, const BITMAPINFO* info, UINT usage, UINT firstScan, UINT lines, DWORD rop) {
  DibLayout layout;
  if (!ReadDibLayout(info, &layout)) return 0;
  // A throwaway memory context and a bitmap at the destination's depth hold the decoded image for
  // the blit.
  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(layout.width, layout.height, 1, static_cast<UINT>(dst.BitsPerPixel()), nullptr);
  int done = 0;
  if (memory && bitmap) {
    BitmapObject* object = FindBitmap(bitmap);
    // Decodes into the bitmap's surface directly, before it is selected, with colours matched
    // through the destination's logical palette.
    done = DecodeDibScans(info, layout, usage, bits, firstScan, lines, dst.Palette(), &object->surface);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    // Source positions count from the bottom row of a bottom-up DIB.
    int top = layout.topDown ? ySrc : layout.height - ySrc - hSrc;
    // A failed blit reports zero lines even though decoding succeeded.
    if (!StretchBetween(dst, xDest, yDest, wDest, hDest, FindDC(memory), xSrc, top, wSrc, hSrc, rop)) done = 0;
    // Putting the previous bitmap back releases ours, so DeleteObject below is not refused as in
    // use.
    SelectObject(memory, previous);
  }
  if (bitmap) DeleteObject(bitmap);
  if (memory) DeleteDC(memory);
  return done;
}

// The colour a DIB colour table gets for `bits` bits per pixel.
std::vector<RGBQUAD> OutputTable(int bits) {
  std::vector<RGBQUAD> table;
  // RGBQUAD stores blue first.
  auto add = [&](const PaletteColor& c) { table.push_back(RGBQUAD{c.blue, c.green, c.red, 0}); };
  if (bits == 1) {
    add(PaletteColor{0, 0, 0, 0});
    add(PaletteColor{255, 255, 255, 0});
  } else if (bits == 4) {
    // The sixteen VGA colours: the dark statics, then grey and the bright ones.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 15, 16, 17, 18, 19}) add(StaticPaletteColor(i));
    table[8] = RGBQUAD{128, 128, 128, 0};
    table[7] = RGBQUAD{192, 192, 192, 0};
  } else if (bits == 8) {
    // For 8 bits the table is the current system palette, entry for entry; other depths get an
    // empty table.
    for (const PaletteColor& c : Screen::Instance().SystemPalette()) add(c);
  }
  return table;
}

// Uses squared RGB distance. Ties keep the lower index, and an empty table yields 0.
uint32_t NearestInTable(const std::vector<RGBQUAD>& table, COLORREF c) {
  uint32_t best = 0;
  int bestDistance = 1 << 30;
  for (uint32_t i = 0; i < table.size(); ++i) {
    int dr = table[i].rgbRed - GetRValue(c), dg = table[i].rgbGreen - GetGValue(c), db = table[i].rgbBlue - GetBValue(c);
    int d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) bestDistance = d, best = i;
  }
  return best;
}

}  // namespace
}  // namespace platform

using namespace platform;

int WINAPI SetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, const void* lpBits, const BITMAPINFO* lpbmi,
                     UINT ColorUse) {
  DeviceContext* dc = FindDC(hdc);
  BitmapObject* bitmap = FindBitmap(hbm);
  DibLayout layout;
  // Stock bitmaps are never written.
  if (!bitmap || bitmap->stock || !ReadDibLayout(lpbmi, &layout)) return 0;
  Surface& s = bitmap->surface;
  if (layout.width != s.width || layout.height != s.height) {
    // A DIB of another size fills the bitmap's top-left corner.
    Surface decoded;
    // The temporary surface has the DIB's size but the bitmap's depth, so copying its pixels needs
    // no conversion.
    if (!AllocateSurface(&decoded, layout.width, layout.height, s.bitsPerPixel)) return 0;
    // The palette comes from hdc when it names a context; otherwise null is passed.
    int n = DecodeDibScans(lpbmi, layout, ColorUse, lpBits, start, cLines, dc ? dc->Palette() : nullptr, &decoded);
    // Only the overlap is copied. A DIB larger than the bitmap is cropped, and a smaller one
    // leaves the rest of the bitmap untouched.
    for (int y = 0; y < std::min(s.height, decoded.height); ++y)
      for (int x = 0; x < std::min(s.width, decoded.width); ++x) WritePixel(s, x, y, ReadPixel(decoded, x, y));
    // Returns the lines decoded, not the lines that landed in the bitmap.
    return n;
  }
  return DecodeDibScans(lpbmi, layout, ColorUse, lpBits, start, cLines, dc ? dc->Palette() : nullptr, &s);
}

HBITMAP WINAPI CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* pbmih, DWORD flInit, const void* pjBits,
                              const BITMAPINFO* pbmi, UINT iUsage) {
  if (!pbmih || !FindDC(hdc)) return nullptr;
  // The bitmap gets the absolute height; the sign only tells SetDIBits the row order.
  LONG height = pbmih->biHeight < 0 ? -pbmih->biHeight : pbmih->biHeight;
  HBITMAP bitmap = CreateCompatibleBitmap(hdc, pbmih->biWidth, height);
  if (!bitmap || !(flInit & CBM_INIT)) return bitmap;
  // All rows are decoded from scan 0. If none are, the new bitmap is deleted and null is returned;
  // it is not selected anywhere, so DeleteObject can destroy it.
  if (SetDIBits(hdc, bitmap, 0, static_cast<UINT>(height), pjBits, pbmi, iUsage) == 0) {
    DeleteObject(bitmap);
    return nullptr;
  }
  return bitmap;
}

int WINAPI GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, LPBITMAPINFO lpbmi, UINT usage) {
  BitmapObject* bitmap = FindBitmap(hbm);
  if (!FindDC(hdc) || !bitmap || !lpbmi || lpbmi->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  const Surface& s = bitmap->surface;
  BITMAPINFOHEADER& h = lpbmi->bmiHeader;
  // The header is filled from the surface and the height is returned; the colour table and bits
  // are left untouched.
  if (h.biBitCount == 0) {
    // Only the description is asked for.
    h.biWidth = s.width;
    h.biHeight = s.height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(s.bitsPerPixel);
    h.biCompression = BI_RGB;
    // biSizeImage uses 32-bit padded rows: a 10-pixel, 4-bit surface of 3 rows needs 8 x 3 = 24
    // bytes.
    h.biSizeImage = static_cast<DWORD>(((s.width * s.bitsPerPixel + 31) / 32) * 4 * s.height);
    h.biClrUsed = 0;
    return s.height;
  }
  h.biWidth = s.width;
  if (h.biHeight == 0) h.biHeight = s.height;
  // The caller's sign chooses the row order, while the magnitude always becomes the surface
  // height; a height of 0 becomes bottom-up.
  h.biHeight = h.biHeight < 0 ? -s.height : s.height;
  h.biPlanes = 1;
  h.biCompression = BI_RGB;
  DibLayout layout;
  // The caller's biBitCount is validated together with the fields set above; an unsupported depth
  // returns 0.
  if (!ReadDibLayout(lpbmi, &layout)) return 0;
  h.biSizeImage = static_cast<DWORD>(layout.stride * layout.height);
  std::vector<RGBQUAD> table = OutputTable(layout.bits);
  // The table is written only for DIB_RGB_COLORS, and lpbmi must have room for its 2, 16 or 256
  // entries.
  if (usage == DIB_RGB_COLORS) std::copy(table.begin(), table.end(), lpbmi->bmiColors);
  // A null bits buffer returns the height after the header and table are filled.
  if (!lpvBits) return s.height;
  if (start >= static_cast<UINT>(s.height)) return 0;
  UINT lines = std::min<UINT>(cLines, static_cast<UINT>(s.height) - start);
  bool sameIndices = layout.bits == 8 && s.bitsPerPixel == 8;  // the table is the system palette
  uint8_t* out = static_cast<uint8_t*>(lpvBits);
  for (UINT line = 0; line < lines; ++line) {
    int scan = static_cast<int>(start + line);
    int y = layout.topDown ? scan : s.height - 1 - scan;
    uint8_t* row = out + static_cast<size_t>(line) * layout.stride;
    // Each row is cleared first because the 1- and 4-bit cases OR their indices into place.
    // Clearing also zeroes the padding and the fourth byte of 32-bit pixels.
    std::memset(row, 0, static_cast<size_t>(layout.stride));
    for (int x = 0; x < s.width; ++x) {
      uint32_t pixel = ReadPixel(s, x, y);
      COLORREF c = PixelToColor(pixel, s.bitsPerPixel);
      switch (layout.bits) {
        // Each pixel is matched to the nearest table colour, so at 1 bit any colour closer to
        // white than to black becomes index 1.
        case 1: row[x >> 3] = static_cast<uint8_t>(row[x >> 3] | (NearestInTable(table, c) << (7 - (x & 7)))); break;
        case 4: row[x >> 1] = static_cast<uint8_t>(row[x >> 1] | (NearestInTable(table, c) << (x & 1 ? 0 : 4))); break;
        case 8: row[x] = static_cast<uint8_t>(sameIndices ? pixel : NearestInTable(table, c)); break;
        case 24:
          row[3 * x] = GetBValue(c), row[3 * x + 1] = GetGValue(c), row[3 * x + 2] = GetRValue(c);
          break;
        default:
          row[4 * x] = GetBValue(c), row[4 * x + 1] = GetGValue(c), row[4 * x + 2] = GetRValue(c);
          break;
      }
    }
  }
  return static_cast<int>(lines);
}

int WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc, int SrcWidth,
                         int SrcHeight, const void* lpBits, const BITMAPINFO* lpbmi, UINT iUsage, DWORD rop) {
  DeviceContext* dc = FindDC(hdc);
  DibLayout layout;
  if (!dc || !ReadDibLayout(lpbmi, &layout)) return 0;
  // Always decodes the whole DIB from scan 0, using the layout's row count.
  return DrawDib(*dc, xDest, yDest, DestWidth, DestHeight, xSrc, ySrc, SrcWidth, SrcHeight, lpBits, lpbmi, iUsage, 0,
                 static_cast<UINT>(layout.height), rop);
}

int WINAPI SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT StartScan,
                             UINT cLines, const void* lpvBits, const BITMAPINFO* lpbmi, UINT ColorUse) {
  DeviceContext* dc = FindDC(hdc);
  // Sizes above 0x7FFFFFFF are rejected, so the casts to int below stay non-negative.
  if (!dc || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return 0;
  // Source size equals destination size, so nothing is stretched, and the mix is always SRCCOPY.
  // StartScan and cLines say which rows the buffer holds.
  return DrawDib(*dc, xDest, yDest, static_cast<int>(w), static_cast<int>(h), xSrc, ySrc, static_cast<int>(w),
                 static_cast<int>(h), lpvBits, lpbmi, ColorUse, StartScan, cLines, SRCCOPY);
}
