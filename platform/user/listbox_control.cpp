// The "ListBox" control (single selection; sorted, owner-drawn fixed, with strings or
// item data; vertical scrolling) and the drop-down list of combo boxes.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/user/control_support.h"
#include "platform/user/dialog.h"
#include "platform/user/listbox_internal.h"
#include "platform/user/scroll_bar.h"

namespace platform {
namespace {

// One entry of the list. `text` is kept only when the list has strings. Otherwise the lParam given
// on insert is stored in `data`, which LB_SETITEMDATA can also change.
struct ListItem {
  std::string text;
  ULONG_PTR data = 0;
};

// Per-window state, created on WM_NCCREATE and erased on WM_NCDESTROY. `cur` is -1 for no
// selection or else a valid index. `caret` stays 0 on an empty list and is kept in range by
// Insert, Delete and Reset.
struct ListState {
  // What the list is: from the list box's styles, or from its combo box's.
  bool sorted = false;
  bool hasStrings = true;  // items keep text (always, unless owner-drawn without LBS_HASSTRINGS)
  bool ownerDraw = false;
  bool notify = false;
  bool integralHeight = true;
  bool wantKeys = false;
  bool tabStops = false;
  bool disableNoScroll = false;
  bool scrollBar = false;
  HWND owner = nullptr;       // receives WM_DRAWITEM, WM_MEASUREITEM, WM_DELETEITEM, WM_COMPAREITEM
  UINT ctlType = ODT_LISTBOX;
  UINT ctlId = 0;
  HWND itemWindow = nullptr;  // hwndItem of the owner-draw records
  HWND combo = nullptr;       // set for a combo box's drop-down list

  HFONT font = nullptr;
  std::vector<ListItem> items;
  int cur = -1;    // the selected item
  int caret = 0;   // the item with the focus rectangle
  int top = 0;     // first visible item
  // Placeholder height, replaced by Measure on WM_CREATE with the font's line height or the
  // owner's WM_MEASUREITEM answer.
  int itemHeight = 13;
  bool focus = false;
  bool tracking = false;
  bool redraw = true;
  bool dropped = false;     // combo list shown
  bool buttonHeld = false;  // combo list: the button that dropped it is still down
};

// Function-local static shared by both window procedures below, so list boxes and combo drop-down
// lists look up their state in the same table.
WindowStates<ListState>& States() {
  static WindowStates<ListState> states;
  return states;
}

int Count(const ListState& st) { return static_cast<int>(st.items.size()); }
bool Valid(const ListState& st, int i) { return i >= 0 && i < Count(st); }

// The client rectangle starts at 0,0, so its bottom is the client height.
int ClientHeight(HWND hwnd) {
  RECT rc{};
  GetClientRect(hwnd, &rc);
  return rc.bottom;
}

// Items that fit wholly (at least one).
int PageSize(HWND hwnd, const ListState& st) { return std::max(1, ClientHeight(hwnd) / std::max(1, st.itemHeight)); }
// The largest top index that still fills a page. For example, 10 items with 4 per page give 6, and
// a list that fits in one page gives 0.
int MaxTop(HWND hwnd, const ListState& st) { return std::max(0, Count(st) - PageSize(hwnd, st)); }

// The y offset is relative to the first visible item, so items scrolled above get negative
// offsets. With top 5 and height 13, index 2 starts at y = -39.
RECT ItemRect(HWND hwnd, const ListState& st, int index) {
  RECT rc{};
  GetClientRect(hwnd, &rc);
  int y = (index - st.top) * st.itemHeight;
  return RECT{0, y, rc.right, y + st.itemHeight};
}

// Returns -1 for points outside the client area or below the last item. With top 3 and height 13,
// y = 30 gives 3 + 2 = 5.
int ItemAt(HWND hwnd, const ListState& st, POINT p) {
  RECT rc{};
  GetClientRect(hwnd, &rc);
  if (!PtInRect(&rc, p)) return -1;
  int index = st.top + p.y / std::max(1, st.itemHeight);
  return Valid(st, index) ? index : -1;
}

// Only lists made with WS_VSCROLL have a scroll bar; it shows while there is more than
// a page of items (always, disabled, with LBS_DISABLENOSCROLL).
void UpdateScrollBar(HWND hwnd, const ListState& st) {
  // The range is 0..Count-1 with a page of PageSize, so the bar has nothing to scroll once every
  // item fits. The redraw flag follows WM_SETREDRAW, so no repaint is made while drawing is off.
  if (!st.scrollBar) return;
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, Count(st) - 1),
                static_cast<UINT>(PageSize(hwnd, st)), st.top, 0};
  if (st.disableNoScroll) si.fMask |= SIF_DISABLENOSCROLL;
  SetScrollInfo(hwnd, SB_VERT, &si, st.redraw);
}

// ---- Drawing ------------------------------------------------------------------------

