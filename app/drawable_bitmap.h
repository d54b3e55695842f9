// Bitmaps that draw themselves: DrawableBitmap with a raster operation, TransparentBitmap
// through a monochrome mask so that one colour of the picture lets the background show.
#pragma once

#include "platform/framework/framework.h"

class DrawableBitmap : public CBitmap {
 public:
  DrawableBitmap();
  ~DrawableBitmap() override;

  // Copies the bitmap onto `dc` at x,y with the raster operation `rop`, from srcX,srcY of
  // the bitmap; a width or height of 0 means the bitmap's own. With a palette, the palette
  // is selected and realized in both contexts for the copy.
  virtual void Draw(CDC* dc, CPalette* palette, int x, int y, int width, int height, int srcX,
                    int srcY, DWORD rop);

  int GetWidth() const;
  int GetHeight() const;
  // Width and height at once; 0 by 0 without a bitmap.
  CSize GetSize() const;
};

class TransparentBitmap : public DrawableBitmap {
 public:
  TransparentBitmap();
  ~TransparentBitmap() override;

  // Draws the picture so that its transparent colour leaves `dc` unchanged: the mask
  // blackens the opaque part (AND), the picture is combined with OR. Without a mask the
  // picture is copied as it is.
  virtual void DrawTransparent(CDC* dc, CPalette* palette, int x, int y, int width, int height,
                               int srcX, int srcY);

  // Loads the bitmap resource `id` of the program and makes its mask. Returns false when
  // the bitmap cannot be loaded; otherwise what MakeMask returns.
  BOOL LoadTransparent(UINT id, COLORREF transparent);
  // Makes the mask (white where the picture has the transparent colour, black elsewhere)
  // and turns the transparent pixels of the picture black. Returns false when the mask
  // bitmap cannot be created.
  BOOL MakeMask(COLORREF transparent);

  DrawableBitmap m_mask;
};
