// CWinApp: the application object. A program has exactly one, a static object; its
// constructor makes it the running application (AfxGetApp). The framework's entry
// point then starts it (AfxWinMain):
//
//   construction of the static object
//   AfxWinInit        handles, command line, show command, names
//   InitInstance      the program's start-up; FALSE ends the program at once
//   Run               the message loop, until WM_QUIT
//   ExitInstance      the program's shut-down; its result is the process's exit code
//
// Destroying the main window (m_pMainWnd) posts the quit message with code 0.
#pragma once

#include <string>

#include "platform/framework/cmd_target.h"
#include "platform/framework/exceptions.h"

class CWnd;

// The string the application's name is taken from when none is given.
#define AFX_IDS_APP_TITLE 0xE000

class CWinApp : public CCmdTarget {
  DECLARE_DYNAMIC(CWinApp)
 public:
  // With a null name the name is taken from string AFX_IDS_APP_TITLE of the program's
  // resources, else from the program's file name.
  explicit CWinApp(LPCSTR lpszAppName = NULL);
  ~CWinApp() override;

  // Set by AfxWinInit.
  LPCSTR m_pszAppName;      // the application's name: message box captions
  LPCSTR m_pszExeName;      // the program's file name without directory and extension
  LPCSTR m_pszProfileName;  // the program's .INI file: m_pszExeName + ".INI"
  HINSTANCE m_hInstance;
  HINSTANCE m_hPrevInstance;
  LPSTR m_lpCmdLine;        // the command line after the program's name
  int m_nCmdShow;
  CWnd* m_pMainWnd;         // the main window; its destruction ends the message loop
  MSG m_msgCur;             // the message the loop took last (WM_QUIT at the end)

  // ---- The program's part -----------------------------------------------------------------
  // Start-up. Returns FALSE to end the program without running the message loop.
  virtual BOOL InitInstance();
  // The message loop: idle processing while the queue is empty, then every message
  // through PreTranslateMessage, TranslateMessage and DispatchMessage. Returns
  // ExitInstance's result once WM_QUIT arrives.
  virtual int Run();
  // Shut-down. Returns the exit code: the quit message's code.
  virtual int ExitInstance();
  // Idle processing, lCount counting the calls since the last message. At count 1 the
  // temporary objects of FromHandle are deleted. Returns TRUE while more idle calls are
  // wanted.
  virtual BOOL OnIdle(LONG lCount);
  // Offers the message to the PreTranslateMessage of its window and each parent up to
  // the main window. TRUE when one handled it (then it is not dispatched).
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  // Takes one message and dispatches it; FALSE for WM_QUIT.
  virtual BOOL PumpMessage();
  // Whether the message ends idle time (paint and repeated mouse moves do not).
  virtual BOOL IsIdleMessage(MSG* pMsg);
  // An exception (CException*) left a message handler. The default reports it to the
  // user (CUserException excepted: the user has been told) and returns -1 for
  // WM_CREATE, so that the creation fails, and 0 otherwise; for WM_PAINT it validates
  // the window first so that the paint is not retried. The exception is deleted by the
  // caller.
  virtual LRESULT ProcessWndProcException(CException* e, const MSG* pMsg);
  // The message box of AfxMessageBox: caption m_pszAppName, owned by the main window's
  // last active pop-up (or the active window). Returns the button chosen.
  virtual int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt);

  // ---- Services ------------------------------------------------------------------------------
  // The background and text colour of every dialog and message box of the program,
  // with their static texts and buttons.
  void SetDialogBkColor(COLORREF clrCtlBk = RGB(192, 192, 192), COLORREF clrCtlText = RGB(0, 0, 0));
  // Icons and cursors of the program's resources, or the system's standard ones
  // (IDI_*, IDC_*). Null when there is none.
  HICON LoadIcon(LPCSTR lpszResourceName) const;
  HICON LoadIcon(UINT nIDResource) const;
  HICON LoadStandardIcon(LPCSTR lpszIconName) const;
  HCURSOR LoadCursor(LPCSTR lpszResourceName) const;
  HCURSOR LoadCursor(UINT nIDResource) const;
  HCURSOR LoadStandardCursor(LPCSTR lpszCursorName) const;

  // Fills the names from the module (AfxWinInit calls it).
  void SetCurrentHandles();

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  std::string m_strAppName;
  std::string m_strExeName;
  std::string m_strProfileName;
  POINT m_ptCursorLast;  // the last mouse move, to tell repeated ones apart
  UINT m_nMsgLast;
};

// The running application, or null before its construction.
CWinApp* AfxGetApp();
// The application's main window, or null.
CWnd* AfxGetMainWnd();
// The application's name, or null without an application.
LPCSTR AfxGetAppName();

// Prepares the application for InitInstance: handles, command line, show command, the
// application's names, and the message box the framework's exceptions report through.
// Returns FALSE when there is no application object.
BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
// Runs the application: AfxWinInit, InitInstance, then Run, or when InitInstance fails
// (or throws) ExitInstance. Returns the exit code: Run's result, or for a failed start
// ExitInstance's result, 1 when that is 0 (a failed start never reads as success). 1
// without an application object.
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);

// A message box with the application's name as caption (see CWinApp::DoMessageBox).
// The id form shows string nIDPrompt of the program's resources. Returns the button
// chosen, 0 when the box could not be shown.
int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));

namespace platform {
// Shows the exception's message (ReportError), unless it is a CUserException: the user
// who cancelled has been told already.
void ReportUnlessCancelled(CException* e);
}  // namespace platform
