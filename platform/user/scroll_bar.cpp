// Scroll bars: the bars of windows with WS_HSCROLL / WS_VSCROLL (drawn and driven
// through the window system's scroll-bar hooks) and the "ScrollBar" control, with the
// scroll-information functions over both.
#include <algorithm>
#include <map>

#include "platform/user/control_support.h"
#include "platform/user/dialog.h"
#include "platform/user/scroll_bar.h"

namespace platform {
namespace {

// Scroll state of one bar. min..max is the range, page the visible part (0 for none), pos the
// position, and trackPos the thumb's place while it is dragged.
struct BarInfo {
  int min = 0;
  int max = 100;
  UINT page = 0;
  int pos = 0;
  int trackPos = 0;
  UINT disabled = ESB_ENABLE_BOTH;  // ESB_DISABLE_* arrows
  int pressed = 0;                  // the part held down while tracking
  // Set from a press until its release; Track refuses to start a second loop on a bar that is
  // already tracking.
  bool tracking = false;
};

struct WindowBars {
  BarInfo bars[3];  // SB_HORZ, SB_VERT, SB_CTL
};

// State per window handle, removed by ForgetScrollBars.
std::map<HWND, WindowBars>& Bars() {
  static std::map<HWND, WindowBars> bars;
  return bars;
}

// Creates the window's entry on first use, so queries allocate state too. A fresh entry gives
// window bars the range 0..100. An entry first made for SB_CTL gets an empty 0..0 control range,
// but one first made for a window bar leaves SB_CTL at 0..100. Returns null for a bad bar index or
// window.
BarInfo* Find(HWND hwnd, int bar) {
  if (bar < SB_HORZ || bar > SB_CTL || !IsWindow(hwnd)) return nullptr;
  auto it = Bars().find(hwnd);
  if (it == Bars().end()) {
    WindowBars fresh;
    if (bar == SB_CTL) fresh.bars[SB_CTL].max = 0;  // a scroll bar control starts empty
    it = Bars().emplace(hwnd, fresh).first;
  }
  return &it->second.bars[bar];
}

bool IsVertical(HWND hwnd, int bar) {
  return bar == SB_VERT || (bar == SB_CTL && (WindowStyle(hwnd) & SBS_VERT));
}

// The highest position that keeps the page inside the range: max - page + 1, treating page 0 as 1,
// never below min. Example: range 0..99 gives 90 with page 10 and 99 with page 0.
int MaxPosition(const BarInfo& b) { return std::max(b.min, b.max - std::max<int>(static_cast<int>(b.page), 1) + 1); }

bool Scrollable(const BarInfo& b) {
  // Needs a non-empty range and a page no larger than max - min. Example: 0..9 scrolls with page 9
  // but not with page 10.
  return b.max > b.min && (b.page == 0 || b.page <= static_cast<UINT>(b.max - b.min));
}

int Scale(int value, int numerator, int denominator) {
  // The product is formed in 64 bits so it cannot overflow int; a zero denominator gives 0.
  return denominator ? static_cast<int>(static_cast<long long>(value) * numerator / denominator) : 0;
}

// The parts of a bar drawn in `r`, along its length: the two arrows, the track between
// them and the thumb in the track (empty when the bar cannot scroll).
struct Layout {
  RECT first{}, last{}, track{}, thumb{};
  bool vertical = true;
  int trackStart = 0, trackLength = 0, thumbStart = 0, thumbLength = 0;
};

// Arrows are squares as wide as the bar, shrinking to half its length on a short bar. The thumb
// takes page/(range+1) of the track, at least 8 pixels (arrow-sized when there is no page) and
// never more than the track. Example: a vertical 16x200 bar with range 0..99, page 10 and pos 45
// has a 168-pixel track and a 16-pixel thumb. With 90 positions, the thumb starts at 16 +
// 45*152/90 = 92.
Layout LayoutOf(const RECT& r, bool vertical, const BarInfo& b, bool enabled) {
  Layout l;
  l.vertical = vertical;
  int start = vertical ? r.top : r.left, end = vertical ? r.bottom : r.right;
  int thickness = vertical ? r.right - r.left : r.bottom - r.top;
  int arrow = std::min(thickness, (end - start) / 2);
  auto span = [&](int a, int z) {
    return vertical ? RECT{r.left, a, r.right, z} : RECT{a, r.top, z, r.bottom};
  };
  l.first = span(start, start + arrow);
  l.last = span(end - arrow, end);
  l.trackStart = start + arrow;
  l.trackLength = std::max(0, end - arrow - l.trackStart);
  l.track = span(l.trackStart, l.trackStart + l.trackLength);
  // A disabled or unscrollable bar gets arrows and a track but no thumb.
  if (!enabled || !Scrollable(b) || l.trackLength <= 0) return l;
  int range = b.max - b.min;
  l.thumbLength = b.page ? std::max(Scale(l.trackLength, static_cast<int>(b.page), range + 1), 8) : arrow;
  l.thumbLength = std::min(l.thumbLength, l.trackLength);
  int positions = MaxPosition(b) - b.min;
  // While the thumb is dragged it follows trackPos, not pos.
  int pos = b.tracking && b.pressed == kPartThumb ? b.trackPos : b.pos;
  l.thumbStart = l.trackStart + Scale(pos - b.min, l.trackLength - l.thumbLength, positions);
  l.thumb = span(l.thumbStart, l.thumbStart + l.thumbLength);
  return l;
}

// Returns 0 outside the bar and on a track without a thumb, so a bar that cannot scroll only
// answers on its arrows. A track click before the thumb pages up; one after it pages down.
int PartAt(const Layout& l, POINT p) {
  if (PtInRect(&l.first, p)) return kPartLineUp;
  if (PtInRect(&l.last, p)) return kPartLineDown;
  if (!PtInRect(&l.track, p) || IsRectEmpty(&l.thumb)) return 0;
  if (PtInRect(&l.thumb, p)) return kPartThumb;
  int coord = l.vertical ? p.y : p.x;
  return coord < l.thumbStart ? kPartPageUp : kPartPageDown;
}

bool BarEnabled(HWND hwnd, const BarInfo& b) {
  // Disabling only one arrow keeps the bar enabled; both arrows off, a disabled window or an
  // unscrollable range disable it.
  return IsWindowEnabled(hwnd) && (b.disabled & ESB_DISABLE_BOTH) != ESB_DISABLE_BOTH && Scrollable(b);
}

// The track is the Windows 95 dither of the highlight and face colours.
void DrawTrack(HDC dc, const RECT& r) {
  FillRect(dc, &r, GetSysColorBrush(COLOR_SCROLLBAR));
  COLORREF light = GetSysColor(COLOR_3DHIGHLIGHT);
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left + ((y + r.left) & 1); x < r.right; x += 2) SetPixel(dc, x, y, light);
}

void DrawParts(HDC dc, const RECT& r, bool vertical, const BarInfo& b, bool enabled) {
  Layout l = LayoutOf(r, vertical, b, enabled);
  UINT inactive = enabled ? 0 : DFCS_INACTIVE;
  RECT first = l.first, last = l.last;
  // An arrow draws pushed and flat only while that arrow is the part being tracked.
  DrawFrameControl(dc, &first, DFC_SCROLL,
                   (vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | inactive |
                       (b.tracking && b.pressed == kPartLineUp ? DFCS_PUSHED | DFCS_FLAT : 0));
  DrawFrameControl(dc, &last, DFC_SCROLL,
                   (vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | inactive |
                       (b.tracking && b.pressed == kPartLineDown ? DFCS_PUSHED | DFCS_FLAT : 0));
  if (!IsRectEmpty(&l.track)) DrawTrack(dc, l.track);
  if (!IsRectEmpty(&l.thumb)) {
    RECT thumb = l.thumb;
    // BF_ADJUST shrinks the rectangle to inside the edge, so the face fill leaves the edge
    // visible.
    DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT | BF_ADJUST);
    FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
  }
}

// Paint hook: the window system supplies a window DC and the bar's rectangle within it.
void PaintWindowBar(HWND hwnd, HDC windowDC, int bar, const RECT& rect) {
  BarInfo* b = Find(hwnd, bar);
  if (!b) return;
  DrawParts(windowDC, rect, bar == SB_VERT, *b, BarEnabled(hwnd, *b));
}

// Redraws a bar at once, outside painting.
void RedrawBar(HWND hwnd, int bar) {
  if (!IsWindowVisible(hwnd)) return;
  BarInfo* b = Find(hwnd, bar);
  if (!b) return;
  // A control's bar fills its client area. A window bar is drawn through a window DC at the
  // rectangle the window system reports.
  if (bar == SB_CTL) {
    WindowDC dc(hwnd);
    RECT rc{};
    GetClientRect(hwnd, &rc);
    if (dc) DrawParts(dc.get(), rc, IsVertical(hwnd, bar), *b, BarEnabled(hwnd, *b));
    return;
  }
  RECT r{};
  if (!GetWindowScrollBarRect(hwnd, bar, &r)) return;
  WindowDC dc(hwnd, true);
  if (dc) DrawParts(dc.get(), r, bar == SB_VERT, *b, BarEnabled(hwnd, *b));
}

// The bar's rectangle and the offset that turns screen points into its coordinates.
bool BarGeometry(HWND hwnd, int bar, RECT* rect, POINT* origin) {
  if (bar == SB_CTL) {
    GetClientRect(hwnd, rect);
    *origin = POINT{0, 0};
    ClientToScreen(hwnd, origin);
    return true;
  }
  RECT window{};
  GetWindowRect(hwnd, &window);
  *origin = POINT{window.left, window.top};
  return GetWindowScrollBarRect(hwnd, bar, rect);
}

// A window bar notifies its own window with lParam 0; a control notifies its parent with its own
// handle in lParam. The position is cut to 16 bits in wParam's high word.
void Notify(HWND hwnd, int bar, int code, int pos) {
  UINT msg = IsVertical(hwnd, bar) ? WM_VSCROLL : WM_HSCROLL;
  WPARAM wp = MAKEWPARAM(code, static_cast<WORD>(pos));
  if (bar == SB_CTL)
    SendMessageA(GetParent(hwnd), msg, wp, reinterpret_cast<LPARAM>(hwnd));
  else
    SendMessageA(hwnd, msg, wp, 0);
}

// Tracking uses this only for arrows and pages; other parts map to SB_ENDSCROLL.
int CodeOf(int part) {
  switch (part) {
    case kPartLineUp: return SB_LINEUP;
    case kPartLineDown: return SB_LINEDOWN;
    case kPartPageUp: return SB_PAGEUP;
    case kPartPageDown: return SB_PAGEDOWN;
    default: return SB_ENDSCROLL;
  }
}

constexpr UINT_PTR kRepeatTimer = 0xFFF1;

// Follows the mouse from a press on the bar until the button is released, as Windows
// does, in a loop of its own: arrows and pages repeat while held, the thumb is dragged.
void Track(HWND hwnd, int bar, POINT screen) {
  BarInfo* b = Find(hwnd, bar);
  RECT rect{};
  POINT origin{};
  // A press on a bar that is already tracking, as in a re-entered loop, is ignored.
  if (!b || b->tracking || !BarGeometry(hwnd, bar, &rect, &origin)) return;
  bool vertical = IsVertical(hwnd, bar);
  auto local = [&](POINT s) { return POINT{s.x - origin.x, s.y - origin.y}; };
  Layout l = LayoutOf(rect, vertical, *b, BarEnabled(hwnd, *b));
  int part = BarEnabled(hwnd, *b) ? PartAt(l, local(screen)) : 0;
  if (!part) return;
  POINT start = local(screen);
  // The distance from the thumb's start to the press point, kept so the thumb moves with the mouse
  // without jumping.
  int grab = (vertical ? start.y : start.x) - l.thumbStart;
  b->tracking = true;
  b->pressed = part;
  b->trackPos = b->pos;
  RedrawBar(hwnd, bar);
  // Arrows and pages act once at the press; the thumb reports only when it moves.
  if (part != kPartThumb) Notify(hwnd, bar, CodeOf(part), 0);
  SetCapture(hwnd);
  // The first repeat comes after 400 ms; each repeat then re-arms the timer at 50 ms.
  SetTimer(hwnd, kRepeatTimer, 400, nullptr);

  POINT last = start;
  MSG m;
  // The bar is looked up again on each turn, because dispatched messages may destroy the window or
  // erase its entry.
  while (GetCapture() == hwnd && (b = Find(hwnd, bar)) != nullptr) {
    // While the button is held the loop waits for input; once it is up (the release
    // may already be queued) only what is queued is taken.
    bool held = (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0;
    BOOL got = held ? GetMessageA(&m, nullptr, 0, 0) : PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE);
    // After release, an empty queue ends the loop. Otherwise a failed GetMessage or a WM_QUIT is
    // posted again, so the outer message loop sees it too.
    if (!got && !held) break;
    if (!got || m.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (m.hwnd == hwnd && m.message == WM_NCLBUTTONUP) break;
    if (m.hwnd == hwnd && (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP)) {
      // Mouse messages carry client coordinates; they are taken to the screen and then into the
      // bar's coordinates.
      POINT p{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
      ClientToScreen(hwnd, &p);
      last = local(p);
      if (m.message == WM_LBUTTONUP) break;
      if (part == kPartThumb) {
        Layout now = LayoutOf(rect, vertical, *b, true);
        int span = now.trackLength - now.thumbLength;
        int wanted = (vertical ? last.y : last.x) - grab - now.trackStart;
        // Maps the thumb's offset in the track linearly onto min..MaxPosition. Example: with span
        // 152, range 0..99 and page 10, an offset of 76 gives 76*90/152 = 45.
        int pos = b->min + Scale(std::clamp(wanted, 0, std::max(span, 0)), MaxPosition(*b) - b->min, span);
        if (pos != b->trackPos) {
          b->trackPos = pos;
          Notify(hwnd, bar, SB_THUMBTRACK, pos);
          RedrawBar(hwnd, bar);
        }
      }
      continue;
    }
    if (m.hwnd == hwnd && m.message == WM_TIMER && m.wParam == kRepeatTimer) {
      SetTimer(hwnd, kRepeatTimer, 50, nullptr);
      // A repeat acts only while the last mouse position is still over the pressed part.
      if (part != kPartThumb && PartAt(LayoutOf(rect, vertical, *b, true), last) == part)
        Notify(hwnd, bar, CodeOf(part), 0);
      continue;
    }
    TranslateMessage(&m);
    // Other messages are dispatched, so the rest of the program keeps running while the button is
    // held.
    DispatchMessageA(&m);
  }
  // If the window was destroyed during the loop, nothing more is touched.
  if (!IsWindow(hwnd)) return;
  KillTimer(hwnd, kRepeatTimer);
  if (GetCapture() == hwnd) ReleaseCapture();
  b = Find(hwnd, bar);
  if (!b) return;
  // Only trackPos moved during the drag; pos is left unchanged here, and SB_THUMBPOSITION reports
  // where the thumb ended.
  int finalPos = b->trackPos;
  b->tracking = false;
  b->pressed = 0;
  if (part == kPartThumb) Notify(hwnd, bar, SB_THUMBPOSITION, finalPos);
  Notify(hwnd, bar, SB_ENDSCROLL, 0);
  RedrawBar(hwnd, bar);
}

void PressWindowBar(HWND hwnd, int bar, POINT screen) { Track(hwnd, bar, screen); }

void SetBarVisible(HWND hwnd, int bar, bool show) {
  DWORD bit = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
  DWORD style = WindowStyle(hwnd);
  // Nothing happens when the bar is already in the asked state.
  if (((style & bit) != 0) == show) return;
  SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(show ? style | bit : style & ~bit));
  // SWP_FRAMECHANGED makes the window recompute its non-client area, so the changed style bit
  // takes effect.
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void InstallScrollBarHooks() {
  ScrollBarHooks hooks;
  hooks.paint = PaintWindowBar;
  hooks.press = PressWindowBar;
  SetScrollBarHooks(hooks);
}

// Drops the state of all three bars; the control procedure calls this on WM_NCDESTROY.
void ForgetScrollBars(HWND hwnd) { Bars().erase(hwnd); }

// The position a scroll handler should move to for `code`, clamped to nMin..nMax - page + 1.
// Example: nMin 0, nMax 99, nPage 10, pos 85 and SB_PAGEDOWN give 95, which clamps to 90.
int ScrollPositionFor(int code, int pos, int trackPos, const SCROLLINFO& si, int line) {
  int maxPos = std::max(si.nMin, si.nMax - std::max<int>(static_cast<int>(si.nPage), 1) + 1);
  int page = std::max<int>(static_cast<int>(si.nPage), 1);
  int next = pos;
  switch (code) {
    case SB_LINEUP: next = pos - line; break;
    case SB_LINEDOWN: next = pos + line; break;
    case SB_PAGEUP: next = pos - page; break;
    case SB_PAGEDOWN: next = pos + page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: next = trackPos; break;
    case SB_TOP: next = si.nMin; break;
    case SB_BOTTOM: next = maxPos; break;
    default: break;
  }
  return std::clamp(next, si.nMin, maxPos);
}

LRESULT CALLBACK ScrollBarWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_NCDESTROY:
      ForgetScrollBars(hwnd);
      break;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      BarInfo* b = Find(hwnd, SB_CTL);
      if (dc && b) {
        RECT rc{};
        GetClientRect(hwnd, &rc);
        ControlColor(hwnd, dc, WM_CTLCOLORSCROLLBAR);
        DrawParts(dc, rc, IsVertical(hwnd, SB_CTL), *b, BarEnabled(hwnd, *b));
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      // Painting covers every pixel of the bar, so the background erase is skipped.
      return 1;
    case WM_ENABLE:
      // The bar's look depends on IsWindowEnabled, so it is repainted.
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      ClientToScreen(hwnd, &p);
      Track(hwnd, SB_CTL, p);
      return 0;
    }
    // Keys across the bar's direction fall through to DefWindowProcA. Each accepted key sends one
    // action followed by SB_ENDSCROLL.
    case WM_KEYDOWN: {
      bool vertical = IsVertical(hwnd, SB_CTL);
      int code = -1;
      switch (wp) {
        case VK_UP: if (vertical) code = SB_LINEUP; break;
        case VK_DOWN: if (vertical) code = SB_LINEDOWN; break;
        case VK_LEFT: if (!vertical) code = SB_LINELEFT; break;
        case VK_RIGHT: if (!vertical) code = SB_LINERIGHT; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
        default: break;
      }
      if (code >= 0) {
        Notify(hwnd, SB_CTL, code, 0);
        Notify(hwnd, SB_CTL, SB_ENDSCROLL, 0);
        return 0;
      }
      break;
    }
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case SBM_SETPOS:
      // lParam is the redraw flag.
      return SetScrollPos(hwnd, SB_CTL, static_cast<int>(wp), lp != 0);
    case SBM_GETPOS:
      return GetScrollPos(hwnd, SB_CTL);
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW:
      SetScrollRange(hwnd, SB_CTL, static_cast<int>(wp), static_cast<int>(lp), msg == SBM_SETRANGEREDRAW);
      // Answers with the position, which SetScrollInfo may have clamped into the new range.
      return GetScrollPos(hwnd, SB_CTL);
    case SBM_GETRANGE:
      return GetScrollRange(hwnd, SB_CTL, reinterpret_cast<LPINT>(wp), reinterpret_cast<LPINT>(lp));
    case SBM_ENABLE_ARROWS:
      return EnableScrollBar(hwnd, SB_CTL, static_cast<UINT>(wp));
    case SBM_SETSCROLLINFO:
      return SetScrollInfo(hwnd, SB_CTL, reinterpret_cast<LPCSCROLLINFO>(lp), static_cast<BOOL>(wp));
    case SBM_GETSCROLLINFO:
      return GetScrollInfo(hwnd, SB_CTL, reinterpret_cast<LPSCROLLINFO>(lp));
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace platform

using namespace platform;

// Applies range, page and position in that order, then clamps. The page is held to at most the
// range size plus one, and the position to min..MaxPosition, even when only one part was given.
// Example: range 0..99 with page 200 gets page 100, which leaves MaxPosition 0, so pos becomes 0.
int WINAPI SetScrollInfo(HWND hwnd, int nBar, LPCSCROLLINFO lpsi, BOOL redraw) {
  BarInfo* b = Find(hwnd, nBar);
  if (!b || !lpsi) return 0;
  if (lpsi->fMask & SIF_RANGE) {
    b->min = lpsi->nMin;
    // A reversed range collapses to nMin..nMin.
    b->max = std::max(lpsi->nMin, lpsi->nMax);
  }
  if (lpsi->fMask & SIF_PAGE) b->page = lpsi->nPage;
  if (b->page > static_cast<UINT>(b->max - b->min) + 1) b->page = static_cast<UINT>(b->max - b->min) + 1;
  if (lpsi->fMask & SIF_POS) b->pos = lpsi->nPos;
  b->pos = std::clamp(b->pos, b->min, MaxPosition(*b));
  if (nBar != SB_CTL && (lpsi->fMask & (SIF_RANGE | SIF_PAGE))) {
    bool scrollable = Scrollable(*b);
    // A window bar is shown when it can scroll and hidden when it cannot, unless
    // SIF_DISABLENOSCROLL keeps it shown; BarEnabled then draws it disabled.
    if (scrollable || !(lpsi->fMask & SIF_DISABLENOSCROLL)) SetBarVisible(hwnd, nBar, scrollable);
  }
  if (redraw) RedrawBar(hwnd, nBar);
  return b->pos;
}

BOOL WINAPI GetScrollInfo(HWND hwnd, int nBar, LPSCROLLINFO lpsi) {
  if (!lpsi || !(lpsi->fMask & SIF_ALL)) return FALSE;
  // The map is checked before Find, so querying a window that never had bars does not create state
  // for it.
  if (nBar != SB_CTL && !(WindowStyle(hwnd) & (nBar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) &&
      Bars().find(hwnd) == Bars().end())
    return FALSE;
  BarInfo* b = Find(hwnd, nBar);
  if (!b) return FALSE;
  if (lpsi->fMask & SIF_RANGE) {
    lpsi->nMin = b->min;
    lpsi->nMax = b->max;
  }
  if (lpsi->fMask & SIF_PAGE) lpsi->nPage = b->page;
  if (lpsi->fMask & SIF_POS) lpsi->nPos = b->pos;
  // The dragged position while tracking, otherwise the position itself.
  if (lpsi->fMask & SIF_TRACKPOS) lpsi->nTrackPos = b->tracking ? b->trackPos : b->pos;
  return TRUE;
}

int WINAPI SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw) {
  BarInfo* b = Find(hWnd, nBar);
  if (!b) return 0;
  int old = b->pos;
  SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, nPos, 0};
  SetScrollInfo(hWnd, nBar, &si, bRedraw);
  // Returns the position as it was before the change.
  return old;
}

int WINAPI GetScrollPos(HWND hWnd, int nBar) {
  BarInfo* b = Find(hWnd, nBar);
  return b ? b->pos : 0;
}

BOOL WINAPI SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
  if (!Find(hWnd, nBar)) return FALSE;
  SCROLLINFO si{sizeof si, SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0};
  SetScrollInfo(hWnd, nBar, &si, bRedraw);
  return TRUE;
}

BOOL WINAPI GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos) {
  BarInfo* b = Find(hWnd, nBar);
  if (!b || !lpMinPos || !lpMaxPos) return FALSE;
  *lpMinPos = b->min;
  *lpMaxPos = b->max;
  return TRUE;
}

BOOL WINAPI ShowScrollBar(HWND hWnd, int wBar, BOOL bShow) {
  if (!IsWindow(hWnd)) return FALSE;
  if (wBar == SB_CTL) {
    // For SB_CTL the control window itself is shown or hidden.
    ShowWindow(hWnd, bShow ? SW_SHOW : SW_HIDE);
    return TRUE;
  }
  if (wBar == SB_HORZ || wBar == SB_BOTH) SetBarVisible(hWnd, SB_HORZ, bShow != FALSE);
  if (wBar == SB_VERT || wBar == SB_BOTH) SetBarVisible(hWnd, SB_VERT, bShow != FALSE);
  return TRUE;
}

BOOL WINAPI EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows) {
  // SB_BOTH becomes the horizontal and vertical bars; -1 marks the unused slot. wArrows replaces
  // the whole ESB_ state of each bar.
  int bars[2] = {static_cast<int>(wSBflags), -1};
  if (wSBflags == SB_BOTH) {
    bars[0] = SB_HORZ;
    bars[1] = SB_VERT;
  }
  bool any = false;
  for (int bar : bars) {
    BarInfo* b = bar >= 0 ? Find(hWnd, bar) : nullptr;
    if (!b) continue;
    any = true;
    if (b->disabled != wArrows) {
      b->disabled = wArrows;
      RedrawBar(hWnd, bar);
    }
  }
  // TRUE when at least one bar was found, even if nothing changed.
  return any;
}
