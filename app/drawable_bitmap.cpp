/*
 * Draws bitmaps through a temporary memory context, with a transparent variant that keeps a
 * one-bit mask beside the picture. MakeMask must run before DrawTransparent can leave the
 * background showing. It also blackens the picture's transparent pixels, so plain Draw of such a
 * picture shows black there.
 */
#include "app/drawable_bitmap.h"

DrawableBitmap::DrawableBitmap() = default;
DrawableBitmap::~DrawableBitmap() = default;

void DrawableBitmap::Draw(CDC* dc, CPalette* palette, int x, int y, int width, int height,
                          int srcX, int srcY, DWORD rop) {
  CDC memory;
  memory.CreateCompatibleDC(dc);
  // The bitmap is selected for the copy, and the previous one is put back before DeleteDC so the
  // bitmap is not left in a context being deleted.
  CBitmap* previousBitmap = memory.SelectObject(this);
  CPalette* previousPalette = nullptr;
  if (palette != nullptr) {
    memory.SelectPalette(palette, FALSE);
    memory.RealizePalette();
    previousPalette = dc->SelectPalette(palette, FALSE);
    dc->RealizePalette();
  }
  // A width or height of 0 is replaced by the bitmap's own size, measured from the bitmap.
  if (width == 0) width = GetWidth();
  if (height == 0) height = GetHeight();
  dc->BitBlt(x, y, width, height, &memory, srcX, srcY, rop);
  if (palette != nullptr) dc->SelectPalette(previousPalette, FALSE);
  memory.SelectObject(previousBitmap);
  memory.DeleteDC();
}

CSize DrawableBitmap::GetSize() const {
  BITMAP info = {};
  // CBitmap::GetBitmap is not const, hence the cast. A missing handle or a failed query gives 0 by
  // 0.
  if (GetSafeHandle() == nullptr || const_cast<DrawableBitmap*>(this)->GetBitmap(&info) == 0) {
    return CSize(0, 0);
  }
  return CSize(info.bmWidth, info.bmHeight);
}

int DrawableBitmap::GetWidth() const { return GetSize().cx; }

int DrawableBitmap::GetHeight() const { return GetSize().cy; }

TransparentBitmap::TransparentBitmap() = default;
TransparentBitmap::~TransparentBitmap() = default;

void TransparentBitmap::DrawTransparent(CDC* dc, CPalette* palette, int x, int y, int width,
                                        int height, int srcX, int srcY) {
  if (m_mask.GetSafeHandle() == nullptr) {
    Draw(dc, palette, x, y, width, height, srcX, srcY, SRCCOPY);
    return;
  }
  // A monochrome source drawn into a colour context turns 1 bits into the background colour and 0
  // bits into the text colour. Here that is white where the picture is transparent and black where
  // it is opaque.
  COLORREF background = dc->SetBkColor(RGB(255, 255, 255));
  COLORREF text = dc->SetTextColor(RGB(0, 0, 0));
  m_mask.Draw(dc, nullptr, x, y, width, height, srcX, srcY, SRCAND);
  Draw(dc, palette, x, y, width, height, srcX, srcY, SRCPAINT);
  dc->SetBkColor(background);
  dc->SetTextColor(text);
}

BOOL TransparentBitmap::LoadTransparent(UINT id, COLORREF transparent) {
  if (!LoadBitmap(id)) return FALSE;
  return MakeMask(transparent);
}

BOOL TransparentBitmap::MakeMask(COLORREF transparent) {
  CSize size = GetSize();
  m_mask.DeleteObject();
  // Any earlier mask is deleted first, so MakeMask can be called again on the same object.
  if (!m_mask.CreateBitmap(size.cx, size.cy, 1, 1, nullptr)) return FALSE;

  CDC picture, mask;
  picture.CreateCompatibleDC(nullptr);
  mask.CreateCompatibleDC(nullptr);
  CBitmap* previousPicture = picture.SelectObject(this);
  CBitmap* previousMask = mask.SelectObject(&m_mask);

  picture.SetBkColor(transparent);
  // Copying colour to monochrome turns pixels equal to the source's background colour white (1)
  // and all others black (0).
  mask.BitBlt(0, 0, size.cx, size.cy, &picture, 0, 0, SRCCOPY);

  picture.SetBkColor(RGB(0, 0, 0));
  picture.SetTextColor(RGB(255, 255, 255));
  // With black background and white text, mask white becomes black and mask black becomes white.
  // The AND therefore blackens exactly the transparent pixels, which the OR in DrawTransparent
  // then leaves without effect.
  picture.BitBlt(0, 0, size.cx, size.cy, &mask, 0, 0, SRCAND);

  picture.SelectObject(previousPicture);
  mask.SelectObject(previousMask);
  picture.DeleteDC();
  mask.DeleteDC();
  return TRUE;
}
