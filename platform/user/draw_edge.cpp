// DrawEdge and DrawFrameControl: the 3-D edges and the small parts (caption buttons,
// scroll arrows, push buttons, check boxes, radio buttons) of the Windows 95 look.
#include <algorithm>
#include <cmath>

#include "platform/gdi/gdi.h"
#include "platform/user/window_system.h"

namespace platform {

namespace {

// Paints 3-D borders and small control parts using system-colour brushes, one solid rectangle at a
// time. DrawEdge lays down up to two one-pixel rings, outer then inner, and each ring shrinks a
// working rectangle; the ring colours come from the edge and flag bits. DrawFrameControl sends
// each part type to a helper, which paints a pushed or raised face and then centres a glyph, a
// triangle or a pixel-by-pixel circle on it. Glyphs are arrays of character rows in which 'X'
// marks a pixel. Inactive parts draw the glyph twice, one pixel apart, to look embossed. The
// caller's rectangle is written back only when an adjust flag asks for it.
void Fill(HDC dc, int left, int top, int right, int bottom, int color) {
  RECT r{left, top, right, bottom};
  FillRect(dc, &r, SysColorBrush(color));
}

// A pixel is a 1x1 fill, so every glyph and circle pixel is a FillRect call with a system-colour
// brush.
void Pixel(HDC dc, int x, int y, int color) { Fill(dc, x, y, x + 1, y + 1, color); }

// One ring of an edge: the top and left sides in one colour, bottom and right in another.
void Ring(HDC dc, RECT* r, UINT sides, int topLeft, int bottomRight) {
  // The top and left strokes stop one pixel short, so the bottom-right colour owns both far
  // corners. For {0,0,10,10} the top row covers x 0..8, while the right column is x 9 for y 0..9.
  if (sides & BF_TOP) Fill(dc, r->left, r->top, r->right - 1, r->top + 1, topLeft);
  if (sides & BF_LEFT) Fill(dc, r->left, r->top, r->left + 1, r->bottom - 1, topLeft);
  if (sides & BF_BOTTOM) Fill(dc, r->left, r->bottom - 1, r->right, r->bottom, bottomRight);
  if (sides & BF_RIGHT) Fill(dc, r->right - 1, r->top, r->right, r->bottom, bottomRight);
  // Only the drawn sides move in, by one pixel each, so a second Ring call lands just inside the
  // first; the RECT is updated in place.
  if (sides & BF_LEFT) ++r->left;
  if (sides & BF_TOP) ++r->top;
  if (sides & BF_RIGHT) --r->right;
  if (sides & BF_BOTTOM) --r->bottom;
}

// A glyph given as rows of characters: 'X' is drawn in `color`.
void Glyph(HDC dc, int x, int y, const char* const* rows, int count, int color) {
  // Rows may differ in length. Each row is scanned up to its terminating null, and any character
  // other than 'X' leaves that pixel untouched.
  for (int j = 0; j < count; ++j)
    for (int i = 0; rows[j][i]; ++i)
      if (rows[j][i] == 'X') Pixel(dc, x + i, y + j, color);
}

// Draws a glyph in its normal colour, or embossed (highlight below right, shadow above)
// for an inactive part.
void GlyphState(HDC dc, int x, int y, const char* const* rows, int count, bool inactive) {
  // The highlight copy is drawn first, one pixel down and right. The shadow copy then covers it,
  // so the highlight shows only along the lower-right edges.
  if (inactive) {
    Glyph(dc, x + 1, y + 1, rows, count, COLOR_3DHILIGHT);
    Glyph(dc, x, y, rows, count, COLOR_3DSHADOW);
  } else {
    Glyph(dc, x, y, rows, count, COLOR_BTNTEXT);
  }
}

const char* const kCheck[] = {"......X", ".....XX", "X...XXX", "XX.XXX.", "XXXXX..", ".XXX...", "..X...."};
const char* const kClose[] = {"XX....XX", ".XX..XX.", "..XXXX..", "...XX...", "..XXXX..", ".XX..XX.", "XX....XX"};
const char* const kMinimize[] = {"XXXXXX", "XXXXXX"};
const char* const kMaximize[] = {"XXXXXXXXX", "XXXXXXXXX", "X.......X", "X.......X", "X.......X",
                                 "X.......X", "X.......X", "X.......X", "XXXXXXXXX"};
const char* const kRestore[] = {"..XXXXXX", "..XXXXXX", "..X....X", "XXXXXX.X", "XXXXXX.X",
                                "X....XXX", "X....X..", "X....X..", "XXXXXX.."};
const char* const kBullet[] = {".XX.", "XXXX", "XXXX", ".XX."};

// Paints a button face and leaves r shrunk to the face interior. Pushed or checked gives two dark
// rings, or one in flat mode; flat alone gives one shadow ring; otherwise a soft raised edge is
// drawn through DrawEdge with BF_ADJUST. Every ring insets r, so the final fill never covers the
// border.
void PushFace(HDC dc, RECT* r, UINT state) {
  if (state & (DFCS_PUSHED | DFCS_CHECKED)) {
    if (state & DFCS_FLAT) {
      Ring(dc, r, BF_RECT, COLOR_3DSHADOW, COLOR_3DSHADOW);
    } else {
      Ring(dc, r, BF_RECT, COLOR_3DDKSHADOW, COLOR_3DDKSHADOW);
      Ring(dc, r, BF_RECT, COLOR_3DSHADOW, COLOR_3DSHADOW);
    }
  } else if (state & DFCS_FLAT) {
    Ring(dc, r, BF_RECT, COLOR_3DSHADOW, COLOR_3DSHADOW);
  } else {
    DrawEdge(dc, r, EDGE_RAISED, BF_RECT | BF_SOFT | BF_ADJUST);
  }
  FillRect(dc, r, SysColorBrush(COLOR_3DFACE));
}

// Draws a solid triangle of `size` rows centred in r, where row i spans 2i+1 pixels. For a 16x16
// rect, size is 4 and the rows span 1, 3, 5 and 7 pixels. `shift` moves the whole arrow one pixel
// down and right.
void Arrow(HDC dc, const RECT& r, int direction, bool inactive, int shift) {
  int w = r.right - r.left, h = r.bottom - r.top;
  int size = std::max(2, std::min(w, h) / 4);  // rows of the triangle
  int cx = r.left + w / 2 + shift, cy = r.top + h / 2 + shift;
  auto draw = [&](int dx, int dy, int color) {
    for (int i = 0; i < size; ++i) {
      int half = i;
      switch (direction) {
        // The up arrow widens downward from cy - size/2. The down arrow mirrors it, starting at cy
        // + size/2, so its widest row is on top.
        case DFCS_SCROLLUP:
          Fill(dc, cx - half + dx, cy - size / 2 + i + dy, cx + half + 1 + dx, cy - size / 2 + i + 1 + dy, color);
          break;
        case DFCS_SCROLLDOWN:
          Fill(dc, cx - half + dx, cy + size / 2 - i + dy, cx + half + 1 + dx, cy + size / 2 - i + 1 + dy, color);
          break;
        case DFCS_SCROLLLEFT:
          Fill(dc, cx - size / 2 + i + dx, cy - half + dy, cx - size / 2 + i + 1 + dx, cy + half + 1 + dy, color);
          break;
        // Every other direction value, including DFCS_SCROLLRIGHT and the menu arrow, draws a
        // triangle pointing right.
        default:
          Fill(dc, cx + size / 2 - i + dx, cy - half + dy, cx + size / 2 - i + 1 + dx, cy + half + 1 + dy, color);
          break;
      }
    }
  };
  if (inactive) {
    draw(1, 1, COLOR_3DHILIGHT);
    draw(0, 0, COLOR_3DSHADOW);
  } else {
    draw(0, 0, COLOR_BTNTEXT);
  }
}

// The box is a square of the smaller side, placed at the left and centred vertically. The sunken
// edge's two rings take two pixels from each side; a 13-pixel box keeps 9x9, and the 7x7 check
// sits at offset 1. Pushed, inactive or checked three-state boxes are filled with the face colour
// instead of the window colour.
BOOL CheckBox(HDC dc, RECT r, UINT state) {
  int size = std::min(r.right - r.left, r.bottom - r.top);
  RECT box{r.left, r.top + (r.bottom - r.top - size) / 2, r.left + size, r.top + (r.bottom - r.top - size) / 2 + size};
  DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  bool grey = (state & (DFCS_PUSHED | DFCS_INACTIVE)) || ((state & DFCS_BUTTON3STATE) && (state & DFCS_CHECKED));
  FillRect(dc, &box, SysColorBrush(grey ? COLOR_3DFACE : COLOR_WINDOW));
  if (state & DFCS_CHECKED) {
    int color = (state & DFCS_INACTIVE) || (state & DFCS_BUTTON3STATE) ? COLOR_3DSHADOW : COLOR_WINDOWTEXT;
    int bw = box.right - box.left, bh = box.bottom - box.top;
    Glyph(dc, box.left + (bw - 7) / 2, box.top + (bh - 7) / 2, kCheck, 7, color);
  }
  return TRUE;
}

// Colours each pixel by its distance d from the centre c = (size-1)/2. The outer one-pixel band is
// shadow on the upper-left half and highlight on the lower-right, the next band is dark shadow and
// light, and the dot is d < outer/2.5. For size 12, c is 5.5, outer is 6 and the dot's radius is
// 2.4.
BOOL RadioButton(HDC dc, RECT r, UINT state) {
  int size = std::min(r.right - r.left, r.bottom - r.top);
  int x0 = r.left, y0 = r.top + (r.bottom - r.top - size) / 2;
  double c = (size - 1) / 2.0, outer = size / 2.0;
  bool grey = (state & (DFCS_PUSHED | DFCS_INACTIVE)) != 0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double d = std::hypot(x - c, y - c);
      if (d >= outer) continue;
      bool upperLeft = x + y < size - 1;
      int color;
      if (d >= outer - 1)
        color = upperLeft ? COLOR_3DSHADOW : COLOR_3DHILIGHT;
      else if (d >= outer - 2)
        color = upperLeft ? COLOR_3DDKSHADOW : COLOR_3DLIGHT;
      else if ((state & DFCS_CHECKED) && d < outer / 2.5)
        color = (state & DFCS_INACTIVE) ? COLOR_3DSHADOW : COLOR_WINDOWTEXT;
      else
        color = grey ? COLOR_3DFACE : COLOR_WINDOW;
      Pixel(dc, x0 + x, y0 + y, color);
    }
  return TRUE;
}

// DFCS_FLAT is cleared, so caption faces are never flat. The low byte picks the glyph, which is
// centred and moved one pixel when pushed. Help buttons get a face but no glyph, and unknown kinds
// return FALSE after the face is already painted.
BOOL CaptionButton(HDC dc, RECT r, UINT state) {
  PushFace(dc, &r, state & ~static_cast<UINT>(DFCS_FLAT));
  int shift = (state & DFCS_PUSHED) ? 1 : 0;
  const char* const* rows;
  int count, width;
  switch (state & 0xFF) {
    case DFCS_CAPTIONCLOSE: rows = kClose; count = 7; width = 8; break;
    case DFCS_CAPTIONMIN: rows = kMinimize; count = 2; width = 6; break;
    case DFCS_CAPTIONMAX: rows = kMaximize; count = 9; width = 9; break;
    case DFCS_CAPTIONRESTORE: rows = kRestore; count = 9; width = 8; break;
    case DFCS_CAPTIONHELP: return TRUE;
    default: return FALSE;
  }
  int x = r.left + (r.right - r.left - width) / 2 + shift;
  int y = r.top + (r.bottom - r.top - count) / 2 + shift;
  // The minimize bar is not centred: its two rows start four pixels above the face's bottom edge.
  if ((state & 0xFF) == DFCS_CAPTIONMIN) y = r.bottom - 4 + shift;
  GlyphState(dc, x, y, rows, count, (state & DFCS_INACTIVE) != 0);
  return TRUE;
}

}  // namespace

}  // namespace platform

