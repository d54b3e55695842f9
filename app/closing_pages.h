// The pages the wizard ends on: finish (115), restart (1558) and incomplete (116). Each
// has -1 as its next page, so OK, Esc and the close box end the wizard without a question.
#pragma once

#include "app/wizard_page.h"

class FinishPage : public WizardPage {
 public:
  FinishPage();
  ~FinishPage() override;

 protected:
  // "Start VARNOK, now." (the product icon), clicked or double-clicked.
  afx_msg void OnStartProduct();
  DECLARE_MESSAGE_MAP()
};

class RestartPage : public WizardPage {
 public:
  RestartPage();
  ~RestartPage() override;

 protected:
  // Asks Windows to restart; when it refuses, says so and the page stays.
  afx_msg void OnRestart();
  // Don't Restart: ends the wizard.
  afx_msg void OnDontRestart();
  DECLARE_MESSAGE_MAP()
};

class IncompletePage : public WizardPage {
 public:
  IncompletePage();
  ~IncompletePage() override;
};

// Starts the installed product ("<home>\bin\vozuduvi.exe -r") and posts the quit message
// (code 0): the setup ends through the framework's message loop without destroying the
// main window. Whether the product could be started is not examined.
void LaunchProduct();