void DrawItem(HWND hwnd, HDC dc, ListState& st, int index, UINT action) {
  RECT r = ItemRect(hwnd, st, index);
  bool enabled = IsWindowEnabled(hwnd) != FALSE;
  bool selected = index == st.cur && index >= 0;
  bool hasFocus = st.focus && index == st.caret;
  SavedDC saved(dc);
  SelectObject(dc, FontOrSystem(st.font));
  if (st.ownerDraw) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = st.ctlType;
    dis.CtlID = st.ctlId;
    dis.itemID = static_cast<UINT>(index);
    dis.itemAction = action;
    dis.itemState = (selected ? ODS_SELECTED : 0) | (hasFocus ? ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
    dis.hwndItem = st.itemWindow;
    dis.hDC = dc;
    dis.rcItem = r;
    dis.itemData = Valid(st, index) ? st.items[index].data : 0;
    SendMessageA(st.owner, WM_DRAWITEM, st.ctlId, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  if (!Valid(st, index)) {
    if (hasFocus) DrawFocusRect(dc, &r);
    return;
  }
  // For a combo's drop-down list the colour is requested with the combo box's handle, otherwise
  // with the list's own.
  HBRUSH brush = ControlColor(st.combo ? st.combo : hwnd, dc, WM_CTLCOLORLISTBOX);
  if (selected) {
    FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  } else {
    FillRect(dc, &r, brush);
    if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  }
  SetBkMode(dc, TRANSPARENT);
  // Text is inset 2 pixels from the left edge. It is vertically centred in the item row.
  RECT text = r;
  text.left += 2;
  const std::string& s = st.items[index].text;
  DrawTextA(dc, s.c_str(), static_cast<int>(s.size()), &text,
            DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (st.tabStops ? DT_EXPANDTABS : 0));
  if (hasFocus) DrawFocusRect(dc, &r);
}

// Draws every row that touches the client area, including a partly visible last one (the +1). With
// client height 50, height 13 and top 0, rows 0..3 are drawn and row 3 is cut off. The area below
// is then filled by hand, because WM_ERASEBKGND does no erasing.
void Paint(HWND hwnd, HDC dc, ListState& st) {
  RECT rc{};
  GetClientRect(hwnd, &rc);
  int last = std::min(Count(st), st.top + rc.bottom / std::max(1, st.itemHeight) + 1);
  for (int i = st.top; i < last; ++i) DrawItem(hwnd, dc, st, i, ODA_DRAWENTIRE);
  RECT rest = rc;
  rest.top = std::max<int>(rc.top, (last - st.top) * st.itemHeight);
  if (rest.top < rest.bottom) {
    SavedDC saved(dc);
    FillRect(dc, &rest, ControlColor(st.combo ? st.combo : hwnd, dc, WM_CTLCOLORLISTBOX));
  }
  // An empty list with the focus still shows a focus rectangle, through the index -1 path of
  // DrawItem.
  if (st.focus && Count(st) == 0) DrawItem(hwnd, dc, st, -1, ODA_FOCUS);
}

// Draws one item now, as the list does when its selection or focus changes.
void RedrawItem(HWND hwnd, ListState& st, int index, UINT action) {
  // Draws straight onto a window DC instead of invalidating. Rows out of view are skipped. The
  // bound is inclusive so the partly visible last row is covered. Index -1 passes this check.
  if (!st.redraw || !IsWindowVisible(hwnd)) return;
  if (index >= 0 && (index < st.top || index > st.top + PageSize(hwnd, st))) return;
  WindowDC dc(hwnd);
  if (dc) DrawItem(hwnd, dc.get(), st, index, action);
}

// Invalidates the whole client area; the drawing happens later in WM_PAINT.
void Refresh(HWND hwnd, const ListState& st) {
  if (st.redraw) InvalidateRect(hwnd, nullptr, TRUE);
}

// ---- Items, selection, scrolling --------------------------------------------------------

void SetTop(HWND hwnd, ListState& st, int top) {
  top = std::clamp(top, 0, MaxTop(hwnd, st));
  if (top == st.top) return;
  st.top = top;
  UpdateScrollBar(hwnd, st);
  Refresh(hwnd, st);
}

// Scrolls as little as possible. With a page of 5 and top 0, index 7 sets top to 3, so item 7
// becomes the last whole row.
void EnsureVisible(HWND hwnd, ListState& st, int index) {
  if (!Valid(st, index)) return;
  int page = PageSize(hwnd, st);
  if (index < st.top)
    SetTop(hwnd, st, index);
  else if (index >= st.top + page)
    SetTop(hwnd, st, index - page + 1);
}

// Changes the selection and moves the caret with it, redrawing only the rows that changed. Index
// -1 clears the selection but leaves the caret where it is.
void Select(HWND hwnd, ListState& st, int index, bool notify) {
  int old = st.cur, oldCaret = st.caret;
  // Nothing to do when the same item is already selected and already has the caret, or when
  // clearing an already empty selection.
  if (index == old && (index < 0 || index == oldCaret)) return;
  st.cur = index;
  if (index >= 0) st.caret = index;
  if (old >= 0 && old != index) RedrawItem(hwnd, st, old, ODA_SELECT);
  // The old caret row is redrawn only when it differs from the old selection, which was just
  // redrawn.
  if (oldCaret != st.caret && oldCaret != old && st.focus) RedrawItem(hwnd, st, oldCaret, ODA_FOCUS);
  int top = st.top;
  EnsureVisible(hwnd, st, index);
  // If EnsureVisible scrolled, the whole list was invalidated, so the new row is drawn
  // individually only when top did not move.
  if (index >= 0 && top == st.top) RedrawItem(hwnd, st, index, ODA_SELECT);
  // LBN_SELCHANGE is sent only for user-driven changes (notify true), never for a combo's list,
  // and only if the selection really changed.
  if (notify && st.notify && old != index && !st.combo) NotifyParent(hwnd, LBN_SELCHANGE);
}

// The existing item is item 1 and the candidate is item 2, with ID -1 because it is not in the
// list yet. A positive reply means the existing item sorts after the candidate.
int CompareOwnerItems(HWND hwnd, ListState& st, int index, ULONG_PTR data) {
  COMPAREITEMSTRUCT cis{};
  cis.CtlType = st.ctlType;
  cis.CtlID = st.ctlId;
  cis.hwndItem = st.itemWindow;
  cis.itemID1 = static_cast<UINT>(index);
  cis.itemData1 = st.items[index].data;
  cis.itemID2 = static_cast<UINT>(-1);
  cis.itemData2 = data;
  return static_cast<int>(SendMessageA(st.owner, WM_COMPAREITEM, st.ctlId, reinterpret_cast<LPARAM>(&cis)));
}

// Where a new item goes in a sorted list: after every item that does not sort after it
// (case-insensitively, as lstrcmpi orders).
int SortedPosition(HWND hwnd, ListState& st, const ListItem& item) {
  // Linear scan, so a new item goes after existing equal items. Inserting "b" into [a, b, c] stops
  // at "c" and returns 2.
  for (int i = 0; i < Count(st); ++i) {
    int cmp = st.hasStrings ? lstrcmpiA(st.items[i].text.c_str(), item.text.c_str())
                            : CompareOwnerItems(hwnd, st, i, item.data);
    if (cmp > 0) return i;
  }
  return Count(st);
}

// A negative index appends, an index equal to Count appends, and a larger one fails with LB_ERR.
// In sorted mode the position from SortedPosition replaces `index`. Returns the position used.
LRESULT Insert(HWND hwnd, ListState& st, int index, LPARAM lp, bool sort) {
  ListItem item;
  if (st.hasStrings)
    item.text = lp ? reinterpret_cast<LPCSTR>(lp) : "";
  else
    item.data = static_cast<ULONG_PTR>(lp);
  if (sort) index = SortedPosition(hwnd, st, item);
  if (index < 0) index = Count(st);
  if (index > Count(st)) return LB_ERR;
  try {
    st.items.insert(st.items.begin() + index, std::move(item));
  } catch (const std::bad_alloc&) {
    // Out of memory leaves the list unchanged. It tells the parent only when LBS_NOTIFY is set and
    // this is not a combo list.
    if (st.notify && !st.combo) NotifyParent(hwnd, static_cast<WORD>(LBN_ERRSPACE));
    return LB_ERRSPACE;
  }
  // Keeps the same item selected. For example, with cur 3, inserting at 2 moves cur to 4.
  if (st.cur >= index) ++st.cur;
  // The first item added to an empty list keeps the caret at 0 instead of pushing it to 1.
  if (st.caret >= index && Count(st) > 1) ++st.caret;
  UpdateScrollBar(hwnd, st);
  Refresh(hwnd, st);
  return index;
}

// Owner-drawn lists report every deletion. Other lists report only items whose data is nonzero.
// This must run before the item is erased, because `item` refers into the vector.
void SendDeleteItem(ListState& st, int index) {
  const ListItem& item = st.items[index];
  if (!st.ownerDraw && item.data == 0) return;
  DELETEITEMSTRUCT dis{st.ctlType, st.ctlId, static_cast<UINT>(index), st.itemWindow, item.data};
  SendMessageA(st.owner, WM_DELETEITEM, st.ctlId, reinterpret_cast<LPARAM>(&dis));
}

// Returns the number of items left, or LB_ERR for a bad index.
LRESULT Delete(HWND hwnd, ListState& st, int index) {
  if (!Valid(st, index)) return LB_ERR;
  SendDeleteItem(st, index);
  st.items.erase(st.items.begin() + index);
  if (st.cur == index)
    st.cur = -1;
  else if (st.cur > index)
    --st.cur;
  // The caret moves back when an earlier item goes (caret 5, delete 2 gives 4) or when it pointed
  // at the removed last item.
  if (st.caret > index || st.caret >= Count(st)) st.caret = std::max(0, st.caret - 1);
  // Fewer items may lower MaxTop, so top is clamped again.
  st.top = std::clamp(st.top, 0, MaxTop(hwnd, st));
  UpdateScrollBar(hwnd, st);
  Refresh(hwnd, st);
  return Count(st);
}

// Every item is reported to the owner in index order before the vector is emptied. Selection,
// caret and scroll position then start over.
void Reset(HWND hwnd, ListState& st) {
  for (int i = 0; i < Count(st); ++i) SendDeleteItem(st, i);
  st.items.clear();
  st.cur = -1;
  st.caret = 0;
  st.top = 0;
  UpdateScrollBar(hwnd, st);
  Refresh(hwnd, st);
}

// Lists without strings compare item data for equality in both modes. With strings, the prefix
// mode compares the first strlen(wanted) characters case-insensitively.
bool Matches(const ListState& st, int i, LPARAM lp, bool exact) {
  if (!st.hasStrings) return st.items[i].data == static_cast<ULONG_PTR>(lp);
  // A null pointer counts as an empty string, which every item matches in prefix mode.
  const char* wanted = lp ? reinterpret_cast<LPCSTR>(lp) : "";
  const std::string& text = st.items[i].text;
  if (exact) return lstrcmpiA(text.c_str(), wanted) == 0;
  size_t n = std::strlen(wanted);
  if (text.size() < n) return false;
  return lstrcmpiA(text.substr(0, n).c_str(), wanted) == 0;
}

// The first item after `start` (from the beginning for -1), wrapping round.
LRESULT Find(const ListState& st, int start, LPARAM lp, bool exact) {
  // Out-of-range starts, LB_ERR included, search from the beginning. With 5 items and start 3, the
  // order is 4, 0, 1, 2, 3. An empty list skips the loop, so the modulo never sees 0.
  int n = Count(st);
  if (start < -1 || start >= n) start = -1;
  for (int k = 1; k <= n; ++k) {
    int i = (start + k) % n;
    if (Matches(st, i, lp, exact)) return i;
  }
  return LB_ERR;
}

// LB_DIR: adds the files matching a pattern ("name"), the directories ("[name]") and
// the drives ("[-x-]") the attributes ask for. Returns the index of the last item added,
// LB_ERR when nothing could be listed, LB_ERRSPACE when out of memory.
LRESULT AddDirectory(HWND hwnd, ListState& st, UINT attributes, LPCSTR pattern) {
  // File names need text, so lists without strings refuse.
  if (!st.hasStrings) return LB_ERR;
  LRESULT last = LB_ERR;
  // Inserts at the end, or at the sorted position for sorted lists, and remembers the index. It
  // returns false only on out of memory, which stops the whole listing.
  auto add = [&](const std::string& text) {
    LRESULT r = Insert(hwnd, st, -1, reinterpret_cast<LPARAM>(text.c_str()), st.sorted);
    if (r == LB_ERRSPACE) return false;
    if (r >= 0) last = r;
    return true;
  };
  // Attribute bits that DDL_READONLY, DDL_HIDDEN, DDL_SYSTEM and DDL_ARCHIVE share with the file
  // attributes.
  const DWORD kindBits = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
  WIN32_FIND_DATAA fd;
  // A null or empty pattern lists everything.
  HANDLE find = FindFirstFileA(pattern && *pattern ? pattern : "*.*", &fd);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      std::string name = fd.cFileName;
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        // "." is skipped but ".." is kept, as "[..]".
        if (name == "." || !(attributes & DDL_DIRECTORY)) continue;
        if (!add("[" + name + "]")) return LB_ERRSPACE;
        continue;
      }
      DWORD kinds = fd.dwFileAttributes & kindBits;
      bool wanted;
      // With DDL_EXCLUSIVE a file is listed only if it has one of the requested kind bits, or,
      // when none are requested, if it has none. Without it, hidden and system files need their
      // bit requested: a HIDDEN|ARCHIVE file with attributes 0 is left out.
      if (attributes & DDL_EXCLUSIVE)
        wanted = (kinds & attributes & kindBits) != 0 || ((attributes & kindBits) == 0 && kinds == 0);
      else
        wanted = !(kinds & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM) & ~attributes);
      if (wanted && !add(name)) return LB_ERRSPACE;
    } while (FindNextFileA(find, &fd));
    FindClose(find);
  }
  if (attributes & DDL_DRIVES) {
    // Bit i of the drive mask is drive letter 'a' + i, so bit 2 adds "[-c-]".
    DWORD drives = GetLogicalDrives();
    for (int i = 0; i < 26; ++i)
      if (drives & (1u << i)) {
        std::string drive = "[-";
        drive += static_cast<char>('a' + i);
        drive += "-]";
        if (!add(drive)) return LB_ERRSPACE;
      }
  }
  return last;
}

