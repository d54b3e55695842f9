// The main window: a frame window without menu behind the wizard pages, which owns them.
// It paints a ramp from blue at the top to black at the bottom with the product logo near
// the top-left corner, and keeps a palette for displays with 256 or fewer colours so that
// the ramp stays smooth. Its close box does not close it: it asks whether to abandon the
// installation and, if so, clears the success flag.
#pragma once

#include "platform/framework/framework.h"

class TransparentBitmap;

class CMainWnd : public CFrameWnd {
  DECLARE_DYNAMIC(CMainWnd)

 public:
  CMainWnd();
  ~CMainWnd() override;

  // Registers the window class, computes the placement, creates the window and shows it
  // (minimised in batch mode). Returns whether the window was created.
  BOOL CreateFrame();
  // Selects and realizes the ramp palette in the foreground; repaints the window when
  // that changed colours.
  void RealizeGradientPalette();
  // Draws the logo at the scroll-bar thumb metrics from the client area's top-left corner.
  void DrawLogo(CDC* dc);

  CPalette* m_pPalette;  // empty (no palette) on displays without free palette entries
  BOOL m_bAppActive;
  TransparentBitmap* m_pLogo;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnPaint();
  afx_msg void OnDestroy();
  afx_msg void OnActivateApp(BOOL bActive, DWORD dwThreadID);
  afx_msg void OnPaletteChanged(CWnd* pFocusWnd);
  afx_msg BOOL OnQueryNewPalette();
  afx_msg void OnClose();
  DECLARE_MESSAGE_MAP()
};

// Where the main window goes: x, y, width and height in pixels.
struct FramePlacement {
  LONG x;
  LONG y;
  LONG width;
  LONG height;
};

// Set when the main window is created: its handle (the owner of later notices) and the
// program's instance handle (for loading resources).
extern HWND g_hMainWnd;
extern HINSTANCE g_hInstance;
// Computed by ComputeFramePlacement, just before the main window is created.
extern FramePlacement g_framePlacement;

// Computes g_framePlacement from the screen size and the size of a 280 by 154 page:
// the window is as wide as the screen less two margins of a quarter of what the page
// leaves free, and two and a half pages high (at least a page and 240 pixels, at most
// the screen), centred vertically.
void ComputeFramePlacement();
