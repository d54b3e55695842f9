/*
 * Implements the Insert Diskette dialog. OnInitDialog fills in the request, the explanation and
 * the location from the application's diskette table and source directory. DoDataExchange binds
 * the location edit to m_strLocation, and OnOK and OnBrowse read that edit back before they use
 * it. The dialog ends only when the file name of m_filePath exists in the typed folder.
 */
#include "install/insert_disk_dialog.h"

#include "app/setup_app.h"
#include "profile/setup_profile.h"
#include "res/resource.h"
#include "system/change_folder_dialog.h"

BEGIN_MESSAGE_MAP(InsertDiskDialog, ExpandingDialog)
  ON_BN_CLICKED(IDC_INSERT_BROWSE, OnBrowse)
END_MESSAGE_MAP()

InsertDiskDialog::InsertDiskDialog(CWnd* owner, const Path& filePath, int disk)
    : ExpandingDialog(IDD_INSERT_DISK, owner), m_nDiskette(disk), m_filePath(filePath) {}

InsertDiskDialog::~InsertDiskDialog() = default;

void InsertDiskDialog::DoDataExchange(CDataExchange* pDX) {
  ExpandingDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_LOCATION, m_strLocation);
}

CString InsertDiskRequest(const char* label, int disk, const char* drive) {
  CString request;
  // A null or empty label falls back to the diskette number, giving for example "Please insert
  // diskette 2 in drive A:".
  if (label && *label) {
    request.Format("Please insert the diskette labelled '%s' in drive %s:", label, drive);
  } else {
    request.Format("Please insert diskette %d in drive %s:", disk, drive);
  }
  return request;
}

BOOL InsertDiskDialog::OnInitDialog() {
  ExpandingDialog::OnInitDialog();
  SetupApp* app = GetSetupApp();
  // Without a diskette table the label stays null, so the request names the diskette by its
  // number.
  const char* label = app->m_pDiskettes ? app->m_pDiskettes->GetLabel(m_nDiskette) : nullptr;
  CString drive = app->m_pSourceDir->GetDrive();
  SetDlgItemText(IDC_MESSAGE, InsertDiskRequest(label, m_nDiskette, drive));

  CString explanation;
  FormatResource(explanation, IDS_INSERT_DISK_TEXT, static_cast<LPCSTR>(m_filePath.GetPath()));
  SetDlgItemText(IDC_INSERT_EXPLANATION, explanation);

  m_strLocation = m_filePath.GetFolder();
  // Pushes the initial folder into the edit control, so it must come after the assignment above.
  UpdateData(FALSE);
  CenterWindow();
  return TRUE;
}

void InsertDiskDialog::OnOK() {
  // The edit is read first, so the check uses what the user typed rather than the initial folder.
  UpdateData(TRUE);
  Path candidate;
  candidate.SetFolder(m_strLocation);
  candidate.SetFileName(m_filePath.GetFileName());
  if (candidate.Exists()) {
    EndDialog(IDOK);
    return;
  }
  // Flashing on and then straight back off gives a single blink, leaving the caption in its normal
  // state.
  FlashWindow(TRUE);
  FlashWindow(FALSE);
  MessageBeep(MB_ICONASTERISK);
}

void InsertDiskDialog::OnBrowse() {
  // The typed text is pulled in so the chooser starts at it, and the choice is pushed back into
  // the edit afterwards.
  UpdateData(TRUE);
  ChangeFolderDialog chooser;
  chooser.Run(m_strLocation, FALSE);
  UpdateData(FALSE);
}