// Returns the index a navigation key moves to, or -2 for keys it does not handle. The result may
// be out of range; the caller clamps it.
int KeyTarget(HWND hwnd, const ListState& st, UINT vk) {
  // Moves from the selection, or from the caret when nothing is selected.
  int from = st.cur >= 0 ? st.cur : st.caret;
  int page = PageSize(hwnd, st);
  switch (vk) {
    case VK_UP: case VK_LEFT: return from - 1;
    // Down or right with no selection goes to the first item.
    case VK_DOWN: case VK_RIGHT: return st.cur < 0 ? 0 : from + 1;
    // Paging moves page-1 rows so one row stays in view. With a page of 5 from item 2, Page Down
    // gives 6.
    case VK_PRIOR: return from - (page - 1);
    case VK_NEXT: return from + (page - 1);
    case VK_HOME: return 0;
    case VK_END: return Count(st) - 1;
    default: return -2;
  }
}

// The height comes from the font first. Owner-drawn lists then ask the owner with item 0 and the
// client width, and the reply is clamped to 1..255.
void Measure(HWND hwnd, ListState& st) {
  st.itemHeight = FontLineHeight(st.font);
  if (!st.ownerDraw) return;
  RECT rc{};
  GetClientRect(hwnd, &rc);
  MEASUREITEMSTRUCT mis{st.ctlType, st.ctlId, 0, static_cast<UINT>(rc.right), static_cast<UINT>(st.itemHeight), 0};
  SendMessageA(st.owner, WM_MEASUREITEM, st.ctlId, reinterpret_cast<LPARAM>(&mis));
  st.itemHeight = std::clamp<int>(static_cast<int>(mis.itemHeight), 1, 255);
}

