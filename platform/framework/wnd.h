// CWnd: a window of the platform wrapped by a framework object.
//
// Windows made through the framework (Create, CreateEx, dialogs, subclassed controls)
// have their messages routed through the framework's window procedure AfxWndProc into
// WindowProc, which looks the message up in the object's message map and otherwise
// passes it on to the window's own procedure (Default, DefWindowProc). Every handler
// runs under an exception guard: a CException* that escapes it is handed to the
// application's ProcessWndProcException, whose answer becomes the message's result,
// and is deleted afterwards.
//
// The object and its window are tied until WM_NCDESTROY, when the framework detaches
// them, ends the application's message loop if this was the main window, and calls
// PostNcDestroy (which some classes use to delete themselves). Deleting an object whose
// window still exists destroys the window.
#pragma once

#include "platform/framework/cmd_target.h"
#include "platform/framework/cstring.h"
#include "platform/framework/geometry.h"

class CDC;
class CFont;
class CRgn;
class CDataExchange;
struct CCreateContext;

class CWnd : public CCmdTarget {
  DECLARE_DYNCREATE(CWnd)
 public:
  HWND m_hWnd;

  CWnd();
  ~CWnd() override;

  // The insert-after positions of SetWindowPos.
  static const CWnd wndTop;
  static const CWnd wndBottom;
  static const CWnd wndTopMost;
  static const CWnd wndNoTopMost;

  // ---- Handles -------------------------------------------------------------------------
  // The object attached to hWnd, else a temporary one (deleted at the next idle time);
  // null for a null handle.
  static CWnd* FromHandle(HWND hWnd);
  // The object attached to hWnd, or null.
  static CWnd* FromHandlePermanent(HWND hWnd);
  // Deletes the temporary objects FromHandle made (done by CWinApp::OnIdle).
  static void DeleteTempMap();

  // Ties this object to an existing window without routing its messages. FALSE when
  // hWndNew is null or another object is attached to it.
  BOOL Attach(HWND hWndNew);
  // Unties the object from its window and returns the window.
  HWND Detach();
  // m_hWnd, or null when called through a null pointer.
  HWND GetSafeHwnd() const;
  operator HWND() const { return m_hWnd; }

  // Attaches to hWnd and routes its messages through this object's message map, the
  // window's own procedure handling what the map leaves. FALSE when hWnd is not a window
  // or is attached to another object.
  BOOL SubclassWindow(HWND hWnd);
  // SubclassWindow on the control nID of pParent; FALSE when there is no such control.
  BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
  // Gives the window its own procedure back and detaches; returns the window.
  HWND UnsubclassWindow();

