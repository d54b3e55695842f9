#include "app/closing_pages.h"
#include "app/conditions_page.h"
#include "app/reading_page.h"
#include "app/welcome_page.h"
#include "app/wizard_page.h"
#include "res/resource.h"

// The destination, program group, copy, setup type, component and registering pages
// (104, 106, 108, 125, 127, 1549) are not in this table: ShowPage reports them as missing.
WizardPage* MakePage(PageId id) {
  switch (id) {
    case IDD_WELCOME: return new WelcomePage;
    case IDD_READING: return new ReadingPage;
    case IDD_CONDITIONS: return new ConditionsPage;
    case IDD_FINISH: return new FinishPage;
    case IDD_INCOMPLETE: return new IncompletePage;
    case IDD_RESTART: return new RestartPage;
    default: return nullptr;
  }
}
