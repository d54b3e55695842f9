// The non-client area in the Windows 95 look: frames, the caption with its icon, text and
// buttons, client edges, window scroll bars; its geometry and hit testing.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/window_system.h"

namespace platform {

namespace {

constexpr DWORD kModalFrameStyle = 0x80;  // DS_MODALFRAME of the dialog class
constexpr int kHorizontalBar = 0;        // SB_HORZ
constexpr int kVerticalBar = 1;          // SB_VERT

// When a paint hook is set, scroll bars are drawn by it instead of by the plain drawing in
// DrawScrollBar.
ScrollBarHooks scrollBarHooks;

struct FrameLayout {
  int border = 0;   // the frame proper: 4 sizing, 3 dialog, 1 thin
  bool sizing = false;
  bool dialog = false;
  int caption = 0;  // height of the caption including its bottom line
  bool smallCaption = false;
  int edge = 0;     // client edge: 2 sunken, 1 static
};

// The frame is chosen in order: a sizing frame, then a dialog frame (WS_DLGFRAME or a modal
// frame), then a thin border. WS_CAPTION is both WS_BORDER and WS_DLGFRAME, so a captioned window
// without WS_THICKFRAME gets the dialog frame.
FrameLayout LayoutOf(DWORD style, DWORD exStyle, bool dialogClass) {
  FrameLayout f;
  bool modal = (exStyle & WS_EX_DLGMODALFRAME) || (dialogClass && (style & kModalFrameStyle));
  if (style & WS_THICKFRAME) {
    f.border = GetSystemMetrics(SM_CXFRAME);
    f.sizing = true;
  } else if ((style & WS_DLGFRAME) || modal) {
    f.border = GetSystemMetrics(SM_CXDLGFRAME);
    f.dialog = true;
  } else if (style & WS_BORDER) {
    f.border = GetSystemMetrics(SM_CXBORDER);
  }
  if ((style & WS_CAPTION) == WS_CAPTION) {
    f.smallCaption = (exStyle & WS_EX_TOOLWINDOW) != 0;
    f.caption = GetSystemMetrics(f.smallCaption ? SM_CYSMCAPTION : SM_CYCAPTION);
  }
  // Both edges add: a window with both gets SM_CXEDGE plus SM_CXBORDER.
  if (exStyle & WS_EX_CLIENTEDGE) f.edge += GetSystemMetrics(SM_CXEDGE);
  if (exStyle & WS_EX_STATICEDGE) f.edge += GetSystemMetrics(SM_CXBORDER);
  return f;
}

FrameLayout LayoutOf(const Window* w) { return LayoutOf(w->style, w->exStyle, IsDialogClass(w)); }

// The rectangle inside the frame, window coordinates.
RECT InsideFrame(const Window* w, const FrameLayout& f) {
  return RECT{f.border, f.border, w->Width() - f.border, w->Height() - f.border};
}

RECT CaptionRect(const Window* w, const FrameLayout& f) {
  RECT in = InsideFrame(w, f);
  // The caption's last line is left out; DrawCaption fills it with the 3D face colour.
  return RECT{in.left, in.top, in.right, in.top + f.caption - 1};
}

// Windows with a modal frame and tool windows draw no system icon even with WS_SYSMENU.
bool HasSystemIcon(const Window* w, const FrameLayout& f) {
  bool modal = (w->exStyle & WS_EX_DLGMODALFRAME) || (IsDialogClass(w) && (w->style & kModalFrameStyle));
  return (w->style & WS_SYSMENU) && !modal && !f.smallCaption;
}

void Fill(HDC dc, int left, int top, int right, int bottom, int color) {
  RECT r{left, top, right, bottom};
  FillRect(dc, &r, SysColorBrush(color));
}

// The default small icon: a little window with a blue title.
void DrawDefaultIcon(HDC dc, int x, int y) {
  Fill(dc, x + 1, y + 2, x + 15, y + 14, COLOR_WINDOWFRAME);
  Fill(dc, x + 2, y + 3, x + 14, y + 13, COLOR_WINDOW);
  Fill(dc, x + 2, y + 3, x + 14, y + 5, COLOR_ACTIVECAPTION);
}

void DrawSmallIcon(Window* w, HDC dc, int x, int y) {
  // Order of choice: the window's icon, then the class's small icon, then the class icon. The
  // drawn default is used when there is none or drawing fails.
  HICON icon = w->icon ? w->icon : (w->wndClass->iconSmall ? w->wndClass->iconSmall : w->wndClass->icon);
  if (icon && DrawIconEx(dc, x, y, icon, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0, nullptr,
                         DI_NORMAL))
    return;
  DrawDefaultIcon(dc, x, y);
}

void DrawCaption(Window* w, HDC dc, const FrameLayout& f, bool active) {
  RECT cap = CaptionRect(w, f);
  FillRect(dc, &cap, SysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
  Fill(dc, cap.left, cap.bottom, cap.right, cap.bottom + 1, COLOR_3DFACE);
  // The title starts 2 pixels in, or after the icon and a 2-pixel gap, and ends 2 pixels before
  // the leftmost caption button.
  int textLeft = cap.left + 2;
  if (HasSystemIcon(w, f)) {
    int size = GetSystemMetrics(SM_CYSMICON);
    DrawSmallIcon(w, dc, cap.left + 1, cap.top + (cap.bottom - cap.top - size) / 2);
    textLeft = cap.left + 1 + size + 2;
  }
  int textRight = cap.right - 2;
  const int buttons[] = {HTCLOSE, HTMAXBUTTON, HTMINBUTTON};
  for (int hit : buttons) {
    RECT b = CaptionButtonRect(w, hit);
    if (IsRectEmpty(&b)) continue;
    textRight = std::min<int>(textRight, b.left - 2);
    UINT state = hit == HTCLOSE       ? DFCS_CAPTIONCLOSE
                 : hit == HTMAXBUTTON ? (w->Maximized() ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX)
                                      : (w->Minimized() ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMIN);
    // A button is drawn greyed when its style bit is missing, or for Close when the class has
    // CS_NOCLOSE.
    if ((hit == HTMAXBUTTON && !(w->style & WS_MAXIMIZEBOX)) || (hit == HTMINBUTTON && !(w->style & WS_MINIMIZEBOX)) ||
        (hit == HTCLOSE && (w->wndClass->style & CS_NOCLOSE)))
      state |= DFCS_INACTIVE;
    if (w->pressedNcButton == hit) state |= DFCS_PUSHED;
    DrawFrameControl(dc, &b, DFC_CAPTION, state);
  }
  // Nothing is drawn for an empty title or when the buttons leave no room.
  if (w->text.empty() || textRight <= textLeft) return;
  RECT text{textLeft, cap.top, textRight, cap.bottom};
  HGDIOBJ oldFont = SelectObject(dc, CaptionFont());
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldColor = SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  DrawTextA(dc, w->text.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
  // Colour, mode and font are restored in reverse order, leaving the frame DC as it was.
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
  SelectObject(dc, oldFont);
}

void DrawScrollBar(Window* w, HDC dc, int bar) {
  RECT r;
  if (!GetWindowScrollBarRect(w->handle, bar, &r)) return;
  if (scrollBarHooks.paint) {
    scrollBarHooks.paint(w->handle, dc, bar, r);
    return;
  }
  FillRect(dc, &r, SysColorBrush(COLOR_SCROLLBAR));
  // Arrow squares take the bar's thickness: a 16-wide vertical bar gets 16 by 16 arrows at each
  // end. Both arrows are drawn inactive and no thumb is drawn.
  int size = bar == kVerticalBar ? r.right - r.left : r.bottom - r.top;
  RECT first = bar == kVerticalBar ? RECT{r.left, r.top, r.right, r.top + size} : RECT{r.left, r.top, r.left + size, r.bottom};
  RECT last = bar == kVerticalBar ? RECT{r.left, r.bottom - size, r.right, r.bottom}
                                  : RECT{r.right - size, r.top, r.right, r.bottom};
  DrawFrameControl(dc, &first, DFC_SCROLL, (bar == kVerticalBar ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | DFCS_INACTIVE);
  DrawFrameControl(dc, &last, DFC_SCROLL, (bar == kVerticalBar ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | DFCS_INACTIVE);
}

}  // namespace

bool IsDialogClass(const Window* w) {
  // The standard dialog class, recognised by its atom or its name.
  return w->wndClass && (w->wndClass->atom == 0x8002 || w->wndClass->name == "#32770");
}

// Caption height goes only on top. With a 4-pixel frame, a 2-pixel client edge and an 18-pixel
// caption, the insets are 6 on three sides and 24 on top.
FrameInsets NonClientInsets(DWORD style, DWORD exStyle, bool dialogClass) {
  FrameLayout f = LayoutOf(style, exStyle, dialogClass);
  int side = f.border + f.edge;
  return FrameInsets{side, side + f.caption, side, side};
}

RECT DefaultClientRect(Window* w, const RECT& windowRect) {
  // A minimised window has an empty client area at its top-left corner.
  if (w->Minimized()) return RECT{windowRect.left, windowRect.top, windowRect.left, windowRect.top};
  FrameInsets in = NonClientInsets(w->style, w->exStyle, IsDialogClass(w));
  RECT c{windowRect.left + in.left, windowRect.top + in.top, windowRect.right - in.right, windowRect.bottom - in.bottom};
  if (w->style & WS_VSCROLL) c.right -= GetSystemMetrics(SM_CXVSCROLL);
  if (w->style & WS_HSCROLL) c.bottom -= GetSystemMetrics(SM_CYHSCROLL);
  // Clamped so that a window smaller than its frame and bars gets an empty client rect rather than
  // an inverted one.
  if (c.right < c.left) c.right = c.left;
  if (c.bottom < c.top) c.bottom = c.top;
  return c;
}

// Window coordinates. Close is rightmost; maximise and minimise sit left of it, and both appear
// when either box style is set (DrawCaption greys the missing one). With SM_CXSIZE 18 and
// cap.right 200, Close spans 182..198, maximise 164..180 and minimise 148..164.
RECT CaptionButtonRect(Window* w, int hit) {
  FrameLayout f = LayoutOf(w);
  if (!f.caption || !(w->style & WS_SYSMENU)) return RECT{};
  RECT cap = CaptionRect(w, f);
  int width = GetSystemMetrics(f.smallCaption ? SM_CXSMSIZE : SM_CXSIZE) - 2;
  int height = f.caption - 4;
  int top = cap.top + 2;
  int closeLeft = cap.right - 2 - width;
  bool boxes = (w->style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) != 0 && !f.smallCaption;
  int left;
  switch (hit) {
    case HTCLOSE: left = closeLeft; break;
    case HTMAXBUTTON: if (!boxes) return RECT{}; left = closeLeft - 2 - width; break;
    case HTMINBUTTON: if (!boxes) return RECT{}; left = closeLeft - 2 - 2 * width; break;
    default: return RECT{};
  }
  // A button that would start left of the caption is not shown.
  if (left < cap.left) return RECT{};
  return RECT{left, top, left + width, top + height};
}

bool DrawsActive(Window* w) {
  bool active = WindowSystem::Get().active == w->handle;
  // Flashing inverts the look: an inactive flashed window draws as active, and an active one as
  // inactive.
  return active != w->flashed;
}

LRESULT DefaultHitTest(Window* w, POINT screen) {
  RECT wr = WindowRectOnScreen(w);
  if (!PtInRect(&wr, screen)) return HTNOWHERE;
  RECT cr = ClientRectOnScreen(w);
  if (!w->Minimized() && PtInRect(&cr, screen)) return HTCLIENT;
  POINT p{screen.x - wr.left, screen.y - wr.top};
  FrameLayout f = LayoutOf(w);
  RECT in = InsideFrame(w, f);
  if (!PtInRect(&in, p)) {
    // Only a sizing window that is neither minimised nor maximised has resize edges.
    if (!f.sizing || w->Minimized() || w->Maximized()) return HTBORDER;
    // Corner zones reach SM_CXSIZE from each end. With 18, a point at (5, 2) lies in the top strip
    // and near the left, so it hits HTTOPLEFT.
    int corner = GetSystemMetrics(SM_CXSIZE);
    bool left = p.x < corner, right = p.x >= w->Width() - corner;
    bool top = p.y < corner, bottom = p.y >= w->Height() - corner;
    if (p.y < in.top) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (p.y >= in.bottom) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    if (p.x < in.left) return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
    return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
  }
  // In the caption, buttons are tested first, then the icon area, which opens the system menu.
  if (f.caption && p.y < in.top + f.caption) {
    for (int hit : {HTCLOSE, HTMAXBUTTON, HTMINBUTTON}) {
      RECT b = CaptionButtonRect(w, hit);
      if (PtInRect(&b, p)) return hit;
    }
    if (HasSystemIcon(w, f) && p.x < in.left + 1 + GetSystemMetrics(SM_CXSMICON)) return HTSYSMENU;
    return HTCAPTION;
  }
  RECT bar;
  if (GetWindowScrollBarRect(w->handle, kVerticalBar, &bar) && PtInRect(&bar, p)) return HTVSCROLL;
  if (GetWindowScrollBarRect(w->handle, kHorizontalBar, &bar) && PtInRect(&bar, p)) return HTHSCROLL;
  // What remains is the client edge or the size box where both bars meet.
  return HTBORDER;
}

void PaintNonClient(Window* w, int lookActive) {
  if (w->Width() <= 0 || w->Height() <= 0 || !ReallyVisible(w)) return;
  HDC dc = GetFrameDC(w);
  if (!dc) return;
  // A negative lookActive uses the real activation; otherwise the given state is drawn, still
  // inverted while flashed.
  bool active = lookActive < 0 ? DrawsActive(w) : (lookActive != 0) != w->flashed;
  FrameLayout f = LayoutOf(w);
  RECT r{0, 0, w->Width(), w->Height()};
  // The frame is drawn from the outside in, shrinking r: a 2-pixel raised edge, then one ring per
  // remaining pixel of the border.
  if (f.sizing) {
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    HBRUSH border = SysColorBrush(active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
    for (int i = 2; i < f.border; ++i) {
      FrameRect(dc, &r, border);
      InflateRect(&r, -1, -1);
    }
  } else if (f.dialog) {
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    for (int i = 2; i < f.border; ++i) {
      FrameRect(dc, &r, SysColorBrush(COLOR_3DFACE));
      InflateRect(&r, -1, -1);
    }
  } else if (f.border) {
    FrameRect(dc, &r, SysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&r, -f.border, -f.border);
  }
  if (f.caption) {
    DrawCaption(w, dc, f, active);
    r.top += f.caption;
  }
  if (w->exStyle & WS_EX_CLIENTEDGE) DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  if (w->exStyle & WS_EX_STATICEDGE) DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  if (!w->Minimized()) {
    if (w->style & WS_VSCROLL) DrawScrollBar(w, dc, kVerticalBar);
    if (w->style & WS_HSCROLL) DrawScrollBar(w, dc, kHorizontalBar);
    // The square where the two bars meet is filled with the 3D face colour.
    if ((w->style & WS_VSCROLL) && (w->style & WS_HSCROLL)) {
      RECT v, h;
      GetWindowScrollBarRect(w->handle, kVerticalBar, &v);
      GetWindowScrollBarRect(w->handle, kHorizontalBar, &h);
      Fill(dc, v.left, h.top, v.right, h.bottom, COLOR_3DFACE);
    }
  }
  ReleaseDC(w->handle, dc);
}

void SetScrollBarHooks(const ScrollBarHooks& hooks) { scrollBarHooks = hooks; }

const ScrollBarHooks& CurrentScrollBarHooks() { return scrollBarHooks; }

// The result is in window coordinates, just right of or below the client rect, in the space
// DefaultClientRect carved out. It is false when the window is minimised or lacks that bar's
// style.
bool GetWindowScrollBarRect(HWND hwnd, int bar, RECT* rect) {
  Window* w = WindowSystem::Get().Find(hwnd);
  if (!w || !rect || w->Minimized()) return false;
  POINT o = WindowOriginOnScreen(w);
  RECT c = ClientRectOnScreen(w);
  OffsetRect(&c, -o.x, -o.y);
  if (bar == kVerticalBar && (w->style & WS_VSCROLL)) {
    *rect = RECT{c.right, c.top, c.right + GetSystemMetrics(SM_CXVSCROLL), c.bottom};
    return true;
  }
  if (bar == kHorizontalBar && (w->style & WS_HSCROLL)) {
    *rect = RECT{c.left, c.bottom, c.right, c.bottom + GetSystemMetrics(SM_CYHSCROLL)};
    return true;
  }
  return false;
}

}  // namespace platform
