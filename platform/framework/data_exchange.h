// Dialog data exchange: DoDataExchange lists, one DDX_ call per control, how a control
// and a member variable correspond; UpdateData runs it in one direction or the other.
//
//   void CDestinationPage::DoDataExchange(CDataExchange* pDX) {
//     CDialog::DoDataExchange(pDX);
//     DDX_Text(pDX, IDC_LOCATION, m_strDestination);
//   }
//
// A value that does not pass validation is reported to the user, the focus goes back
// to its control, and the exchange stops with CUserException* (UpdateData returns
// FALSE). A control id the window does not have stops it with
// CNotSupportedException*.
#pragma once

#include "platform/framework/cstring.h"
#include "platform/framework/wnd.h"

class CDataExchange {
 public:
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

  BOOL m_bSaveAndValidate;  // TRUE: controls to members; FALSE: members to controls
  CWnd* m_pDlgWnd;          // the dialog (or window) whose controls are exchanged

  // The control nIDC of the dialog, remembered for Fail. Throws
  // CNotSupportedException* when there is none.
  HWND PrepareCtrl(int nIDC);
  // The same for an edit control, whose text Fail selects.
  HWND PrepareEditCtrl(int nIDC);
  // Validation failed and the user has been told: focus to the last prepared control,
  // then throws CUserException*.
  [[noreturn]] void Fail();

  HWND m_hWndLastControl;
  BOOL m_bEditLastControl;
};

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// Numbers: shown in decimal; read back with optional blanks around and a sign (int).
// Text that is not a number in range is reported ("Please enter an integer.").
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
// A check box: 0 unchecked, 1 checked, 2 indeterminate.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// A group of radio buttons starting at nIDC and running to the next control with
// WS_GROUP: the index of the checked one, -1 when none is.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
// Ties rControl to the control nIDC (SubclassWindow) the first time; nothing moves.
// Throws CNotSupportedException* when the control cannot be subclassed.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
