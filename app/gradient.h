// The backdrop's colour ramp: a logical palette for displays with a palette, and the
// painting of the ramp row by row.
#pragma once

#include "platform/framework/framework.h"

// A logical palette description on the heap: version 0x300, entry count, then the
// entries (red, green, blue, flags).
class LogPaletteBuffer {
 public:
  // A description of one entry. Throws CMemoryException when it cannot be had.
  LogPaletteBuffer();
  ~LogPaletteBuffer();
  LogPaletteBuffer(const LogPaletteBuffer&) = delete;
  LogPaletteBuffer& operator=(const LogPaletteBuffer&) = delete;

  // Makes room for `count` entries (existing ones kept) and sets version and count.
  // Throws CMemoryException when the block cannot be had (the buffer is unchanged).
  void SetSize(int count);
  // Size and entries of the platform's stock default palette. Throws as SetSize.
  void CopyDefaultPalette(CDC* dc);
  // Sets entry `index` (which must be below the entry count).
  void SetEntry(int index, BYTE red, BYTE green, BYTE blue, BYTE flags);

  int GetCount() const { return m_pLogPalette->palNumEntries; }
  const LOGPALETTE* GetLogPalette() const { return m_pLogPalette; }

 private:
  LOGPALETTE* m_pLogPalette;
};

// Fills the empty `palette` for the device of `dc`: the default palette's entries, then
// one ramp entry from `from` toward `to` for each further entry the device's palette has.
// On a device without free palette entries the palette object stays empty. Throws
// CMemoryException when the description cannot be built.
void CreateGradientPalette(CDC* dc, CPalette* palette, COLORREF from, COLORREF to);

// Paints the ramp from `from` (row 0) toward `to` over `height` rows, each row one solid
// brush from `left` to `right`; palette-relative colours when `paletteColours`.
void PaintGradient(CDC* dc, int left, int right, int height, BOOL paletteColours, COLORREF from,
                   COLORREF to);
