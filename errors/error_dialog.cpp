/*
 * Shows error reports in a dialog that opens collapsed to the area above a marker control and
 * expands with a More button. ReportException and AskContinueOnException format a string-table
 * message, and ShowExceptionDialog fills the ErrorDialog with it, the exception's cause and class
 * from LoadExceptionMessages, and CXException's shared title and text. In ask mode the caller
 * learns whether OK was chosen.
 */
#include "errors/error_dialog.h"

#include <cstdarg>

#include "errors/exceptions.h"
#include "res/resource.h"

namespace {

// The operation message's buffer.
constexpr int kOperationBuffer = 512;
// wvsprintf writes at most this many characters, terminating zero included.
constexpr int kFormatLimit = 1024;
// The system's exclamation icon.
constexpr UINT kExclamationIcon = 32515;

// Loads `messageId`, formats it with `args` into the operation message, cut to fit, and
// shows the dialog with the exclamation icon. Returns the dialog's end code.
int ShowFormatted(UINT messageId, CException* e, BOOL ask, va_list args) {
  CString format;
  format.LoadString(messageId);  // a missing string leaves an empty text
  char formatted[kFormatLimit];
  wvsprintfA(formatted, format, args);
  char operation[kOperationBuffer];
  // The formatted text is then cut to 511 characters for the operation line.
  lstrcpynA(operation, formatted, kOperationBuffer);
  return ShowExceptionDialog(messageId, operation, e, ask, kExclamationIcon);
}

// Replaces the first `from` by `to` (both two characters) in `text`; true when found.
bool SwapMarker(CString& text, LPCSTR from, LPCSTR to) {
  // Only the first occurrence changes, in place: "More >>" becomes "More <<".
  int at = text.Find(from);
  if (at < 0) return false;
  text.SetAt(at, to[0]);
  text.SetAt(at + 1, to[1]);
  return true;
}

}  // namespace

// ---- ExpandingDialog ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(ExpandingDialog, CDialog)
  ON_BN_CLICKED(IDC_MORE, OnMore)
END_MESSAGE_MAP()

ExpandingDialog::ExpandingDialog(UINT templateId, CWnd* pParentWnd)
    : CDialog(templateId, pParentWnd), m_bExpanded(1), m_rcFull{0, 0, 0, 0} {}

ExpandingDialog::~ExpandingDialog() = default;

BOOL ExpandingDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // The full window rectangle is taken before the first toggle so expanding can restore its size;
  // forcing the flag to expanded makes that toggle collapse the dialog.
  GetWindowRect(&m_rcFull);
  m_bExpanded = 1;
  ToggleExpanded();
  return TRUE;
}

void ExpandingDialog::ToggleExpanded() {
  CRect window;
  GetWindowRect(&window);
  CRect visible;
  CSize size;
  BOOL collapsing = m_bExpanded;
  // Collapsed size: the client area from the origin to the marker control's bottom-right corner,
  // grown by the dialog's frame and caption; the window keeps its position.
  if (collapsing) {
    CRect marker(0, 0, 0, 0);
    if (CWnd* markerWnd = GetDlgItem(IDC_COLLAPSE_MARKER)) markerWnd->GetWindowRect(&marker);
    ScreenToClient(&marker);
    CRect area(0, 0, marker.right, marker.bottom);
    ::AdjustWindowRectEx(&area, GetStyle(), FALSE, GetExStyle());
    ClientToScreen(&area);
    visible = area;
    size = area.Size();
  } else {
    // Expanding restores the size recorded at initialisation; the rectangle tested below is then
    // the current, collapsed window.
    size = CRect(m_rcFull).Size();
    visible = window;
  }
  SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

  for (CWnd* child = GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
    CRect rect;
    child->GetWindowRect(&rect);
    // Children not wholly inside that rectangle are disabled on collapsing and enabled again on
    // expanding; children inside are left as they are.
    if (!visible.PtInRect(rect.TopLeft()) || !visible.PtInRect(rect.BottomRight())) {
      child->EnableWindow(!collapsing);
    }
  }
  m_bExpanded = !m_bExpanded;
}

void ExpandingDialog::OnMore() {
  ToggleExpanded();
  CWnd* button = GetDlgItem(IDC_MORE);
  if (button == nullptr) return;
  CString text;
  button->GetWindowText(text);
  // m_bExpanded now tells the new state, so an expanded dialog shows "<<" and a collapsed one
  // ">>".
  bool swapped = m_bExpanded ? SwapMarker(text, ">>", "<<") : SwapMarker(text, "<<", ">>");
  if (swapped) button->SetWindowText(text);
}

