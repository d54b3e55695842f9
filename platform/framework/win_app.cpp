/*
 * Carries the application object through its life: the constructor registers it in the module
 * state, AfxWinInit fills handles and names, AfxWinMain runs InitInstance and Run (or
 * ExitInstance), and the destructor unregisters it. Run alternates OnIdle calls with PumpMessage,
 * which leaves each message in m_msgCur, where ExitInstance finds the quit code. AfxMessageBox
 * reaches the application's DoMessageBox when one exists.
 */
#include "platform/framework/win_app.h"

#include <cstdio>

#include "platform/framework/cstring.h"
#include "platform/framework/dc.h"
#include "platform/framework/module.h"
#include "platform/framework/window_state.h"
#include "platform/framework/wnd.h"

namespace {

// Handed to SetErrorReporter so that framework error reports appear as the application's message
// boxes.
int ReportThroughMessageBox(LPCSTR lpszText, UINT nType) { return AfxMessageBox(lpszText, nType); }

}  // namespace

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCSTR lpszAppName)
    : m_pszAppName(nullptr),
      m_pszExeName(nullptr),
      m_pszProfileName(nullptr),
      m_hInstance(nullptr),
      m_hPrevInstance(nullptr),
      m_lpCmdLine(nullptr),
      m_nCmdShow(SW_SHOWNORMAL),
      m_pMainWnd(nullptr),
      m_msgCur{},
      m_ptCursorLast{-1, -1},
      m_nMsgLast(0) {
  if (lpszAppName != nullptr) {
    m_strAppName = lpszAppName;
    // m_pszAppName points into m_strAppName, so it must be reset after every assignment to that
    // string, as SetCurrentHandles does.
    m_pszAppName = m_strAppName.c_str();
  }
  // The first application object is the program's; a second one is a mistake of the
  // program and is not made the running application.
  AFX_MODULE_STATE* state = AfxGetModuleState();
  if (state->m_pCurrentWinApp == nullptr) state->m_pCurrentWinApp = this;
}

CWinApp::~CWinApp() {
  AFX_MODULE_STATE* state = AfxGetModuleState();
  // Only the registered application clears the module state; destroying a stray second object
  // leaves it alone.
  if (state->m_pCurrentWinApp == this) {
    state->m_pCurrentWinApp = nullptr;
    state->m_lpszCurrentAppName = nullptr;
  }
}

void CWinApp::SetCurrentHandles() {
  char path[MAX_PATH + 1] = {};
  ::GetModuleFileNameA(m_hInstance, path, sizeof path);
  // Strips everything up to the last backslash, slash or colon, then from the last dot: a path
  // ending in \Demo.exe gives Demo, and the profile Demo.INI.
  std::string base = path;
  size_t slash = base.find_last_of("\\/:");
  if (slash != std::string::npos) base.erase(0, slash + 1);
  size_t dot = base.rfind('.');
  if (dot != std::string::npos) base.erase(dot);
  m_strExeName = base;
  m_pszExeName = m_strExeName.c_str();

  if (m_pszAppName == nullptr) {
    CString title;
    // A name given to the constructor is kept; otherwise the resource string, otherwise the exe
    // base name.
    m_strAppName = title.LoadString(AFX_IDS_APP_TITLE) ? static_cast<LPCSTR>(title) : m_strExeName;
    m_pszAppName = m_strAppName.c_str();
  }
  m_strProfileName = m_strExeName + ".INI";
  m_pszProfileName = m_strProfileName.c_str();
  AfxGetModuleState()->m_lpszCurrentAppName = m_pszAppName;
}

BOOL CWinApp::InitInstance() { return TRUE; }

// After Run, m_msgCur holds WM_QUIT, whose wParam is the code given to PostQuitMessage.
int CWinApp::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

int CWinApp::Run() {
  BOOL bIdle = TRUE;
  LONG lIdleCount = 0;
  MSG peek{};
  for (;;) {
    // The PM_NOREMOVE peek only tests for an empty queue; OnIdle gets counts 0, 1, 2 and so on
    // until it returns FALSE, then idle calls stop until an idle-ending message arrives.
    while (bIdle && !::PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!OnIdle(lIdleCount++)) bIdle = FALSE;
    }
    do {
      if (!PumpMessage()) return ExitInstance();
      // Such a message restarts the count, so the next empty queue begins again at OnIdle(0).
      if (IsIdleMessage(&m_msgCur)) {
        bIdle = TRUE;
        lIdleCount = 0;
      }
    } while (::PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE));
  }
}

BOOL CWinApp::PumpMessage() {
  // GetMessage gives 0 for WM_QUIT and -1 on error; both end the loop.
  if (::GetMessageA(&m_msgCur, nullptr, 0, 0) <= 0) return FALSE;
  if (!PreTranslateMessage(&m_msgCur)) {
    ::TranslateMessage(&m_msgCur);
    ::DispatchMessageA(&m_msgCur);
  }
  return TRUE;
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg) {
  HWND hWndStop = m_pMainWnd != nullptr ? m_pMainWnd->m_hWnd : nullptr;
  return CWnd::WalkPreTranslateTree(hWndStop, pMsg);
}

