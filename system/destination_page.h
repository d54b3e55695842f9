// Page 104, "Select Directory": where the product is installed. The page proposes the
// first fixed drive with destination 0's directory; Browse opens the folder picker. Next
// creates the directory, derives the home directory, deals with an earlier installation
// there, and makes the home directory destination 0.
#pragma once

#include "app/wizard_page.h"

class DestinationPage : public WizardPage {
 public:
  DestinationPage();
  ~DestinationPage() override;

  // Proposes "<first fixed drive>:<destination 0's directory>" in edit 1001.
  BOOL OnInitDialog() override;
  // Creates the typed directory when it has no entries ("Cannot Create Directory" and the
  // page stays when that fails), derives the home directory and handles an earlier
  // version there, sets destination 0 and resolves the others (an exception from that
  // leaves here), shows the setup type page and applies the Typical setup type.
  void OnOK() override;

  CString m_strDestination;  // edit 1001

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnBrowse();
  DECLARE_MESSAGE_MAP()
};
