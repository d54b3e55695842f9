// The "Button" control: push buttons, check boxes, radio buttons, group boxes and
// owner-drawn buttons, in the Windows 95 look.
#include <cstring>

#include "platform/user/control_support.h"
#include "platform/user/dialog.h"
#include "platform/user/icon_store.h"

namespace platform {
namespace {

// Per-window state of one button, created at WM_NCCREATE and erased at WM_NCDESTROY. The check
// field holds BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE, and it is reported only for check
// boxes and radio buttons. The spaceDown and tracking fields mark a press held by the keyboard or
// by the mouse. At most one of them starts a press, because the Space key is ignored while the
// mouse is tracking.
struct ButtonState {
  HFONT font = nullptr;
  UINT check = BST_UNCHECKED;
  bool pushed = false;    // the pressed look (BM_SETSTATE)
  bool focus = false;
  bool tracking = false;  // the mouse was pressed on the button and is captured
  bool spaceDown = false;
  HANDLE image = nullptr;  // BS_BITMAP / BS_ICON
  UINT imageType = IMAGE_BITMAP;
};

// A single table shared by every button window, keyed by window handle.
WindowStates<ButtonState>& States() {
  static WindowStates<ButtonState> states;
  return states;
}

enum class Kind { Push, Check, Radio, Group, OwnerDraw };

// Every BS_ type not listed here, including BS_PUSHBUTTON and BS_DEFPUSHBUTTON, counts as a push
// button.
Kind KindOf(HWND hwnd) {
  switch (WindowStyle(hwnd) & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
      return Kind::Check;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return Kind::Radio;
    case BS_GROUPBOX:
      return Kind::Group;
    case BS_OWNERDRAW:
      return Kind::OwnerDraw;
    default:
      return Kind::Push;
  }
}

// Only three-state types may hold BST_INDETERMINATE; BM_SETCHECK turns it into BST_CHECKED for the
// others.
bool IsThreeState(HWND hwnd) {
  DWORD type = WindowStyle(hwnd) & BS_TYPEMASK;
  return type == BS_3STATE || type == BS_AUTO3STATE;
}

// ---- Drawing ------------------------------------------------------------------------

void DrawOwner(HWND hwnd, HDC dc, const ButtonState& st, UINT action) {
  // The parent does all the drawing. It gets the action and the pressed, focused and disabled
  // states as ODS_ flags, with the whole client area as the item rectangle.
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
  dis.itemAction = action;
  dis.itemState = (st.pushed ? ODS_SELECTED : 0) | (st.focus ? ODS_FOCUS : 0) |
                  (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
  dis.hwndItem = hwnd;
  dis.hDC = dc;
  GetClientRect(hwnd, &dis.rcItem);
  SendMessageA(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

// For example, BS_RIGHT without BS_MULTILINE gives DT_SINGLELINE | DT_VCENTER | DT_RIGHT. With no
// alignment bits set, the caller's default applies: centred for push buttons, and left or right
// for check boxes and radio buttons depending on BS_LEFTTEXT.
UINT TextFormat(HWND hwnd, UINT horizontalDefault) {
  DWORD style = WindowStyle(hwnd);
  UINT format = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER;
  switch (style & BS_CENTER) {
    case BS_LEFT: format |= DT_LEFT; break;
    case BS_RIGHT: format |= DT_RIGHT; break;
    case BS_CENTER: format |= DT_CENTER; break;
    default: format |= horizontalDefault; break;
  }
  return format;
}

// Centres the image in r. For example, a 16 by 16 bitmap in r = {4, 4, 76, 20} is placed at
// ((4+76-16)/2, (4+20-16)/2) = (32, 4). A bitmap whose size cannot be read is simply not drawn.
void DrawImageCentred(HDC dc, const ButtonState& st, const RECT& r) {
  if (st.imageType == IMAGE_BITMAP) {
    BITMAP bm{};
    if (!GetObjectA(st.image, sizeof bm, &bm)) return;
    HDC memory = CreateCompatibleDC(dc);
    if (!memory) return;
    HGDIOBJ old = SelectObject(memory, st.image);
    BitBlt(dc, (r.left + r.right - bm.bmWidth) / 2, (r.top + r.bottom - bm.bmHeight) / 2, bm.bmWidth,
           bm.bmHeight, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
  } else {
    SIZE size = IconSize(static_cast<HICON>(st.image));
    DrawIconEx(dc, (r.left + r.right - size.cx) / 2, (r.top + r.bottom - size.cy) / 2,
               static_cast<HICON>(st.image), 0, 0, 0, nullptr, DI_NORMAL);
  }
}

// Draws the border from the outside in. A default or pressed button gets a one-pixel window-frame
// line. A pressed button then gets a flat shadow line, and an unpressed one a raised edge. The
// face fills what is left.
void DrawPush(HWND hwnd, HDC dc, const ButtonState& st, const RECT& rc) {
  ControlColor(hwnd, dc, WM_CTLCOLORBTN);  // sent as Windows does; push buttons keep the 3-D colours
  bool isDefault = (WindowStyle(hwnd) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  RECT r = rc;
  if (isDefault || st.pushed) {
    FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&r, -1, -1);
  }
  if (st.pushed) {
    FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
    InflateRect(&r, -1, -1);
  } else {
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
  }
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));

  // The content sits 4 pixels inside the client rectangle and shifts one pixel right and down
  // while pressed, so the label appears to sink with the button.
  RECT content = rc;
  InflateRect(&content, -4, -4);
  if (st.pushed) OffsetRect(&content, 1, 1);
  // An image is drawn only when one is set and the style asks for BS_BITMAP or BS_ICON; otherwise
  // the window text is drawn.
  if (st.image && (WindowStyle(hwnd) & (BS_BITMAP | BS_ICON))) {
    DrawImageCentred(dc, st, content);
  } else {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawControlText(dc, WindowText(hwnd), &content, TextFormat(hwnd, DT_CENTER), IsWindowEnabled(hwnd) != FALSE);
  }
  if (st.focus) {
    // The focus rectangle uses the unshifted rectangle, so it does not move when the button is
    // pressed.
    RECT f = rc;
    InflateRect(&f, -4, -4);
    DrawFocusRect(dc, &f);
  }
}

// The pictures of the check box and the radio button, 13 and 12 pixels square.
void DrawCheckBox(HDC dc, int x, int y, const ButtonState& st, bool enabled) {
  RECT box{x, y, x + 13, y + 13};
  DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  // The box interior shows the face colour instead of the window colour while pressed, while
  // disabled, or while indeterminate.
  bool grey = st.pushed || !enabled || st.check == BST_INDETERMINATE;
  FillRect(dc, &box, GetSysColorBrush(grey ? COLOR_BTNFACE : COLOR_WINDOW));
  if (st.check == BST_UNCHECKED) return;
  // Each '#' becomes one pixel in the 7 by 7 area just inside the sunken edge, at box.left + 1 +
  // col and box.top + 1 + row.
  static const char* const kMark[] = {"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."};
  // The mark is grey both for an indeterminate box and for a disabled one.
  COLORREF ink = GetSysColor(enabled && st.check == BST_CHECKED ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
  for (int row = 0; row < 7; ++row)
    for (int col = 0; col < 7; ++col)
      if (kMark[row][col] == '#') SetPixel(dc, box.left + 1 + col, box.top + 1 + row, ink);
}

// The radio button's disc: an outer ring (shadow above and left of the diagonal,
// highlight below and right), an inner ring (dark, light), the white inside and the
// 4-pixel dot of a checked button.
void DrawRadio(HDC dc, int x, int y, const ButtonState& st, bool enabled) {
  static const char* const kDisc[12] = {"    xxxx    ", "  xxxxxxxx  ", " xxxxxxxxxx ", " xxxxxxxxxx ",
                                        "xxxxxxxxxxxx", "xxxxxxxxxxxx", "xxxxxxxxxxxx", "xxxxxxxxxxxx",
                                        " xxxxxxxxxx ", " xxxxxxxxxx ", "  xxxxxxxx  ", "    xxxx    "};
  static const char* const kDot[12] = {"", "", "", "", "     xx", "    xxxx", "    xxxx", "     xx", "", "", "", ""};
  // True when (col, row) lies inside the 12 by 12 disc. Coordinates outside the grid count as
  // outside, so the neighbour tests below need no bounds checks of their own.
  auto in = [](int col, int row) {
    return col >= 0 && row >= 0 && col < 12 && row < 12 && kDisc[row][col] == 'x';
  };
  // A ring pixel is a disc pixel with at least one of its four neighbours outside the disc.
  auto outer = [&](int col, int row) {
    return in(col, row) && (!in(col - 1, row) || !in(col + 1, row) || !in(col, row - 1) || !in(col, row + 1));
  };
  COLORREF interior = GetSysColor(st.pushed || !enabled ? COLOR_BTNFACE : COLOR_WINDOW);
  COLORREF dot = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
  for (int row = 0; row < 12; ++row)
    for (int col = 0; col < 12; ++col) {
      if (!in(col, row)) continue;
      // Splits the disc along the anti-diagonal. For example, (0, 5) gives 5 <= 10 and takes the
      // shadow colours, while (11, 5) gives 16 and takes the highlight colours.
      bool upperLeft = col + row <= 10;
      // The inner ring is made of the disc pixels that are not on the outer ring but touch it.
      bool inner = !outer(col, row) && (outer(col - 1, row) || outer(col + 1, row) || outer(col, row - 1) ||
                                        outer(col, row + 1));
      COLORREF c = interior;
      if (outer(col, row))
        c = GetSysColor(upperLeft ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
      else if (inner)
        c = GetSysColor(upperLeft ? COLOR_3DDKSHADOW : COLOR_3DLIGHT);
      else if (st.check == BST_CHECKED && col < static_cast<int>(std::strlen(kDot[row])) && kDot[row][col] == 'x')
        c = dot;
      SetPixel(dc, x + col, y + row, c);
    }
}

// Check boxes and radio buttons both use the static control colour. The box goes on the left, or
// on the right with BS_LEFTTEXT, and the label takes the remaining width after a 4-pixel gap.
void DrawCheckOrRadio(HWND hwnd, HDC dc, const ButtonState& st, const RECT& rc, Kind kind) {
  HBRUSH brush = ControlColor(hwnd, dc, WM_CTLCOLORSTATIC);
  FillRect(dc, &rc, brush);
  bool enabled = IsWindowEnabled(hwnd) != FALSE;
  bool leftText = (WindowStyle(hwnd) & BS_LEFTTEXT) != 0;
  int size = kind == Kind::Radio ? 12 : 13;
  int boxX = leftText ? rc.right - size : 0;
  // The box is centred vertically. For example, a 20-pixel-high client area and a 13-pixel box
  // give a top of (20-13)/2 = 3.
  int boxY = (rc.bottom - size) / 2;
  if (kind == Kind::Radio)
    DrawRadio(dc, boxX, boxY, st, enabled);
  else
    DrawCheckBox(dc, boxX, boxY, st, enabled);

  RECT text = rc;
  if (leftText)
    text.right -= size + 4;
  else
    text.left += size + 4;
  SetBkMode(dc, TRANSPARENT);
  std::string label = WindowText(hwnd);
  UINT format = TextFormat(hwnd, leftText ? DT_RIGHT : DT_LEFT);
  DrawControlText(dc, label, &text, format, enabled);
  // The focus rectangle wraps the measured label rather than the whole text area, and it is drawn
  // only when there is a label.
  if (st.focus && !label.empty()) {
    RECT extent = text;
    DrawTextA(dc, label.c_str(), static_cast<int>(label.size()), &extent, format | DT_CALCRECT);
    int height = extent.bottom - extent.top;
    // DT_CALCRECT keeps the top of the text area, but single-line text is drawn vertically
    // centred. The rectangle is moved to the same centre so the focus frame matches the drawn
    // text.
    if (!(format & DT_WORDBREAK)) {
      extent.top = (rc.bottom - height) / 2;
      extent.bottom = extent.top + height;
    }
    InflateRect(&extent, 1, 1);
    // The one-pixel margin added around the text must not go outside the client area.
    IntersectRect(&extent, &extent, &rc);
    DrawFocusRect(dc, &extent);
  }
}

void DrawGroup(HWND hwnd, HDC dc, const RECT& rc) {
  HBRUSH brush = ControlColor(hwnd, dc, WM_CTLCOLORSTATIC);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  RECT frame = rc;
  // The etched frame starts half a line below the top, so its top edge runs through the middle of
  // the label.
  frame.top += tm.tmHeight / 2;
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  std::string label = WindowText(hwnd);
  if (label.empty()) return;
  RECT text{8, 0, rc.right - 8, tm.tmHeight};
  DrawTextA(dc, label.c_str(), static_cast<int>(label.size()), &text, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
  RECT back = text;
  // The label background is 2 pixels wider on each side, which cuts a gap in the frame around the
  // text.
  InflateRect(&back, 2, 0);
  FillRect(dc, &back, brush);
  SetBkMode(dc, TRANSPARENT);
  DrawControlText(dc, label, &text, DT_LEFT | DT_SINGLELINE, IsWindowEnabled(hwnd) != FALSE);
}

void Draw(HWND hwnd, HDC dc, const ButtonState& st, UINT action) {
  RECT rc{};
  GetClientRect(hwnd, &rc);
  // The saved DC state is restored when this function returns, after the font was selected and the
  // drawers changed colours and modes.
  SavedDC saved(dc);
  SelectObject(dc, FontOrSystem(st.font));
  switch (KindOf(hwnd)) {
    case Kind::OwnerDraw: DrawOwner(hwnd, dc, st, action); break;
    case Kind::Check: DrawCheckOrRadio(hwnd, dc, st, rc, Kind::Check); break;
    case Kind::Radio: DrawCheckOrRadio(hwnd, dc, st, rc, Kind::Radio); break;
    case Kind::Group: DrawGroup(hwnd, dc, rc); break;
    case Kind::Push: DrawPush(hwnd, dc, st, rc); break;
  }
}

// State changes show at once, as the button draws itself straight away.
void DrawNow(HWND hwnd, const ButtonState& st, UINT action) {
  // Hidden buttons skip the immediate draw; their state is still stored and is painted once they
  // are shown.
  if (!IsWindowVisible(hwnd)) return;
  WindowDC dc(hwnd);
  if (dc) Draw(hwnd, dc.get(), st, action);
}

// ---- Behaviour ----------------------------------------------------------------------

void SetPushed(HWND hwnd, ButtonState* st, bool pushed) {
  // Nothing is redrawn when the state does not change, and group boxes never take the pressed
  // look.
  if (st->pushed == pushed || KindOf(hwnd) == Kind::Group) return;
  st->pushed = pushed;
  DrawNow(hwnd, *st, ODA_SELECT);
}

// What a completed click does: auto check boxes and radio buttons change their state
// first, then the parent hears BN_CLICKED.
void Click(HWND hwnd, ButtonState* st) {
  switch (WindowStyle(hwnd) & BS_TYPEMASK) {
    case BS_AUTOCHECKBOX:
      st->check = st->check == BST_UNCHECKED ? BST_CHECKED : BST_UNCHECKED;
      DrawNow(hwnd, *st, ODA_DRAWENTIRE);
      break;
    case BS_AUTO3STATE:
      // Steps through 0, 1 and 2, that is unchecked, checked and indeterminate, then back to
      // unchecked.
      st->check = (st->check + 1) % 3;
      DrawNow(hwnd, *st, ODA_DRAWENTIRE);
      break;
    case BS_AUTORADIOBUTTON:
      if (st->check != BST_CHECKED) {
        st->check = BST_CHECKED;
        DrawNow(hwnd, *st, ODA_DRAWENTIRE);
      }
      // The other radio buttons are unchecked even when this one was already checked.
      UncheckOtherRadios(hwnd);
      break;
    default:
      break;
  }
  NotifyParent(hwnd, BN_CLICKED);
}

// Tells the dialog manager how to treat this control. A default push button is marked
// DLGC_DEFPUSHBUTTON, other push buttons and owner-drawn buttons DLGC_UNDEFPUSHBUTTON, and a group
// box counts as static.
UINT DialogCode(HWND hwnd) {
  switch (KindOf(hwnd)) {
    case Kind::Push:
      return DLGC_BUTTON |
             ((WindowStyle(hwnd) & BS_TYPEMASK) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case Kind::OwnerDraw: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case Kind::Radio: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case Kind::Check: return DLGC_BUTTON;
    case Kind::Group: return DLGC_STATIC;
  }
  return DLGC_BUTTON;
}

// Taking the focus runs the focus handlers of both windows, which may destroy this one. For that
// reason the window is checked before it captures the mouse.
void Press(HWND hwnd, ButtonState* st) {
  if (GetFocus() != hwnd) SetFocus(hwnd);
  if (!IsWindow(hwnd)) return;
  SetCapture(hwnd);
  st->tracking = true;
  SetPushed(hwnd, st, true);
}

}  // namespace

LRESULT CALLBACK ButtonWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // The lookup runs before WM_NCCREATE creates the state, so messages that arrive earlier, or
  // after WM_NCDESTROY erased it, go to the default procedure.
  ButtonState* st = States().Find(hwnd);
  if (msg == WM_NCCREATE) {
    States().Create(hwnd);
    return DefWindowProcA(hwnd, msg, wp, lp);
  }
  if (!st) return DefWindowProcA(hwnd, msg, wp, lp);
  Kind kind = KindOf(hwnd);

  switch (msg) {
    case WM_NCDESTROY:
      States().Erase(hwnd);
      return DefWindowProcA(hwnd, msg, wp, lp);
    case WM_PAINT:
      return PaintWith(hwnd, [&](HDC dc) { Draw(hwnd, dc, *st, ODA_DRAWENTIRE); });
    case WM_ERASEBKGND:
      // WM_PAINT draws the whole client area, so the background is not erased separately, which
      // avoids flicker.
      return 1;
    case WM_NCHITTEST:
      // Group boxes let the mouse through to the windows beneath them.
      if (kind == Kind::Group) return HTTRANSPARENT;
      break;
    case WM_GETDLGCODE:
      return DialogCode(hwnd);
    case WM_SETFONT:
      st->font = reinterpret_cast<HFONT>(wp);
      if (LOWORD(lp)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(st->font);
    case WM_SETTEXT: {
      LRESULT r = DefWindowProcA(hwnd, msg, wp, lp);
      InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    case WM_ENABLE:
      // Disabling the button in the middle of a drag gives up the capture. The tracking state is
      // cleared where WM_CAPTURECHANGED is handled.
      if (!wp && st->tracking) ReleaseCapture();
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETFOCUS:
      st->focus = true;
      if (kind == Kind::Push) PushButtonGotFocus(hwnd);
      DrawNow(hwnd, *st, ODA_FOCUS);
      if (WindowStyle(hwnd) & BS_NOTIFY) NotifyParent(hwnd, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      st->focus = false;
      // A Space press cut short by focus loss drops the pressed look without redrawing and never
      // produces a click.
      if (st->spaceDown) {
        st->spaceDown = false;
        st->pushed = false;
      }
      if (kind == Kind::Push) PushButtonLostFocus(hwnd, reinterpret_cast<HWND>(wp));
      DrawNow(hwnd, *st, ODA_FOCUS);
      if (WindowStyle(hwnd) & BS_NOTIFY) NotifyParent(hwnd, BN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDBLCLK:
      // Radio buttons, owner-drawn buttons and BS_NOTIFY buttons report a double-click. The other
      // kinds treat it as a second ordinary press.
      if (kind == Kind::Radio || kind == Kind::OwnerDraw || (WindowStyle(hwnd) & BS_NOTIFY)) {
        NotifyParent(hwnd, BN_DOUBLECLICKED);
        return 0;
      }
      [[fallthrough]];
    case WM_LBUTTONDOWN:
      if (kind != Kind::Group) Press(hwnd, st);
      return 0;
    case WM_MOUSEMOVE:
      if (st->tracking) {
        RECT rc{};
        GetClientRect(hwnd, &rc);
        // While tracking, the pressed look follows the pointer: pressed inside the client area and
        // released outside it.
        SetPushed(hwnd, st, PtInRect(&rc, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}) != FALSE);
      }
      return 0;
    case WM_LBUTTONUP:
      if (st->tracking) {
        st->tracking = false;
        // Only a release with the pointer still inside counts as a click. Tracking is cleared
        // before ReleaseCapture, so the resulting WM_CAPTURECHANGED finds nothing to undo.
        bool clicked = st->pushed;
        ReleaseCapture();
        SetPushed(hwnd, st, false);
        if (clicked) Click(hwnd, st);
      }
      return 0;
    case WM_CAPTURECHANGED:
      if (st->tracking) {
        st->tracking = false;
        SetPushed(hwnd, st, false);
      }
      return 0;
    case WM_KEYDOWN:
      // Key repeats are ignored once Space is down, and Space is ignored during a mouse drag.
      if (wp == VK_SPACE && kind != Kind::Group && !st->spaceDown && !st->tracking) {
        st->spaceDown = true;
        SetPushed(hwnd, st, true);
        return 0;
      }
      break;
    case WM_KEYUP:
      if (wp == VK_SPACE && st->spaceDown) {
        st->spaceDown = false;
        bool clicked = st->pushed;
        SetPushed(hwnd, st, false);
        if (clicked) Click(hwnd, st);
        return 0;
      }
      break;
    case WM_CHAR:
      // The Space character produced by the key is swallowed so it reaches no one else.
      if (wp == ' ') return 0;
      break;
    case BM_CLICK:
      if (kind == Kind::Group || !IsWindowEnabled(hwnd)) return 0;
      if (GetFocus() != hwnd) SetFocus(hwnd);
      // The state is looked up again because the focus change may have destroyed the window and
      // erased its state.
      if (!IsWindow(hwnd) || !(st = States().Find(hwnd))) return 0;
      // Briefly shows the pressed look, then performs the click as if it had been made with the
      // mouse.
      SetPushed(hwnd, st, true);
      SetPushed(hwnd, st, false);
      Click(hwnd, st);
      return 0;
    case BM_GETCHECK:
      return (kind == Kind::Check || kind == Kind::Radio) ? st->check : BST_UNCHECKED;
    case BM_SETCHECK: {
      if (kind != Kind::Check && kind != Kind::Radio) return 0;
      UINT check = static_cast<UINT>(wp);
      // For example, 5 becomes BST_CHECKED, and BST_INDETERMINATE becomes BST_CHECKED for a button
      // that is not three-state.
      if (check > BST_INDETERMINATE) check = BST_CHECKED;
      if (check == BST_INDETERMINATE && !IsThreeState(hwnd)) check = BST_CHECKED;
      if (st->check != check) {
        st->check = check;
        DrawNow(hwnd, *st, ODA_DRAWENTIRE);
      }
      return 0;
    }
    case BM_GETSTATE:
      // The check value sits in the low bits, with BST_PUSHED and BST_FOCUS added on top.
      return ((kind == Kind::Check || kind == Kind::Radio) ? st->check : 0) | (st->pushed ? BST_PUSHED : 0) |
             (st->focus ? BST_FOCUS : 0);
    case BM_SETSTATE:
      SetPushed(hwnd, st, wp != 0);
      return 0;
    case BM_SETSTYLE: {
      // Only the low word, the button style bits, is replaced. The window style bits in the high
      // word stay.
      DWORD style = (WindowStyle(hwnd) & 0xFFFF0000u) | (static_cast<DWORD>(wp) & 0xFFFF);
      SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(style));
      if (LOWORD(lp)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case BM_SETIMAGE: {
      if (wp != IMAGE_BITMAP && wp != IMAGE_ICON) return 0;
      // The previous handle is returned only when it was of the same type as the new one; an image
      // of the other type yields null.
      HANDLE old = st->imageType == wp ? st->image : nullptr;
      st->image = reinterpret_cast<HANDLE>(lp);
      st->imageType = static_cast<UINT>(wp);
      InvalidateRect(hwnd, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case BM_GETIMAGE:
      // A handle is returned only when the stored image has the requested type.
      return st->imageType == wp ? reinterpret_cast<LRESULT>(st->image) : 0;
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace platform
