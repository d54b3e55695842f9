/*
 * Answers the gallery dialog's messages. On WM_INITDIALOG it fills each control, by its id from
 * gallery.h, with sample text, list and combo items, check states and a scroll range. On
 * WM_DRAWITEM it paints the owner-drawn button. Every other message, and WM_DRAWITEM for any other
 * control, returns FALSE and is left to the dialog's default processing.
 */
#include "tests/platform/user/gallery_proc.h"

#include "platform/gdi/gdi.h"
#include "tests/platform/user/gallery.h"

namespace quendel_test {

INT_PTR CALLBACK GalleryProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG: {
      SetDlgItemTextA(dlg, IDC_SINGLE_LINE, "Single line");
      SetDlgItemTextA(dlg, IDC_MULTI_LINE,
                      "The file could not be read because the diskette was removed from the drive.\r\n"
                      "Insert it again and choose Retry.\r\nLine three.\r\nLine four.");
      for (const char* s : {"Program Manager", "Accessories", "StartUp", "Games", "Main", "Applications", "VARNOK"})
        SendDlgItemMessageA(dlg, IDC_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
      // A start of -1 searches the whole list for "Games".
      SendDlgItemMessageA(dlg, IDC_LIST, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Games"));
      for (const char* s : {"a:", "c: [DISK1]", "d:"}) {
        SendDlgItemMessageA(dlg, IDC_DROP_LIST, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        SendDlgItemMessageA(dlg, IDC_DROP_DOWN, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
      }
      SendDlgItemMessageA(dlg, IDC_DROP_LIST, CB_SETCURSEL, 1, 0);
      SetDlgItemTextA(dlg, IDC_DROP_DOWN, "Custom");
      CheckDlgButton(dlg, IDC_CHECK, BST_CHECKED);
      CheckRadioButton(dlg, IDC_RADIO_ONE, IDC_RADIO_TWO, IDC_RADIO_ONE);
      CheckDlgButton(dlg, IDC_THREE_STATE, BST_INDETERMINATE);
      // In field order: size, mask, min 0, max 100, page 20, position 30.
      SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 20, 30, 0};
      SetScrollInfo(GetDlgItem(dlg, IDC_SCROLL), SB_CTL, &si, TRUE);
      return TRUE;
    }
    case WM_DRAWITEM: {
      auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      if (d->CtlID != IDC_OWNER) return FALSE;
      // Navy while pressed (ODS_SELECTED), teal otherwise; the brush is freed right after the
      // fill.
      HBRUSH brush = CreateSolidBrush(d->itemState & ODS_SELECTED ? RGB(0, 0, 128) : RGB(0, 128, 128));
      FillRect(d->hDC, &d->rcItem, brush);
      DeleteObject(brush);
      SetBkMode(d->hDC, TRANSPARENT);
      SetTextColor(d->hDC, RGB(255, 255, 255));
      RECT r = d->rcItem;
      DrawTextA(d->hDC, "Owner", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      if (d->itemState & ODS_FOCUS) {
        // The focus rectangle sits 3 pixels inside the button's edge.
        InflateRect(&r, -3, -3);
        DrawFocusRect(d->hDC, &r);
      }
      return TRUE;
    }
    default:
      return FALSE;
  }
}

}  // namespace quendel_test
