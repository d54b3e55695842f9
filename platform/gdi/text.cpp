// Fonts and text output.
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/gdi/drawing.h"
#include "platform/gdi/font_instance.h"

namespace platform {
namespace {

constexpr uint8_t kPatCopy = 0xF0;

// Uses the stock system font when the device context has none selected, and creates the font's
// instance on first use, storing it in the font object so later calls reuse it.
FontObject& SelectedFont(DeviceContext& dc) {
  FontObject* font = dc.Font();
  if (!font) font = FindFont(GetStockObject(SYSTEM_FONT));
  if (!font->instance) font->instance = FontInstance::For(font->log);
  return *font;
}

FontInstance* InstanceOf(DeviceContext& dc) { return SelectedFont(dc).instance.get(); }

// The metrics of the selected font; underline, strike-out and the family a variable-pitch
// font asked for belong to the font object, not to the instance it shares.
TEXTMETRICA MetricsOf(DeviceContext& dc) {
  FontObject& font = SelectedFont(dc);
  TEXTMETRICA tm = font.instance->Metrics();
  tm.tmUnderlined = font.log.lfUnderline ? 1 : 0;
  tm.tmStruckOut = font.log.lfStrikeOut ? 1 : 0;
  // As Windows has it, the "fixed pitch" bit set means a variable-pitch font.
  if (tm.tmPitchAndFamily & TMPF_FIXED_PITCH)
    tm.tmPitchAndFamily = static_cast<BYTE>((tm.tmPitchAndFamily & 0x0F) | (font.log.lfPitchAndFamily & 0xF0));
  return tm;
}

// Sums the caller's spacing array when one is given, otherwise the font's advances; two characters
// with advances 7 and 8 give 15. Bytes are read as unsigned so codes from 0x80 up are valid
// indices.
int TextWidth(FontInstance& font, const char* text, int count, const INT* dx) {
  int width = 0;
  for (int i = 0; i < count; ++i) width += dx ? dx[i] : font.Advance(static_cast<unsigned char>(text[i]));
  return width;
}

// The glyph bitmap holds one bit per pixel, with the leftmost pixel in the high bit and rows pitch
// bytes apart. Its box is intersected with each clip rectangle so only covered pixels are tested,
// and the canvas origin is added only when writing.
void DrawGlyph(const Canvas& canvas, const Glyph& g, int x, int y, uint32_t pixel) {
  if (g.bits.empty()) return;
  Surface& s = *canvas.surface;
  RECT box{x, y, x + g.width, y + g.rows};
  for (const RECT& clip : canvas.clip) {
    RECT r = IntersectRects(clip, box);
    if (RectEmpty(r)) continue;
    for (int py = r.top; py < r.bottom; ++py) {
      const uint8_t* row = g.bits.data() + static_cast<size_t>(py - y) * g.pitch;
      for (int px = r.left; px < r.right; ++px) {
        int gx = px - x;
        // Column gx reads byte gx / 8 under mask 0x80 >> (gx % 8); for gx 10 that is byte 1, mask
        // 0x20.
        if (row[gx >> 3] & (0x80 >> (gx & 7))) WritePixel(s, px + canvas.originX, py + canvas.originY, pixel);
      }
    }
  }
}

// The last face-name byte is forced to zero so the stored name is terminated even when the caller
// filled the whole array.
HFONT NewFont(const LOGFONTA& log) {
  return static_cast<HFONT>(CreateObject<FontObject>([&](FontObject& font) {
    font.log = log;
    font.log.lfFaceName[LF_FACESIZE - 1] = 0;
    return true;
  }));
}

}  // namespace
}  // namespace platform

using namespace platform;

HFONT WINAPI CreateFontIndirectA(const LOGFONTA* lplf) { return lplf ? NewFont(*lplf) : nullptr; }

