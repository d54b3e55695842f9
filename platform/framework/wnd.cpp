// CWnd's ties to its window: handles, attaching, routing, creation and destruction.
#include "platform/framework/wnd.h"

#include <memory>

#include "platform/framework/module.h"
#include "platform/framework/win_app.h"
#include "platform/framework/window_state.h"
#include "platform/framework/wnd_class.h"

using platform::CreationKind;
using platform::WindowMap;

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

CWnd::CWnd() : m_hWnd(nullptr) {}

CWnd::CWnd(HWND hWnd) : m_hWnd(hWnd) {}

CWnd::~CWnd() {
  if (m_hWnd == nullptr) return;
  // An object that goes while its window stays would leave the window routed to
  // nothing: the window goes with it. Its messages now reach a plain CWnd.
  if (WindowMap().LookupPermanent(m_hWnd) == this && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
  if (m_hWnd != nullptr) Detach();
}

// ---- Handles -------------------------------------------------------------------------------

CWnd* CWnd::FromHandle(HWND hWnd) {
  return WindowMap().FromHandle(hWnd, [](HWND h) {
    auto wnd = std::make_unique<CWnd>();
    wnd->m_hWnd = h;
    return wnd;
  });
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
  return hWnd == nullptr ? nullptr : WindowMap().LookupPermanent(hWnd);
}

void CWnd::DeleteTempMap() {
  WindowMap().DeleteTemporary();
}

BOOL CWnd::Attach(HWND hWndNew) {
  if (hWndNew == nullptr || m_hWnd != nullptr) return FALSE;
  CWnd* owner = WindowMap().LookupPermanent(hWndNew);
  if (owner != nullptr && owner != this) return FALSE;
  m_hWnd = hWndNew;
  WindowMap().SetPermanent(hWndNew, this);
  return TRUE;
}

HWND CWnd::Detach() {
  HWND hWnd = m_hWnd;
  if (hWnd != nullptr) WindowMap().RemovePermanent(hWnd, this);
  m_hWnd = nullptr;
  return hWnd;
}

HWND CWnd::GetSafeHwnd() const {
  // Callers may come through a null pointer, as the familiar API allows; the barrier
  // keeps the compiler from assuming `this` is never null.
  const CWnd* self = this;
  asm("" : "+r"(self));
  return self == nullptr ? nullptr : self->m_hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
  if (!::IsWindow(hWnd) || !Attach(hWnd)) return FALSE;
  platform::RouteThroughFramework(hWnd);
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  if (pParent == nullptr || pParent->m_hWnd == nullptr) return FALSE;
  HWND hControl = ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID));
  return hControl != nullptr && SubclassWindow(hControl);
}

HWND CWnd::UnsubclassWindow() {
  if (m_hWnd == nullptr) return nullptr;
  platform::RestoreWndProc(m_hWnd);
  return Detach();
}

// ---- Creation and destruction ------------------------------------------------------------

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (cs.lpszClass == nullptr) {
    cs.lpszClass = platform::DefaultWndClass();
    if (cs.lpszClass == nullptr) return FALSE;
  }
  return TRUE;
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext*) {
  return CreateEx(0, lpszClassName, lpszWindowName, (dwStyle | WS_CHILD) & ~static_cast<DWORD>(WS_POPUP), rect,
                  pParentWnd, nID);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top,
                  pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
  if (m_hWnd != nullptr) return FALSE;
  CREATESTRUCT cs{lpParam,  AfxGetInstanceHandle(), nIDorHMenu, hWndParent, nHeight, nWidth, y, x,
                  static_cast<LONG>(dwStyle), lpszWindowName, lpszClassName, dwExStyle};
  if (!PreCreateWindow(cs)) return FALSE;

  WNDCLASSA wc{};
  bool ownClass = ::GetClassInfoA(cs.hInstance, cs.lpszClass, &wc) && wc.lpfnWndProc == &AfxWndProc;
  bool child = (static_cast<DWORD>(cs.style) & WS_CHILD) != 0;
  platform::HookWindowCreate(this, ownClass ? CreationKind::kOwnClass : CreationKind::kControl,
                             child ? cs.hwndParent : nullptr,
                             child ? static_cast<UINT>(reinterpret_cast<UINT_PTR>(cs.hMenu)) : 0);
  HWND hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x,
                                cs.y, cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  bool attached = platform::UnhookWindowCreate(this);
  // A window refused during creation went through WM_NCDESTROY and PostNcDestroy,
  // which may have deleted this object: it is not touched again.
  if (hWnd == nullptr) return FALSE;
  if (!attached && !Attach(hWnd)) {
    ::DestroyWindow(hWnd);
    return FALSE;
  }
  if (!ownClass) platform::RouteThroughFramework(hWnd);
  return TRUE;
}

BOOL CWnd::DestroyWindow() {
  HWND hWnd = m_hWnd;
  if (hWnd == nullptr) return FALSE;
  bool routed = WindowMap().LookupPermanent(hWnd) == this &&
                reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hWnd, GWLP_WNDPROC)) == &AfxWndProc;
  BOOL result = ::DestroyWindow(hWnd);
  // A routed window has been detached at WM_NCDESTROY (and the object may be gone);
  // any other learns here that its window went.
  if (!routed && m_hWnd == hWnd && !::IsWindow(hWnd)) Detach();
  return result;
}

void CWnd::PostNcDestroy() {}

void CWnd::OnFinalDestroy() {
  CWinApp* pApp = AfxGetApp();
  if (pApp != nullptr && pApp->m_pMainWnd == this) {
    pApp->m_pMainWnd = nullptr;
    ::PostQuitMessage(0);
  }
  platform::ForgetWndProc(m_hWnd);
  Detach();
  PostNcDestroy();
}
