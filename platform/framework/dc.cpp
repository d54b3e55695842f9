/*
 * Wraps a platform device context in CDC and forwards each drawing, attribute and clipping call to
 * the matching GDI function on m_hDC. A handle map ties handles to objects: Attach registers an
 * object as the permanent owner of its handle, Detach removes it, and FromHandle returns that
 * owner or makes a temporary CDC for DeleteTempMap to discard. Selection calls turn the previously
 * selected GDI handle back into an object through CGdiObject::FromHandle. CPaintDC, CClientDC and
 * CWindowDC take a context in their constructors and detach it in their destructors before handing
 * it back, so ~CDC never deletes it.
 */
#include "platform/framework/dc.h"

#include <memory>

#include "platform/framework/exceptions.h"
#include "platform/framework/handle_map.h"
#include "platform/framework/wnd.h"

namespace {

// Built on first use and never destroyed. The callback clears both handles of the CDC passed to
// it; ~CDC deletes only a non-null m_hDC, so it then leaves that context alone.
platform::HandleMap<CDC, HDC>& DCMap() {
  static auto* map = new platform::HandleMap<CDC, HDC>([](CDC* dc) { dc->m_hDC = dc->m_hAttribDC = nullptr; });
  return *map;
}

// A null object gives a null handle, so callers can pass null straight through to GDI.
HGDIOBJ HandleOf(const CGdiObject* object) { return object != nullptr ? object->m_hObject : nullptr; }

// A self-managing context takes the context the platform gave it, or throws.
void TakeOrThrow(CDC* dc, HDC hDC) {
  // When this throws from a constructor, C++ skips that class's destructor, so no EndPaint or
  // ReleaseDC follows for a context that was never taken.
  if (hDC == nullptr || !dc->Attach(hDC)) AfxThrowResourceException();
}

template <class T>
T* Previous(HGDIOBJ old) {
  // FromHandle gives the program's own object or a temporary one; dynamic_cast yields null when
  // that object is not a T.
  CGdiObject* object = CGdiObject::FromHandle(old);
  return dynamic_cast<T*>(object);
}

}  // namespace

IMPLEMENT_DYNCREATE(CDC, CObject)

CDC::CDC() : m_hDC(nullptr), m_hAttribDC(nullptr) {}

CDC::~CDC() {
  // The destructors of the derived contexts run first and detach, so m_hDC is null here for them;
  // any context still attached at this point is deleted.
  if (m_hDC != nullptr) ::DeleteDC(Detach());
}

HDC CDC::GetSafeHdc() const {
  const CDC* self = this;
  // The empty asm with a "+r" constraint hides self's value from the optimizer, which could
  // otherwise assume this is never null and remove the test below.
  asm("" : "+r"(self));  // see CWnd::GetSafeHwnd
  return self == nullptr ? nullptr : self->m_hDC;
}

CDC* CDC::FromHandle(HDC hDC) {
  // The factory runs only for a handle the map has no object for. It fills the fields directly,
  // because Attach would register the new object as permanent.
  return DCMap().FromHandle(hDC, [](HDC h) {
    auto dc = std::make_unique<CDC>();
    dc->m_hDC = dc->m_hAttribDC = h;
    return dc;
  });
}

void CDC::DeleteTempMap() {
  DCMap().DeleteTemporary();
}

BOOL CDC::Attach(HDC hDC) {
  // Refusing a second context means an object never owns two handles in the map at once.
  if (hDC == nullptr || m_hDC != nullptr) return FALSE;
  m_hDC = m_hAttribDC = hDC;
  DCMap().SetPermanent(hDC, this);
  return TRUE;
}

HDC CDC::Detach() {
  HDC hDC = m_hDC;
  // Only the map entry and the fields are cleared; the context itself stays alive and is returned
  // to the caller to release or delete.
  if (hDC != nullptr) DCMap().RemovePermanent(hDC, this);
  m_hDC = m_hAttribDC = nullptr;
  return hDC;
}

BOOL CDC::CreateCompatibleDC(CDC* pDC) {
  if (m_hDC != nullptr) return FALSE;
  // A null pDC passes a null handle, for which GDI makes a context compatible with the screen.
  HDC hDC = ::CreateCompatibleDC(pDC != nullptr ? pDC->m_hDC : nullptr);
  return hDC != nullptr && Attach(hDC);
}

BOOL CDC::DeleteDC() {
  if (m_hDC == nullptr) return FALSE;
  // Detach runs first, so the map drops the handle before GDI deletes it.
  return ::DeleteDC(Detach());
}

int CDC::SaveDC() { return ::SaveDC(m_hDC); }
BOOL CDC::RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }

// ---- Objects ----------------------------------------------------------------------------------

