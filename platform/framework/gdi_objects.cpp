/*
 * Implements the GDI object wrappers and the map between GDI handles and wrapper objects. Attach
 * records an object as the permanent owner of a handle in a process-wide HandleMap, and Detach
 * removes that entry. FromHandle returns the permanent owner or a temporary wrapper of the
 * matching class, which DeleteTempMap frees. Every Create and Load member goes through Take, so a
 * handle is attached only when the kernel call produced one. The destructor deletes whatever
 * handle the object still holds.
 */
#include "platform/framework/gdi_objects.h"

#include <cstring>
#include <memory>

#include "platform/framework/dc.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/handle_map.h"
#include "platform/framework/module.h"

namespace {

platform::HandleMap<CGdiObject, HGDIOBJ>& GdiMap() {
  // The map is allocated on first use and never freed, so it outlives static objects destroyed at
  // exit. When the callback has cleared an object's handle, that object is later destroyed without
  // DeleteObject being called on the handle.
  static auto* map =
      new platform::HandleMap<CGdiObject, HGDIOBJ>([](CGdiObject* object) { object->m_hObject = nullptr; });
  return *map;
}

// A temporary wrapper of the class that matches the handle's kind.
std::unique_ptr<CGdiObject> MakeWrapper(HGDIOBJ h) {
  std::unique_ptr<CGdiObject> object;
  // Choosing the class from the handle's kind lets the dynamic_cast in TypedFromHandle succeed.
  // Kinds not listed get a plain CGdiObject.
  switch (::GetObjectType(h)) {
    case OBJ_PEN: object = std::make_unique<CPen>(); break;
    case OBJ_BRUSH: object = std::make_unique<CBrush>(); break;
    case OBJ_FONT: object = std::make_unique<CFont>(); break;
    case OBJ_BITMAP: object = std::make_unique<CBitmap>(); break;
    case OBJ_PAL: object = std::make_unique<CPalette>(); break;
    case OBJ_REGION: object = std::make_unique<CRgn>(); break;
    default: object = std::make_unique<CGdiObject>(); break;
  }
  object->m_hObject = h;
  return object;
}

template <class T>
T* TypedFromHandle(HGDIOBJ h) {
  CGdiObject* object = CGdiObject::FromHandle(h);
  // Yields null when the handle is of another kind, for example when CPen::FromHandle is given a
  // brush handle.
  return dynamic_cast<T*>(object);
}

// Takes a freshly created handle; FALSE (and nothing attached) when it is null.
BOOL Take(CGdiObject* object, HGDIOBJ h) { return h != nullptr && object->Attach(h); }

}  // namespace

// ---- CGdiObject -------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CGdiObject, CObject)

CGdiObject::CGdiObject() : m_hObject(nullptr) {}
CGdiObject::~CGdiObject() {
  // A handle the platform refuses to delete (still selected somewhere) is let go of
  // all the same: the map must not keep pointing at this object.
  if (m_hObject != nullptr) ::DeleteObject(m_hObject);
  Detach();
}

HGDIOBJ CGdiObject::GetSafeHandle() const {
  const CGdiObject* self = this;
  asm("" : "+r"(self));  // see CWnd::GetSafeHwnd
  // Callable through a null pointer, in which case it returns null.
  return self == nullptr ? nullptr : self->m_hObject;
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject) { return GdiMap().FromHandle(hObject, MakeWrapper); }

void CGdiObject::DeleteTempMap() {
  GdiMap().DeleteTemporary();
}

BOOL CGdiObject::Attach(HGDIOBJ hObject) {
  // Refuses a null handle, and also an object that already holds one, so a wrapper owns at most
  // one handle at a time.
  if (hObject == nullptr || m_hObject != nullptr) return FALSE;
  m_hObject = hObject;
  GdiMap().SetPermanent(hObject, this);
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ h = m_hObject;
  // The map entry is removed before the handle is cleared, so FromHandle stops returning this
  // object for it.
  if (h != nullptr) GdiMap().RemovePermanent(h, this);
  m_hObject = nullptr;
  return h;
}

