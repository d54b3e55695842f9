// The welcome page (102): a greeting and the product picture, whose four hubs turn.
#pragma once

#include "app/wizard_page.h"

class WelcomePage : public WizardPage {
 public:
  WelcomePage();
  ~WelcomePage() override;

  // The page's own initialisation, then the hub animation.
  BOOL OnInitDialog() override;

 protected:
  // Places the four hub controls over the picture's hubs (measuring the picture and
  // loading the frames once per run) and starts the 50-millisecond timer.
  void StartHubAnimation();
  // Moves every hub on by one frame; the hubs keep a fixed phase offset to each other.
  void StepHubAnimation();

  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()
};
