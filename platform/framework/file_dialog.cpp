/*
 * Wraps the common open and save dialogs in a CDialog. The constructor points m_ofn at the
 * object's own buffers, so the dialog writes the chosen path into m_szFileName and the title into
 * m_szFileTitle. DoModal installs the static HookProc, with this object in lCustData, around the
 * common-dialog call. HookProc ties the window to the object at WM_INITDIALOG and then forwards
 * the selection-change and file-OK notifications to the virtuals. The Get accessors split the path
 * that remains in m_ofn.lpstrFile after the dialog ends.
 */
#include "platform/framework/file_dialog.h"

#include <cstring>

#include "platform/framework/module.h"
#include "platform/framework/window_state.h"

using platform::CreationKind;

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags,
                         LPCSTR lpszFilter, CWnd* pParentWnd)
    : m_ofn{}, m_bOpenFileDialog(bOpenFileDialog) {
  m_pParentWnd = pParentWnd;
  m_szFileName[0] = '\0';
  m_szFileTitle[0] = '\0';
  // lstrcpynA truncates to the buffer size and always writes the terminator.
  if (lpszFileName) lstrcpynA(m_szFileName, lpszFileName, sizeof m_szFileName);
  if (lpszFilter) {
    m_strFilter = lpszFilter;
    // Each '|' becomes a zero, so "Text|*.txt||" turns into the zero-separated pairs the dialog
    // reads; the zero pushed afterwards guarantees the closing double zero.
    for (char& c : m_strFilter)
      if (c == '|') c = '\0';
    m_strFilter.push_back('\0');
  }
  m_ofn.lStructSize = sizeof m_ofn;
  m_ofn.lpstrFile = m_szFileName;
  m_ofn.nMaxFile = sizeof m_szFileName;
  m_ofn.lpstrFileTitle = m_szFileTitle;
  m_ofn.nMaxFileTitle = sizeof m_szFileTitle;
  m_ofn.lpstrDefExt = lpszDefExt;
  // The pointer is into m_strFilter's own buffer, so that string must stay unchanged while m_ofn
  // is in use.
  m_ofn.lpstrFilter = lpszFilter ? m_strFilter.c_str() : nullptr;
  m_ofn.Flags = dwFlags | OFN_ENABLEHOOK | OFN_EXPLORER;
  m_ofn.hInstance = AfxGetResourceHandle();
}

CFileDialog::~CFileDialog() = default;

int CFileDialog::DoModal() {
  // A live window means the dialog is already running; -1 refuses a second run.
  if (m_hWnd != nullptr) return -1;
  m_ofn.hwndOwner = platform::ModalOwner(m_pParentWnd);
  m_ofn.lpfnHook = &HookProc;
  m_ofn.lCustData = reinterpret_cast<LPARAM>(this);
  // The creation hook is armed before the common dialog creates its window, so
  // AttachCreatingWindow in HookProc can find this object. It is removed once the call returns,
  // whether a file was chosen or not.
  platform::HookWindowCreate(this, CreationKind::kDialog);
  BOOL chosen = m_bOpenFileDialog ? ::GetOpenFileNameA(&m_ofn) : ::GetSaveFileNameA(&m_ofn);
  platform::UnhookWindowCreate(this);
  return chosen ? IDOK : IDCANCEL;
}

UINT_PTR CALLBACK CFileDialog::HookProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The registered message numbers are fetched once, on the first call, and kept.
  static const UINT selChange = ::RegisterWindowMessageA(LBSELCHSTRINGA);
  static const UINT fileOk = ::RegisterWindowMessageA(FILEOKSTRINGA);
  if (message == WM_INITDIALOG) {
    // The window is tied to its object now; its WM_INITDIALOG goes through the map.
    CWnd* pWnd = platform::AttachCreatingWindow(hWnd, CreationKind::kDialog);
    if (pWnd == nullptr) return TRUE;
    platform::RouteThroughFramework(hWnd);
    return static_cast<UINT_PTR>(AfxCallWndProc(pWnd, hWnd, message, wParam, lParam));
  }
  // Messages for a window not tied to a CFileDialog get 0, leaving them to the common dialog's
  // default processing.
  auto* pDlg = dynamic_cast<CFileDialog*>(CWnd::FromHandlePermanent(hWnd));
  if (pDlg == nullptr) return 0;
  if (message == selChange) {
    pDlg->OnLBSelChangedNotify(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
    return 0;
  }
  if (message == fileOk) return pDlg->OnFileNameOK();
  return 0;
}

BOOL CFileDialog::OnInitDialog() { return CDialog::OnInitDialog(); }

void CFileDialog::OnOK() { Default(); }

void CFileDialog::OnCancel() { Default(); }

void CFileDialog::OnLBSelChangedNotify(UINT, UINT, UINT) {}

BOOL CFileDialog::OnFileNameOK() { return FALSE; }

CString CFileDialog::GetPathName() const { return CString(m_ofn.lpstrFile); }

// Returns everything after the last backslash, or the whole path when there is none; for
// C:\dir\a.txt this gives a.txt.
CString CFileDialog::GetFileName() const {
  const char* path = m_ofn.lpstrFile;
  const char* slash = std::strrchr(path, '\\');
  return CString(slash ? slash + 1 : path);
}

CString CFileDialog::GetFileExt() const {
  CString name = GetFileName();
  // Only the last dot counts: a.tar.gz gives gz here and a.tar from GetFileTitle. A name without a
  // dot has an empty extension and is its own title.
  int dot = name.ReverseFind('.');
  return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const {
  CString name = GetFileName();
  int dot = name.ReverseFind('.');
  return dot < 0 ? name : name.Left(dot);
}
