// The install-conditions page (1537): would stop the installation on a computer that does
// not meet the product's requirements. The product has none, so the page is never shown;
// it is kept with its test and the effect of the /I switch.
#pragma once

#include "app/wizard_page.h"

class ConditionsPage : public WizardPage {
 public:
  ConditionsPage();
  ~ConditionsPage() override;

  // Whether the computer meets the requirements: always true.
  virtual BOOL RequirementsMet();

  // Shown only when the requirements are not met.
  BOOL ShouldShow() override;
  void DoDataExchange(CDataExchange* pDX) override;
  // Without /I, Continue leads to the incomplete page.
  BOOL OnInitDialog() override;

  CString m_strRequirements;  // the unmet requirements, one a line
};
