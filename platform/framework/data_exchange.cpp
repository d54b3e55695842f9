/*
 * Moves values between a dialog's controls and its member variables, in the one direction set by
 * m_bSaveAndValidate. Each DDX_ function first prepares its control with PrepareCtrl or
 * PrepareEditCtrl, which records it as the last control, and then reads or writes it. When numeric
 * text is rejected, a message is shown and Fail is called, which puts the focus back on the
 * recorded control and throws. UpdateData runs DoDataExchange and turns any thrown exception into
 * a FALSE result.
 */
#include "platform/framework/data_exchange.h"

#include <cerrno>
#include <cstdlib>

#include "platform/framework/exceptions.h"
#include "platform/framework/win_app.h"
#include "platform/framework/window_state.h"

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_hWndLastControl(nullptr), m_bEditLastControl(FALSE) {}

// Clears the edit flag so that a later Fail never sends an edit-control selection to a control
// that is not an edit.
HWND CDataExchange::PrepareCtrl(int nIDC) {
  HWND hControl = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
  if (hControl == nullptr) AfxThrowNotSupportedException();
  m_hWndLastControl = hControl;
  m_bEditLastControl = FALSE;
  return hControl;
}

// PrepareCtrl resets the flag, so it must be set after that call.
HWND CDataExchange::PrepareEditCtrl(int nIDC) {
  HWND hControl = PrepareCtrl(nIDC);
  m_bEditLastControl = TRUE;
  return hControl;
}

// Acts only on a control that still exists; EM_SETSEL with 0 and -1 selects all of an edit
// control's text so it can be retyped. The throw happens even when no control was prepared.
void CDataExchange::Fail() {
  if (m_hWndLastControl != nullptr && ::IsWindow(m_hWndLastControl)) {
    ::SetFocus(m_hWndLastControl);
    if (m_bEditLastControl) ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
  }
  AfxThrowUserException();
}

namespace {

// Reads a whole number with optional blanks around it; false when the text is not one
// or it lies outside [low, high].
bool ParseNumber(const CString& text, bool allowSign, long long low, long long high, long long* out) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  if (!allowSign && (*p == '-' || *p == '+')) return false;
  // The scan above skips only blanks and tabs, so this check rejects anything else, such as an
  // empty string or a leading newline, before strtoll can skip it itself. Example: " -12 " with a
  // sign allowed gives -12; "12x" fails because end stops at 'x'; "+" alone fails because nothing
  // is consumed.
  if (*p != '-' && *p != '+' && (*p < '0' || *p > '9')) return false;
  // Cleared so that ERANGE can only come from this strtoll call, which reports values beyond long
  // long that way.
  errno = 0;
  char* end = nullptr;
  long long value = std::strtoll(p, &end, 10);
  if (end == p || errno == ERANGE) return false;
  while (*end == ' ' || *end == '\t') ++end;
  // The range stands for the target type: for unsigned, "4294967295" passes and "4294967296"
  // fails.
  if (*end != '\0' || value < low || value > high) return false;
  *out = value;
  return true;
}

// Uses a long long so that one routine serves both int and UINT; on load the value is narrowed
// back and printed in decimal.
void ExchangeNumber(CDataExchange* pDX, int nIDC, long long* value, bool isSigned) {
  HWND hControl = pDX->PrepareEditCtrl(nIDC);
  if (!pDX->m_bSaveAndValidate) {
    CString text;
    text.Format(isSigned ? "%d" : "%u", isSigned ? static_cast<int>(*value) : static_cast<unsigned>(*value));
    ::SetWindowTextA(hControl, text);
    return;
  }
  long long parsed = 0;
  bool ok = isSigned ? ParseNumber(platform::WindowText(hControl), true, INT32_MIN, INT32_MAX, &parsed)
                     : ParseNumber(platform::WindowText(hControl), false, 0, UINT32_MAX, &parsed);
  // Fail never returns, so *value is written only with text that parsed and lay in range;
  // otherwise the caller's variable keeps its old value.
  if (!ok) {
    AfxMessageBox(isSigned ? "Please enter an integer." : "Please enter a positive integer.", MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
  }
  *value = parsed;
}

}  // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  HWND hControl = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate)
    value = platform::WindowText(hControl);
  else
    ::SetWindowTextA(hControl, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
  long long wide = value;
  ExchangeNumber(pDX, nIDC, &wide, true);
  value = static_cast<int>(wide);
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) {
  long long wide = value;
  ExchangeNumber(pDX, nIDC, &wide, false);
  value = static_cast<UINT>(wide);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  HWND hControl = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate)
    value = static_cast<int>(::SendMessageA(hControl, BM_GETCHECK, 0, 0));
  else
    ::SendMessageA(hControl, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

// Walks the following windows from the first button and stops at the next one with WS_GROUP. Only
// controls that report DLGC_RADIOBUTTON are counted, so index skips other controls: with a label
// and three buttons, and the third button checked, the result is 2. On load, every button whose
// index differs is unchecked, so -1 clears them all.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
  HWND hFirst = pDX->PrepareCtrl(nIDC);
  // Preset so that a group with nothing checked reads back as -1.
  if (pDX->m_bSaveAndValidate) value = -1;
  int index = 0;
  for (HWND hButton = hFirst; hButton != nullptr; hButton = ::GetWindow(hButton, GW_HWNDNEXT)) {
    if (hButton != hFirst && (::GetWindowLongA(hButton, GWL_STYLE) & WS_GROUP)) break;
    if (!(::SendMessageA(hButton, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) continue;
    if (pDX->m_bSaveAndValidate) {
      if (::SendMessageA(hButton, BM_GETCHECK, 0, 0) == BST_CHECKED) {
        value = index;
        break;
      }
    } else {
      ::SendMessageA(hButton, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    ++index;
  }
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  // Returns before the control is even looked up, so once the object is tied, later exchanges do
  // nothing in either direction.
  if (rControl.m_hWnd != nullptr) return;
  HWND hControl = pDX->PrepareCtrl(nIDC);
  if (!rControl.SubclassWindow(hControl)) AfxThrowNotSupportedException();
}

// ---- CWnd's side -----------------------------------------------------------------------------

void CWnd::DoDataExchange(CDataExchange*) {}

// An exception ends the exchange at the failing control; controls listed after it are left
// untouched. The exception object is deleted here.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  try {
    DoDataExchange(&dx);
    return TRUE;
  } catch (CException* e) {
    // A failed validation (CUserException) has been reported by its DDX function.
    platform::ReportUnlessCancelled(e);
    e->Delete();
    return FALSE;
  }
}