CPen* CDC::SelectObject(CPen* pPen) { return Previous<CPen>(::SelectObject(m_hDC, HandleOf(pPen))); }
CBrush* CDC::SelectObject(CBrush* pBrush) { return Previous<CBrush>(::SelectObject(m_hDC, HandleOf(pBrush))); }
CFont* CDC::SelectObject(CFont* pFont) { return Previous<CFont>(::SelectObject(m_hDC, HandleOf(pFont))); }
CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
  return Previous<CBitmap>(::SelectObject(m_hDC, HandleOf(pBitmap)));
}
CGdiObject* CDC::SelectObject(CGdiObject* pObject) {
  return CGdiObject::FromHandle(::SelectObject(m_hDC, HandleOf(pObject)));
}
int CDC::SelectObject(CRgn* pRgn) {
  HGDIOBJ result = ::SelectObject(m_hDC, HandleOf(pRgn));
  // Selecting a region returns its type (such as SIMPLEREGION) instead of a handle, so the value
  // is cast back to an int; HGDI_ERROR becomes ERROR.
  return result == HGDI_ERROR ? ERROR : static_cast<int>(reinterpret_cast<INT_PTR>(result));
}
CGdiObject* CDC::SelectStockObject(int nIndex) {
  HGDIOBJ stock = ::GetStockObject(nIndex);
  // An invalid stock index gives a null handle, and then nothing is selected.
  return stock != nullptr ? CGdiObject::FromHandle(::SelectObject(m_hDC, stock)) : nullptr;
}
CPalette* CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground) {
  HPALETTE hPalette = pPalette != nullptr ? static_cast<HPALETTE>(pPalette->m_hObject) : nullptr;
  // Palettes go through ::SelectPalette rather than SelectObject; the previous palette is wrapped
  // the same way as the other objects.
  return Previous<CPalette>(::SelectPalette(m_hDC, hPalette, bForceBackground));
}
UINT CDC::RealizePalette() { return ::RealizePalette(m_hDC); }
// These read the current selection without changing it and wrap the handle as the Select calls do.
CPen* CDC::GetCurrentPen() const { return Previous<CPen>(::GetCurrentObject(m_hDC, OBJ_PEN)); }
CBrush* CDC::GetCurrentBrush() const { return Previous<CBrush>(::GetCurrentObject(m_hDC, OBJ_BRUSH)); }
CFont* CDC::GetCurrentFont() const { return Previous<CFont>(::GetCurrentObject(m_hDC, OBJ_FONT)); }
CBitmap* CDC::GetCurrentBitmap() const { return Previous<CBitmap>(::GetCurrentObject(m_hDC, OBJ_BITMAP)); }

// ---- Attributes and clipping -------------------------------------------------------------------

COLORREF CDC::SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }
COLORREF CDC::GetTextColor() const { return ::GetTextColor(m_hDC); }
COLORREF CDC::SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }
COLORREF CDC::GetBkColor() const { return ::GetBkColor(m_hDC); }
int CDC::SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
int CDC::GetBkMode() const { return ::GetBkMode(m_hDC); }
UINT CDC::SetTextAlign(UINT nFlags) { return ::SetTextAlign(m_hDC, nFlags); }
UINT CDC::GetTextAlign() const { return ::GetTextAlign(m_hDC); }
int CDC::SetROP2(int nDrawMode) { return ::SetROP2(m_hDC, nDrawMode); }
int CDC::SetStretchBltMode(int nStretchMode) { return ::SetStretchBltMode(m_hDC, nStretchMode); }
int CDC::GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hDC, nIndex); }

CPoint CDC::SetViewportOrg(int x, int y) {
  POINT old{};
  ::SetViewportOrgEx(m_hDC, x, y, &old);
  // old is zero-initialised, so a failed call returns (0,0) rather than uninitialised values.
  return old;
}
CPoint CDC::GetViewportOrg() const {
  POINT org{};
  ::GetViewportOrgEx(m_hDC, &org);
  return org;
}
CPoint CDC::SetWindowOrg(int x, int y) {
  POINT old{};
  ::SetWindowOrgEx(m_hDC, x, y, &old);
  return old;
}
void CDC::LPtoDP(LPPOINT lpPoints, int nCount) const { ::LPtoDP(m_hDC, lpPoints, nCount); }
void CDC::DPtoLP(LPPOINT lpPoints, int nCount) const { ::DPtoLP(m_hDC, lpPoints, nCount); }

int CDC::IntersectClipRect(int x1, int y1, int x2, int y2) { return ::IntersectClipRect(m_hDC, x1, y1, x2, y2); }
// The rectangle overloads pass the edges as left, top, right, bottom; the pointer must not be
// null.
int CDC::IntersectClipRect(LPCRECT r) { return IntersectClipRect(r->left, r->top, r->right, r->bottom); }
int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2) { return ::ExcludeClipRect(m_hDC, x1, y1, x2, y2); }
int CDC::ExcludeClipRect(LPCRECT r) { return ExcludeClipRect(r->left, r->top, r->right, r->bottom); }
int CDC::SelectClipRgn(CRgn* pRgn) {
  return ::SelectClipRgn(m_hDC, pRgn != nullptr ? static_cast<HRGN>(pRgn->m_hObject) : nullptr);
}
int CDC::GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }

