// The "Static" control: text, icons, bitmaps, rectangles, frames and etched lines.
#include "platform/user/control_support.h"
#include "platform/user/dialog.h"
#include "platform/user/icon_store.h"
#include "platform/user/nonclient_edges.h"

namespace platform {
namespace {

// Per-window data of one Static control, created at WM_NCCREATE and erased at WM_NCDESTROY.
struct StaticState {
  // Set by WM_SETFONT and handed back unchanged by WM_GETFONT; null until a font is set.
  HFONT font = nullptr;
  // The icon or bitmap shown by the image types; imageType says which kind of handle it is and so
  // how ImageSize measures it and PaintImage draws it.
  HANDLE image = nullptr;
  UINT imageType = IMAGE_BITMAP;
  // ReleaseImage deletes the image only while this is true; loaded icons and handles given through
  // STM_SETIMAGE are never deleted here.
  bool ownsImage = false;  // a bitmap the control loaded itself from its text
};

// One table for every Static window, keyed by handle and built on first use.
WindowStates<StaticState>& States() {
  static WindowStates<StaticState> states;
  return states;
}

// Read from the style at each call, so a later style change is seen.
DWORD Type(HWND hwnd) { return WindowStyle(hwnd) & SS_TYPEMASK; }
bool IsImageType(DWORD type) { return type == SS_ICON || type == SS_BITMAP; }

// Bitmaps are measured through GetObjectA, every other kind through IconSize; no image or a
// failing GetObjectA gives 0x0, which FitToImage takes as "keep the size".
SIZE ImageSize(const StaticState& st) {
  if (!st.image) return SIZE{0, 0};
  if (st.imageType == IMAGE_BITMAP) {
    BITMAP bm{};
    if (!GetObjectA(st.image, sizeof bm, &bm)) return SIZE{0, 0};
    return SIZE{bm.bmWidth, bm.bmHeight};
  }
  return IconSize(static_cast<HICON>(st.image));
}

void ReleaseImage(StaticState* st) {
  if (st->ownsImage && st->image) DeleteObject(st->image);
  st->image = nullptr;
  st->ownsImage = false;
}

// The image an SS_ICON or SS_BITMAP static's text names: "\xFF" and an ordinal (what
// the dialog manager makes of an ordinal title), or a resource name.
void LoadImageFromText(HWND hwnd, StaticState* st, HINSTANCE instance, LPCSTR text) {
  // A null or empty name leaves the current image in place.
  if (!text || !*text) return;
  LPCSTR name = text;
  // An ordinal title is always three bytes, 0xFF and the 16-bit id; its low byte may be
  // zero (6400 is 0x1900), so the high byte is read whatever the low byte is.
  if (static_cast<BYTE>(text[0]) == 0xFF)
    name = MAKEINTRESOURCEA(static_cast<BYTE>(text[1]) | (static_cast<BYTE>(text[2]) << 8));
  // The previous image goes before the load, so a failed load leaves the control with no image
  // rather than the old one.
  ReleaseImage(st);
  if (Type(hwnd) == SS_ICON) {
    st->image = LoadIconA(instance, name);
    st->imageType = IMAGE_ICON;
  } else {
    st->image = LoadBitmapA(instance, name);
    st->imageType = IMAGE_BITMAP;
    st->ownsImage = st->image != nullptr;
  }
}

// Image statics take the size of their image (keeping the lower right corner with
// SS_RIGHTJUST), unless SS_CENTERIMAGE keeps the control's size.
void FitToImage(HWND hwnd, const StaticState& st) {
  DWORD style = WindowStyle(hwnd);
  if (!IsImageType(style & SS_TYPEMASK) || (style & SS_CENTERIMAGE)) return;
  SIZE image = ImageSize(st);
  if (image.cx <= 0 || image.cy <= 0) return;
  RECT window{}, client{};
  GetWindowRect(hwnd, &window);
  GetClientRect(hwnd, &client);
  HWND parent = GetParent(hwnd);
  // GetWindowRect gives screen coordinates while SetWindowPos places a child in its parent's
  // client coordinates, so both corners are converted first.
  if (parent && (style & WS_CHILD)) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&window), 2);
  // Image plus frame, the frame being window size less client size: a 32x32 image in a 36-wide
  // window with a 32-wide client gives 36.
  int width = image.cx + (window.right - window.left) - client.right;
  int height = image.cy + (window.bottom - window.top) - client.bottom;
  // With SS_RIGHTJUST the right and bottom edges stay put: a window spanning 10 to 46 made 20 wide
  // starts at 26.
  int x = (style & SS_RIGHTJUST) ? window.right - width : window.left;
  int y = (style & SS_RIGHTJUST) ? window.bottom - height : window.top;
  SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void PaintText(HWND hwnd, HDC dc, const StaticState& st, const RECT& rc) {
  DWORD style = WindowStyle(hwnd);
  HBRUSH brush = ControlColor(hwnd, dc, WM_CTLCOLORSTATIC);
  FillRect(dc, &rc, brush);
  SelectObject(dc, FontOrSystem(st.font));
  // Kept for every type except SS_SIMPLE, whose assignment replaces the whole format with a single
  // unwrapped line.
  UINT format = DT_EXPANDTABS;
  switch (style & SS_TYPEMASK) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_LEFTNOWORDWRAP: format |= DT_LEFT; break;
    case SS_SIMPLE: format = DT_LEFT | DT_SINGLELINE; break;
    // SS_LEFT and every type not listed wrap at words on the left.
    default: format |= DT_LEFT | DT_WORDBREAK; break;
  }
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  RECT text = rc;
  DrawControlText(dc, WindowText(hwnd), &text, format, IsWindowEnabled(hwnd) != FALSE);
}