  // ---- Creation and destruction -----------------------------------------------------------
  // A child window of pParentWnd with control id nID. FALSE when the window could not be
  // created. A null class name means the framework's default window class.
  virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                      CWnd* pParentWnd, UINT nID, CCreateContext* pContext = NULL);
  // Any window. Returns FALSE when PreCreateWindow refuses or the window could not be
  // created; when it was refused by the window's own WM_CREATE handling, the window has
  // gone through WM_NCDESTROY and PostNcDestroy (which may have deleted the object).
  BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = NULL);
  BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, LPVOID lpParam = NULL);
  // Destroys the window (WM_DESTROY, WM_NCDESTROY, PostNcDestroy). FALSE when there is
  // no window.
  virtual BOOL DestroyWindow();
  // Lets a class adjust the creation parameters; FALSE cancels the creation.
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);

  // ---- Messages --------------------------------------------------------------------------
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  // Sends the message to every child window, and with bDeep to their children too.
  void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE);
  // Called by the application's message loop before a message for this window or one
  // of its descendants is dispatched; TRUE means the message was handled here.
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  // Offers pMsg to PreTranslateMessage of its window and of each parent (or owner) up
  // to hWndStop. TRUE when one of them handled it.
  static BOOL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);

  // ---- Size and position ------------------------------------------------------------------
  BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
  void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
  void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
  void GetWindowRect(LPRECT lpRect) const;
  void GetClientRect(LPRECT lpRect) const;
  void ClientToScreen(LPPOINT lpPoint) const;
  void ClientToScreen(LPRECT lpRect) const;
  void ScreenToClient(LPPOINT lpPoint) const;
  void ScreenToClient(LPRECT lpRect) const;
  // A null pwndTo means screen coordinates.
  void MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const;
  void MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const;
  // Centres the window over its parent (child windows) or owner (pop-ups), or over
  // pAlternateOwner; over the screen when that window is missing, hidden or minimised.
  // A top-level window is kept inside the screen.
  void CenterWindow(CWnd* pAlternateOwner = NULL);

  // ---- State -----------------------------------------------------------------------------
  BOOL ShowWindow(int nCmdShow);
  BOOL IsWindowVisible() const;
  BOOL EnableWindow(BOOL bEnable = TRUE);
  BOOL IsWindowEnabled() const;
  BOOL IsIconic() const;
  BOOL IsZoomed() const;
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  // Removes and adds style bits; with nFlags, also SetWindowPos with those flags (and
  // SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE). FALSE when nothing changed.
  BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
  BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);

  // ---- Text ------------------------------------------------------------------------------
  void SetWindowText(LPCSTR lpszString);
  int GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const;
  void GetWindowText(CString& rString) const;
  int GetWindowTextLength() const;
  void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
  CFont* GetFont() const;

  // ---- Painting --------------------------------------------------------------------------
  void Invalidate(BOOL bErase = TRUE);
  void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
  void ValidateRect(LPCRECT lpRect);
  void UpdateWindow();
  BOOL RedrawWindow(LPCRECT lpRectUpdate = NULL, CRgn* prgnUpdate = NULL,
                    UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  // A temporary CDC for the client area (GetDC) or the whole window; null on failure.
  // Give it back with ReleaseDC.
  CDC* GetDC();
  CDC* GetWindowDC();
  int ReleaseDC(CDC* pDC);
  BOOL FlashWindow(BOOL bInvert);

  // ---- Relatives -------------------------------------------------------------------------
  // Each returns a temporary object (or the attached one), null when there is none.
  CWnd* GetParent() const;
  CWnd* SetParent(CWnd* pWndNewParent);
  // The owner of a pop-up or overlapped window, else the parent.
  CWnd* GetOwner() const;
  CWnd* GetTopLevelParent() const;
  CWnd* GetWindow(UINT nCmd) const;
  CWnd* GetTopWindow() const;
  CWnd* GetNextWindow(UINT nFlag = GW_HWNDNEXT) const;
  CWnd* GetLastActivePopup() const;
  BOOL IsChild(const CWnd* pWnd) const;
  // The window that should own a modal window opened for pParent: pParent's top-level
  // window (or the main window when pParent is null) or its last active pop-up.
  static CWnd* GetSafeOwner(CWnd* pParent = NULL);

  // ---- Dialog items -----------------------------------------------------------------------
  CWnd* GetDlgItem(int nID) const;
  void GetDlgItem(int nID, HWND* phWnd) const;
  int GetDlgCtrlID() const;
  void SetDlgItemText(int nID, LPCSTR lpszString);
  int GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const;
  int GetDlgItemText(int nID, CString& rString) const;
  void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
  UINT GetDlgItemInt(int nID, BOOL* lpTrans = NULL, BOOL bSigned = TRUE) const;
  LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  void CheckDlgButton(int nIDButton, UINT nCheck);
  UINT IsDlgButtonChecked(int nIDButton) const;
  void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
  // The id of the first checked button in the range, 0 when none is checked.
  int GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton);

  // ---- Data exchange -----------------------------------------------------------------------
  // Runs DoDataExchange: from the controls into the members when bSaveAndValidate, the
  // other way otherwise. FALSE when a value did not pass validation (the user has been
  // told and the offending control has the focus) or another error occurred (reported).
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

  // ---- Focus, activation, input -------------------------------------------------------------
  CWnd* SetFocus();
  static CWnd* GetFocus();
  CWnd* SetActiveWindow();
  static CWnd* GetActiveWindow();
  BOOL SetForegroundWindow();
  static CWnd* GetForegroundWindow();
  void BringWindowToTop();
  CWnd* SetCapture();
  static CWnd* GetCapture();
  static CWnd* GetDesktopWindow();
  static CWnd* FindWindow(LPCSTR lpszClassName, LPCSTR lpszWindowName);

  // ---- Timers and message boxes ---------------------------------------------------------------
  // The timer id, 0 on failure.
  UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = NULL);
  BOOL KillTimer(UINT_PTR nIDEvent);
  // A message box owned by this window; a null caption shows "Error".
  int MessageBox(LPCSTR lpszText, LPCSTR lpszCaption = NULL, UINT nType = MB_OK);

  // ---- The framework's procedure -----------------------------------------------------------
  // Handles one message: the message map, else DefWindowProc.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The message map lookup: TRUE with *pResult when a handler took the message.
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // The window's own procedure (the one it had before the framework routed its messages,
  // or the platform's default one).
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // DefWindowProc with the message being handled.
  LRESULT Default();

 protected:
  // WM_COMMAND: the command handlers of the message map. TRUE when one took it.
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // The parent passes the owner-draw messages of a control here (WM_DRAWITEM,
  // WM_MEASUREITEM, WM_COMPAREITEM, WM_DELETEITEM); TRUE when the control handled it.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // The last call for a window: after WM_NCDESTROY, once the object is detached.
  virtual void PostNcDestroy();
  virtual void DoDataExchange(CDataExchange* pDX);

  // Default handlers: each passes the message on to Default().
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnNcDestroy();
  afx_msg void OnPaint();
  afx_msg void OnClose();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnActivateApp(BOOL bActive, DWORD dwThreadID);
  afx_msg void OnPaletteChanged(CWnd* pFocusWnd);
  afx_msg BOOL OnQueryNewPalette();
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnMove(int x, int y);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg UINT OnGetDlgCode();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  // The owner-draw messages go to the control's object (OnChildNotify) when it has
  // one, else to Default().
  afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
  afx_msg int OnCompareItem(int nIDCtl, LPCOMPAREITEMSTRUCT lpCompareItemStruct);
  afx_msg void OnDeleteItem(int nIDCtl, LPDELETEITEMSTRUCT lpDeleteItemStruct);

  DECLARE_MESSAGE_MAP()

 private:
  // The insert-after constants.
  explicit CWnd(HWND hWnd);
  friend LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
  // What happens after WM_NCDESTROY: main window bookkeeping, detach, PostNcDestroy.
  void OnFinalDestroy();
};

// The window procedure of every window the framework routes: of its own window classes
// (AfxRegisterWndClass) and of the windows it subclasses.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
// Dispatches one message to pWnd's WindowProc under the exception guard.
LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
// The dialog procedure of the framework's dialogs: it only ties a dialog being created
// to its CDialog object and leaves every message to the object's message map.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
