// CDC: a device context of the platform with its drawing functions, and the device
// contexts that manage themselves: CPaintDC (BeginPaint/EndPaint), CClientDC and
// CWindowDC (GetDC/ReleaseDC). DCStateGuard saves a context's state and restores it
// when it goes out of scope.
//
// A CDC that made its own context (CreateCompatibleDC) deletes it in its destructor.
// SelectObject returns the object that was selected before, as the program's own object
// when it is attached to the handle and otherwise as a temporary one; null on failure.
#pragma once

#include "platform/framework/cstring.h"
#include "platform/framework/gdi_objects.h"
#include "platform/framework/geometry.h"

class CWnd;

class CDC : public CObject {
  DECLARE_DYNCREATE(CDC)
 public:
  HDC m_hDC;
  HDC m_hAttribDC;  // the same context: the platform has no separate attribute context

  CDC();
  ~CDC() override;

  operator HDC() const { return m_hDC; }
  // m_hDC, or null when called through a null pointer.
  HDC GetSafeHdc() const;
  static CDC* FromHandle(HDC hDC);
  static void DeleteTempMap();
  // FALSE when hDC is null or the object already holds a context.
  BOOL Attach(HDC hDC);
  HDC Detach();

  // A memory context compatible with pDC's device (the screen when pDC is null).
  BOOL CreateCompatibleDC(CDC* pDC);
  // Deletes a context this object made; FALSE when there is none.
  BOOL DeleteDC();
  int SaveDC();
  BOOL RestoreDC(int nSavedDC);

  // ---- Objects ----------------------------------------------------------------------------
  CPen* SelectObject(CPen* pPen);
  CBrush* SelectObject(CBrush* pBrush);
  CFont* SelectObject(CFont* pFont);
  CBitmap* SelectObject(CBitmap* pBitmap);
  CGdiObject* SelectObject(CGdiObject* pObject);
  // The clipping region: returns the region type, ERROR on failure.
  int SelectObject(CRgn* pRgn);
  CGdiObject* SelectStockObject(int nIndex);
  CPalette* SelectPalette(CPalette* pPalette, BOOL bForceBackground);
  // The number of system palette entries that changed; GDI_ERROR on failure.
  UINT RealizePalette();
  CPen* GetCurrentPen() const;
  CBrush* GetCurrentBrush() const;
  CFont* GetCurrentFont() const;
  CBitmap* GetCurrentBitmap() const;

  // ---- Attributes ---------------------------------------------------------------------------
  COLORREF SetTextColor(COLORREF crColor);
  COLORREF GetTextColor() const;
  COLORREF SetBkColor(COLORREF crColor);
  COLORREF GetBkColor() const;
  int SetBkMode(int nBkMode);
  int GetBkMode() const;
  UINT SetTextAlign(UINT nFlags);
  UINT GetTextAlign() const;
  int SetROP2(int nDrawMode);
  int SetStretchBltMode(int nStretchMode);
  int GetDeviceCaps(int nIndex) const;
  CPoint SetViewportOrg(int x, int y);
  CPoint GetViewportOrg() const;
  CPoint SetWindowOrg(int x, int y);
  void LPtoDP(LPPOINT lpPoints, int nCount = 1) const;
  void DPtoLP(LPPOINT lpPoints, int nCount = 1) const;

  // ---- Clipping -----------------------------------------------------------------------------
  int IntersectClipRect(int x1, int y1, int x2, int y2);
  int IntersectClipRect(LPCRECT lpRect);
  int ExcludeClipRect(int x1, int y1, int x2, int y2);
  int ExcludeClipRect(LPCRECT lpRect);
  int SelectClipRgn(CRgn* pRgn);
  int GetClipBox(LPRECT lpRect) const;

  // ---- Drawing ------------------------------------------------------------------------------
  void FillRect(LPCRECT lpRect, CBrush* pBrush);
  // Fills with a solid colour without a brush; leaves the background colour set to it.
  void FillSolidRect(LPCRECT lpRect, COLORREF clr);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
  void FrameRect(LPCRECT lpRect, CBrush* pBrush);
  void InvertRect(LPCRECT lpRect);
  void DrawFocusRect(LPCRECT lpRect);
  BOOL Rectangle(int x1, int y1, int x2, int y2);
  BOOL Rectangle(LPCRECT lpRect);
  BOOL Ellipse(int x1, int y1, int x2, int y2);
  BOOL Ellipse(LPCRECT lpRect);
  // Return the previous current position.
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(POINT point);
  BOOL LineTo(int x, int y);
  BOOL LineTo(POINT point);
  COLORREF GetPixel(int x, int y) const;
  COLORREF SetPixel(int x, int y, COLORREF crColor);
  BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);
  BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                  int nSrcHeight, DWORD dwRop);
  BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop);
  BOOL DrawIcon(int x, int y, HICON hIcon);
  BOOL DrawIcon(POINT point, HICON hIcon);

  // ---- Text ---------------------------------------------------------------------------------
  BOOL TextOut(int x, int y, LPCSTR lpszString, int nCount);
  BOOL TextOut(int x, int y, const CString& str);
  BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCSTR lpszString, UINT nCount, LPINT lpDxWidths);
  BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, LPINT lpDxWidths);
  // The height of the text drawn, 0 on failure.
  int DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat);
  int DrawText(const CString& str, LPRECT lpRect, UINT nFormat);
  // Width and height of the text in the selected font; 0,0 on failure.
  CSize GetTextExtent(LPCSTR lpszString, int nCount) const;
  CSize GetTextExtent(const CString& str) const;
  BOOL GetTextMetrics(LPTEXTMETRIC lpMetrics) const;
};

// The context of a WM_PAINT handler: BeginPaint on construction, EndPaint on
// destruction. Throws CResourceException* when BeginPaint fails.
class CPaintDC : public CDC {
  DECLARE_DYNAMIC(CPaintDC)
 public:
  explicit CPaintDC(CWnd* pWnd);
  ~CPaintDC() override;
  PAINTSTRUCT m_ps;

 protected:
  HWND m_hWnd;
};

// The client area (or, with a null window, the screen); released on destruction.
// Throws CResourceException* when no context can be had.
class CClientDC : public CDC {
  DECLARE_DYNAMIC(CClientDC)
 public:
  explicit CClientDC(CWnd* pWnd);
  ~CClientDC() override;

 protected:
  HWND m_hWnd;
};

// The whole window, frame included; released on destruction. Throws
// CResourceException* when no context can be had.
class CWindowDC : public CDC {
  DECLARE_DYNAMIC(CWindowDC)
 public:
  explicit CWindowDC(CWnd* pWnd);
  ~CWindowDC() override;

 protected:
  HWND m_hWnd;
};

// Saves a device context's state (selected objects, colours, modes, origins,
// clipping) and restores it when the guard goes, on every way out of the scope.
class DCStateGuard {
 public:
  explicit DCStateGuard(CDC* pDC) : DCStateGuard(pDC != nullptr ? pDC->m_hDC : nullptr) {}
  explicit DCStateGuard(HDC hDC) : m_hDC(hDC), m_nSavedDC(hDC != nullptr ? ::SaveDC(hDC) : 0) {}
  ~DCStateGuard() {
    if (m_nSavedDC > 0) ::RestoreDC(m_hDC, m_nSavedDC);
  }
  DCStateGuard(const DCStateGuard&) = delete;
  DCStateGuard& operator=(const DCStateGuard&) = delete;
  // FALSE when the state could not be saved (then nothing is restored).
  BOOL IsSaved() const { return m_nSavedDC > 0; }

 private:
  HDC m_hDC;
  int m_nSavedDC;
};
