/*
 * Creates dialog windows from a template, given as a resource name, a resource id or a template in
 * memory, and routes their messages through CDialog's message map. The template is recorded first,
 * by a constructor, SetTemplate or InitModalIndirect. DoModal and CreateModeless then bracket the
 * platform creation call with HookWindowCreate and UnhookWindowCreate, passing AfxDlgProc as the
 * dialog procedure. WM_INITDIALOG leads to OnInitDialog, which fills the controls with
 * UpdateData(FALSE); the OK command reads them back and ends the dialog only when that succeeds.
 */
#include "platform/framework/dialog.h"

#include "platform/framework/module.h"
#include "platform/framework/win_app.h"
#include "platform/framework/window_state.h"

using platform::CreationKind;

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog()
    : m_lpszTemplateName(nullptr), m_lpDialogTemplate(nullptr), m_pParentWnd(nullptr), m_nIDHelp(0) {}

CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd) : CDialog() {
  SetTemplate(lpszTemplateName);
  m_pParentWnd = pParentWnd;
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog() {
  // The id also becomes the help id. The template is stored as MAKEINTRESOURCE of it, a pointer
  // value that needs no string copy.
  SetTemplate(MAKEINTRESOURCEA(nIDTemplate));
  m_nIDHelp = nIDTemplate;
  m_pParentWnd = pParentWnd;
}

CDialog::~CDialog() = default;

void CDialog::SetTemplate(LPCSTR lpszTemplateName) {
  // A null or integer-coded name is not a real string, so it is stored as it is.
  if (lpszTemplateName == nullptr || IS_INTRESOURCE(lpszTemplateName)) {
    m_lpszTemplateName = lpszTemplateName;
    return;
  }
  // A name is kept here: the caller's string need not outlive the constructor.
  m_strTemplateName = lpszTemplateName;
  // m_lpszTemplateName points into m_strTemplateName's buffer, so it stays valid only while that
  // string is left unchanged.
  m_lpszTemplateName = m_strTemplateName;
}

// ---- Modal ---------------------------------------------------------------------------------------

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd) {
  m_lpDialogTemplate = lpDialogTemplate;
  m_pParentWnd = pParentWnd;
  return lpDialogTemplate != nullptr;
}

int CDialog::DoModal() {
  // Refused when the object already has a window or has no template; -1 is also the value
  // DialogBox returns on failure.
  if (m_hWnd != nullptr || (m_lpszTemplateName == nullptr && m_lpDialogTemplate == nullptr)) return -1;
  HWND hOwner = platform::ModalOwner(m_pParentWnd);
  platform::HookWindowCreate(this, CreationKind::kDialog);
  // A template in memory wins over a name when both are set, as after InitModalIndirect on an
  // object built with an id.
  INT_PTR result =
      m_lpDialogTemplate != nullptr
          ? ::DialogBoxIndirectParamA(AfxGetResourceHandle(), m_lpDialogTemplate, hOwner, &AfxDlgProc, 0)
          : ::DialogBoxParamA(AfxGetResourceHandle(), m_lpszTemplateName, hOwner, &AfxDlgProc, 0);
  // Reached only after the modal loop has ended, so the hook stays in place for the whole life of
  // the window.
  platform::UnhookWindowCreate(this);
  return static_cast<int>(result);
}

// ---- Modeless ------------------------------------------------------------------------------------

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd) {
  SetTemplate(lpszTemplateName);
  return CreateModeless(m_lpszTemplateName, nullptr, pParentWnd);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
  // An id already set, for example by the constructor, is kept as the help id.
  if (m_nIDHelp == 0) m_nIDHelp = nIDTemplate;
  return Create(MAKEINTRESOURCEA(nIDTemplate), pParentWnd);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd) {
  return CreateModeless(nullptr, lpDialogTemplate, pParentWnd);
}

BOOL CDialog::CreateModeless(LPCSTR lpszTemplateName, LPCDLGTEMPLATE lpTemplate, CWnd* pParentWnd) {
  if (m_hWnd != nullptr || (lpszTemplateName == nullptr && lpTemplate == nullptr)) return FALSE;
  if (pParentWnd == nullptr) pParentWnd = AfxGetMainWnd();
  m_pParentWnd = pParentWnd;
  HWND hParent = pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr;
  platform::HookWindowCreate(this, CreationKind::kDialog);
  // Both calls return at once, with the new window or null.
  HWND hWnd = lpTemplate != nullptr
                  ? ::CreateDialogIndirectParamA(AfxGetResourceHandle(), lpTemplate, hParent, &AfxDlgProc, 0)
                  : ::CreateDialogParamA(AfxGetResourceHandle(), lpszTemplateName, hParent, &AfxDlgProc, 0);
  platform::UnhookWindowCreate(this);
  // A dialog destroyed during its creation has been through PostNcDestroy, which may
  // have deleted this object.
  return hWnd != nullptr;
}

// ---- Operations ----------------------------------------------------------------------------------

void CDialog::EndDialog(int nResult) { ::EndDialog(m_hWnd, nResult); }

void CDialog::MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
  // lParam TRUE tells the dialog manager that wParam is a window handle rather than a direction; a
  // null pointer does nothing.
  if (pWndCtrl != nullptr) ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), TRUE);
}

// With lParam FALSE, wParam 0 moves to the next control and 1 to the previous one.
void CDialog::NextDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, FALSE); }
void CDialog::PrevDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 1, FALSE); }
void CDialog::SetDefID(UINT nID) { ::SendMessageA(m_hWnd, DM_SETDEFID, nID, 0); }
// DM_GETDEFID puts the id in the low word and DC_HASDEFID in the high word when there is a default
// button.
DWORD CDialog::GetDefID() const { return static_cast<DWORD>(::SendMessageA(m_hWnd, DM_GETDEFID, 0, 0)); }

// ---- Messages ------------------------------------------------------------------------------------

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  // A failed exchange leaves the dialog open; Fail has already put the focus on the control with
  // the bad value.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  // A child dialog (a page's button bar) leaves its keys to the top-level dialog,
  // whose dialog manager reaches into it.
  if (GetStyle() & WS_CHILD) return FALSE;
  // Only keyboard messages are offered, and only those aimed at the dialog or a window inside it
  // at any depth, so keys meant for the thread's other windows are untouched.
  if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
  if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)) return FALSE;
  // TRUE means the dialog manager handled the message, so it must not be dispatched again.
  return ::IsDialogMessageA(m_hWnd, pMsg);
}
