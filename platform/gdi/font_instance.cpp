/*
 * Turns a logical font into metrics and glyphs through FreeType. For picks the font file and
 * caches one shared instance per file, bold, italic and height. Load opens the face, derives a
 * pixel size and fills Windows-style text metrics from the OS/2, hhea and post tables. Synthesize
 * gives bitmap-free metrics when no file loads. Advance and GlyphOf fill the 256-entry glyph table
 * lazily: Advance loads only the outline, and GlyphOf also renders a monochrome bitmap.
 */
#include "platform/gdi/font_instance.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "platform/gdi/font_files.h"

namespace platform {
namespace {

constexpr int kDefaultPixelSize = 11;  // 8 points at 96 dpi
constexpr int kMaxPixelSize = 400;

FT_Library Library() {
  // FreeType is set up once, on first use. A failed init stays null and makes every Load fail.
  static FT_Library library = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return library;
}

void ReportOnce(const std::string& message) {
  // Only the first message of the run is printed, whichever caller sends it.
  static bool reported = false;
  if (reported) return;
  reported = true;
  std::fprintf(stderr, "quendel: %s; text is measured but not drawn\n", message.c_str());
}

int CeilDiv(long long a, long long b) { return static_cast<int>((a + b - 1) / b); }

// The slot with character `c` loaded as it is drawn (hinted for monochrome), its bitmap
// rendered when `render`; null without a face or when the glyph cannot be loaded.
FT_GlyphSlot LoadGlyph(FT_Face face, unsigned char c, bool render) {
  FT_Int32 flags = FT_LOAD_TARGET_MONO | (render ? FT_LOAD_RENDER : 0);
  return face && FT_Load_Char(face, Cp1252ToUnicode(c), flags) == 0 ? face->glyph : nullptr;
}

// The advance is in 26.6 fixed point, and adding 32 before the shift rounds to the nearest pixel:
// 480 (7.5) becomes 8 and 470 becomes 7.
int AdvanceOf(FT_GlyphSlot slot) { return static_cast<int>((slot->advance.x + 32) >> 6); }

}  // namespace

struct FontInstance::FaceHandle {
  FT_Face face = nullptr;
  ~FaceHandle() {
    if (face) FT_Done_Face(face);
  }
};

uint32_t Cp1252ToUnicode(unsigned char c) {
  static const uint16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                     0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  // Only bytes 0x80 to 0x9F go through the table. Every other byte is its own code point.
  return c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : c;
}

int PixelSizeFor(LONG lfHeight, int unitsPerEm, int ascentPlusDescent) {
  long long size = kDefaultPixelSize;
  if (lfHeight < 0) size = -static_cast<long long>(lfHeight);
  // Worked: lfHeight 16, unitsPerEm 2048 and ascent plus descent 2400 give (32768 + 1200) / 2400 =
  // 14. The result is then kept within 1 to 400.
  if (lfHeight > 0)
    size = ascentPlusDescent > 0 ? (static_cast<long long>(lfHeight) * unitsPerEm + ascentPlusDescent / 2) / ascentPlusDescent
                                 : lfHeight;
  return static_cast<int>(std::clamp<long long>(size, 1, kMaxPixelSize));
}

std::shared_ptr<FontInstance> FontInstance::For(const LOGFONTA& log) {
  // Kept for the whole run: a program may create and delete the same font on every paint.
  static auto* cache = new std::map<std::pair<std::string, LONG>, std::shared_ptr<FontInstance>>();
  std::string path = FontFileFor(log);
  // Bold and italic join the key because one file can serve several styles. A fallback instance is
  // stored as well, so a failing font is reported and synthesized once.
  auto key = std::make_pair(path + (FontIsBold(log) ? "|b" : "|") + (log.lfItalic ? "i" : ""), log.lfHeight);
  if (auto found = cache->find(key); found != cache->end()) return found->second;
  std::shared_ptr<FontInstance> instance(new FontInstance());
  if (path.empty()) {
    ReportOnce("no TrueType font found under /usr/share/fonts (install fonts-liberation)");
    instance->Synthesize(log);
  } else if (!instance->Load(path, log)) {
    ReportOnce("cannot load the font " + path);
    instance->Synthesize(log);
  }
  (*cache)[key] = instance;
  return instance;
}

FontInstance::~FontInstance() = default;

bool FontInstance::Load(const std::string& path, const LOGFONTA& log) {
  FT_Library library = Library();
  if (!library) return false;
  // The handle owns the face from here, so each early return below frees it.
  auto handle = std::make_unique<FaceHandle>();
  if (FT_New_Face(library, path.c_str(), 0, &handle->face) != 0 || !FT_IS_SCALABLE(handle->face)) return false;
  FT_Face face = handle->face;
  int upem = face->units_per_EM;
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  // Zero or absent Windows metrics fall back to FreeType's ascender and descender, with the
  // descender negated to a positive depth.
  int winAscent = os2 && os2->usWinAscent ? os2->usWinAscent : face->ascender;
  int winDescent = os2 && os2->usWinDescent ? os2->usWinDescent : -face->descender;
  int ppem = PixelSizeFor(log.lfHeight, upem, winAscent + winDescent);
  // Continuing the example with winAscent 1900 and winDescent 500 at height 16: ppem 14 gives a
  // cell of 13 + 4 = 17, as does 13, and 12 gives 12 + 3 = 15, so the loop stops at 12.
  auto cell = [&](int size) {
    return CeilDiv(static_cast<long long>(winAscent) * size, upem) + CeilDiv(static_cast<long long>(winDescent) * size, upem);
  };
  // A cell height is a limit: the largest size whose cell fits it.
  if (log.lfHeight > 0)
    while (ppem > 1 && cell(ppem) > log.lfHeight) --ppem;
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(ppem)) != 0) return false;
  // The face is kept only once a size is set. A failure above leaves face_ empty, and For then
  // synthesizes.
  face_ = std::move(handle);

  TEXTMETRICA& tm = metrics_;
  tm.tmAscent = CeilDiv(static_cast<long long>(winAscent) * ppem, upem);
  tm.tmDescent = CeilDiv(static_cast<long long>(winDescent) * ppem, upem);
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - ppem);
  if (hhea) {
    // The external leading is hhea's line gap less the amount by which the Windows ascent and
    // descent exceed hhea's. Without an hhea table it stays 0.
    long long gap = hhea->Line_Gap - ((winAscent + winDescent) - (hhea->Ascender - hhea->Descender));
    tm.tmExternalLeading = gap > 0 ? static_cast<LONG>((gap * ppem + upem / 2) / upem) : 0;
  }
  int average = os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : upem / 2;
  tm.tmAveCharWidth = static_cast<LONG>((static_cast<long long>(average) * ppem + upem / 2) / upem);
  tm.tmMaxCharWidth = CeilDiv(static_cast<long long>(face->max_advance_width) * ppem, upem);
  tm.tmWeight = FontIsBold(log) ? FW_BOLD : FW_NORMAL;
  tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFF;
  tm.tmDefaultChar = 0x1F;
  tm.tmBreakChar = 0x20;
  tm.tmItalic = log.lfItalic ? 1 : 0;
  bool fixed = FT_IS_FIXED_WIDTH(face);
  // As Windows has it, the "fixed pitch" bit set means a variable-pitch font.
  tm.tmPitchAndFamily = static_cast<BYTE>(TMPF_VECTOR | TMPF_TRUETYPE | (fixed ? 0 : TMPF_FIXED_PITCH) |
                                          (fixed ? FF_MODERN : (log.lfPitchAndFamily & 0xF0)));
  tm.tmCharSet = ANSI_CHARSET;

  auto* post = static_cast<TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
  if (post) {
    // The post table gives the underline position as a negative offset below the baseline, so it
    // is negated. Both values are at least one pixel.
    underlinePosition_ = std::max(1, static_cast<int>(std::lround(-post->underlinePosition * double(ppem) / upem)));
    lineThickness_ = std::max(1, static_cast<int>(std::lround(post->underlineThickness * double(ppem) / upem)));
  }
  strikeoutPosition_ = os2 && os2->yStrikeoutPosition > 0
                           ? static_cast<int>(std::lround(os2->yStrikeoutPosition * double(ppem) / upem))
                           : tm.tmAscent / 3;
  return true;
}

