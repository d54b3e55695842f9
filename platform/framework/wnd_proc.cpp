// The framework's window procedure: from AfxWndProc through the exception guard into
// CWnd::WindowProc, the message map, and on to the window's own procedure.
#include "platform/framework/dc.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/win_app.h"
#include "platform/framework/window_state.h"
#include "platform/framework/wnd.h"

using platform::CreationKind;
using platform::WindowMap;

namespace {

// An exception left a handler: the application decides the message's result (and
// tells the user); the exception is deleted here.
LRESULT HandleWndProcException(CException* e, const MSG& msg) {
  LRESULT result = msg.message == WM_CREATE ? -1 : 0;
  try {
    if (CWinApp* pApp = AfxGetApp())
      result = pApp->ProcessWndProcException(e, &msg);
    else
      e->ReportError(MB_ICONEXCLAMATION);
  } catch (CException* again) {
    again->Delete();
  }
  e->Delete();
  return result;
}

}  // namespace

LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  DWORD pos = ::GetMessagePos();
  MSG msg{hWnd, nMsg, wParam, lParam, static_cast<DWORD>(::GetMessageTime()),
          POINT{GET_X_LPARAM(pos), GET_Y_LPARAM(pos)}};
  LRESULT result = 0;
  {
    platform::CurrentMessageScope current(msg);
    try {
      result = pWnd->WindowProc(nMsg, wParam, lParam);
    } catch (CException* e) {
      result = HandleWndProcException(e, msg);
    }
  }
  // The handler may have deleted the object; the map tells whether it is still there.
  if (nMsg == WM_NCDESTROY && WindowMap().LookupPermanent(hWnd) == pWnd) pWnd->OnFinalDestroy();
  return result;
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  if (CWnd* pWnd = WindowMap().LookupPermanent(hWnd)) return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
  WNDPROC original = platform::OriginalWndProc(hWnd);
  // The first message of a window of the framework's own classes being created.
  if (original == nullptr)
    if (CWnd* pWnd = platform::AttachCreatingWindow(hWnd, CreationKind::kOwnClass))
      return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
  // A routed window whose object has let go of it, or one made without an object.
  LRESULT result = original != nullptr ? ::CallWindowProcA(original, hWnd, nMsg, wParam, lParam)
                                       : ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
  if (nMsg == WM_NCDESTROY) platform::ForgetWndProc(hWnd);
  return result;
}

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT, WPARAM, LPARAM) {
  // The dialog's first message: tie it to its CDialog and route its messages through
  // AfxWndProc, which answers them from the message map and passes the rest to the
  // dialog manager, which calls here again and is told to go ahead.
  if (WindowMap().LookupPermanent(hWnd) == nullptr &&
      platform::AttachCreatingWindow(hWnd, CreationKind::kDialog) != nullptr)
    platform::RouteThroughFramework(hWnd);
  return FALSE;
}

namespace platform::msgmap {

CWnd* WndFromHandle(HWND hWnd) { return CWnd::FromHandle(hWnd); }
CDC* DCFromHandle(HDC hDC) { return CDC::FromHandle(hDC); }

}  // namespace platform::msgmap

// ---- CWnd's side ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
  ON_WM_DRAWITEM()
  ON_WM_MEASUREITEM()
  ON_WM_COMPAREITEM()
  ON_WM_DELETEITEM()
END_MESSAGE_MAP()

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    *pResult = 0;
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    LRESULT result = 0;
    if (!OnNotify(wParam, lParam, &result)) return FALSE;
    *pResult = result;
    return TRUE;
  }
  if (message == WM_CTLCOLOR) return FALSE;  // only the Win32 messages are cracked
  UINT key = message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC ? WM_CTLCOLOR : message;
  const AFX_MSGMAP_ENTRY* entry = platform::msgmap::FindMessageEntry(GetMessageMap(), key);
  if (entry == nullptr) return FALSE;
  *pResult = entry->pfn(this, message, wParam, lParam);
  return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (WNDPROC original = platform::OriginalWndProc(m_hWnd))
    return ::CallWindowProcA(original, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
  const MSG& msg = platform::CurrentMessage();
  return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT nID = LOWORD(wParam);
  int nCode = HIWORD(wParam);
  if (lParam == 0) nCode = CN_COMMAND;  // a menu item (0) or an accelerator (1)
  return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM, LRESULT*) { return FALSE; }

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
  for (HWND hWnd = pMsg->hwnd; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
    if (CWnd* pWnd = FromHandlePermanent(hWnd))
      if (pWnd->PreTranslateMessage(pMsg)) return TRUE;
    if (hWnd == hWndStop) break;
  }
  return FALSE;
}

// ---- Owner-draw messages go to the control's object ------------------------------------------

void CWnd::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDIS) {
  LRESULT result = 0;
  if (lpDIS->CtlType != ODT_MENU)
    if (CWnd* pControl = FromHandlePermanent(lpDIS->hwndItem))
      if (pControl->OnChildNotify(WM_DRAWITEM, static_cast<WPARAM>(nIDCtl), reinterpret_cast<LPARAM>(lpDIS), &result))
        return;
  Default();
}

void CWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMIS) {
  LRESULT result = 0;
  if (lpMIS->CtlType != ODT_MENU) {
    // A list box or combo box measures while it is being created, before the creating
    // code has its handle: the control's object is found by parent and id.
    HWND hControl = ::GetDlgItem(m_hWnd, static_cast<int>(lpMIS->CtlID));
    CWnd* pControl = FromHandlePermanent(hControl);
    if (pControl == nullptr) pControl = platform::AttachCreatingControl(hControl);
    if (pControl != nullptr &&
        pControl->OnChildNotify(WM_MEASUREITEM, static_cast<WPARAM>(nIDCtl), reinterpret_cast<LPARAM>(lpMIS), &result))
      return;
  }
  Default();
}

int CWnd::OnCompareItem(int nIDCtl, LPCOMPAREITEMSTRUCT lpCIS) {
  LRESULT result = 0;
  if (CWnd* pControl = FromHandlePermanent(lpCIS->hwndItem))
    if (pControl->OnChildNotify(WM_COMPAREITEM, static_cast<WPARAM>(nIDCtl), reinterpret_cast<LPARAM>(lpCIS), &result))
      return static_cast<int>(result);
  return static_cast<int>(Default());
}

void CWnd::OnDeleteItem(int nIDCtl, LPDELETEITEMSTRUCT lpDIS) {
  LRESULT result = 0;
  if (CWnd* pControl = FromHandlePermanent(lpDIS->hwndItem))
    if (pControl->OnChildNotify(WM_DELETEITEM, static_cast<WPARAM>(nIDCtl), reinterpret_cast<LPARAM>(lpDIS), &result))
      return;
  Default();
}

// ---- Default handlers ---------------------------------------------------------------------------

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnActivateApp(BOOL, DWORD) { Default(); }
void CWnd::OnPaletteChanged(CWnd*) { Default(); }
BOOL CWnd::OnQueryNewPalette() { return static_cast<BOOL>(Default()); }
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
