// CBitmapButton: an owner-drawn button (BS_OWNERDRAW) that shows a bitmap for each of
// its states: released, pressed (selected), focused and disabled.
//
// AutoLoad ties the object to a button of a dialog and loads the bitmaps named after
// the button's text: for the text "MINIMUM", "MINIMUMU" (released) and "MINIMUMD"
// (pressed), and "MINIMUMF" (focused) and "MINIMUMX" (disabled) when the program has
// them. The button takes the size of its released bitmap.
#pragma once

#include "platform/framework/controls.h"
#include "platform/framework/gdi_objects.h"

class CBitmapButton : public CButton {
  DECLARE_DYNAMIC(CBitmapButton)
 public:
  CBitmapButton();
  ~CBitmapButton() override;

  // Loads the bitmaps of the program's resources; null names are skipped. FALSE when
  // the released bitmap or any other named one cannot be loaded (the bitmaps loaded
  // before stay).
  BOOL LoadBitmaps(LPCSTR lpszBitmapResource, LPCSTR lpszBitmapResourceSel = NULL,
                   LPCSTR lpszBitmapResourceFocus = NULL, LPCSTR lpszBitmapResourceDisabled = NULL);
  BOOL LoadBitmaps(UINT nIDBitmapResource, UINT nIDBitmapResourceSel = 0, UINT nIDBitmapResourceFocus = 0,
                   UINT nIDBitmapResourceDisabled = 0);
  // Subclasses button nID of pParent and loads its bitmaps (above). FALSE when there is
  // no such button, its text is empty, or the "U" or "D" bitmap is missing.
  BOOL AutoLoad(UINT nID, CWnd* pParent);
  // Resizes the button to its released bitmap.
  void SizeToContent();

  // Draws the bitmap for the state: pressed, else focused, else disabled (each when
  // loaded), else released.
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

 protected:
  CBitmap m_bitmap;
  CBitmap m_bitmapSel;
  CBitmap m_bitmapFocus;
  CBitmap m_bitmapDisabled;
};
