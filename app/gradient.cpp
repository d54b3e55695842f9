/*
 * Builds a palette whose free entries hold a colour ramp, and paints that ramp as one-pixel rows.
 * LogPaletteBuffer owns a heap LOGPALETTE that grows with realloc. CreateGradientPalette first
 * copies the stock default palette into it, then extends it to the device's palette size.
 */
#include "app/gradient.h"

#include <cstddef>
#include <cstdlib>

namespace {

size_t BlockSize(int count) {
  // The header up to the entries plus `count` entries; a count of 0 gives the header alone.
  return offsetof(LOGPALETTE, palPalEntry) + sizeof(PALETTEENTRY) * static_cast<size_t>(count);
}

// One channel of step `i` of `steps` from `from` toward `to`, truncated toward zero.
int Step(int from, int to, int i, int steps) { return from + ((to - from) * i) / steps; }

}  // namespace

LogPaletteBuffer::LogPaletteBuffer() : m_pLogPalette(nullptr) {
  // calloc zeroes the single entry, so the buffer is a valid one-entry palette before any SetSize.
  m_pLogPalette = static_cast<LOGPALETTE*>(std::calloc(1, BlockSize(1)));
  if (m_pLogPalette == nullptr) AfxThrowMemoryException();
  m_pLogPalette->palVersion = 0x300;
  m_pLogPalette->palNumEntries = 1;
}

LogPaletteBuffer::~LogPaletteBuffer() { std::free(m_pLogPalette); }

void LogPaletteBuffer::SetSize(int count) {
  // palNumEntries is a WORD, so counts above 0xFFFF could not be recorded.
  if (count < 0 || count > 0xFFFF) AfxThrowInvalidArgException();
  void* block = std::realloc(m_pLogPalette, BlockSize(count));
  // realloc leaves the old block in place when it fails, so m_pLogPalette is still valid when this
  // throws.
  if (block == nullptr) AfxThrowMemoryException();
  m_pLogPalette = static_cast<LOGPALETTE*>(block);
  m_pLogPalette->palVersion = 0x300;
  m_pLogPalette->palNumEntries = static_cast<WORD>(count);
}

void LogPaletteBuffer::CopyDefaultPalette(CDC* dc) {
  HPALETTE stock = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  WORD count = 0;
  // For a palette, GetObject writes its number of entries as a WORD.
  GetObject(stock, sizeof count, &count);
  SetSize(count);
  GetPaletteEntries(stock, 0, count, m_pLogPalette->palPalEntry);
}

void LogPaletteBuffer::SetEntry(int index, BYTE red, BYTE green, BYTE blue, BYTE flags) {
  PALETTEENTRY& entry = m_pLogPalette->palPalEntry[index];
  entry.peRed = red;
  entry.peGreen = green;
  entry.peBlue = blue;
  entry.peFlags = flags;
}

void CreateGradientPalette(CDC* dc, CPalette* palette, COLORREF from, COLORREF to) {
  int size = dc->GetDeviceCaps(SIZEPALETTE);
  LogPaletteBuffer buffer;
  buffer.CopyDefaultPalette(dc);
  int defaults = buffer.GetCount();
  // Example: a 256-entry device palette with 20 defaults gives a 236-entry ramp in entries 20 to
  // 255. A device without a palette reports 0, and the function returns before the palette is
  // created.
  int ramp = size - defaults;
  if (ramp <= 0) return;
  buffer.SetSize(size);
  // i stops at ramp - 1, so the last entry falls one step short of `to`. Example: from 255 to 0
  // over 4 steps, i = 1 gives 255 + (-255 / 4) = 255 - 63 = 192.
  for (int i = 0; i < ramp; ++i) {
    buffer.SetEntry(defaults + i,
                    static_cast<BYTE>(Step(GetRValue(from), GetRValue(to), i, ramp)),
                    static_cast<BYTE>(Step(GetGValue(from), GetGValue(to), i, ramp)),
                    static_cast<BYTE>(Step(GetBValue(from), GetBValue(to), i, ramp)), 0);
  }
  palette->CreatePalette(const_cast<LOGPALETTE*>(buffer.GetLogPalette()));
}

void PaintGradient(CDC* dc, int left, int right, int height, BOOL paletteColours, COLORREF from,
                   COLORREF to) {
  // With a height of 0 no row is painted, so Step never divides by zero.
  for (int y = 0; y < height; ++y) {
    int red = Step(GetRValue(from), GetRValue(to), y, height);
    int green = Step(GetGValue(from), GetGValue(to), y, height);
    int blue = Step(GetBValue(from), GetBValue(to), y, height);
    // PALETTERGB asks for the nearest colour of the selected palette, where RGB may be dithered.
    COLORREF colour = paletteColours ? PALETTERGB(red, green, blue) : RGB(red, green, blue);
    CBrush brush(colour);
    CRect row(left, y, right, y + 1);
    dc->FillRect(&row, &brush);
  }
}