void PaintImage(HWND hwnd, HDC dc, const StaticState& st, const RECT& rc) {
  DWORD style = WindowStyle(hwnd);
  HBRUSH brush = ControlColor(hwnd, dc, WM_CTLCOLORSTATIC);
  if (!st.image) return;  // nothing to show: what lies below stays visible
  SIZE size = ImageSize(st);
  int x = 0, y = 0;
  // A 32-wide image in a 100-wide client starts at x 34; without SS_CENTERIMAGE it sits at the top
  // left.
  if (style & SS_CENTERIMAGE) {
    x = (rc.right - size.cx) / 2;
    y = (rc.bottom - size.cy) / 2;
  }
  // Icons and cursors get the control colour behind them and are drawn at their own size, the zero
  // width and height asking DrawIconEx for the default.
  if (st.imageType != IMAGE_BITMAP) {
    FillRect(dc, &rc, brush);
    DrawIconEx(dc, x, y, static_cast<HICON>(st.image), 0, 0, 0, nullptr, DI_NORMAL);
    return;
  }
  // BitBlt copies from a DC, so the bitmap is selected into a memory DC first; if that DC cannot
  // be made nothing is drawn.
  HDC memory = CreateCompatibleDC(dc);
  if (!memory) return;
  HGDIOBJ old = SelectObject(memory, st.image);
  if (style & SS_CENTERIMAGE) {
    // The margin round a centred bitmap takes the colour of its top left pixel.
    HBRUSH corner = CreateSolidBrush(GetPixel(memory, 0, 0));
    if (corner) {
      FillRect(dc, &rc, corner);
      DeleteObject(corner);
    }
  }
  BitBlt(dc, x, y, size.cx, size.cy, memory, 0, 0, SRCCOPY);
  // Selecting the old object back before DeleteDC leaves the bitmap selected nowhere, so the next
  // paint can select it again.
  SelectObject(memory, old);
  DeleteDC(memory);
}

