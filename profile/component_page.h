// Page 127: the component groups offered for a custom setup, each with a check mark, and
// the description of the current one.
#pragma once

#include "app/wizard_page.h"
#include "profile/check_list_box.h"

class ComponentPage : public WizardPage {
 public:
  ComponentPage();
  ~ComponentPage() override;

  // Every offered group, checked, into the list (which sorts the titles); the first item
  // is selected and described. Runs once: later visits show the marks as left.
  BOOL OnInitDialog() override;
  // The offered groups' selected flags take their check marks; then, when the selected
  // files fit (or the user goes on anyway), the next page.
  void OnOK() override;

  CheckListBox m_list;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnSelectionChanged();
  // A double click changes nothing.
  afx_msg void OnDoubleClick();
  DECLARE_MESSAGE_MAP()

 private:
  // The current item's description in static 1032 (empty without a current item).
  void ShowDescription();
};