BOOL CWinApp::IsIdleMessage(MSG* pMsg) {
  if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
    // A move repeats only when both kind and point match the previous message, so a still cursor
    // does not restart idle work.
    bool same = m_nMsgLast == pMsg->message && m_ptCursorLast.x == pMsg->pt.x && m_ptCursorLast.y == pMsg->pt.y;
    m_ptCursorLast = pMsg->pt;
    m_nMsgLast = pMsg->message;
    return !same;
  }
  m_nMsgLast = pMsg->message;
  return pMsg->message != WM_PAINT;
}

BOOL CWinApp::OnIdle(LONG lCount) {
  // Count 0 asks for one more call; count 1 empties the three temporary maps and ends idle
  // processing.
  if (lCount <= 0) return TRUE;
  if (lCount == 1) {
    CWnd::DeleteTempMap();
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
  }
  return FALSE;
}

LRESULT CWinApp::ProcessWndProcException(CException* e, const MSG* pMsg) {
  // With a null pMsg the message reads as 0, so neither the paint nor the creation case applies.
  UINT message = pMsg != nullptr ? pMsg->message : 0;
  // A paint that failed would be asked for again and again.
  if (message == WM_PAINT && pMsg->hwnd != nullptr) ::ValidateRect(pMsg->hwnd, nullptr);
  platform::ReportUnlessCancelled(e);
  // -1 from WM_CREATE makes the window's creation fail.
  return message == WM_CREATE ? -1 : 0;
}

int CWinApp::DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT) {
  return ::MessageBoxA(platform::ModalOwner(nullptr), lpszPrompt, m_pszAppName, nType);
}

void CWinApp::SetDialogBkColor(COLORREF clrCtlBk, COLORREF clrCtlText) {
  platform::SetDialogColors(clrCtlBk, clrCtlText);
}

HICON CWinApp::LoadIcon(LPCSTR lpszResourceName) const { return ::LoadIconA(AfxGetResourceHandle(), lpszResourceName); }
HICON CWinApp::LoadIcon(UINT nIDResource) const { return LoadIcon(MAKEINTRESOURCEA(nIDResource)); }
HICON CWinApp::LoadStandardIcon(LPCSTR lpszIconName) const { return ::LoadIconA(nullptr, lpszIconName); }
HCURSOR CWinApp::LoadCursor(LPCSTR lpszResourceName) const {
  return ::LoadCursorA(AfxGetResourceHandle(), lpszResourceName);
}
HCURSOR CWinApp::LoadCursor(UINT nIDResource) const { return LoadCursor(MAKEINTRESOURCEA(nIDResource)); }
HCURSOR CWinApp::LoadStandardCursor(LPCSTR lpszCursorName) const { return ::LoadCursorA(nullptr, lpszCursorName); }

// ---- Global functions ------------------------------------------------------------------------

CWinApp* AfxGetApp() { return AfxGetModuleState()->m_pCurrentWinApp; }

CWnd* AfxGetMainWnd() {
  CWinApp* pApp = AfxGetApp();
  return pApp != nullptr ? pApp->m_pMainWnd : nullptr;
}

LPCSTR AfxGetAppName() {
  CWinApp* pApp = AfxGetApp();
  return pApp != nullptr ? pApp->m_pszAppName : nullptr;
}

BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
  CWinApp* pApp = AfxGetApp();
  if (pApp == nullptr) return FALSE;
  AFX_MODULE_STATE* state = AfxGetModuleState();
  // m_hInstance must be set before SetCurrentHandles, which reads the module file name through it.
  state->m_hCurrentInstanceHandle = hInstance;
  pApp->m_hInstance = hInstance;
  pApp->m_hPrevInstance = hPrevInstance;
  pApp->m_lpCmdLine = lpCmdLine;
  pApp->m_nCmdShow = nCmdShow;
  pApp->SetCurrentHandles();
  platform::SetErrorReporter(&ReportThroughMessageBox);
  return TRUE;
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
  CWinApp* pApp = AfxGetApp();
  if (pApp == nullptr || !AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow)) {
    std::fputs("The program has no application object.\n", stderr);
    return 1;
  }
  // An exception that leaves the program's own start-up, loop or shut-down (outside
  // any message handler) is reported and ends the run as a failure.
  BOOL started = FALSE;
  try {
    started = pApp->InitInstance();
    if (started) return pApp->Run();
  } catch (CException* e) {
    platform::ReportUnlessCancelled(e);
    e->Delete();
    // started is TRUE only when Run threw, which ends the run with 1 and skips ExitInstance; a
    // throw from InitInstance falls through to it.
    if (started) return 1;
  }
  int code = 0;
  try {
    code = pApp->ExitInstance();
  } catch (CException* e) {
    platform::ReportUnlessCancelled(e);
    e->Delete();
  }
  return code != 0 ? code : 1;
}

void platform::ReportUnlessCancelled(CException* e) {
  // A CUserException marks a cancellation the user already knows of, so no box is shown.
  if (!e->IsKindOf(RUNTIME_CLASS(CUserException))) e->ReportError(MB_ICONEXCLAMATION);
}

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT nIDHelp) {
  if (CWinApp* pApp = AfxGetApp()) return pApp->DoMessageBox(lpszText, nType, nIDHelp);
  return ::MessageBoxA(platform::ModalOwner(nullptr), lpszText, nullptr, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
  CString prompt;
  prompt.LoadString(nIDPrompt);
  // The default help id, -1, makes the prompt's own id serve as the help id.
  return AfxMessageBox(prompt, nType, nIDHelp == static_cast<UINT>(-1) ? nIDPrompt : nIDHelp);
}
