/*
 * Lets the user name a new program group or pick an existing one; the two radio buttons follow
 * whichever control was used last, and OnOK reads the name from the checked choice into the
 * application's group name.
 */
#include "system/program_group_page.h"

#include "app/setup_app.h"
#include "res/resource.h"
#include "system/progman_client.h"

BEGIN_MESSAGE_MAP(ProgramGroupPage, WizardPage)
  ON_LBN_SELCHANGE(IDC_GROUP_LIST, OnGroupSelected)
  ON_EN_CHANGE(IDC_GROUP_NAME, OnGroupNameChanged)
  ON_BN_CLICKED(IDC_EXISTING_GROUP, OnUseExistingGroup)
END_MESSAGE_MAP()

ProgramGroupPage::ProgramGroupPage() : WizardPage(IDD_PROGRAM_GROUP, IDD_COPY) {}

ProgramGroupPage::~ProgramGroupPage() = default;

void ProgramGroupPage::DoDataExchange(CDataExchange* pDX) {
  WizardPage::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_GROUP_LIST, m_groupList);
}

BOOL ProgramGroupPage::OnInitDialog() {
  WizardPage::OnInitDialog();
  SetupApp* app = GetSetupApp();
  if (!app->m_bBatch) {
    // The client is local, so its conversation with Program Manager ends when this block is left.
    ProgManClient progman;
    progman.FillGroupList(&m_groupList);
    SetDlgItemText(IDC_GROUP_NAME, app->m_strGroupName);
  }
  CheckRadioButton(IDC_NEW_GROUP, IDC_EXISTING_GROUP, IDC_NEW_GROUP);
  return TRUE;
}

void ProgramGroupPage::OnGroupSelected() { CheckRadioButton(IDC_NEW_GROUP, IDC_EXISTING_GROUP, IDC_EXISTING_GROUP); }

void ProgramGroupPage::OnGroupNameChanged() { CheckRadioButton(IDC_NEW_GROUP, IDC_EXISTING_GROUP, IDC_NEW_GROUP); }

void ProgramGroupPage::OnUseExistingGroup() {
  // Gives "Use existing group" a selection, so OnOK does not store an empty name while the list
  // has entries.
  if (m_groupList.GetCurSel() == LB_ERR) m_groupList.SetCurSel(0);
}

void ProgramGroupPage::OnOK() {
  CString name;
  if (IsDlgButtonChecked(IDC_NEW_GROUP) == BST_CHECKED) {
    GetDlgItemText(IDC_GROUP_NAME, name);
  } else {
    int selected = m_groupList.GetCurSel();
    if (selected != LB_ERR) m_groupList.GetText(selected, name);
  }
  GetSetupApp()->m_strGroupName = name;
  WizardPage::OnOK();
}