void PaintOwnerDraw(HWND hwnd, HDC dc, const RECT& rc) {
  // The parent draws the whole control: WM_DRAWITEM carries the control id in wParam and the paint
  // DC and client rectangle in the structure.
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_STATIC;
  dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED;
  dis.hwndItem = hwnd;
  dis.hDC = dc;
  dis.rcItem = rc;
  SendMessageA(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

void Paint(HWND hwnd, HDC dc, const StaticState& st) {
  RECT rc{};
  GetClientRect(hwnd, &rc);
  SavedDC saved(dc);
  switch (Type(hwnd)) {
    case SS_ICON:
    case SS_BITMAP:
      PaintImage(hwnd, dc, st, rc);
      break;
    case SS_BLACKRECT: FillRect(dc, &rc, GetSysColorBrush(COLOR_3DDKSHADOW)); break;
    case SS_GRAYRECT: FillRect(dc, &rc, GetSysColorBrush(COLOR_3DSHADOW)); break;
    case SS_WHITERECT: FillRect(dc, &rc, GetSysColorBrush(COLOR_3DHIGHLIGHT)); break;
    case SS_BLACKFRAME: FrameRect(dc, &rc, GetSysColorBrush(COLOR_3DDKSHADOW)); break;
    case SS_GRAYFRAME: FrameRect(dc, &rc, GetSysColorBrush(COLOR_3DSHADOW)); break;
    case SS_WHITEFRAME: FrameRect(dc, &rc, GetSysColorBrush(COLOR_3DHIGHLIGHT)); break;
    case SS_ETCHEDHORZ: DrawEdge(dc, &rc, EDGE_ETCHED, BF_TOP); break;
    case SS_ETCHEDVERT: DrawEdge(dc, &rc, EDGE_ETCHED, BF_LEFT); break;
    case SS_ETCHEDFRAME: DrawEdge(dc, &rc, EDGE_ETCHED, BF_RECT); break;
    case SS_OWNERDRAW: PaintOwnerDraw(hwnd, dc, rc); break;
    // These two types draw nothing in the client area.
    case SS_USERITEM:
    case SS_ENHMETAFILE:
      break;
    default:
      PaintText(hwnd, dc, st, rc);
      break;
  }
}

// Types other than bitmap, icon or cursor are refused with 0 and nothing changes; otherwise the
// new handle is shown, fitted and repainted, and the previous handle, possibly null, is returned.
LRESULT SetImage(HWND hwnd, StaticState* st, UINT type, HANDLE image) {
  if (type != IMAGE_BITMAP && type != IMAGE_ICON && type != IMAGE_CURSOR) return 0;
  HANDLE old = st->image;
  // The previous image now belongs to the caller, as Windows hands it back.
  st->ownsImage = false;
  st->image = image;
  st->imageType = type;
  FitToImage(hwnd, *st);
  InvalidateRect(hwnd, nullptr, TRUE);
  return reinterpret_cast<LRESULT>(old);
}

}  // namespace

// Messages before WM_NCCREATE, or after WM_NCDESTROY erased the state, find no state and go
// straight to DefWindowProcA.
LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  StaticState* st = States().Find(hwnd);
  if (msg == WM_NCCREATE) {
    st = States().Create(hwnd);
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
    // For image types the title names the image, so it is loaded here and DefWindowProcA gets a
    // copy of the create data with an empty title: the window text never holds the name.
    if (IsImageType(static_cast<DWORD>(cs->style) & SS_TYPEMASK)) {
      LoadImageFromText(hwnd, st, cs->hInstance, cs->lpszName);
      CREATESTRUCTA untitled = *cs;
      untitled.lpszName = "";
      return DefWindowProcA(hwnd, msg, wp, reinterpret_cast<LPARAM>(&untitled));
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
  }
  if (!st) return DefWindowProcA(hwnd, msg, wp, lp);

  LRESULT edge = 0;
  // HandleSunkenEdge sees every message first and answers the ones it takes.
  if (HandleSunkenEdge(hwnd, msg, wp, lp, (WindowStyle(hwnd) & SS_SUNKEN) != 0, &edge)) return edge;

  switch (msg) {
    case WM_CREATE:
      FitToImage(hwnd, *st);
      return 0;
    case WM_NCDESTROY: {
      // Released before the erase; from here Find at the top returns null.
      ReleaseImage(st);
      States().Erase(hwnd);
      return DefWindowProcA(hwnd, msg, wp, lp);
    }
    case WM_PAINT:
      return PaintWith(hwnd, [&](HDC dc) { Paint(hwnd, dc, *st); });
    case WM_ERASEBKGND:
      // Paint fills its own background where it draws one; an image type without an image draws
      // nothing, so what lies below shows.
      return 1;
    case WM_SETTEXT: {
      // A new text on an image type loads a new image; the stored window text is left as it was.
      if (IsImageType(Type(hwnd))) {
        LoadImageFromText(hwnd, st, reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(hwnd, GWLP_HINSTANCE)),
                          reinterpret_cast<LPCSTR>(lp));
        FitToImage(hwnd, *st);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
      }
      LRESULT r = DefWindowProcA(hwnd, msg, wp, lp);
      InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    case WM_SETFONT:
      st->font = reinterpret_cast<HFONT>(wp);
      // The low word of lp is the redraw flag; without it the font shows at the next paint.
      if (LOWORD(lp)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(st->font);
    case WM_ENABLE:
      if (WindowStyle(hwnd) & SS_NOTIFY) NotifyParent(hwnd, wp ? STN_ENABLE : STN_DISABLE);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_NCHITTEST:
      // Without SS_NOTIFY the control is transparent to the mouse, so clicks reach the window
      // beneath.
      if (!(WindowStyle(hwnd) & SS_NOTIFY)) return HTTRANSPARENT;
      break;
    case WM_LBUTTONDOWN:
      if (WindowStyle(hwnd) & SS_NOTIFY) NotifyParent(hwnd, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (WindowStyle(hwnd) & SS_NOTIFY) NotifyParent(hwnd, STN_DBLCLK);
      return 0;
    case STM_SETIMAGE:
      return SetImage(hwnd, st, static_cast<UINT>(wp), reinterpret_cast<HANDLE>(lp));
    case STM_GETIMAGE:
      // The image comes back only when the asked type equals the stored one, else 0.
      return st->imageType == wp ? reinterpret_cast<LRESULT>(st->image) : 0;
    case STM_SETICON:
      // STM_SETICON carries the icon in wp, not lp.
      return SetImage(hwnd, st, IMAGE_ICON, reinterpret_cast<HANDLE>(wp));
    case STM_GETICON:
      return st->imageType == IMAGE_ICON ? reinterpret_cast<LRESULT>(st->image) : 0;
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace platform
