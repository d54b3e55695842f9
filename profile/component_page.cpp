/*
 * Wizard page that lists the groups offered for a custom setup in a CheckListBox. Each item's data
 * points at its ComponentGroup, so the box edits the group's check mark directly. OnOK copies
 * those marks into the selected flags and checks disk space for destination 0 before moving on.
 */
#include "profile/component_page.h"

#include "app/setup_app.h"
#include "profile/check_disk_space.h"
#include "profile/component_group_map.h"
#include "profile/destination_table.h"
#include "res/resource.h"

BEGIN_MESSAGE_MAP(ComponentPage, WizardPage)
  ON_LBN_SELCHANGE(IDC_COMPONENT_LIST, OnSelectionChanged)
  ON_LBN_DBLCLK(IDC_COMPONENT_LIST, OnDoubleClick)
END_MESSAGE_MAP()

ComponentPage::ComponentPage() : WizardPage(IDD_COMPONENTS, IDD_PROGRAM_GROUP) {}

ComponentPage::~ComponentPage() = default;

void ComponentPage::DoDataExchange(CDataExchange* pDX) {
  WizardPage::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_COMPONENT_LIST, m_list);
}

BOOL ComponentPage::OnInitDialog() {
  WizardPage::OnInitDialog();
  ComponentGroupMap* groups = GetSetupApp()->m_pGroups;
  POSITION pos = groups->GetStartPosition();
  while (pos != nullptr) {
    CString name;
    void* value = nullptr;
    groups->GetNextAssoc(pos, name, value);
    auto* group = static_cast<ComponentGroup*>(value);
    // Groups that are not offered are not listed, and OnOK leaves their selected flag as it is.
    if (!group->m_bInCustomList) continue;
    group->m_bCheckMark = 1;
    int index = m_list.AddString(group->m_strTitle);
    if (index >= 0) m_list.SetItemDataPtr(index, group);
  }
  // With an empty list there is nothing to select, and ShowDescription then clears the text.
  m_list.SetCurSel(0);
  ShowDescription();
  return TRUE;
}

void ComponentPage::ShowDescription() {
  int current = m_list.GetCurSel();
  auto* group = current == LB_ERR ? nullptr : static_cast<ComponentGroup*>(m_list.GetItemDataPtr(current));
  SetDlgItemText(IDC_DESCRIPTION, group != nullptr ? static_cast<LPCSTR>(group->m_strDescription) : "");
}

void ComponentPage::OnSelectionChanged() { ShowDescription(); }

void ComponentPage::OnDoubleClick() {}

void ComponentPage::OnOK() {
  SetupApp* app = GetSetupApp();
  POSITION pos = app->m_pGroups->GetStartPosition();
  while (pos != nullptr) {
    CString name;
    void* value = nullptr;
    app->m_pGroups->GetNextAssoc(pos, name, value);
    auto* group = static_cast<ComponentGroup*>(value);
    if (group->m_bInCustomList) group->m_bSelected = group->m_bCheckMark;
  }
  // GetPath(0) is empty for an unknown destination 0; the page stays put when the user cancels the
  // disk-space dialog.
  if (CheckDiskSpace(app->m_pDestinations->GetPath(0))) WizardPage::OnOK();
}