BOOL WINAPI DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT grfFlags) {
  // Diagonal edges are not drawn; the call returns FALSE and leaves qrc unchanged.
  if (!hdc || !qrc || (grfFlags & BF_DIAGONAL)) return FALSE;
  RECT r = *qrc;
  UINT sides = grfFlags & BF_RECT;
  bool soft = (grfFlags & BF_SOFT) != 0;
  int outerTL = 0, outerBR = 0, innerTL = 0, innerBR = 0;
  bool outer = (edge & BDR_OUTER) != 0, inner = (edge & BDR_INNER) != 0;
  // Mono and flat styles use a single colour per ring on all sides. Otherwise each ring takes a
  // raised or sunken pair, and BF_SOFT swaps which of light and highlight goes on the outer ring
  // and which on the inner.
  if (grfFlags & BF_MONO) {
    outerTL = outerBR = COLOR_WINDOWFRAME;
    innerTL = innerBR = COLOR_WINDOW;
  } else if (grfFlags & BF_FLAT) {
    outerTL = outerBR = COLOR_3DSHADOW;
    innerTL = innerBR = COLOR_3DFACE;
  } else {
    if (edge & BDR_RAISEDOUTER) {
      outerTL = soft ? COLOR_3DHILIGHT : COLOR_3DLIGHT;
      outerBR = COLOR_3DDKSHADOW;
    } else {
      outerTL = COLOR_3DSHADOW;
      outerBR = COLOR_3DHILIGHT;
    }
    if (edge & BDR_RAISEDINNER) {
      innerTL = soft ? COLOR_3DLIGHT : COLOR_3DHILIGHT;
      innerBR = COLOR_3DSHADOW;
    } else {
      innerTL = COLOR_3DDKSHADOW;
      innerBR = COLOR_3DLIGHT;
    }
  }
  // The outer ring goes first. Ring shrinks r, so the inner ring lands one pixel inside it, and
  // BF_MIDDLE fills only what both rings left.
  if (outer) platform::Ring(hdc, &r, sides, outerTL, outerBR);
  if (inner) platform::Ring(hdc, &r, sides, innerTL, innerBR);
  if (grfFlags & BF_MIDDLE)
    FillRect(hdc, &r, platform::SysColorBrush((grfFlags & (BF_MONO | BF_FLAT)) ? COLOR_WINDOW : COLOR_3DFACE));
  // The caller's rectangle becomes the interior only with BF_ADJUST; otherwise qrc keeps its
  // value.
  if (grfFlags & BF_ADJUST) *qrc = r;
  return TRUE;
}

