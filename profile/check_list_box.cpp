/*
 * Owner-drawn list box whose item data are ComponentGroup pointers. Drawing reads each group's
 * m_bCheckMark and input flips it through Toggle, so the mark lives in the group rather than in
 * the control. Every item gets the height of "M", which lets ItemFromPoint find rows by arithmetic
 * on item 0's height.
 */
#include "profile/check_list_box.h"

#include "profile/component_group_map.h"

BEGIN_MESSAGE_MAP(CheckListBox, CListBox)
  ON_WM_LBUTTONDOWN()
  ON_WM_CHAR()
END_MESSAGE_MAP()

CheckListBox::CheckListBox() = default;

CheckListBox::~CheckListBox() = default;

int CheckListBox::LetterHeight() const {
  // The window's own DC is used because MEASUREITEMSTRUCT carries none; it is released on the only
  // path that got one.
  HDC dc = ::GetDC(m_hWnd);
  if (dc == nullptr) return 0;
  SIZE size{0, 0};
  ::GetTextExtentPointA(dc, "M", 1, &size);
  ::ReleaseDC(m_hWnd, dc);
  return size.cy;
}

void CheckListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
  lpMeasureItemStruct->itemHeight = static_cast<UINT>(LetterHeight());
}

CRect CheckListBox::CheckBoxRect(int index) const {
  CRect item;
  GetItemRect(index, &item);
  // A square whose side is the item height minus 4: an item from top 0 to bottom 16 at left 0
  // gives the box (2,2)-(14,14).
  return CRect(item.left + 2, item.top + 2, item.left + (item.bottom - item.top) - 2, item.bottom - 2);
}

int CheckListBox::ItemFromPoint(CPoint point) const {
  CRect client;
  GetClientRect(&client);
  if (!client.PtInRect(point)) return -1;
  int height = GetItemHeight(0);
  if (height <= 0) return -1;
  // All rows share one height, so with height 16 and top index 3 a point at y 40 is item 40 / 16 +
  // 3 = 5; a point below the last item gives -1.
  int index = point.y / height + GetTopIndex();
  return index < GetCount() ? index : -1;
}

void CheckListBox::Toggle(int index) {
  if (index < 0 || index >= GetCount()) return;
  auto* group = static_cast<ComponentGroup*>(GetItemDataPtr(index));
  if (group == nullptr) return;
  group->m_bCheckMark = group->m_bCheckMark ? 0 : 1;
  CRect item;
  GetItemRect(index, &item);
  InvalidateRect(&item, FALSE);
}

void CheckListBox::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  // Focus-only changes are not redrawn, and an empty list sends item -1.
  if (!(lpDIS->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) return;
  if (lpDIS->itemID == static_cast<UINT>(-1)) return;
  HDC dc = lpDIS->hDC;
  const int index = static_cast<int>(lpDIS->itemID);
  const bool selected = (lpDIS->itemState & ODS_SELECTED) != 0;
  COLORREF text = ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
  COLORREF back = ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  RECT item = lpDIS->rcItem;
  CRect box = CheckBoxRect(index);
  SIZE letter{0, 0};
  ::GetTextExtentPointA(dc, "M", 1, &letter);
  // Centres the text vertically: an item 16 high with "M" 13 high gives 1; a letter taller than
  // the item is clamped to 0.
  int yOffset = (item.bottom - item.top - letter.cy) / 2;
  if (yOffset < 0) yOffset = 0;
  int xOffset = 2 * ::GetSystemMetrics(SM_CXDLGFRAME) + (box.right - box.left);

  ::SetTextColor(dc, text);
  ::SetBkColor(dc, back);
  CString title;
  GetText(index, title);
  ::ExtTextOutA(dc, item.left + xOffset, item.top + yOffset, ETO_OPAQUE, &item, title, title.GetLength(), nullptr);

  HPEN pen = ::CreatePen(PS_SOLID, 1, ::GetTextColor(dc));
  // The null brush keeps Rectangle from filling the box, so only its outline is drawn over the
  // background that ETO_OPAQUE painted.
  HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
  HGDIOBJ oldPen = ::SelectObject(dc, pen);
  ::Rectangle(dc, box.left, box.top, box.right, box.bottom);
  auto* group = reinterpret_cast<ComponentGroup*>(lpDIS->itemData);
  if (group != nullptr && group->m_bCheckMark) {
    ::MoveToEx(dc, box.left, box.top, nullptr);
    ::LineTo(dc, box.right, box.bottom);
    ::MoveToEx(dc, box.left, box.bottom - 1, nullptr);
    ::LineTo(dc, box.right, box.top - 1);
  }
  ::SelectObject(dc, oldBrush);
  ::SelectObject(dc, oldPen);
  ::DeleteObject(pen);
}

void CheckListBox::OnLButtonDown(UINT nFlags, CPoint point) {
  int index = ItemFromPoint(point);
  if (index >= 0 && CheckBoxRect(index).PtInRect(point)) {
    Toggle(index);
    return;
  }
  CListBox::OnLButtonDown(nFlags, point);
}

void CheckListBox::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == ' ') {
    int current = GetCurSel();
    if (current != LB_ERR) Toggle(current);
    return;
  }
  CListBox::OnChar(nChar, nRepCnt, nFlags);
}
