/*
 * Runs the old-style common save dialog with template 138 as a folder picker. Run chooses the
 * starting folder, the selection notification copies the folder the dialog is in into the path
 * fields, and OnOK returns the path field.
 */
#include "system/change_folder_dialog.h"

#include "common/path.h"
#include "res/resource.h"

namespace {

const char kFilter[] = "AllFiles (*.*) | *.* ||";
const char kDummyFileName[] = "jet.jet";

}  // namespace

ChangeFolderDialog::ChangeFolderDialog()
    : CFileDialog(FALSE, NULL, kDummyFileName, OFN_HIDEREADONLY | OFN_SHOWHELP, kFilter, NULL),
      m_bInitialized(FALSE),
      m_bShowEdit(FALSE) {
  m_ofn.Flags |= OFN_ENABLETEMPLATE;
  // These flags must be set before DoModal. With OFN_EXPLORER cleared, the common dialog is the
  // old-style one that template 138 customises.
  m_ofn.Flags &= ~static_cast<DWORD>(OFN_EXPLORER);
  m_ofn.hInstance = AfxGetResourceHandle();
  m_ofn.lpTemplateName = MAKEINTRESOURCE(IDD_CHANGE_FOLDER);
}

ChangeFolderDialog::~ChangeFolderDialog() = default;

void ChangeFolderDialog::DoDataExchange(CDataExchange* pDX) {
  CFileDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_CURRENT_FOLDER, m_strCurrentFolder);
  DDX_Text(pDX, IDC_PATH_EDIT, m_strPath);
  DDX_Text(pDX, IDC_PATH_DISPLAY, m_strFolderDisplay);
}

void ChangeFolderDialog::Run(CString& path, BOOL showEdit) {
  if (path.IsEmpty()) {
    AfxMessageBox(IDS_EMPTY_PATH, MB_OK);
    return;
  }
  m_strPath = path;
  m_bShowEdit = showEdit;
  // The walk up ends at the root, whether or not the root exists.
  Path start;
  start.SetFolder(path);
  while (!start.IsDirectory() && start.Up()) {
  }
  CString initialDirectory = start.GetPath();
  m_ofn.lpstrInitialDir = initialDirectory;
  if (DoModal() == IDOK) path = m_strPath;
  // The pointer aims at the local string's buffer, which ends with this call, so it is cleared
  // after DoModal.
  m_ofn.lpstrInitialDir = nullptr;
}

BOOL ChangeFolderDialog::OnInitDialog() {
  CFileDialog::OnInitDialog();
  if (CWnd* current = GetDlgItem(IDC_CURRENT_FOLDER)) current->MoveWindow(0, 150, 800, 20);
  if (CWnd* edit = GetDlgItem(IDC_PATH_EDIT)) edit->ShowWindow(m_bShowEdit ? SW_SHOW : SW_HIDE);
  if (CWnd* display = GetDlgItem(IDC_PATH_DISPLAY)) display->ShowWindow(m_bShowEdit ? SW_HIDE : SW_SHOW);
  CenterWindow();
  UpdateData(FALSE);
  // Set last, so selection notifications sent while the dialog is being set up do not overwrite
  // the path passed to Run.
  m_bInitialized = TRUE;
  return TRUE;
}

void ChangeFolderDialog::OnLBSelChangedNotify(UINT, UINT, UINT) {
  if (!m_bInitialized) return;
  UpdateData(TRUE);
  m_strPath = m_strCurrentFolder;
  m_strFolderDisplay = m_strCurrentFolder;
  UpdateData(FALSE);
}

void ChangeFolderDialog::OnOK() {
  UpdateData(TRUE);
  if (m_strPath.IsEmpty()) {
    AfxMessageBox(IDS_EMPTY_PATH, MB_OK);
    return;
  }
  EndDialog(IDOK);
}
