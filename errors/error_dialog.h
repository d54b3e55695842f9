// Showing a caught exception: the error dialog (template 1544, "Warning") with the failed
// operation and the error's title, and after "&More>>" its explanation and a line of error
// information (message id, cause and class name).
#pragma once

#include "platform/framework/framework.h"

// A dialog that opens collapsed to the area above and left of its collapse marker
// (control 123) and grows to its whole template with the More button (119), whose
// ">>" turns into "<<" while the dialog is expanded. Controls outside the visible area
// are disabled while collapsed.
class ExpandingDialog : public CDialog {
 public:
  explicit ExpandingDialog(UINT templateId, CWnd* pParentWnd = nullptr);
  ~ExpandingDialog() override;

  // Data exchange, then remembers the whole window rectangle and collapses.
  BOOL OnInitDialog() override;

  BOOL m_bExpanded;   // the whole template is visible
  RECT m_rcFull;      // the whole window rectangle, in screen coordinates

 protected:
  // Collapses an expanded dialog, expands a collapsed one: resizes the window without
  // moving it, and disables (collapsing) or enables (expanding) every child not wholly
  // inside the collapsed area.
  void ToggleExpanded();

  afx_msg void OnMore();
  DECLARE_MESSAGE_MAP()
};

class ErrorDialog : public ExpandingDialog {
 public:
  explicit ErrorDialog(CWnd* pParentWnd = nullptr);
  ~ErrorDialog() override;

  // Puts the icon and the texts into the controls; nothing is read back.
  void DoDataExchange(CDataExchange* pDX) override;
  // Collapses, sets the buttons for the ask flag, gives the explanation and the error
  // information the detail font and centres the dialog.
  BOOL OnInitDialog() override;

  CString m_strOperation;  // control 141: the operation that failed
  CString m_strTitle;      // control 140: the error's title
  CString m_strText;       // edit 152: the explanation
  CString m_strInfo;       // control 144: "message.cause (class)"
  BOOL m_bAsk;             // offer "Continue Operation" and "Cancel Operation"
  CBrush m_brEdit;         // the explanation's background: the dialog face
  CFont m_fontDetail;      // Arial 8 for the explanation and the error information
  UINT m_nIconId;          // a system icon

 protected:
  // The explanation edit (152) only: the face colour, so it looks like the dialog.
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()
};

// Shows `e` with the operation message `messageId` (a string table id, formatted with the
// arguments that follow by wsprintf's rules and cut to 511 characters) and only an OK
// button. The exception is neither deleted nor kept.
void ReportException(UINT messageId, CException* e, ...);
// As ReportException, offering "Continue Operation" and "Cancel Operation". Returns true
// when the user chose to continue; false otherwise (Cancel, Esc, the close box).
BOOL AskContinueOnException(UINT messageId, CException* e, ...);
// Shows the error dialog for `e` with the formatted operation text: converts a framework
// exception into its family member for the time the dialog is shown, fills the texts for
// its cause, and runs the dialog modally. Returns the dialog's end code.
int ShowExceptionDialog(UINT messageId, LPCSTR operation, CException* e, BOOL ask, UINT iconId);
