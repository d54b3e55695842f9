/*
 * Handles the destination page. It proposes destination 0's directory on the first fixed drive and
 * lets Browse pick a folder. On Next it makes sure the folder exists, derives the home directory,
 * stores it as destination 0 and calls ResolveDestinations.
 */
#include "system/destination_page.h"

#include "app/setup_app.h"
#include "common/path.h"
#include "profile/destination_table.h"
#include "res/resource.h"
#include "system/change_folder_dialog.h"
#include "system/drive_enumerator.h"
#include "system/earlier_version.h"
#include "system/home_directory.h"

BEGIN_MESSAGE_MAP(DestinationPage, WizardPage)
  ON_BN_CLICKED(IDC_BROWSE, OnBrowse)
END_MESSAGE_MAP()

DestinationPage::DestinationPage() : WizardPage(IDD_DESTINATION, IDD_SETUP_TYPE) {}

DestinationPage::~DestinationPage() = default;

void DestinationPage::DoDataExchange(CDataExchange* pDX) {
  WizardPage::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_LOCATION, m_strDestination);
}

BOOL DestinationPage::OnInitDialog() {
  WizardPage::OnInitDialog();
  // Without a fixed drive the index stays before A and the proposal has no drive.
  FixedDriveEnumerator drives;
  drives.FindDrive();
  CString directory = GetSetupApp()->m_pDestinations->GetName(0);
  Path proposal;
  if (drives.m_nDrive >= 0) {
    char letter[2] = {drives.GetDriveLetter(), '\0'};
    proposal.SetDrive(letter);
  }
  proposal.SetDirectory(directory);
  // Written straight into the control; m_strDestination gets it through UpdateData(TRUE) in OnOK
  // or OnBrowse.
  SetDlgItemText(IDC_LOCATION, proposal.GetPath());
  return TRUE;
}

void DestinationPage::OnBrowse() {
  // Reads the typed text first so the folder dialog starts from it; a cancelled dialog leaves the
  // text as it was.
  UpdateData(TRUE);
  ChangeFolderDialog dialog;
  dialog.Run(m_strDestination, TRUE);
  UpdateData(FALSE);
}

void DestinationPage::OnOK() {
  UpdateData(TRUE);
  Path directory;
  directory.SetFolder(m_strDestination);
  if (!directory.HasEntries() && !directory.CreateDirectory(TRUE)) {
    AfxMessageBox(IDS_CANNOT_CREATE_DIR, MB_OK);
    return;
  }
  if (DeriveHomeDirectory(m_strDestination)) HandleEarlierVersion();
  SetupApp* app = GetSetupApp();
  // Destination 0 takes g_homeDirectory, not the typed path.
  app->m_pDestinations->SetPath(0, g_homeDirectory);
  app->m_pDestinations->ResolveDestinations();
  WizardPage::OnOK();
  app->ApplySetupType(kSetupTypical);
}
