/*
 * Handles the setup type page. Minimum and Typical apply their selection, check disk space at
 * destination 0 and go on to the program group page; Custom goes straight to the component page.
 */
#include "profile/setup_type_page.h"

#include "app/setup_app.h"
#include "profile/check_disk_space.h"
#include "profile/destination_table.h"
#include "res/resource.h"

BEGIN_MESSAGE_MAP(SetupTypePage, WizardPage)
  ON_BN_CLICKED(IDC_MINIMUM, OnMinimum)
  ON_BN_CLICKED(IDC_TYPICAL, OnTypical)
  ON_BN_CLICKED(IDC_CUSTOM, OnCustom)
END_MESSAGE_MAP()

SetupTypePage::SetupTypePage() : WizardPage(IDD_SETUP_TYPE, IDD_PROGRAM_GROUP) {}

SetupTypePage::~SetupTypePage() = default;

BOOL SetupTypePage::OnInitDialog() {
  WizardPage::OnInitDialog();
  m_btnMinimum.AutoLoad(IDC_MINIMUM, this);
  m_btnTypical.AutoLoad(IDC_TYPICAL, this);
  m_btnCustom.AutoLoad(IDC_CUSTOM, this);
  EnableNext(FALSE);
  return TRUE;
}

void SetupTypePage::ChooseSetupType(int type) {
  SetupApp* app = GetSetupApp();
  app->ApplySetupType(type);
  if (!CheckDiskSpace(app->m_pDestinations->GetPath(0))) return;
  // Set again because an earlier press of Custom may have left the component page as the next one.
  m_nNextPage = IDD_PROGRAM_GROUP;
  WizardPage::OnOK();
}

void SetupTypePage::OnMinimum() { ChooseSetupType(kSetupMinimum); }

void SetupTypePage::OnTypical() { ChooseSetupType(kSetupTypical); }

void SetupTypePage::OnCustom() {
  m_nNextPage = IDD_COMPONENTS;
  WizardPage::OnOK();
}

void SetupTypePage::OnOK() { OnTypical(); }