BOOL WINAPI DrawFrameControl(HDC hdc, LPRECT lprc, UINT uType, UINT uState) {
  if (!hdc || !lprc) return FALSE;
  RECT r = *lprc;
  switch (uType) {
    case DFC_BUTTON:
      // DFCS_BUTTONPUSH is tested first, so a state that also has radio bits still paints a push
      // button. Any other button without a radio bit becomes a check box.
      if (uState & DFCS_BUTTONPUSH) {
        platform::PushFace(hdc, &r, uState);
        if (uState & DFCS_ADJUSTRECT) *lprc = r;
        return TRUE;
      }
      if (uState & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOIMAGE | DFCS_BUTTONRADIOMASK))
        return platform::RadioButton(hdc, r, uState);
      return platform::CheckBox(hdc, r, uState);
    case DFC_CAPTION:
      return platform::CaptionButton(hdc, r, uState);
    case DFC_SCROLL: {
      UINT kind = uState & 0xFF;
      // Draws three diagonal grooves into the bottom-right corner. Each groove is a highlight line
      // plus a shadow line one pixel further from the corner: 2 and 3 pixels long for i = 0, and
      // 10 and 11 for i = 2. The loop bound keeps every line inside the rectangle.
      if (kind == DFCS_SCROLLSIZEGRIP) {
        FillRect(hdc, &r, platform::SysColorBrush(COLOR_3DFACE));
        for (int i = 0; i < 3; ++i)
          for (int k = 0; k < 2; ++k) {
            int d = 4 * i + 2 + k;
            int color = k ? COLOR_3DSHADOW : COLOR_3DHILIGHT;
            for (int j = 0; j < d && j < r.bottom - r.top && d - 1 - j < r.right - r.left; ++j)
              platform::Pixel(hdc, r.right - d + j, r.bottom - 1 - j, color);
          }
        return TRUE;
      }
      platform::PushFace(hdc, &r, uState);
      int shift = (uState & DFCS_PUSHED) ? 1 : 0;
      // A combo box button draws the down arrow. Kinds above DFCS_SCROLLRIGHT return FALSE after
      // the pushed face has already been painted.
      int direction = kind == DFCS_SCROLLCOMBOBOX ? DFCS_SCROLLDOWN : static_cast<int>(kind);
      if (direction > DFCS_SCROLLRIGHT) return FALSE;
      platform::Arrow(hdc, r, direction, (uState & DFCS_INACTIVE) != 0, shift);
      return TRUE;
    }
    // Menu parts paint only the centred glyph or arrow, with no face and no background fill.
    case DFC_MENU: {
      int w = r.right - r.left, h = r.bottom - r.top;
      switch (uState & 0xFF) {
        case DFCS_MENUCHECK:
          platform::Glyph(hdc, r.left + (w - 7) / 2, r.top + (h - 7) / 2, platform::kCheck, 7, COLOR_MENUTEXT);
          return TRUE;
        case DFCS_MENUBULLET:
          platform::Glyph(hdc, r.left + (w - 4) / 2, r.top + (h - 4) / 2, platform::kBullet, 4, COLOR_MENUTEXT);
          return TRUE;
        case DFCS_MENUARROW:
          platform::Arrow(hdc, r, DFCS_SCROLLRIGHT, false, 0);
          return TRUE;
        default:
          return FALSE;
      }
    }
    default:
      return FALSE;
  }
}