BOOL CGdiObject::DeleteObject() {
  if (m_hObject == nullptr) return FALSE;
  // When the kernel refuses the deletion, the object keeps both its handle and its map entry.
  if (!::DeleteObject(m_hObject)) return FALSE;
  Detach();
  return TRUE;
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const {
  return m_hObject == nullptr ? 0 : ::GetObjectA(m_hObject, nCount, lpObject);
}

UINT CGdiObject::GetObjectType() const { return m_hObject == nullptr ? 0 : ::GetObjectType(m_hObject); }

BOOL CGdiObject::CreateStockObject(int nIndex) { return Take(this, ::GetStockObject(nIndex)); }

BOOL CGdiObject::UnrealizeObject() { return m_hObject != nullptr && ::UnrealizeObject(m_hObject); }

// ---- Pens, brushes, fonts --------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CPen, CGdiObject)
CPen::CPen() = default;
CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor) {
  if (!CreatePen(nPenStyle, nWidth, crColor)) AfxThrowResourceException();
}
CPen::~CPen() = default;
CPen* CPen::FromHandle(HPEN hPen) { return TypedFromHandle<CPen>(hPen); }
BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor) {
  return Take(this, ::CreatePen(nPenStyle, nWidth, crColor));
}
BOOL CPen::CreatePenIndirect(LPLOGPEN lpLogPen) { return Take(this, ::CreatePenIndirect(lpLogPen)); }
int CPen::GetLogPen(LOGPEN* pLogPen) const { return GetObject(sizeof(LOGPEN), pLogPen); }

IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
CBrush::CBrush() = default;
CBrush::CBrush(COLORREF crColor) {
  if (!CreateSolidBrush(crColor)) AfxThrowResourceException();
}
CBrush::~CBrush() = default;
CBrush* CBrush::FromHandle(HBRUSH hBrush) { return TypedFromHandle<CBrush>(hBrush); }
BOOL CBrush::CreateSolidBrush(COLORREF crColor) { return Take(this, ::CreateSolidBrush(crColor)); }
BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lpLogBrush) { return Take(this, ::CreateBrushIndirect(lpLogBrush)); }
// The brush is a new solid brush in the colour the system reports at this moment; it does not
// follow later colour changes.
BOOL CBrush::CreateSysColorBrush(int nIndex) { return Take(this, ::CreateSolidBrush(::GetSysColor(nIndex))); }
int CBrush::GetLogBrush(LOGBRUSH* pLogBrush) const { return GetObject(sizeof(LOGBRUSH), pLogBrush); }

IMPLEMENT_DYNAMIC(CFont, CGdiObject)
CFont::CFont() = default;
CFont::~CFont() = default;
CFont* CFont::FromHandle(HFONT hFont) { return TypedFromHandle<CFont>(hFont); }
BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, LPCSTR lpszFacename) {
  return Take(this, ::CreateFontA(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline,
                                  cStrikeOut, nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily,
                                  lpszFacename));
}
BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont) { return Take(this, ::CreateFontIndirectA(lpLogFont)); }

