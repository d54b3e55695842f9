/*
 * Install-conditions page whose test always passes, so ShouldShow keeps it out of the wizard. Its
 * Continue leads to the destination page, or to the incomplete page when /I was not given.
 */
#include "app/conditions_page.h"

#include "app/setup_app.h"
#include "res/resource.h"

ConditionsPage::ConditionsPage() : WizardPage(IDD_CONDITIONS, IDD_DESTINATION) {}

ConditionsPage::~ConditionsPage() = default;

BOOL ConditionsPage::RequirementsMet() { return TRUE; }

BOOL ConditionsPage::ShouldShow() { return !RequirementsMet(); }

void ConditionsPage::DoDataExchange(CDataExchange* pDX) {
  WizardPage::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_REQUIREMENTS, m_strRequirements);
}

BOOL ConditionsPage::OnInitDialog() {
  WizardPage::OnInitDialog();
  // m_bIgnoreConditions is set by the /I switch in SetupApp::ReadCommandLine.
  if (!GetSetupApp()->m_bIgnoreConditions) m_nNextPage = IDD_INCOMPLETE;
  return TRUE;
}
