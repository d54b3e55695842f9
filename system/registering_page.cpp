/*
 * Registers the product under destination 0's bin folder, opens the program group's folder and
 * picks the closing page from the application's success and restart flags.
 */
#include "system/registering_page.h"

#include "app/setup_app.h"
#include "profile/destination_table.h"
#include "res/resource.h"
#include "system/home_directory.h"
#include "system/product_registration.h"
#include "system/shell_link_groups.h"

RegisteringPage::RegisteringPage() : WizardPage(IDD_REGISTERING, IDD_FINISH) { m_nBarTemplate = 0; }

RegisteringPage::~RegisteringPage() = default;

PageId RegisteringPage::Run() {
  SetupApp* app = GetSetupApp();
  CString mainDirectory = app->m_pDestinations->GetPath(0);
  RegisterAppPath(JoinPath(mainDirectory, "bin\\" + app->m_strProgramFile));
  // The display name serves as both the uninstall key's name and its shown name; the command is
  // "<destination 0>\bin\vozuduvi.exe -u -y".
  WriteUninstallEntry(JoinPath(mainDirectory, "bin\\vozuduvi.exe") + " -u -y", app->m_strDisplayName,
                      app->m_strDisplayName);
  ShellExecuteA(m_hWnd, "open", g_strGroupFolder, nullptr, nullptr, SW_SHOWNORMAL);
  WriteProductKey(g_strGroupFolder);
  if (app->m_bSuccess && app->m_bRestartNeeded) m_nNextPage = IDD_RESTART;
  else if (app->m_bSuccess) m_nNextPage = IDD_FINISH;
  else m_nNextPage = IDD_INCOMPLETE;
  return m_nNextPage;
}