// ---- Drawing ---------------------------------------------------------------------------------------

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush) {
  ::FillRect(m_hDC, lpRect, pBrush != nullptr ? static_cast<HBRUSH>(pBrush->m_hObject) : nullptr);
}
// ExtTextOut with ETO_OPAQUE and no characters paints only the rectangle, in the background colour
// set just before.
void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
  ::SetBkColor(m_hDC, clr);
  ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, lpRect, "", 0, nullptr);
}
void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
  // Width and height become the right and bottom edges: (10, 20, 30, 40) fills from 10,20 to
  // 40,60.
  RECT r{x, y, x + cx, y + cy};
  FillSolidRect(&r, clr);
}
void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush) {
  ::FrameRect(m_hDC, lpRect, pBrush != nullptr ? static_cast<HBRUSH>(pBrush->m_hObject) : nullptr);
}
void CDC::InvertRect(LPCRECT lpRect) { ::InvertRect(m_hDC, lpRect); }
void CDC::DrawFocusRect(LPCRECT lpRect) { ::DrawFocusRect(m_hDC, lpRect); }
BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
BOOL CDC::Rectangle(LPCRECT r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
BOOL CDC::Ellipse(int x1, int y1, int x2, int y2) { return ::Ellipse(m_hDC, x1, y1, x2, y2); }
BOOL CDC::Ellipse(LPCRECT r) { return Ellipse(r->left, r->top, r->right, r->bottom); }
CPoint CDC::MoveTo(int x, int y) {
  POINT old{};
  ::MoveToEx(m_hDC, x, y, &old);
  return old;
}
CPoint CDC::MoveTo(POINT point) { return MoveTo(point.x, point.y); }
BOOL CDC::LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
BOOL CDC::LineTo(POINT point) { return LineTo(point.x, point.y); }
COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
COLORREF CDC::SetPixel(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor); }

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop) {
  return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC != nullptr ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, dwRop);
}
BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                     int nSrcHeight, DWORD dwRop) {
  return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC != nullptr ? pSrcDC->m_hDC : nullptr, xSrc, ySrc,
                      nSrcWidth, nSrcHeight, dwRop);
}
BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) {
  return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
}
BOOL CDC::DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
BOOL CDC::DrawIcon(POINT point, HICON hIcon) { return DrawIcon(point.x, point.y, hIcon); }

// ---- Text -----------------------------------------------------------------------------------------

BOOL CDC::TextOut(int x, int y, LPCSTR lpszString, int nCount) { return ::TextOutA(m_hDC, x, y, lpszString, nCount); }
BOOL CDC::TextOut(int x, int y, const CString& str) { return TextOut(x, y, str, str.GetLength()); }
BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCSTR lpszString, UINT nCount,
                     LPINT lpDxWidths) {
  return ::ExtTextOutA(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
}
BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, LPINT lpDxWidths) {
  return ExtTextOut(x, y, nOptions, lpRect, str, static_cast<UINT>(str.GetLength()), lpDxWidths);
}
int CDC::DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
  return ::DrawTextA(m_hDC, lpszString, nCount, lpRect, nFormat);
}
int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat) {
  return DrawText(str, str.GetLength(), lpRect, nFormat);
}
CSize CDC::GetTextExtent(LPCSTR lpszString, int nCount) const {
  SIZE size{0, 0};
  // On failure the size is reported as 0,0 rather than whatever GDI left in size.
  if (!::GetTextExtentPoint32A(m_hDC, lpszString, nCount, &size)) return CSize(0, 0);
  return size;
}
CSize CDC::GetTextExtent(const CString& str) const { return GetTextExtent(str, str.GetLength()); }
BOOL CDC::GetTextMetrics(LPTEXTMETRIC lpMetrics) const { return ::GetTextMetricsA(m_hDC, lpMetrics); }

// ---- Self-managing contexts ---------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CPaintDC, CDC)

CPaintDC::CPaintDC(CWnd* pWnd) : m_ps{}, m_hWnd(pWnd != nullptr ? pWnd->m_hWnd : nullptr) {
  // BeginPaint fills m_ps, and EndPaint needs the same structure in the destructor.
  TakeOrThrow(this, ::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC() {
  // Detach comes first so that ~CDC, which runs after this body, finds no context and does not
  // delete the one BeginPaint handed out.
  Detach();
  ::EndPaint(m_hWnd, &m_ps);
}

IMPLEMENT_DYNAMIC(CClientDC, CDC)

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd != nullptr ? pWnd->m_hWnd : nullptr) {
  // A null window gives GetDC(nullptr), which is a context for the whole screen.
  TakeOrThrow(this, ::GetDC(m_hWnd));
}

// Detach both unregisters the handle and returns it for ReleaseDC, leaving ~CDC nothing to delete.
CClientDC::~CClientDC() { ::ReleaseDC(m_hWnd, Detach()); }

IMPLEMENT_DYNAMIC(CWindowDC, CDC)

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(pWnd != nullptr ? pWnd->m_hWnd : nullptr) {
  // GetWindowDC covers the non-client area as well as the client area.
  TakeOrThrow(this, ::GetWindowDC(m_hWnd));
}

CWindowDC::~CWindowDC() { ::ReleaseDC(m_hWnd, Detach()); }