BOOL CFont::CreatePointFont(int nPointSize, LPCSTR lpszFaceName, CDC* pDC) {
  LOGFONT lf{};
  // lfHeight carries tenths of a point here; CreatePointFontIndirect converts it to pixels.
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfHeight = nPointSize;
  if (lpszFaceName != nullptr) std::strncpy(lf.lfFaceName, lpszFaceName, LF_FACESIZE - 1);
  return CreatePointFontIndirect(&lf, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC) {
  // Without a DC, the screen DC is borrowed and released at once; if none is available, 96 dpi is
  // assumed.
  HDC hDC = pDC != nullptr ? pDC->m_hDC : ::GetDC(nullptr);
  int dpi = hDC != nullptr ? ::GetDeviceCaps(hDC, LOGPIXELSY) : 96;
  if (pDC == nullptr && hDC != nullptr) ::ReleaseDC(nullptr, hDC);
  if (dpi <= 0) dpi = 96;
  LOGFONT lf = *lpLogFont;
  // Tenths of a point to pixels, rounded; negative: the character height.
  long long tenths = lf.lfHeight < 0 ? -static_cast<long long>(lf.lfHeight) : lf.lfHeight;
  // 120 tenths (12 points) at 96 dpi gives (11520 + 360) / 720 = 16, so lfHeight becomes -16; at
  // 120 dpi it gives 20.
  lf.lfHeight = -static_cast<LONG>((tenths * dpi + 360) / 720);
  return CreateFontIndirect(&lf);
}

int CFont::GetLogFont(LOGFONT* pLogFont) const { return GetObject(sizeof(LOGFONT), pLogFont); }

// ---- Bitmaps, palettes, regions --------------------------------------------------------------

IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
CBitmap::CBitmap() = default;
CBitmap::~CBitmap() = default;
CBitmap* CBitmap::FromHandle(HBITMAP hBitmap) { return TypedFromHandle<CBitmap>(hBitmap); }
BOOL CBitmap::LoadBitmap(LPCSTR lpszResourceName) {
  return Take(this, ::LoadBitmapA(AfxGetResourceHandle(), lpszResourceName));
}
BOOL CBitmap::LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCEA(nIDResource)); }
BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits) {
  return Take(this, ::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
}
BOOL CBitmap::CreateBitmapIndirect(LPBITMAP lpBitmap) { return Take(this, ::CreateBitmapIndirect(lpBitmap)); }
BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
  // A null DC fails before any bitmap is created.
  return pDC != nullptr && Take(this, ::CreateCompatibleBitmap(pDC->m_hDC, nWidth, nHeight));
}
int CBitmap::GetBitmap(BITMAP* pBitMap) const { return GetObject(sizeof(BITMAP), pBitMap); }

IMPLEMENT_DYNAMIC(CPalette, CGdiObject)
CPalette::CPalette() = default;
CPalette::~CPalette() = default;
CPalette* CPalette::FromHandle(HPALETTE hPalette) { return TypedFromHandle<CPalette>(hPalette); }
BOOL CPalette::CreatePalette(LPLOGPALETTE lpLogPalette) { return Take(this, ::CreatePalette(lpLogPalette)); }
int CPalette::GetEntryCount() const {
  WORD count = 0;
  // For a palette, GetObject fills a WORD with the number of entries; a missing handle or a
  // failure gives 0.
  return GetObject(sizeof count, &count) != 0 ? count : 0;
}
UINT CPalette::GetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors) const {
  return m_hObject == nullptr ? 0 : ::GetPaletteEntries(*this, nStartIndex, nNumEntries, lpPaletteColors);
}
UINT CPalette::SetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors) {
  return m_hObject == nullptr ? 0 : ::SetPaletteEntries(*this, nStartIndex, nNumEntries, lpPaletteColors);
}
UINT CPalette::GetNearestPaletteIndex(COLORREF crColor) const {
  // A missing handle yields CLR_INVALID, like a kernel failure.
  return m_hObject == nullptr ? CLR_INVALID : ::GetNearestPaletteIndex(*this, crColor);
}

IMPLEMENT_DYNAMIC(CRgn, CGdiObject)
CRgn::CRgn() = default;
CRgn::~CRgn() = default;
CRgn* CRgn::FromHandle(HRGN hRgn) { return TypedFromHandle<CRgn>(hRgn); }
BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2) { return Take(this, ::CreateRectRgn(x1, y1, x2, y2)); }
BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect) { return Take(this, ::CreateRectRgnIndirect(lpRect)); }
int CRgn::CombineRgn(CRgn* pRgn1, CRgn* pRgn2, int nCombineMode) {
  // pRgn2 may be null for modes that use only one source region, such as RGN_COPY.
  if (m_hObject == nullptr || pRgn1 == nullptr) return ERROR;
  return ::CombineRgn(*this, *pRgn1, pRgn2 != nullptr ? static_cast<HRGN>(pRgn2->m_hObject) : nullptr, nCombineMode);
}
int CRgn::OffsetRgn(int x, int y) { return m_hObject == nullptr ? ERROR : ::OffsetRgn(*this, x, y); }
int CRgn::GetRgnBox(LPRECT lpRect) const { return m_hObject == nullptr ? ERROR : ::GetRgnBox(*this, lpRect); }
BOOL CRgn::PtInRegion(int x, int y) const { return m_hObject != nullptr && ::PtInRegion(*this, x, y); }
// Checks the point's coordinates through the integer overload.
BOOL CRgn::PtInRegion(POINT point) const { return PtInRegion(point.x, point.y); }
