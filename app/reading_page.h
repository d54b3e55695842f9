// The reading page (114): loads the setup script into the setup profile, once.
#pragma once

#include "app/wizard_page.h"

class ReadingPage : public WizardPage {
 public:
  ReadingPage();
  ~ReadingPage() override;

  // Loads, from the setup script, the destinations, component groups, program items, the
  // groups' file lists and the diskettes, pumping messages after each. Returns the next
  // page. Throws CInstallProfileException for a missing or damaged script (what was
  // loaded before stays), and what the loaders throw.
  PageId Run() override;
  // Shown only until it has been left: afterwards passed over both ways.
  BOOL ShouldShow() override;
};
