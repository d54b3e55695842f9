/*
 * Loads up to four bitmaps per button and paints the one that matches the button's state.
 * LoadBitmaps fills the four bitmap members through LoadOne, and its UINT overload first turns ids
 * into resource names. AutoLoad derives those names from the window text, then sizes the window
 * with SizeToContent. DrawItem picks a loaded bitmap and copies it onto the item through a memory
 * DC.
 */
#include "platform/framework/bitmap_button.h"

#include "platform/framework/dc.h"

IMPLEMENT_DYNAMIC(CBitmapButton, CButton)

CBitmapButton::CBitmapButton() = default;
CBitmapButton::~CBitmapButton() = default;

namespace {

// Loads `name` into `bitmap` (emptied first); a null name leaves it empty. FALSE when
// a name was given and nothing could be loaded.
BOOL LoadOne(CBitmap& bitmap, LPCSTR name) {
  // Emptying first means a null name also clears a bitmap left from an earlier load.
  bitmap.DeleteObject();
  return name == nullptr || bitmap.LoadBitmap(name);
}

}  // namespace

BOOL CBitmapButton::LoadBitmaps(LPCSTR lpszBitmapResource, LPCSTR lpszBitmapResourceSel,
                                LPCSTR lpszBitmapResourceFocus, LPCSTR lpszBitmapResourceDisabled) {
  if (lpszBitmapResource == nullptr || !LoadOne(m_bitmap, lpszBitmapResource)) return FALSE;
  BOOL ok = LoadOne(m_bitmapSel, lpszBitmapResourceSel);
  // LoadOne stands before && so each bitmap is tried even after an earlier one failed: a missing
  // selected bitmap still lets the focus and disabled ones load, and the result is FALSE.
  ok = LoadOne(m_bitmapFocus, lpszBitmapResourceFocus) && ok;
  ok = LoadOne(m_bitmapDisabled, lpszBitmapResourceDisabled) && ok;
  return ok;
}

BOOL CBitmapButton::LoadBitmaps(UINT nIDBitmapResource, UINT nIDBitmapResourceSel, UINT nIDBitmapResourceFocus,
                                UINT nIDBitmapResourceDisabled) {
  // Id 0 becomes a null name, so that bitmap is skipped; for the released bitmap this makes the
  // load fail.
  auto name = [](UINT id) { return id != 0 ? MAKEINTRESOURCEA(id) : nullptr; };
  return LoadBitmaps(name(nIDBitmapResource), name(nIDBitmapResourceSel), name(nIDBitmapResourceFocus),
                     name(nIDBitmapResourceDisabled));
}

BOOL CBitmapButton::AutoLoad(UINT nID, CWnd* pParent) {
  // An object already attached to a window skips subclassing.
  if (m_hWnd == nullptr && !SubclassDlgItem(nID, pParent)) return FALSE;
  CString text;
  GetWindowText(text);
  if (text.IsEmpty()) return FALSE;
  // For the text "OK" this loads "OKU" and "OKD"; the null focus and disabled names clear those
  // two before the optional loads below.
  if (!LoadBitmaps(text + "U", text + "D")) return FALSE;
  // The focused and disabled pictures are optional.
  m_bitmapFocus.LoadBitmap(text + "F");
  m_bitmapDisabled.LoadBitmap(text + "X");
  SizeToContent();
  return TRUE;
}

void CBitmapButton::SizeToContent() {
  BITMAP bm{};
  // With no released bitmap the window keeps its size.
  if (m_bitmap.GetBitmap(&bm) == 0) return;
  SetWindowPos(nullptr, 0, 0, bm.bmWidth, bm.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CBitmapButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  CBitmap* pBitmap = &m_bitmap;
  UINT state = lpDIS->itemState;
  // Selected outranks focused, which outranks disabled; a state whose bitmap is not loaded falls
  // through, ending at the released bitmap.
  if ((state & ODS_SELECTED) && m_bitmapSel.m_hObject != nullptr)
    pBitmap = &m_bitmapSel;
  else if ((state & ODS_FOCUS) && m_bitmapFocus.m_hObject != nullptr)
    pBitmap = &m_bitmapFocus;
  else if ((state & ODS_DISABLED) && m_bitmapDisabled.m_hObject != nullptr)
    pBitmap = &m_bitmapDisabled;
  if (pBitmap->m_hObject == nullptr) return;

  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  CDC memDC;
  if (!memDC.CreateCompatibleDC(pDC)) return;
  CBitmap* pOld = memDC.SelectObject(pBitmap);
  if (pOld == nullptr) return;
  const RECT& r = lpDIS->rcItem;
  pDC->BitBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, &memDC, 0, 0, SRCCOPY);
  // The old bitmap goes back before memDC is destroyed, so the button's bitmap is not left
  // selected in it.
  memDC.SelectObject(pOld);
}
