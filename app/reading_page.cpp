/*
 * Page that loads the setup script without waiting for input, then moves on to its next page.
 */
#include "app/reading_page.h"

#include "app/setup_app.h"
#include "common/path.h"
#include "profile/setup_profile.h"
#include "res/resource.h"

ReadingPage::ReadingPage() : WizardPage(IDD_READING, IDD_CONDITIONS) { m_nBarTemplate = 0; }

ReadingPage::~ReadingPage() = default;

PageId ReadingPage::Run() {
  SetupApp* app = GetSetupApp();
  CString script = app->m_pScriptPath->GetPath();
  app->m_pDestinations->Load(script);
  // Lets the windows repaint and respond between the loaders.
  PumpMessages();
  app->m_pGroups->Load(script);
  PumpMessages();
  app->m_pProgramItems->Load(script);
  PumpMessages();
  // The file lists are loaded after the groups because this loader is given the groups.
  app->m_pFiles->Load(script, *app->m_pGroups);
  PumpMessages();
  app->m_pDiskettes->Load(script);
  PumpMessages();
  return m_nNextPage;
}

BOOL ReadingPage::ShouldShow() { return m_bVisited == 0; }
