/*
 * Validates a resource DIB (a core or info header, colour table, bits and, for icons, an AND mask)
 * and builds a BITMAPINFO copy for GDI. The bit pointers of the result point into the caller's
 * buffer, so that buffer must outlive the ParsedDib. CreateScreenBitmap turns the result into a
 * screen-format bitmap. CreateMonochromeFromDibRows turns a mask into a 1-bit bitmap.
 */
#include "platform/user/dib_resource.h"

#include <cstring>

#include "platform/user/user.h"

namespace platform {
namespace {

DWORD Dword(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24); }
WORD Word(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

// Rows are padded to whole DWORDs: a width of 10 at 4 bits gives (40 + 31) / 32 = 2 DWORDs, or 8
// bytes.
size_t Stride(int width, int bits) { return ((static_cast<size_t>(width) * bits + 31) / 32) * 4; }

}  // namespace

bool ParseDib(const void* data, size_t size, bool icon, ParsedDib* out) {
  const BYTE* p = static_cast<const BYTE*>(data);
  if (!p || size < 12) return false;
  DWORD headerSize = Dword(p);
  LONG width, height;
  WORD planes, bitCount;
  DWORD compression = BI_RGB, colorsUsed = 0;
  // A 12-byte header is BITMAPCOREHEADER, with WORD sizes and 3-byte colour entries. Anything else
  // must be at least a 40-byte BITMAPINFOHEADER.
  bool core = headerSize == 12;
  if (core) {
    width = Word(p + 4);
    // The core height is read as a signed short so that a negative height can mark a top-down
    // image.
    height = static_cast<SHORT>(Word(p + 6));
    planes = Word(p + 8);
    bitCount = Word(p + 10);
  } else {
    if (headerSize < 40 || headerSize > size) return false;
    width = static_cast<LONG>(Dword(p + 4));
    height = static_cast<LONG>(Dword(p + 8));
    planes = Word(p + 12);
    bitCount = Word(p + 14);
    compression = Dword(p + 16);
    colorsUsed = Dword(p + 32);
  }
  if (planes != 1 || width <= 0 || height == 0) return false;
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32) return false;
  if (compression != BI_RGB && !(compression == BI_BITFIELDS && bitCount == 32)) return false;
  bool topDown = height < 0;
  if (topDown && icon) return false;
  int rows = topDown ? -height : height;
  if (icon) {
    // An icon's height counts image and mask together, so it must be even: 64 becomes 32 rows
    // each.
    if (rows % 2) return false;
    rows /= 2;
  }
  if (width > 16384 || rows <= 0 || rows > 16384) return false;

  size_t colors = 0;
  if (bitCount <= 8) {
    // With colorsUsed 0, the table is full: 16 entries for 4 bits.
    colors = colorsUsed ? colorsUsed : (1u << bitCount);
    if (colors > (1u << bitCount)) return false;
  }
  size_t entry = core ? 3 : 4;
  // A 40-byte header with BI_BITFIELDS is followed by three DWORD masks, which are skipped.
  size_t offset = headerSize + (compression == BI_BITFIELDS && headerSize == 40 ? 12 : 0);
  if (offset + colors * entry > size) return false;
  const BYTE* table = p + offset;
  offset += colors * entry;

  size_t bitsSize = Stride(width, bitCount) * rows;
  // Compared against the remaining bytes, so the sum never overflows.
  if (bitsSize > size - offset) return false;
  size_t maskSize = icon ? Stride(width, 1) * rows : 0;
  if (maskSize > size - offset - bitsSize) return false;

  ParsedDib dib;
  dib.width = width;
  dib.height = rows;
  dib.topDown = topDown;
  dib.bitCount = bitCount;
  // Room for 256 entries covers any accepted palette, since colors never exceeds 1 << 8.
  dib.info.assign(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
  BITMAPINFO* bmi = reinterpret_cast<BITMAPINFO*>(dib.info.data());
  BITMAPINFOHEADER& h = bmi->bmiHeader;
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = width;
  h.biHeight = topDown ? -rows : rows;
  h.biPlanes = 1;
  h.biBitCount = bitCount;
  // The copy always says BI_RGB, including for 32-bit BI_BITFIELDS input.
  h.biCompression = BI_RGB;
  h.biSizeImage = static_cast<DWORD>(bitsSize);
  h.biClrUsed = static_cast<DWORD>(colors);
  RGBQUAD* out_colors = bmi->bmiColors;
  for (size_t i = 0; i < colors; ++i) {
    const BYTE* c = table + i * entry;
    out_colors[i].rgbBlue = c[0];
    out_colors[i].rgbGreen = c[1];
    out_colors[i].rgbRed = c[2];
    out_colors[i].rgbReserved = 0;
  }
  dib.bits = p + offset;
  dib.bitsSize = bitsSize;
  if (icon) {
    dib.mask = p + offset + bitsSize;
    dib.maskSize = maskSize;
  }
  *out = std::move(dib);
  return true;
}

HBITMAP CreateScreenBitmap(const ParsedDib& dib) {
  HDC screen = GetDC(nullptr);
  if (!screen) return nullptr;
  HBITMAP bitmap = CreateDIBitmap(screen, dib.Header(), CBM_INIT, dib.bits, dib.Info(), DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

HBITMAP CreateMonochromeFromDibRows(const BYTE* rows, int width, int height) {
  size_t dibStride = Stride(width, 1);
  // CreateBitmap wants WORD-aligned rows: a width of 16 gives 2 bytes, against 4 bytes in the DIB.
  size_t wordStride = ((static_cast<size_t>(width) + 15) / 16) * 2;
  std::vector<BYTE> bits(wordStride * height);
  for (int y = 0; y < height; ++y)
    std::memcpy(bits.data() + wordStride * y, rows + dibStride * (height - 1 - y), wordStride);
  return CreateBitmap(width, height, 1, 1, bits.data());
}

}  // namespace platform