// ---- ErrorDialog ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(ErrorDialog, ExpandingDialog)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

ErrorDialog::ErrorDialog(CWnd* pParentWnd)
    : ExpandingDialog(IDD_ERROR, pParentWnd), m_bAsk(0), m_nIconId(kExclamationIcon) {
  m_brEdit.CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  CDC screen;
  // Example at 96 pixels per inch: (8 * 96 + 36) / 72 = 11, so the height is -11, a negative
  // height asking for that character height.
  screen.CreateCompatibleDC(nullptr);
  // 8 points in pixels of the screen, rounded to the nearest pixel.
  int height = -((8 * screen.GetDeviceCaps(LOGPIXELSY) + 36) / 72);
  screen.DeleteDC();
  m_fontDetail.CreateFont(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, 0, 0, 0, 0, 0, "Arial");
}

ErrorDialog::~ErrorDialog() = default;

void ErrorDialog::DoDataExchange(CDataExchange* pDX) {
  ExpandingDialog::DoDataExchange(pDX);
  // Nothing is read back on save; the controls only display.
  if (pDX->m_bSaveAndValidate) return;
  // A null instance loads one of the system's predefined icons by its id.
  HICON icon = ::LoadIconA(nullptr, MAKEINTRESOURCEA(m_nIconId));
  SendDlgItemMessage(IDC_ERROR_ICON, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
  DDX_Text(pDX, IDC_ERROR_OPERATION, m_strOperation);
  DDX_Text(pDX, IDC_ERROR_TITLE, m_strTitle);
  DDX_Text(pDX, IDC_ERROR_TEXT, m_strText);
  DDX_Text(pDX, IDC_ERROR_INFO, m_strInfo);
}

BOOL ErrorDialog::OnInitDialog() {
  ExpandingDialog::OnInitDialog();
  // Asking relabels OK and Cancel with continue and cancel texts; otherwise Cancel is hidden and
  // OK alone ends the dialog.
  if (m_bAsk) {
    CString text;
    text.LoadString(IDS_CONTINUE_OPERATION);
    SetDlgItemText(IDOK, text);
    text.LoadString(IDS_CANCEL_OPERATION);
    SetDlgItemText(IDCANCEL, text);
  } else if (CWnd* cancel = GetDlgItem(IDCANCEL)) {
    cancel->ShowWindow(SW_HIDE);
  }
  for (int id : {IDC_ERROR_INFO, IDC_ERROR_TEXT}) {
    if (CWnd* control = GetDlgItem(id)) control->SetFont(&m_fontDetail);
  }
  CenterWindow();
  return TRUE;
}

HBRUSH ErrorDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  // The error text control is painted on the button-face color with the matching brush made in the
  // constructor.
  if (pWnd != nullptr && pWnd->GetDlgCtrlID() == IDC_ERROR_TEXT) {
    pDC->SetBkColor(GetSysColor(COLOR_BTNFACE));
    return static_cast<HBRUSH>(m_brEdit.GetSafeHandle());
  }
  return ExpandingDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

// ---- Reporting ------------------------------------------------------------------------------

int ShowExceptionDialog(UINT messageId, LPCSTR operation, CException* e, BOOL ask, UINT iconId) {
  int cause = 0;
  LPCSTR className = nullptr;
  LoadExceptionMessages(e, &cause, &className);

  ErrorDialog dialog;
  dialog.m_strOperation = operation;
  dialog.m_strTitle = CXException::s_strErrorTitle;
  dialog.m_strText = CXException::s_strErrorText;
  dialog.m_bAsk = ask;
  dialog.m_nIconId = iconId;
  // The info line joins message id, cause and class name, such as "120.2" followed by the class
  // name in parentheses.
  dialog.m_strInfo.Format("%d.%d (%s)", messageId, cause, className);
  return static_cast<int>(dialog.DoModal());
}

void ReportException(UINT messageId, CException* e, ...) {
  va_list args;
  va_start(args, e);
  ShowFormatted(messageId, e, FALSE, args);
  va_end(args);
}

BOOL AskContinueOnException(UINT messageId, CException* e, ...) {
  va_list args;
  va_start(args, e);
  int result = ShowFormatted(messageId, e, TRUE, args);
  va_end(args);
  // Any end other than OK, Cancel included, counts as not continuing.
  return result == IDOK;
}
