// CDialog: a dialog box from a template of the program's resources, modal (DoModal) or
// modeless (Create), whose messages go through the object's message map.
//
// Without a parent, a modal dialog is owned by the main window's last active pop-up
// and a modeless one by the main window itself (GetParent of a pop-up returns it). The
// dialog's data is exchanged with its controls by DoDataExchange: into the controls by
// OnInitDialog, back by OnOK.
#pragma once

#include "platform/framework/cstring.h"
#include "platform/framework/wnd.h"

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)
 public:
  CDialog();
  // The template by name (copied) or by id; pParentWnd owns the dialog.
  explicit CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd = NULL);
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = NULL);
  ~CDialog() override;

  // Modeless. Returns FALSE when the template is missing or damaged or a window could
  // not be made. The dialog shows itself when its template says WS_VISIBLE.
  BOOL Create(LPCSTR lpszTemplateName, CWnd* pParentWnd = NULL);
  BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = NULL);
  BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = NULL);
  // Modal: runs until EndDialog and returns its result (IDOK, IDCANCEL, ...), -1 when
  // the dialog could not be created. The window is gone when it returns.
  virtual int DoModal();
  // Makes the next DoModal use a template in memory.
  BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = NULL);

  // Ends a modal dialog with nResult once the current message is handled; hides a
  // modeless one.
  void EndDialog(int nResult);
  void MapDialogRect(LPRECT lpRect) const;
  // Keyboard focus to a control, to the next or the previous one in tab order.
  void GotoDlgCtrl(CWnd* pWndCtrl);
  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  // The default push button.
  void SetDefID(UINT nID);
  DWORD GetDefID() const;

  // WM_INITDIALOG: exchanges the data into the controls (UpdateData(FALSE)) and returns
  // TRUE, so that the first control gets the focus.
  virtual BOOL OnInitDialog();
  // The OK command (button IDOK, Enter): takes the data back (UpdateData(TRUE)) and,
  // when it is valid, ends the dialog with IDOK.
  virtual void OnOK();
  // The cancel command (button IDCANCEL, Esc, the close box): ends with IDCANCEL.
  virtual void OnCancel();

  // Keyboard input for a top-level modeless dialog or its controls goes through the
  // dialog manager (IsDialogMessage): Tab, arrows, Enter, Esc, mnemonics.
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  CString m_strTemplateName;
  LPCSTR m_lpszTemplateName;  // the name, or MAKEINTRESOURCE of the id
  LPCDLGTEMPLATE m_lpDialogTemplate;
  CWnd* m_pParentWnd;
  UINT m_nIDHelp;

  afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void SetTemplate(LPCSTR lpszTemplateName);
  // Creates the modeless window; FALSE when it could not be.
  BOOL CreateModeless(LPCSTR lpszTemplateName, LPCDLGTEMPLATE lpTemplate, CWnd* pParentWnd);
};
