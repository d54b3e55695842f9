// A list box of component groups, each with a check mark in a square box left of its
// title. The mark lives in the group (ComponentGroup::m_bCheckMark, the item's data);
// a click in the box or the space bar toggles it.
#pragma once

#include "platform/framework/framework.h"

class CheckListBox : public CListBox {
 public:
  CheckListBox();
  ~CheckListBox() override;

  // The height of "M" in the list box's device context.
  void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
  // The title in the item's colours, then the box with a cross when the group is checked.
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

  // Flips the item's check mark and redraws the item.
  void Toggle(int index);
  // The item under a point of the client area, or -1.
  int ItemFromPoint(CPoint point) const;
  // The item's check box: its rectangle reduced to a square inset by 2.
  CRect CheckBoxRect(int index) const;

 protected:
  // A press in an item's box toggles it and does nothing else.
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  // Space toggles the current item.
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  DECLARE_MESSAGE_MAP()

 private:
  // The height of "M" in this window's device context; 0 when it cannot be measured.
  int LetterHeight() const;
};
