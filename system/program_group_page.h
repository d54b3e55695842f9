// Page 106, "Select Program Item Group": a new group's name or one of Program Manager's
// groups for the product's shortcuts.
#pragma once

#include "app/wizard_page.h"

class ProgramGroupPage : public WizardPage {
 public:
  ProgramGroupPage();
  ~ProgramGroupPage() override;

  // Unless in batch mode: Program Manager's groups into list 1007 and the current group
  // name into edit 1006. Then "Create new group" is checked.
  BOOL OnInitDialog() override;
  // The group name: edit 1006 with "Create new group", else the selected list entry
  // (empty when none); stored as the application's group name, then the next page.
  void OnOK() override;

  CListBox m_groupList;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // A group chosen in the list checks "Use existing group".
  afx_msg void OnGroupSelected();
  // Typing a name checks "Create new group".
  afx_msg void OnGroupNameChanged();
  // "Use existing group" selects the first group when none is selected.
  afx_msg void OnUseExistingGroup();
  DECLARE_MESSAGE_MAP()
};
