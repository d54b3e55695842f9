// The framework's GDI objects: CGdiObject and its pens, brushes, fonts, bitmaps,
// palettes and regions. An object owns its handle: the destructor deletes it (a stock
// object is left alone by the platform). The Create functions return FALSE on failure
// and leave the object empty; the constructors that create throw CResourceException*.
//
// FromHandle returns the object attached to a handle, or a temporary one of the class
// that matches the handle's kind (deleted at the application's next idle time, its
// handle left alone). The typed FromHandle functions return null for a handle of
// another kind.
#pragma once

#include "platform/framework/object.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/resource.h"
#include "platform/user/user.h"

class CDC;

class CGdiObject : public CObject {
  DECLARE_DYNCREATE(CGdiObject)
 public:
  HGDIOBJ m_hObject;

  CGdiObject();
  ~CGdiObject() override;

  operator HGDIOBJ() const { return m_hObject; }
  // m_hObject, or null when called through a null pointer.
  HGDIOBJ GetSafeHandle() const;

  static CGdiObject* FromHandle(HGDIOBJ hObject);
  static void DeleteTempMap();

  // FALSE when hObject is null or the object already holds a handle.
  BOOL Attach(HGDIOBJ hObject);
  HGDIOBJ Detach();
  // Deletes the handle; FALSE when there is none or the platform refuses (the object
  // is still selected into a device context: the handle is then kept).
  BOOL DeleteObject();

  // GetObjectA of the handle: the bytes stored, 0 on failure.
  int GetObject(int nCount, LPVOID lpObject) const;
  // OBJ_PEN, OBJ_BRUSH, ...; 0 without a handle.
  UINT GetObjectType() const;
  // Holds the stock object nIndex (GetStockObject). FALSE for an unknown index.
  BOOL CreateStockObject(int nIndex);
  BOOL UnrealizeObject();
};

class CPen : public CGdiObject {
  DECLARE_DYNAMIC(CPen)
 public:
  CPen();
  CPen(int nPenStyle, int nWidth, COLORREF crColor);
  ~CPen() override;
  static CPen* FromHandle(HPEN hPen);
  operator HPEN() const { return static_cast<HPEN>(m_hObject); }
  BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
  BOOL CreatePenIndirect(LPLOGPEN lpLogPen);
  int GetLogPen(LOGPEN* pLogPen) const;
};

class CBrush : public CGdiObject {
  DECLARE_DYNAMIC(CBrush)
 public:
  CBrush();
  explicit CBrush(COLORREF crColor);
  ~CBrush() override;
  static CBrush* FromHandle(HBRUSH hBrush);
  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
  BOOL CreateSolidBrush(COLORREF crColor);
  BOOL CreateBrushIndirect(const LOGBRUSH* lpLogBrush);
  // A new solid brush of the system colour nIndex.
  BOOL CreateSysColorBrush(int nIndex);
  int GetLogBrush(LOGBRUSH* pLogBrush) const;
};

class CFont : public CGdiObject {
  DECLARE_DYNAMIC(CFont)
 public:
  CFont();
  ~CFont() override;
  static CFont* FromHandle(HFONT hFont);
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }
  BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                  BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                  BYTE nQuality, BYTE nPitchAndFamily, LPCSTR lpszFacename);
  BOOL CreateFontIndirect(const LOGFONT* lpLogFont);
  // A font nPointSize tenths of a point high (120 is 12 points) for the device of pDC,
  // or of the screen when pDC is null.
  BOOL CreatePointFont(int nPointSize, LPCSTR lpszFaceName, CDC* pDC = NULL);
  // lfHeight in tenths of a point, converted as CreatePointFont does.
  BOOL CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC = NULL);
  int GetLogFont(LOGFONT* pLogFont) const;
};

class CBitmap : public CGdiObject {
  DECLARE_DYNAMIC(CBitmap)
 public:
  CBitmap();
  ~CBitmap() override;
  static CBitmap* FromHandle(HBITMAP hBitmap);
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
  // A bitmap resource of the program (AfxGetResourceHandle) by name or id.
  BOOL LoadBitmap(LPCSTR lpszResourceName);
  BOOL LoadBitmap(UINT nIDResource);
  BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits);
  BOOL CreateBitmapIndirect(LPBITMAP lpBitmap);
  BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
  // The BITMAP description: the bytes stored, 0 without a bitmap.
  int GetBitmap(BITMAP* pBitMap) const;
};

class CPalette : public CGdiObject {
  DECLARE_DYNAMIC(CPalette)
 public:
  CPalette();
  ~CPalette() override;
  static CPalette* FromHandle(HPALETTE hPalette);
  operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }
  BOOL CreatePalette(LPLOGPALETTE lpLogPalette);
  // The number of entries; 0 without a palette.
  int GetEntryCount() const;
  UINT GetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors) const;
  UINT SetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors);
  UINT GetNearestPaletteIndex(COLORREF crColor) const;
};

class CRgn : public CGdiObject {
  DECLARE_DYNAMIC(CRgn)
 public:
  CRgn();
  ~CRgn() override;
  static CRgn* FromHandle(HRGN hRgn);
  operator HRGN() const { return static_cast<HRGN>(m_hObject); }
  BOOL CreateRectRgn(int x1, int y1, int x2, int y2);
  BOOL CreateRectRgnIndirect(LPCRECT lpRect);
  // The region type of the result (NULLREGION, SIMPLEREGION, COMPLEXREGION), ERROR on failure.
  int CombineRgn(CRgn* pRgn1, CRgn* pRgn2, int nCombineMode);
  int OffsetRgn(int x, int y);
  int GetRgnBox(LPRECT lpRect) const;
  BOOL PtInRegion(int x, int y) const;
  BOOL PtInRegion(POINT point) const;
};
