// The "ComboBox" control: drop-down list (CBS_DROPDOWNLIST), drop-down with an edit
// field (CBS_DROPDOWN) and simple (CBS_SIMPLE), over the list box engine.
#include <algorithm>
#include <string>

#include "platform/user/control_support.h"
#include "platform/user/dialog.h"
#include "platform/user/listbox_internal.h"

namespace platform {
namespace {

constexpr int kEditId = 1001;  // the id Windows gives a combo box's edit field

// Per-window combo box state. The field cur is the index of the selection, or -1 when there is
// none, and it can differ from the list's highlight while the list is dropped. fieldHeight is the
// height of the closed field, and dropHeight caps the height of the dropped list. The settingEdit
// flag marks the edit changes the combo box makes itself, so they raise no CBN_EDITCHANGE or
// CBN_EDITUPDATE.
struct ComboState {
  HFONT font = nullptr;
  HWND list = nullptr;
  HWND edit = nullptr;
  DWORD type = CBS_DROPDOWNLIST;
  int cur = -1;
  int fieldHeight = 21;
  int dropHeight = 100;
  bool dropped = false;
  bool focus = false;
  bool settingEdit = false;  // the combo box itself writes into its edit field
};

WindowStates<ComboState>& States() {
  static WindowStates<ComboState> states;
  return states;
}

// Every request goes to the list window. Without a list it answers CB_ERR.
LRESULT List(const ComboState& st, UINT msg, WPARAM wp = 0, LPARAM lp = 0) {
  return st.list ? SendMessageA(st.list, msg, wp, lp) : CB_ERR;
}

// A negative length means the index is invalid and gives an empty string. The buffer is larger
// than the reported length, then cut down to the count LB_GETTEXT returns, or to nothing when that
// count is an error or zero.
std::string ItemText(const ComboState& st, int index) {
  LRESULT n = List(st, LB_GETTEXTLEN, static_cast<WPARAM>(index));
  if (n < 0) return {};
  std::string text(static_cast<size_t>(n) + sizeof(ULONG_PTR), '\0');
  LRESULT got = List(st, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return text;
}

// Painted with everything else that waits: a parent still to be painted would otherwise
// paint over a control drawn ahead of it.
void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

// The selection changed: the list, the shown text (window text, edit field) follow.
void SetCur(HWND hwnd, ComboState& st, int index, bool notify) {
  int count = static_cast<int>(List(st, LB_GETCOUNT));
  if (index < 0 || index >= count) index = -1;
  bool changed = index != st.cur;
  st.cur = index;
  List(st, LB_SETCURSEL, static_cast<WPARAM>(index));
  std::string text = index >= 0 ? ItemText(st, index) : std::string();
  if (st.edit) {
    // The flag is set around the write so the edit field's change notices are not passed on as
    // edits by the user.
    st.settingEdit = true;
    SetWindowTextA(st.edit, text.c_str());
    SendMessageA(st.edit, EM_SETSEL, 0, -1);
    st.settingEdit = false;
  }
  // Sets the stored window text through the default procedure, bypassing this control's own
  // WM_SETTEXT handling, which would search the list again.
  DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  Redraw(hwnd);
  if (notify && changed) NotifyParent(hwnd, CBN_SELCHANGE);
}

void SyncFromList(HWND hwnd, ComboState& st) {
  // Used after deleting an item, when the list's selection may have moved or gone.
  int cur = static_cast<int>(List(st, LB_GETCURSEL));
  if (cur != st.cur) SetCur(hwnd, st, cur, false);
}

int ButtonWidth() { return GetSystemMetrics(SM_CXVSCROLL); }

void LayoutChildren(HWND hwnd, ComboState& st) {
  RECT rc{};
  GetClientRect(hwnd, &rc);
  if (st.edit) {
    // For example, a client width of 120 with a 16-pixel button gives right = 120-2-16-1 = 101, so
    // the edit field is 98 pixels wide. With a field height of 21 it is 15 pixels high, inset 3
    // pixels from the top left.
    int right = st.type == CBS_SIMPLE ? rc.right - 3 : rc.right - 2 - ButtonWidth() - 1;
    MoveWindow(st.edit, 3, 3, std::max(0, right - 3), std::max(0, st.fieldHeight - 6), TRUE);
  }
  if (st.type == CBS_SIMPLE && st.list)
    MoveWindow(st.list, 0, st.fieldHeight, rc.right, std::max(0, static_cast<int>(rc.bottom) - st.fieldHeight), TRUE);
}

void Drop(HWND hwnd, ComboState& st, bool buttonHeld) {
  if (st.dropped || st.type == CBS_SIMPLE || !st.list) return;
  NotifyParent(hwnd, CBN_DROPDOWN);
  // The parent may destroy the combo box while handling CBN_DROPDOWN.
  if (!IsWindow(hwnd)) return;
  RECT r{};
  GetWindowRect(hwnd, &r);
  int count = std::max<int>(1, static_cast<int>(List(st, LB_GETCOUNT)));
  int itemHeight = std::max<int>(1, static_cast<int>(List(st, LB_GETITEMHEIGHT)));
  // For example, with dropHeight 100 and an item height of 16, 3 items give min(100, 50) = 50 and
  // 20 items give 100. An empty list still gets room for one item.
  int height = std::max(itemHeight + 2, std::min(st.dropHeight, count * itemHeight + 2));
  int y = r.bottom;
  // The list opens above the control when it would run past the bottom of the screen and there is
  // room above.
  if (y + height > GetSystemMetrics(SM_CYSCREEN) && r.top - height >= 0) y = r.top - height;
  SetWindowPos(st.list, HWND_TOPMOST, r.left, y, r.right - r.left, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // The list's highlight starts at the current selection.
  List(st, LB_SETCURSEL, static_cast<WPARAM>(st.cur));
  st.dropped = true;
  ListBeginDropMode(st.list, buttonHeld);
  Redraw(hwnd);
}

// The dropped flag is cleared first, so nested calls made from the notifications return at once.
// The list's choice is read before drop mode ends. Accepting a different item commits it with
// CBN_SELCHANGE; cancelling puts the list's highlight back on cur.
void CloseUp(HWND hwnd, ComboState& st, bool accept) {
  if (!st.dropped) return;
  st.dropped = false;
  int chosen = static_cast<int>(List(st, LB_GETCURSEL));
  ListEndDropMode(st.list);
  ShowWindow(st.list, SW_HIDE);
  NotifyParent(hwnd, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
  // Each notification may destroy the combo box, so the window is checked before every later step.
  if (!IsWindow(hwnd)) return;
  NotifyParent(hwnd, CBN_CLOSEUP);
  if (!IsWindow(hwnd)) return;
  if (accept && chosen != st.cur)
    SetCur(hwnd, st, chosen, true);
  else if (!accept)
    List(st, LB_SETCURSEL, static_cast<WPARAM>(st.cur));
  if (IsWindow(hwnd)) Redraw(hwnd);
}

void Paint(HWND hwnd, HDC dc, ComboState& st) {
  SavedDC saved(dc);
  RECT rc{};
  GetClientRect(hwnd, &rc);
  bool enabled = IsWindowEnabled(hwnd) != FALSE;
  // In the simple style only the field's frame and background belong to the combo box. The child
  // list draws itself.
  if (st.type == CBS_SIMPLE) {
    RECT field{0, 0, rc.right, st.fieldHeight};
    DrawEdge(dc, &field, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    FillRect(dc, &field, ControlColor(hwnd, dc, WM_CTLCOLOREDIT));
    return;
  }
  DrawEdge(dc, &rc, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  RECT button{rc.right - ButtonWidth(), rc.top, rc.right, rc.bottom};
  DrawFrameControl(dc, &button, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | (enabled ? 0 : DFCS_INACTIVE));
  RECT field{rc.left, rc.top, button.left, rc.bottom};
  HBRUSH brush = ControlColor(hwnd, dc, st.edit ? WM_CTLCOLOREDIT : WM_CTLCOLORLISTBOX);
  if (st.edit) {
    // The edit field paints itself; only the margin round it is the combo box's.
    RECT edit{};
    GetWindowRect(st.edit, &edit);
    MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&edit), 2);
    ExcludeClipRect(dc, edit.left, edit.top, edit.right, edit.bottom);
    FillRect(dc, &field, brush);
    return;
  }
  FillRect(dc, &field, brush);
  RECT text = field;
  InflateRect(&text, -1, -1);
  // The selection is shown highlighted only while the box has focus and the list is closed.
  bool highlighted = st.focus && !st.dropped;
  SelectObject(dc, FontOrSystem(st.font));
  if (WindowStyle(hwnd) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_COMBOBOX;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    // With no selection the item id is -1 cast to UINT, and the item data is 0.
    dis.itemID = static_cast<UINT>(st.cur);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = ODS_COMBOBOXEDIT | (highlighted ? ODS_SELECTED | ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
    dis.hwndItem = hwnd;
    dis.hDC = dc;
    dis.rcItem = text;
    dis.itemData = st.cur >= 0 ? static_cast<ULONG_PTR>(List(st, LB_GETITEMDATA, static_cast<WPARAM>(st.cur))) : 0;
    SendMessageA(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  if (highlighted) {
    FillRect(dc, &text, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  } else if (!enabled) {
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  }
  SetBkMode(dc, TRANSPARENT);
  std::string shown = st.cur >= 0 ? ItemText(st, st.cur) : std::string();
  RECT label = text;
  label.left += 2;
  DrawTextA(dc, shown.c_str(), static_cast<int>(shown.size()), &label, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if (highlighted) DrawFocusRect(dc, &text);
}

void SetFieldFont(HWND hwnd, ComboState& st) {
  // The field is one line of the font plus 8 pixels. Drop-down styles resize their own window to
  // exactly that height, because their list is a separate popup.
  st.fieldHeight = FontLineHeight(st.font) + 8;
  if (st.type == CBS_SIMPLE) return;
  RECT r{};
  GetWindowRect(hwnd, &r);
  if (r.bottom - r.top != st.fieldHeight)
    SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, st.fieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Create(HWND hwnd, ComboState& st, const CREATESTRUCTA& cs) {
  HINSTANCE instance = cs.hInstance;
  SetFieldFont(hwnd, st);
  // The list's height comes from the height asked for at creation, minus the field, but it is
  // never less than one system-font line plus 2.
  st.dropHeight = std::max(cs.cy - st.fieldHeight, FontLineHeight(nullptr) + 2);
  if (st.type == CBS_SIMPLE) {
    // The simple style's list is a visible child below the field. The drop-down list is a hidden
    // popup owned by the top-level window, so it can extend beyond the parent. The combo box
    // handle is passed as the list's creation parameter.
    st.list = CreateWindowExA(0, "ComboLBox", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, 0,
                              st.fieldHeight, cs.cx, std::max(0, cs.cy - st.fieldHeight), hwnd, nullptr, instance, hwnd);
  } else {
    HWND owner = GetAncestor(hwnd, GA_ROOT);
    st.list = CreateWindowExA(WS_EX_TOOLWINDOW, "ComboLBox", "", WS_POPUP | WS_BORDER | WS_VSCROLL, 0, 0, cs.cx,
                              st.dropHeight, owner, nullptr, instance, hwnd);
  }
  // Both CBS_DROPDOWN and CBS_SIMPLE get an edit field, with upper-case or lower-case input passed
  // on from the combo style.
  if (st.type != CBS_DROPDOWNLIST) {
    DWORD editStyle = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
    if (cs.style & CBS_UPPERCASE) editStyle |= ES_UPPERCASE;
    if (cs.style & CBS_LOWERCASE) editStyle |= ES_LOWERCASE;
    st.edit = CreateWindowExA(0, "Edit", "", editStyle, 0, 0, 0, 0, hwnd,
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kEditId)), instance, nullptr);
  }
  LayoutChildren(hwnd, st);
}

bool KeyDown(HWND hwnd, ComboState& st, UINT vk, bool alt) {
  // F4 or Alt with an arrow key toggles the list, accepting the highlight when it closes.
  if (vk == VK_F4 || (alt && (vk == VK_UP || vk == VK_DOWN))) {
    if (st.dropped)
      CloseUp(hwnd, st, true);
    else
      Drop(hwnd, st, false);
    return true;
  }
  // While the list is dropped, the keys only move its highlight. Return commits it and Escape
  // discards it.
  if (st.dropped) {
    switch (vk) {
      case VK_UP: ListMoveHighlight(st.list, -1); return true;
      case VK_DOWN: ListMoveHighlight(st.list, 1); return true;
      case VK_PRIOR: ListMoveHighlight(st.list, -8); return true;
      case VK_NEXT: ListMoveHighlight(st.list, 8); return true;
      case VK_RETURN: CloseUp(hwnd, st, true); return true;
      case VK_ESCAPE: CloseUp(hwnd, st, false); return true;
      default: return false;
    }
  }
  int count = static_cast<int>(List(st, LB_GETCOUNT));
  if (count <= 0) return false;
  int target;
  switch (vk) {
    case VK_UP: target = st.cur - 1; break;
    // With an edit field, Left, Right, Home and End belong to the edit field, so false is returned
    // for them.
    case VK_LEFT: if (st.edit) return false; target = st.cur - 1; break;
    case VK_DOWN: target = st.cur + 1; break;
    case VK_RIGHT: if (st.edit) return false; target = st.cur + 1; break;
    case VK_HOME: if (st.edit) return false; target = 0; break;
    case VK_END: if (st.edit) return false; target = count - 1; break;
    case VK_PRIOR: target = st.cur - 8; break;
    case VK_NEXT: target = st.cur + 8; break;
    default: return false;
  }
  // The target is clamped to the items. For example, with no selection Up gives -2, which becomes
  // 0, and Page Down from index 5 of 10 gives 13, which becomes 9.
  SetCur(hwnd, st, std::clamp(target, 0, count - 1), true);
  return true;
}

}  // namespace

// Used by the list when the user picks an item: the item is highlighted, then the list closes and
// accepts it.
void ComboListChosen(HWND combo, int index) {
  ComboState* st = States().Find(combo);
  if (!st) return;
  List(*st, LB_SETCURSEL, static_cast<WPARAM>(index));
  CloseUp(combo, *st, true);
}

void ComboListCancelled(HWND combo) {
  if (ComboState* st = States().Find(combo)) CloseUp(combo, *st, false);
}

LRESULT CALLBACK ComboBoxWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  ComboState* stp = States().Find(hwnd);
  if (msg == WM_NCCREATE) {
    stp = States().Create(hwnd);
    // The low two style bits give the type, and a zero there is taken as CBS_SIMPLE.
    stp->type = static_cast<DWORD>(reinterpret_cast<CREATESTRUCTA*>(lp)->style) & 3;
    if (stp->type == 0) stp->type = CBS_SIMPLE;
    // Scroll bar styles are the list's; the combo box itself has none.
    SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(WindowStyle(hwnd) & ~static_cast<DWORD>(WS_VSCROLL | WS_HSCROLL)));
    return DefWindowProcA(hwnd, msg, wp, lp);
  }
  if (!stp) return DefWindowProcA(hwnd, msg, wp, lp);
  ComboState& st = *stp;
  // The control colours of the edit field and the list are the parent's to choose.
  if (IsControlColorMessage(msg)) return GetParent(hwnd) ? SendMessageA(GetParent(hwnd), msg, wp, lp) : 0;

  switch (msg) {
    case WM_CREATE:
      Create(hwnd, st, *reinterpret_cast<CREATESTRUCTA*>(lp));
      // Returning -1 makes creation fail when the list could not be made.
      return st.list ? 0 : -1;
    case WM_DESTROY:
      // Only the popup list is destroyed here. The simple style's list is a child and goes with
      // the combo box.
      if (st.list && IsWindow(st.list) && st.type != CBS_SIMPLE) DestroyWindow(st.list);
      st.list = nullptr;
      break;
    case WM_NCDESTROY:
      States().Erase(hwnd);
      return DefWindowProcA(hwnd, msg, wp, lp);
    case WM_PAINT:
      return PaintWith(hwnd, [&](HDC dc) { Paint(hwnd, dc, st); });
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:
      LayoutChildren(hwnd, st);
      return 0;
    case WM_SETFONT:
      st.font = reinterpret_cast<HFONT>(wp);
      if (st.list) SendMessageA(st.list, WM_SETFONT, wp, lp);
      if (st.edit) SendMessageA(st.edit, WM_SETFONT, wp, lp);
      SetFieldFont(hwnd, st);
      LayoutChildren(hwnd, st);
      if (LOWORD(lp)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(st.font);
    case WM_ENABLE:
      if (st.edit) EnableWindow(st.edit, wp != 0);
      if (st.list && st.type == CBS_SIMPLE) EnableWindow(st.list, wp != 0);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE:
      // While the list is dropped, every key, including Return and Escape, comes to the combo box
      // instead of the dialog.
      return DLGC_WANTARROWS | DLGC_WANTCHARS | (st.dropped ? DLGC_WANTALLKEYS : 0);
    case WM_SETFOCUS:
      // With an edit field, focus passes on to it, and the focus state follows its EN_SETFOCUS and
      // EN_KILLFOCUS notices.
      if (st.edit) {
        SetFocus(st.edit);
        return 0;
      }
      st.focus = true;
      Redraw(hwnd);
      NotifyParent(hwnd, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      if (st.edit) return 0;
      CloseUp(hwnd, st, false);
      st.focus = false;
      Redraw(hwnd);
      NotifyParent(hwnd, CBN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (st.type == CBS_SIMPLE) return 0;
      if (st.edit) {
        RECT rc{};
        GetClientRect(hwnd, &rc);
        // Clicks over the edit field area, left of the button, do nothing here.
        if (GET_X_LPARAM(lp) < rc.right - 2 - ButtonWidth()) return 0;
        if (GetFocus() != st.edit) SetFocus(st.edit);
      } else if (GetFocus() != hwnd) {
        SetFocus(hwnd);
      }
      // The state is looked up again because the focus change may have destroyed the combo box.
      if (!(stp = States().Find(hwnd))) return 0;
      if (st.dropped)
        CloseUp(hwnd, st, false);
      else
        Drop(hwnd, st, true);
      return 0;
    }
    case WM_KEYDOWN:
      if (KeyDown(hwnd, st, static_cast<UINT>(wp), false)) return 0;
      break;
    case WM_SYSKEYDOWN:
      if ((wp == VK_UP || wp == VK_DOWN) && KeyDown(hwnd, st, static_cast<UINT>(wp), true)) return 0;
      break;
    case WM_CHAR: {
      // Typing picks the next item whose text starts with the typed character, searching from the
      // highlight while dropped and from the selection otherwise. Control characters and boxes
      // with an edit field are ignored.
      if (st.edit || wp < 0x20) return 0;
      char prefix[2] = {static_cast<char>(wp), 0};
      int from = st.dropped ? static_cast<int>(List(st, LB_GETCURSEL)) : st.cur;
      LRESULT i = List(st, LB_FINDSTRING, static_cast<WPARAM>(from), reinterpret_cast<LPARAM>(prefix));
      if (i < 0) return 0;
      if (st.dropped)
        List(st, LB_SETCURSEL, static_cast<WPARAM>(i));
      else
        SetCur(hwnd, st, static_cast<int>(i), true);
      return 0;
    }
    case WM_COMMAND:
      if (st.edit && reinterpret_cast<HWND>(lp) == st.edit) {
        switch (HIWORD(wp)) {
          case EN_SETFOCUS:
            st.focus = true;
            NotifyParent(hwnd, CBN_SETFOCUS);
            break;
          case EN_KILLFOCUS:
            CloseUp(hwnd, st, false);
            st.focus = false;
            NotifyParent(hwnd, CBN_KILLFOCUS);
            break;
          case EN_CHANGE:
            // The combo box's own window text mirrors the edit field after every change.
            DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(WindowText(st.edit).c_str()));
            if (!st.settingEdit) NotifyParent(hwnd, CBN_EDITCHANGE);
            break;
          case EN_UPDATE:
            if (!st.settingEdit) NotifyParent(hwnd, CBN_EDITUPDATE);
            break;
          default:
            break;
        }
        return 0;
      }
      break;
    case WM_SETTEXT: {
      // A null text is treated as empty.
      LPCSTR text = lp ? reinterpret_cast<LPCSTR>(lp) : "";
      if (st.edit) {
        st.settingEdit = true;
        SetWindowTextA(st.edit, text);
        st.settingEdit = false;
        return DefWindowProcA(hwnd, msg, wp, lp);
      }
      // Without an edit field the text must match an item exactly. Otherwise CB_ERR is returned
      // and the selection stays as it was.
      LRESULT i = List(st, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
      if (i < 0) return CB_ERR;
      SetCur(hwnd, st, static_cast<int>(i), false);
      return TRUE;
    }

    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
      LRESULT r = List(st, msg == CB_ADDSTRING ? LB_ADDSTRING : LB_INSERTSTRING, wp, lp);
      // Adding or inserting an item can move the selection, so cur is read back from the list.
      // This is skipped while dropped, when the list's selection is only the highlight.
      if (!st.dropped) st.cur = static_cast<int>(List(st, LB_GETCURSEL));
      return r;
    }
    case CB_DELETESTRING: {
      LRESULT r = List(st, LB_DELETESTRING, wp, lp);
      if (r >= 0) SyncFromList(hwnd, st);
      return r;
    }
    case CB_RESETCONTENT:
      List(st, LB_RESETCONTENT);
      SetCur(hwnd, st, -1, false);
      return CB_OKAY;
    case CB_GETCOUNT:
      return List(st, LB_GETCOUNT);
    case CB_GETCURSEL:
      return st.cur;
    case CB_SETCURSEL: {
      int i = static_cast<int>(wp);
      // An index out of range clears the selection and still reports CB_ERR.
      if (i < 0 || i >= static_cast<int>(List(st, LB_GETCOUNT))) {
        SetCur(hwnd, st, -1, false);
        return CB_ERR;
      }
      SetCur(hwnd, st, i, false);
      return i;
    }
    case CB_GETLBTEXT:
      return List(st, LB_GETTEXT, wp, lp);
    case CB_GETLBTEXTLEN:
      return List(st, LB_GETTEXTLEN, wp, lp);
    case CB_FINDSTRING:
      return List(st, LB_FINDSTRING, wp, lp);
    case CB_FINDSTRINGEXACT:
      return List(st, LB_FINDSTRINGEXACT, wp, lp);
    case CB_SELECTSTRING: {
      LRESULT i = List(st, LB_FINDSTRING, wp, lp);
      if (i >= 0) SetCur(hwnd, st, static_cast<int>(i), false);
      return i;
    }
    case CB_DIR:
      return List(st, LB_DIR, wp, lp);
    case CB_SETITEMDATA:
      return List(st, LB_SETITEMDATA, wp, lp);
    case CB_GETITEMDATA:
      return List(st, LB_GETITEMDATA, wp, lp);
    case CB_SHOWDROPDOWN:
      if (wp)
        Drop(hwnd, st, false);
      else
        CloseUp(hwnd, st, true);
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return st.dropped;
    case CB_GETDROPPEDCONTROLRECT:
      if (lp) {
        RECT r{};
        GetWindowRect(hwnd, &r);
        // The dropped rectangle starts at the control's top and spans the field plus the full drop
        // height.
        r.bottom = r.top + st.fieldHeight + st.dropHeight;
        *reinterpret_cast<RECT*>(lp) = r;
      }
      return TRUE;
    case CB_GETITEMHEIGHT:
      // An index of -1 refers to the field, not to the list items.
      return static_cast<int>(wp) == -1 ? st.fieldHeight : List(st, LB_GETITEMHEIGHT, wp, lp);
    case CB_SETITEMHEIGHT:
      if (static_cast<int>(wp) == -1) {
        int h = LOWORD(lp);
        if (h <= 0) return CB_ERR;
        st.fieldHeight = h;
        if (st.type != CBS_SIMPLE) {
          RECT r{};
          GetWindowRect(hwnd, &r);
          SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        LayoutChildren(hwnd, st);
        return CB_OKAY;
      }
      return List(st, LB_SETITEMHEIGHT, wp, lp);
    case CB_GETTOPINDEX:
      return List(st, LB_GETTOPINDEX);
    case CB_SETTOPINDEX:
      return List(st, LB_SETTOPINDEX, wp);
    case CB_LIMITTEXT:
      if (!st.edit) return CB_ERR;
      SendMessageA(st.edit, EM_LIMITTEXT, wp, 0);
      return TRUE;
    case CB_GETEDITSEL:
      return st.edit ? SendMessageA(st.edit, EM_GETSEL, wp, lp) : CB_ERR;
    case CB_SETEDITSEL:
      if (!st.edit) return CB_ERR;
      // The start and end come from the low and high words, sign-extended, so -1 passes through as
      // -1.
      SendMessageA(st.edit, EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(lp))),
                   static_cast<SHORT>(HIWORD(lp)));
      return TRUE;
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace platform
