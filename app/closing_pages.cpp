/*
 * Holds the three pages the wizard ends on and the routine that starts the installed program and
 * ends the setup. Each page is built with kEndOfWizard as its next page. Finish and Restart add
 * handlers for their own controls.
 */
#include "app/closing_pages.h"

#include "common/path.h"
#include "res/resource.h"
#include "system/home_directory.h"

// ---- Finish -------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(FinishPage, WizardPage)
  ON_STN_CLICKED(IDC_START_PRODUCT, OnStartProduct)
  ON_STN_DBLCLK(IDC_START_PRODUCT, OnStartProduct)
END_MESSAGE_MAP()

FinishPage::FinishPage() : WizardPage(IDD_FINISH, kEndOfWizard) { m_nBarTemplate = 0; }

FinishPage::~FinishPage() = default;

void FinishPage::OnStartProduct() { LaunchProduct(); }

void LaunchProduct() {
  // Both texts fit 511 characters; a longer home directory is cut, never overrun.
  char application[512];
  char commandLine[512];
  CString text;
  // The application path and the command line are built apart; the command line repeats the path
  // and adds the -r argument for the started program.
  FormatText(text, "%s\\bin\\vozuduvi.exe", g_homeDirectory);
  lstrcpynA(application, text, sizeof application);
  FormatText(text, "%s\\bin\\vozuduvi.exe -r", g_homeDirectory);
  lstrcpynA(commandLine, text, sizeof commandLine);

  STARTUPINFOA startup;
  // The started program receives this process's own start-up settings, such as the show state it
  // was given.
  GetStartupInfoA(&startup);
  PROCESS_INFORMATION process;
  if (CreateProcessA(application, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                     &startup, &process)) {
    // Neither handle is needed further; closing them does not stop the started program.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  // Posted whether or not CreateProcessA succeeded.
  PostQuitMessage(0);
}

// ---- Restart ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(RestartPage, WizardPage)
  ON_BN_CLICKED(IDC_RESTART, OnRestart)
  ON_BN_CLICKED(IDC_DONT_RESTART, OnDontRestart)
END_MESSAGE_MAP()

RestartPage::RestartPage() : WizardPage(IDD_RESTART, kEndOfWizard) { m_nBarTemplate = 0; }

RestartPage::~RestartPage() = default;

void RestartPage::OnRestart() {
  // When the request is accepted, this handler changes no page; it only speaks up on refusal.
  if (!ExitWindowsEx(EWX_REBOOT, 0)) AfxMessageBox(IDS_RESTART_REFUSED, MB_OK);
}

// With the end-of-wizard next page, OnOK ends the wizard.
void RestartPage::OnDontRestart() { OnOK(); }

// ---- Incomplete ---------------------------------------------------------------------------

IncompletePage::IncompletePage() : WizardPage(IDD_INCOMPLETE, kEndOfWizard) { m_nBarTemplate = 0; }

IncompletePage::~IncompletePage() = default;
