// A font at one pixel size, rendered by FreeType: its metrics and its glyphs (code page
// 1252), rendered monochrome with hinting, as crisp small text was on Windows 95, and
// kept once rendered.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"

namespace platform {

struct Glyph {
  bool loaded = false;
  int left = 0;     // from the pen position to the first column
  int top = 0;      // from the baseline up to the first row
  int width = 0;
  int rows = 0;
  int pitch = 0;    // bytes per row of `bits`, most significant bit first
  int advance = -1;  // pixels; -1 until measured or loaded
  std::vector<uint8_t> bits;
};

class FontInstance {
 public:
  // The instance for a logical font, shared by every font object that asks for the same
  // file and size. Never null: without any usable font file the instance has metrics
  // and advances but draws nothing (the reason is written to stderr once).
  static std::shared_ptr<FontInstance> For(const LOGFONTA& log);

  ~FontInstance();
  const TEXTMETRICA& Metrics() const { return metrics_; }
  // The glyph of a code page 1252 character.
  const Glyph& GlyphOf(unsigned char c);
  // A character's advance: measuring text needs no bitmap, so none is rendered for it.
  int Advance(unsigned char c);
  int UnderlinePosition() const { return underlinePosition_; }  // pixels below the baseline
  int StrikeoutPosition() const { return strikeoutPosition_; }  // pixels above the baseline
  int LineThickness() const { return lineThickness_; }

 private:
  FontInstance() = default;
  bool Load(const std::string& path, const LOGFONTA& log);
  void Synthesize(const LOGFONTA& log);

  struct FaceHandle;
  std::unique_ptr<FaceHandle> face_;
  TEXTMETRICA metrics_{};
  int underlinePosition_ = 1, strikeoutPosition_ = 3, lineThickness_ = 1;
  std::array<Glyph, 256> glyphs_;
};

// The Unicode character of a code page 1252 byte.
uint32_t Cp1252ToUnicode(unsigned char c);
// The pixel size (em height) for a logical font height: negative heights are the em
// height, positive ones the cell height (em scaled by unitsPerEm / (ascent + descent)),
// 0 the 8-point default.
int PixelSizeFor(LONG lfHeight, int unitsPerEm, int ascentPlusDescent);

}  // namespace platform