void FontInstance::Synthesize(const LOGFONTA& log) {
  // The fixed 1000 units and 1200 cell make a positive height about five sixths of the cell:
  // lfHeight 12 gives ppem 10, ascent 9, descent 3 and height 12.
  int ppem = PixelSizeFor(log.lfHeight, 1000, 1200);
  TEXTMETRICA& tm = metrics_;
  tm.tmAscent = (ppem * 9 + 9) / 10;
  tm.tmDescent = (ppem * 3 + 9) / 10;
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - ppem);
  tm.tmAveCharWidth = std::max(1, ppem / 2);
  tm.tmMaxCharWidth = ppem;
  tm.tmWeight = FontIsBold(log) ? FW_BOLD : FW_NORMAL;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFF;
  tm.tmDefaultChar = 0x1F;
  tm.tmBreakChar = 0x20;
  tm.tmCharSet = ANSI_CHARSET;
  tm.tmPitchAndFamily = TMPF_FIXED_PITCH;
  // Every glyph is marked loaded with no bitmap, so GlyphOf never calls FreeType and draws
  // nothing.
  for (Glyph& g : glyphs_) {
    g.loaded = true;
    g.advance = tm.tmAveCharWidth;
  }
}

int FontInstance::Advance(unsigned char c) {
  Glyph& g = glyphs_[c];
  // -1 means not yet measured. The glyph is loaded without a bitmap, and the average width stands
  // in on failure.
  if (g.advance < 0) {
    FT_GlyphSlot slot = LoadGlyph(face_ ? face_->face : nullptr, c, false);
    g.advance = slot ? AdvanceOf(slot) : metrics_.tmAveCharWidth;
  }
  return g.advance;
}

const Glyph& FontInstance::GlyphOf(unsigned char c) {
  Glyph& g = glyphs_[c];
  if (g.loaded) return g;
  g.loaded = true;
  FT_GlyphSlot slot = LoadGlyph(face_ ? face_->face : nullptr, c, true);
  if (!slot) {
    g.advance = metrics_.tmAveCharWidth;
    return g;
  }
  // This may replace an advance measured earlier by Advance; both loads use the same hinting
  // target.
  g.advance = AdvanceOf(slot);
  const FT_Bitmap& bm = slot->bitmap;
  // Bitmaps in other pixel modes, and empty ones such as a space, keep only their advance.
  if (bm.pixel_mode != FT_PIXEL_MODE_MONO || bm.rows == 0 || bm.width == 0) return g;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = static_cast<int>(bm.width);
  g.rows = static_cast<int>(bm.rows);
  g.pitch = (g.width + 7) / 8;
  g.bits.resize(static_cast<size_t>(g.pitch) * g.rows);
  // FreeType's row pitch may be wider than the packed width, so rows are copied one at a time into
  // rows of exactly pitch bytes.
  for (int y = 0; y < g.rows; ++y) {
    const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
    std::copy(src, src + g.pitch, g.bits.begin() + static_cast<std::ptrdiff_t>(y) * g.pitch);
  }
  return g;
}

}  // namespace platform
