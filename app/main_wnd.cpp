/*
 * Frame window behind the wizard. OnCreate sets the globals, loads the masked logo and builds the
 * ramp palette. OnPaint paints the ramp and the logo, the palette messages realize the palette
 * again, and OnDestroy frees the logo and the palette. CreateFrame computes the placement before
 * creating the window.
 */
#include "app/main_wnd.h"

#include "app/drawable_bitmap.h"
#include "app/gradient.h"
#include "app/setup_app.h"
#include "res/resource.h"

HWND g_hMainWnd = nullptr;
HINSTANCE g_hInstance = nullptr;
FramePlacement g_framePlacement = {0, 0, 0, 0};

namespace {

// The ramp's top and bottom colours, used both for the palette and for painting.
const COLORREF kRampTop = RGB(0, 0, 255);
const COLORREF kRampBottom = RGB(0, 0, 0);
// The logo's colour that lets the ramp show through.
const COLORREF kLogoTransparent = RGB(0, 128, 0);

// The measuring dialog only has to exist for MapDialogRect; it handles no message.
INT_PTR CALLBACK IgnoreMessages(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// The size in pixels of a 280 by 154 page, measured with the page-sized template.
CSize MeasurePage() {
  RECT page = {0, 0, 280, 154};
  HWND measure = CreateDialogParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDD_PAGE_MEASURE),
                                    nullptr, IgnoreMessages, 0);
  if (measure != nullptr) {
    // Converts the dialog units to pixels with the font of that template.
    MapDialogRect(measure, &page);
    DestroyWindow(measure);
  } else {
    // The template is missing: the system's dialog base units give the same result for
    // the standard dialog font.
    LONG units = GetDialogBaseUnits();
    // Example: base units of 8 by 16 give 280 * 8 / 4 = 560 by 154 * 16 / 8 = 308 pixels.
    page.right = page.right * LOWORD(units) / 4;
    page.bottom = page.bottom * HIWORD(units) / 8;
  }
  return CSize(page.right, page.bottom);
}

}  // namespace

void ComputeFramePlacement() {
  RECT desktop;
  GetWindowRect(GetDesktopWindow(), &desktop);
  CSize page = MeasurePage();
  // Example: a 1024 by 768 screen and a 560 by 308 page give x = 116 and width = 792. The height
  // of 770 is cut to 768, which gives y = 0.
  LONG x = (desktop.right - page.cx) / 4;
  LONG width = desktop.right - 2 * x;
  LONG height = (5 * page.cy) / 2;
  if (height < page.cy + 240) height = page.cy + 240;
  if (height > desktop.bottom) height = desktop.bottom;
  LONG y = (desktop.bottom - height) / 2;
  g_framePlacement = {x, y, width, height};
}

IMPLEMENT_DYNAMIC(CMainWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainWnd, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_DESTROY()
  ON_WM_ACTIVATEAPP()
  ON_WM_PALETTECHANGED()
  ON_WM_QUERYNEWPALETTE()
  ON_WM_CLOSE()
END_MESSAGE_MAP()

CMainWnd::CMainWnd() : m_pPalette(nullptr), m_bAppActive(0), m_pLogo(nullptr) {}

CMainWnd::~CMainWnd() {
  // Normally gone with the window already; not when the program ends without
  // destroying it.
  delete m_pLogo;
  // After OnDestroy both pointers are null, and these deletes do nothing.
  delete m_pPalette;
}

BOOL CMainWnd::CreateFrame() {
  // CS_HREDRAW and CS_VREDRAW repaint the whole client area on resize, which the ramp needs
  // because its rows follow the client height. No background brush is given, since OnPaint fills
  // the area itself.
  LPCSTR windowClass =
      AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW),
                          nullptr, AfxGetApp()->LoadIcon(IDI_MAIN));
  ComputeFramePlacement();
  CRect rect(g_framePlacement.x, g_framePlacement.y, g_framePlacement.x + g_framePlacement.width,
             g_framePlacement.y + g_framePlacement.height);
  if (!CreateEx(0, windowClass, GetSetupApp()->m_strTitle, WS_OVERLAPPEDWINDOW, rect, nullptr, 0)) {
    return FALSE;
  }
  ShowWindow(GetSetupApp()->m_bBatch ? SW_SHOWMINIMIZED : SW_SHOWNORMAL);
  return TRUE;
}

int CMainWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
  // Set only after the base OnCreate succeeded.
  g_hMainWnd = m_hWnd;
  g_hInstance = AfxGetInstanceHandle();

  m_pLogo = new TransparentBitmap;
  // The result is not kept; DrawLogo checks the bitmap handle instead.
  m_pLogo->LoadTransparent(IDB_LOGO, kLogoTransparent);

  m_pPalette = new CPalette;
  CClientDC dc(this);
  // A context of this window tells the device's palette size.
  CreateGradientPalette(&dc, m_pPalette, kRampTop, kRampBottom);
  return 0;
}

void CMainWnd::OnPaint() {
  CPaintDC dc(this);
  CPalette* previous = nullptr;
  if (m_pPalette != nullptr) {
    previous = dc.SelectPalette(m_pPalette, FALSE);
    dc.RealizePalette();
  }
  CRect client;
  GetClientRect(&client);
  // Rows span only the invalid rectangle's width but the whole client height, so a row's colour
  // depends only on its place in the client area. Palette-relative colours are used while the
  // application is active.
  PaintGradient(&dc, dc.m_ps.rcPaint.left, dc.m_ps.rcPaint.right, client.Height(), m_bAppActive,
                kRampTop, kRampBottom);
  DrawLogo(&dc);
  if (previous != nullptr) dc.SelectPalette(previous, FALSE);
}

void CMainWnd::DrawLogo(CDC* dc) {
  if (m_pLogo == nullptr || m_pLogo->GetSafeHandle() == nullptr) return;
  // The offset from the corner comes from the scroll-bar thumb metrics. Zero width and height mean
  // the logo's full size.
  m_pLogo->DrawTransparent(dc, nullptr, GetSystemMetrics(SM_CXHTHUMB),
                           GetSystemMetrics(SM_CYVTHUMB), 0, 0, 0, 0);
}

void CMainWnd::RealizeGradientPalette() {
  if (m_pPalette == nullptr) return;
  CClientDC dc(this);
  dc.SelectPalette(m_pPalette, FALSE);
  UINT changed = dc.RealizePalette();
  // Repaints only when realizing changed some system palette entries; GDI_ERROR counts as no
  // change.
  if (changed != 0 && changed != GDI_ERROR) InvalidateRect(nullptr, TRUE);
}

void CMainWnd::OnDestroy() {
  delete m_pLogo;
  m_pLogo = nullptr;
  delete m_pPalette;
  m_pPalette = nullptr;
  CFrameWnd::OnDestroy();
}

void CMainWnd::OnActivateApp(BOOL bActive, DWORD dwThreadID) {
  m_bAppActive = bActive;
  CFrameWnd::OnActivateApp(bActive, dwThreadID);
}

void CMainWnd::OnPaletteChanged(CWnd* pFocusWnd) {
  // Realizing again after this window's own realization would repeat without end. Changes made by
  // other windows call for remapping the ramp.
  if (pFocusWnd == nullptr || pFocusWnd->GetSafeHwnd() != m_hWnd) RealizeGradientPalette();
  CFrameWnd::OnPaletteChanged(pFocusWnd);
}

BOOL CMainWnd::OnQueryNewPalette() {
  // Gains the system's free palette entries for the ramp when the window comes to the foreground.
  RealizeGradientPalette();
  return CFrameWnd::OnQueryNewPalette();
}

void CMainWnd::OnClose() {
  if (AfxMessageBox(IDS_CONFIRM_EXIT, MB_YESNO | MB_ICONQUESTION) == IDYES) {
    // The base OnClose is never called, so the window stays. A Yes answer only clears the flag
    // that ExitInstance reports as failure.
    GetSetupApp()->m_bSuccess = 0;
  }
}