// Without LBS_NOINTEGRALHEIGHT the list shrinks to show only whole items.
void ApplyIntegralHeight(HWND hwnd, const ListState& st) {
  // Combo lists are sized by the combo and never adjusted here.
  if (!st.integralHeight || st.combo) return;
  int client = ClientHeight(hwnd);
  // With client height 100 and height 13 the list shrinks by 9 to 91. A client of 10 grows by 3 to
  // a single row, since at least one item is kept.
  int wanted = std::max(1, client / st.itemHeight) * st.itemHeight;
  if (client <= 0 || wanted == client) return;
  RECT window{};
  GetWindowRect(hwnd, &window);
  SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left, window.bottom - window.top - (client - wanted),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Decides the list's kind from its creation data. A combo's drop-down list passes the combo window
// as lpCreateParams. Any other list reads its own styles.
void Configure(HWND hwnd, ListState& st, const CREATESTRUCTA& cs) {
  DWORD style = static_cast<DWORD>(cs.style);
  st.scrollBar = (style & WS_VSCROLL) != 0;
  HWND combo = reinterpret_cast<HWND>(cs.lpCreateParams);
  char name[16] = {};
  // The class name buffer holds 15 characters, so a longer name is cut off and cannot equal
  // "ComboBox".
  if (combo && GetClassNameA(combo, name, sizeof name) && lstrcmpiA(name, "ComboBox") == 0) {
    DWORD cstyle = WindowStyle(combo);
    st.combo = combo;
    st.sorted = (cstyle & CBS_SORT) != 0;
    st.ownerDraw = (cstyle & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
    st.hasStrings = !st.ownerDraw || (cstyle & CBS_HASSTRINGS);
    // Owner-draw and delete messages go to the combo's parent, and name the combo as the control.
    // notify, wantKeys and tabStops keep their defaults for combo lists.
    st.owner = GetParent(combo);
    st.ctlType = ODT_COMBOBOX;
    st.ctlId = static_cast<UINT>(GetDlgCtrlID(combo));
    st.itemWindow = combo;
    st.integralHeight = false;
    return;
  }
  st.sorted = (style & LBS_SORT) != 0;
  st.ownerDraw = (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
  st.hasStrings = !st.ownerDraw || (style & LBS_HASSTRINGS);
  st.notify = (style & LBS_NOTIFY) != 0;
  st.integralHeight = !(style & LBS_NOINTEGRALHEIGHT);
  st.wantKeys = (style & LBS_WANTKEYBOARDINPUT) != 0;
  st.tabStops = (style & LBS_USETABSTOPS) != 0;
  st.disableNoScroll = (style & LBS_DISABLENOSCROLL) != 0;
  st.owner = cs.hwndParent;
  st.ctlType = ODT_LISTBOX;
  // For a child window, hMenu carries the control ID.
  st.ctlId = static_cast<UINT>(reinterpret_cast<UINT_PTR>(cs.hMenu));
  st.itemWindow = hwnd;
}

// ---- Mouse and keyboard of a combo box's dropped list ------------------------------------

bool HandleDropMode(HWND hwnd, ListState& st, UINT msg, WPARAM wp, LPARAM lp) {
  // Takes over mouse input while a combo list is dropped and holds the capture. Returns true when
  // the message is consumed, so points may lie outside the client area.
  if (!st.combo || !st.dropped) return false;
  POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  RECT rc{};
  GetClientRect(hwnd, &rc);
  switch (msg) {
    case WM_MOUSEMOVE: {
      int i = ItemAt(hwnd, st, p);
      // Hovering moves the highlight without notifying anyone.
      if (i >= 0) Select(hwnd, st, i, false);
      return true;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      st.buttonHeld = false;
      // A click outside the list closes it without a choice.
      if (!PtInRect(&rc, p)) {
        ComboListCancelled(st.combo);
        return true;
      }
      if (int i = ItemAt(hwnd, st, p); i >= 0) Select(hwnd, st, i, false);
      return true;
    case WM_LBUTTONUP: {
      bool held = st.buttonHeld;
      st.buttonHeld = false;
      int i = ItemAt(hwnd, st, p);
      // Releasing over an item picks it.
      if (i >= 0) {
        ComboListChosen(st.combo, i);
      } else if (!held) {
        POINT screen = p;
        ClientToScreen(hwnd, &screen);
        RECT combo{};
        GetWindowRect(st.combo, &combo);
        if (!PtInRect(&combo, screen) && !PtInRect(&rc, p)) ComboListCancelled(st.combo);
      }
      return true;
    }
    case WM_CAPTURECHANGED:
      // lParam is the window gaining the capture. Losing it to any other window closes the list.
      if (reinterpret_cast<HWND>(lp) != hwnd) ComboListCancelled(st.combo);
      return true;
    case WM_MOUSEACTIVATE:
      // ListProc turns this into MA_NOACTIVATE, so clicking the list leaves the activation where
      // it is.
      return true;
    default:
      return false;
  }
}

// The state is created on WM_NCCREATE before anything else reads it. Messages for windows without
// state go to DefWindowProcA. A dropped combo list lets HandleDropMode see each message first.
LRESULT ListProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  ListState* stp = States().Find(hwnd);
  if (msg == WM_NCCREATE) {
    stp = States().Create(hwnd);
    Configure(hwnd, *stp, *reinterpret_cast<CREATESTRUCTA*>(lp));
    return DefWindowProcA(hwnd, msg, wp, lp);
  }
  if (!stp) return DefWindowProcA(hwnd, msg, wp, lp);
  ListState& st = *stp;
  if (HandleDropMode(hwnd, st, msg, wp, lp)) return msg == WM_MOUSEACTIVATE ? MA_NOACTIVATE : 0;

  switch (msg) {
    case WM_CREATE:
      Measure(hwnd, st);
      ApplyIntegralHeight(hwnd, st);
      UpdateScrollBar(hwnd, st);
      return 0;
    case WM_DESTROY:
      // Items are reported while the owner and the list still exist. The message then goes on to
      // DefWindowProcA.
      for (int i = 0; i < Count(st); ++i) SendDeleteItem(st, i);
      st.items.clear();
      break;
    case WM_NCDESTROY:
      ForgetScrollBars(hwnd);
      // Scroll bar data and list state are removed last, so nothing after this message finds them.
      States().Erase(hwnd);
      return DefWindowProcA(hwnd, msg, wp, lp);
    case WM_PAINT:
      return PaintWith(hwnd, [&](HDC dc) {
        // Painting is skipped while redraw is off.
        if (st.redraw) Paint(hwnd, dc, st);
      });
    case WM_ERASEBKGND:
      // Claims the background is erased; Paint covers the whole client area itself.
      return 1;
    case WM_SIZE:
      // A new size changes the page, so top is clamped again.
      st.top = std::clamp(st.top, 0, MaxTop(hwnd, st));
      UpdateScrollBar(hwnd, st);
      Refresh(hwnd, st);
      return 0;
    case WM_SETFONT:
      // Only the handle is stored; the font is never deleted here. Owner-drawn lists keep the
      // height measured at creation.
      st.font = reinterpret_cast<HFONT>(wp);
      if (!st.ownerDraw) {
        st.itemHeight = FontLineHeight(st.font);
        ApplyIntegralHeight(hwnd, st);
        UpdateScrollBar(hwnd, st);
      }
      // The low word of lParam asks for an immediate repaint.
      if (LOWORD(lp)) Refresh(hwnd, st);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(st.font);
    case WM_SETREDRAW:
      st.redraw = wp != 0;
      if (st.redraw) {
        UpdateScrollBar(hwnd, st);
        Refresh(hwnd, st);
      }
      return 0;
    case WM_ENABLE:
      Refresh(hwnd, st);
      return 0;
    case WM_GETDLGCODE:
      // Lets the list receive arrow keys and characters when it sits in a dialog.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
      st.focus = true;
      // The caret row is redrawn with its focus rectangle, or index -1 when the list is empty.
      RedrawItem(hwnd, st, Count(st) ? st.caret : -1, ODA_FOCUS);
      if (st.notify) NotifyParent(hwnd, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      st.focus = false;
      RedrawItem(hwnd, st, Count(st) ? st.caret : -1, ODA_FOCUS);
      if (st.notify) NotifyParent(hwnd, LBN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN: {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      // SetFocus can run other message handling, so the state is looked up again before using
      // `st`.
      if (!(stp = States().Find(hwnd))) return 0;
      int i = ItemAt(hwnd, st, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
      st.tracking = true;
      // Capture keeps the drag selecting even when the mouse leaves the list.
      SetCapture(hwnd);
      if (i >= 0) Select(hwnd, st, i, true);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (st.tracking) {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        int i;
        // Dragging above selects the row before top and dragging below selects the row after the
        // page, and Select scrolls it into view. With top 4 and a page of 5, a drag below picks 9.
        if (p.y < 0)
          i = st.top - 1;
        else if (p.y >= ClientHeight(hwnd))
          i = st.top + PageSize(hwnd, st);
        else
          i = st.top + p.y / std::max(1, st.itemHeight);
        // Past the last item the last one is used. Above row 0, i is -1 and nothing is selected.
        i = std::min(i, Count(st) - 1);
        if (i >= 0) Select(hwnd, st, i, true);
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      EndMouseTracking(hwnd, &st.tracking);
      return 0;
    case WM_LBUTTONDBLCLK: {
      int i = ItemAt(hwnd, st, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
      if (i >= 0) Select(hwnd, st, i, true);
      if (i >= 0 && st.notify) NotifyParent(hwnd, LBN_DBLCLK);
      return 0;
    }
    case WM_KEYDOWN: {
      int target = KeyTarget(hwnd, st, static_cast<UINT>(wp));
      if (st.wantKeys) {
        // The low word of wParam is the key and the high word the caret. A reply of -2 means the
        // owner handled it, -1 keeps the default move, and 0 or more is the index to select.
        LRESULT r = SendMessageA(st.owner, WM_VKEYTOITEM, MAKEWPARAM(wp, st.caret), reinterpret_cast<LPARAM>(hwnd));
        if (r == -2) return 0;
        if (r >= 0) target = static_cast<int>(r);
      }
      // Unhandled keys, and any key on an empty list, go to DefWindowProcA.
      if (target == -2 || Count(st) == 0) break;
      Select(hwnd, st, std::clamp(target, 0, Count(st) - 1), true);
      return 0;
    }
    case WM_CHAR: {
      // Control characters are ignored. The search starts after the current item and wraps round,
      // so pressing 'b' again and again cycles through items starting with "b".
      if (!st.hasStrings || Count(st) == 0 || wp < 0x20) return 0;
      char prefix[2] = {static_cast<char>(wp), 0};
      LRESULT i = Find(st, st.cur, reinterpret_cast<LPARAM>(prefix), false);
      if (i >= 0) Select(hwnd, st, static_cast<int>(i), true);
      return 0;
    }
    case WM_VSCROLL: {
      SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
      // The range and page match UpdateScrollBar, so scroll positions map one to one onto top
      // indexes.
      si.nMax = std::max(0, Count(st) - 1);
      si.nPage = static_cast<UINT>(PageSize(hwnd, st));
      SetTop(hwnd, st, ScrollPositionFor(LOWORD(wp), st.top, HIWORD(wp), si, 1));
      return 0;
    }

    case LB_ADDSTRING:
      return Insert(hwnd, st, -1, lp, st.sorted);
    case LB_INSERTSTRING:
      // Explicit insertion never sorts, even in a sorted list.
      return Insert(hwnd, st, static_cast<int>(wp), lp, false);
    case LB_DELETESTRING:
      return Delete(hwnd, st, static_cast<int>(wp));
    case LB_RESETCONTENT:
      Reset(hwnd, st);
      return 0;
    case LB_GETCOUNT:
      return Count(st);
    case LB_SETCURSEL: {
      int i = static_cast<int>(wp);
      // Clearing the selection with -1 still returns LB_ERR.
      if (i == -1) {
        Select(hwnd, st, -1, false);
        return LB_ERR;
      }
      if (!Valid(st, i)) return LB_ERR;
      Select(hwnd, st, i, false);
      return i;
    }
    case LB_GETCURSEL:
      return st.cur;
    case LB_GETSEL:
      // 1 for the selected item, 0 for others.
      return Valid(st, static_cast<int>(wp)) ? (static_cast<int>(wp) == st.cur) : LB_ERR;
    case LB_SETSEL:
    case LB_GETSELCOUNT:
    case LB_GETSELITEMS:
      return LB_ERR;  // single-selection list boxes only
    case LB_GETTEXT: {
      int i = static_cast<int>(wp);
      // The caller's buffer must hold the text plus its terminator. Lists without strings copy out
      // the item data instead.
      if (!Valid(st, i) || !lp) return LB_ERR;
      if (!st.hasStrings) {
        std::memcpy(reinterpret_cast<void*>(lp), &st.items[i].data, sizeof(ULONG_PTR));
        return sizeof(ULONG_PTR);
      }
      const std::string& s = st.items[i].text;
      std::memcpy(reinterpret_cast<char*>(lp), s.c_str(), s.size() + 1);
      return static_cast<LRESULT>(s.size());
    }
    case LB_GETTEXTLEN: {
      int i = static_cast<int>(wp);
      if (!Valid(st, i)) return LB_ERR;
      return st.hasStrings ? static_cast<LRESULT>(st.items[i].text.size()) : sizeof(ULONG_PTR);
    }
    case LB_SETITEMDATA: {
      int i = static_cast<int>(wp);
      if (!Valid(st, i)) return LB_ERR;
      st.items[i].data = static_cast<ULONG_PTR>(lp);
      return TRUE;
    }
    case LB_GETITEMDATA: {
      int i = static_cast<int>(wp);
      return Valid(st, i) ? static_cast<LRESULT>(st.items[i].data) : LB_ERR;
    }
    case LB_GETTOPINDEX:
      return st.top;
    case LB_SETTOPINDEX: {
      int i = static_cast<int>(wp);
      // Index 0 is also accepted on an empty list; SetTop clamps it anyway.
      if (!Valid(st, i) && !(i == 0 && Count(st) == 0)) return LB_ERR;
      SetTop(hwnd, st, i);
      return LB_OKAY;
    }
    case LB_GETITEMRECT: {
      int i = static_cast<int>(wp);
      if (!lp || (!Valid(st, i) && !(i == 0 && Count(st) == 0))) return LB_ERR;
      *reinterpret_cast<RECT*>(lp) = ItemRect(hwnd, st, i);
      return 1;
    }
    case LB_GETITEMHEIGHT:
      return st.itemHeight;
    case LB_SETITEMHEIGHT: {
      // The height is taken from the low word of lParam only. A new height changes the page, so
      // top is clamped again.
      int h = LOWORD(lp);
      if (h <= 0 || h > 255) return LB_ERR;
      st.itemHeight = h;
      st.top = std::clamp(st.top, 0, MaxTop(hwnd, st));
      UpdateScrollBar(hwnd, st);
      Refresh(hwnd, st);
      return LB_OKAY;
    }
    case LB_FINDSTRING:
      return Find(st, static_cast<int>(wp), lp, false);
    case LB_FINDSTRINGEXACT:
      return Find(st, static_cast<int>(wp), lp, true);
    case LB_SELECTSTRING: {
      LRESULT i = Find(st, static_cast<int>(wp), lp, false);
      // Selects without LBN_SELCHANGE; returns the found index or LB_ERR.
      if (i >= 0) Select(hwnd, st, static_cast<int>(i), false);
      return i;
    }
    case LB_GETCARETINDEX:
      return st.caret;
    // Moves only the focus rectangle; the selection stays.
    case LB_SETCARETINDEX: {
      int i = static_cast<int>(wp);
      if (!Valid(st, i)) return LB_ERR;
      int old = st.caret;
      st.caret = i;
      if (st.focus && old != i) {
        RedrawItem(hwnd, st, old, ODA_FOCUS);
        RedrawItem(hwnd, st, i, ODA_FOCUS);
      }
      EnsureVisible(hwnd, st, i);
      return LB_OKAY;
    }
    case LB_ITEMFROMPOINT: {
      POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      RECT rc{};
      GetClientRect(hwnd, &rc);
      // Rounds toward minus infinity above the list. With height 13, y = -1 gives -13 / 13 = -1,
      // the row before top.
      int i = st.top + (p.y >= 0 ? p.y : p.y - st.itemHeight + 1) / std::max(1, st.itemHeight);
      bool outside = !PtInRect(&rc, p) || !Valid(st, i);
      i = std::clamp(i, 0, std::max(0, Count(st) - 1));
      // The index is clamped into range (0 on an empty list). The high word is 1 when the point is
      // outside the client area or hit no item.
      return MAKELONG(i, outside ? 1 : 0);
    }
    case LB_DIR:
      return AddDirectory(hwnd, st, static_cast<UINT>(wp), reinterpret_cast<LPCSTR>(lp));
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace

// Called when a combo shows its list. Capture routes all mouse input to the list so HandleDropMode
// sees clicks outside it. buttonHeld is true when the list was opened by a button press that has
// not been released yet.
void ListBeginDropMode(HWND list, bool buttonHeld) {
  ListState* st = States().Find(list);
  if (!st) return;
  st->dropped = true;
  st->buttonHeld = buttonHeld;
  EnsureVisible(list, *st, st->cur);
  SetCapture(list);
}

void ListEndDropMode(HWND list) {
  ListState* st = States().Find(list);
  if (!st) return;
  // dropped is cleared before the capture is released, so the WM_CAPTURECHANGED this causes goes
  // to the normal handler instead of cancelling the list.
  st->dropped = false;
  st->buttonHeld = false;
  if (GetCapture() == list) ReleaseCapture();
}

void ListMoveHighlight(HWND list, int delta) {
  ListState* st = States().Find(list);
  if (!st || st->items.empty()) return;
  // With no selection, a positive delta starts from -1 so +1 lands on item 0, and a negative delta
  // starts from 0. The result is clamped and no notification is sent.
  int from = st->cur < 0 ? (delta > 0 ? -1 : 0) : st->cur;
  Select(list, *st, std::clamp(from + delta, 0, Count(*st) - 1), false);
}

// Both window classes share one procedure; Configure tells them apart by their creation data.
LRESULT CALLBACK ListBoxWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return ListProc(hwnd, msg, wp, lp); }
LRESULT CALLBACK ComboListWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return ListProc(hwnd, msg, wp, lp); }

}  // namespace platform
