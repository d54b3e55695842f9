/*
 * Maps a page's dialog id to a new page object of the matching class; the caller owns the object
 * returned.
 */
#include "app/closing_pages.h"
#include "app/conditions_page.h"
#include "app/reading_page.h"
#include "app/welcome_page.h"
#include "app/wizard_page.h"
#include "install/copy_page.h"
#include "profile/component_page.h"
#include "profile/setup_type_page.h"
#include "res/resource.h"
#include "system/destination_page.h"
#include "system/program_group_page.h"
#include "system/registering_page.h"

// Unknown ids give nullptr. The copy page is the only one built with a page id, IDD_REGISTERING.
WizardPage* MakePage(PageId id) {
  switch (id) {
    case IDD_WELCOME: return new WelcomePage;
    case IDD_READING: return new ReadingPage;
    case IDD_COPY: return new CopyPage(IDD_REGISTERING);
    case IDD_CONDITIONS: return new ConditionsPage;
    case IDD_DESTINATION: return new DestinationPage;
    case IDD_SETUP_TYPE: return new SetupTypePage;
    case IDD_COMPONENTS: return new ComponentPage;
    case IDD_PROGRAM_GROUP: return new ProgramGroupPage;
    case IDD_REGISTERING: return new RegisteringPage;
    case IDD_FINISH: return new FinishPage;
    case IDD_INCOMPLETE: return new IncompletePage;
    case IDD_RESTART: return new RestartPage;
    default: return nullptr;
  }
}