HFONT WINAPI CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,
                         DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision,
                         DWORD iClipPrecision, DWORD iQuality, DWORD iPitchAndFamily, LPCSTR pszFaceName) {
  // Zeroed first, so unset fields are zero and the strncpy below, capped at LF_FACESIZE - 1,
  // leaves the last byte as the terminator.
  LOGFONTA log{};
  log.lfHeight = cHeight;
  log.lfWidth = cWidth;
  log.lfEscapement = cEscapement;
  log.lfOrientation = cOrientation;
  log.lfWeight = cWeight;
  log.lfItalic = static_cast<BYTE>(bItalic != 0);
  log.lfUnderline = static_cast<BYTE>(bUnderline != 0);
  log.lfStrikeOut = static_cast<BYTE>(bStrikeOut != 0);
  log.lfCharSet = static_cast<BYTE>(iCharSet);
  log.lfOutPrecision = static_cast<BYTE>(iOutPrecision);
  log.lfClipPrecision = static_cast<BYTE>(iClipPrecision);
  log.lfQuality = static_cast<BYTE>(iQuality);
  log.lfPitchAndFamily = static_cast<BYTE>(iPitchAndFamily);
  if (pszFaceName) std::strncpy(log.lfFaceName, pszFaceName, LF_FACESIZE - 1);
  return NewFont(log);
}

BOOL WINAPI ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c,
                        const INT* lpDx) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc || (c > 0 && !lpString)) return FALSE;
  int count = static_cast<int>(std::min<UINT>(c, 0x7FFFFFFF));
  FontInstance& font = *InstanceOf(*dc);
  const TEXTMETRICA tm = MetricsOf(*dc);
  int width = TextWidth(font, lpString, count, lpDx);
  UINT align = dc->state.textAlign;
  if (align & TA_UPDATECP) x = dc->state.position.x, y = dc->state.position.y;
  int left = x;
  // TA_LEFT is zero, so any other value falls to the default; text 40 wide at x 100 starts at 80
  // when centred and at 60 when right-aligned.
  switch (align & (TA_LEFT | TA_RIGHT | TA_CENTER)) {
    case TA_RIGHT: left = x - width; break;
    case TA_CENTER: left = x - width / 2; break;
    default: break;
  }
  int top = y;
  switch (align & (TA_TOP | TA_BOTTOM | TA_BASELINE)) {
    case TA_BASELINE: top = y - tm.tmAscent; break;
    case TA_BOTTOM: top = y - tm.tmHeight; break;
    default: break;
  }
  // Left-aligned text moves the current position past its end, and right-aligned text moves it to
  // its start; centred text leaves it where it was.
  if (align & TA_UPDATECP) {
    if ((align & TA_CENTER) == TA_LEFT) dc->state.position.x = x + width;
    if ((align & TA_CENTER) == TA_RIGHT) dc->state.position.x = x - width;
  }

  RECT limit{};
  bool clipped = (options & ETO_CLIPPED) && lprect;
  if (lprect) {
    // Both corners are mapped to device coordinates and reordered, since the mapping may turn the
    // rectangle around.
    POINT a = dc->ToDevice(lprect->left, lprect->top), b = dc->ToDevice(lprect->right, lprect->bottom);
    limit = NormalizedRect(a.x, a.y, b.x, b.y);
  }
  uint32_t background = ColorPixel(*dc, dc->state.bkColor);
  // ETO_OPAQUE fills the whole rectangle with the background before any glyph is drawn, through a
  // canvas not limited to that rectangle.
  if ((options & ETO_OPAQUE) && lprect) FillArea(dc->MakeCanvas(), limit, background, kPatCopy);
  Canvas canvas = dc->MakeCanvas(clipped ? &limit : nullptr);
  POINT origin = dc->ToDevice(left, top);
  if (dc->state.bkMode == OPAQUE)
    FillArea(canvas, RECT{origin.x, origin.y, origin.x + width, origin.y + tm.tmHeight}, background, kPatCopy);
  uint32_t foreground = ColorPixel(*dc, dc->state.textColor);
  int baseline = origin.y + tm.tmAscent;
  int pen = origin.x;
  for (int i = 0; i < count; ++i) {
    const Glyph& g = font.GlyphOf(static_cast<unsigned char>(lpString[i]));
    // Each glyph is placed by its left offset from the pen and its top offset above the baseline;
    // the pen then moves by the caller's spacing when one is given.
    DrawGlyph(canvas, g, pen + g.left, baseline - g.top, foreground);
    pen += lpDx ? lpDx[i] : g.advance;
  }
  int thickness = font.LineThickness();
  if (tm.tmUnderlined) {
    // Keeps the underline inside the cell: with the cell top at 0, height 16 and thickness 1, its
    // top row is at most 15.
    int ly = std::min<int>(baseline + font.UnderlinePosition(), origin.y + tm.tmHeight - thickness);
    FillArea(canvas, RECT{origin.x, ly, origin.x + width, ly + thickness}, foreground, kPatCopy);
  }
  if (tm.tmStruckOut) {
    int ly = baseline - font.StrikeoutPosition();
    FillArea(canvas, RECT{origin.x, ly, origin.x + width, ly + thickness}, foreground, kPatCopy);
  }
  return TRUE;
}

BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c) {
  if (c < 0) return FALSE;
  return ExtTextOutA(hdc, x, y, 0, nullptr, lpString, static_cast<UINT>(c), nullptr);
}

BOOL WINAPI GetTextExtentExPointA(HDC hdc, LPCSTR lpszString, int cchString, int nMaxExtent, LPINT lpnFit,
                                  LPINT lpnDx, LPSIZE lpSize) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc || cchString < 0 || (cchString > 0 && !lpszString) || !lpSize) return FALSE;
  FontInstance& font = *InstanceOf(*dc);
  int width = 0, fit = 0;
  for (int i = 0; i < cchString; ++i) {
    width += font.Advance(static_cast<unsigned char>(lpszString[i]));
    if (lpnDx) lpnDx[i] = width;
    // fit counts the characters up to the last one whose running total is within nMaxExtent:
    // advances 5, 6 and 7 with limit 12 give totals 5, 11 and 18, so fit is 2. A negative limit
    // lets every character fit.
    if (nMaxExtent < 0 || width <= nMaxExtent) fit = i + 1;
  }
  if (lpnFit) *lpnFit = fit;
  lpSize->cx = width;
  lpSize->cy = font.Metrics().tmHeight;
  return TRUE;
}

BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl) {
  // A limit of -1 makes every character fit; the fit count and the running totals are not asked
  // for.
  return GetTextExtentExPointA(hdc, lpString, c, -1, nullptr, nullptr, psizl);
}

BOOL WINAPI GetTextExtentPointA(HDC hdc, LPCSTR lpString, int c, LPSIZE lpsz) {
  return GetTextExtentExPointA(hdc, lpString, c, -1, nullptr, nullptr, lpsz);
}

BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc || !lptm) return FALSE;
  *lptm = MetricsOf(*dc);
  return TRUE;
}

int WINAPI GetTextFaceA(HDC hdc, int c, LPSTR lpName) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc) return 0;
  FontObject* font = dc->Font();
  // With no font selected, or with an empty face name, "System" is reported.
  const char* face = font && font->log.lfFaceName[0] ? font->log.lfFaceName : "System";
  int length = static_cast<int>(std::strlen(face)) + 1;
  // A null buffer asks for the size needed with the terminator, 7 for "System"; otherwise the name
  // is cut to c - 1 characters, so c 4 gives "Sys" and returns 4.
  if (!lpName) return length;
  if (c <= 0) return 0;
  int n = std::min(c - 1, length - 1);
  std::memcpy(lpName, face, static_cast<size_t>(n));
  lpName[n] = 0;
  return n + 1;
}

BOOL WINAPI GetCharWidth32A(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer) {
  DeviceContext* dc = FindDC(hdc);
  // Only codes 0 to 0xFF are answered, and lpBuffer[0] holds the width of iFirst.
  if (!dc || !lpBuffer || iFirst > iLast || iLast > 0xFF) return FALSE;
  FontInstance& font = *InstanceOf(*dc);
  for (UINT ch = iFirst; ch <= iLast; ++ch) lpBuffer[ch - iFirst] = font.Advance(static_cast<unsigned char>(ch));
  return TRUE;
}

BOOL WINAPI GetCharWidthA(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer) {
  return GetCharWidth32A(hdc, iFirst, iLast, lpBuffer);
}
