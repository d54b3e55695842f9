/*
 * Implements CFrameWnd. Create turns a RECT into a CreateEx call, and PreCreateWindow supplies the
 * framework's frame class when none is named. Commands the window does not handle go on to the
 * application object. WM_CLOSE destroys the window, and PostNcDestroy then deletes the object.
 */
#include "platform/framework/frame_wnd.h"

#include "platform/framework/win_app.h"
#include "platform/framework/wnd_class.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_WM_CLOSE()
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

CFrameWnd::CFrameWnd() = default;
CFrameWnd::~CFrameWnd() = default;

BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCSTR lpszMenuName, DWORD dwExStyle, CCreateContext*) {
  if (lpszMenuName != nullptr) return FALSE;
  // The default rectangle's size fields carry CW_USEDEFAULT as well.
  int width = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.right - rect.left;
  // For rectDefault both sizes pass CW_USEDEFAULT; for a rectangle (10, 20, 110, 220) they are 100
  // and 200.
  int height = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.bottom - rect.top;
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, width, height,
                  pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr, nullptr);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (cs.lpszClass == nullptr) {
    cs.lpszClass = platform::FrameWndClass();
    // A null class name from FrameWndClass makes the creation fail before any window exists.
    if (cs.lpszClass == nullptr) return FALSE;
  }
  return CWnd::PreCreateWindow(cs);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  CWinApp* pApp = AfxGetApp();
  return pApp != nullptr && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Runs after the window's last message, so the object must have been made with new and must not be
// touched once its window is destroyed.
void CFrameWnd::PostNcDestroy() { delete this; }

void CFrameWnd::OnClose() { DestroyWindow(); }
