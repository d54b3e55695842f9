// Page 1549, "Registering components...": records the installed product with the system,
// opens the program group's folder, and chooses the closing page.
#pragma once

#include "app/wizard_page.h"

class RegisteringPage : public WizardPage {
 public:
  RegisteringPage();
  ~RegisteringPage() override;

  // Writes the application path and the uninstall entry for "<destination 0>\bin\...",
  // opens the group folder, writes the product key; then 1558 when the installation
  // succeeded and a file waits for the next start of Windows, 115 when it succeeded, 116
  // when it did not. The entries are written in every case.
  PageId Run() override;
};
