#include <gtest/gtest.h>

#include "app/button_bar.h"
#include "app/main_wnd.h"
#include "app/wizard_page.h"
#include "profile/setup_profile.h"
#include "res/resource.h"
#include "tests/app/app_fixture.h"

namespace app_test {
namespace {

class WizardTest : public AppTest {
 protected:
  static WizardPage* Page(PageId id) {
    CObject* page = nullptr;
    return PageRegistry.Lookup(static_cast<WORD>(id), page) ? static_cast<WizardPage*>(page) : nullptr;
  }
  static bool Visible(WizardPage* page) {
    return page != nullptr && ::IsWindowVisible(page->GetSafeHwnd());
  }
  // Presses a button of the current page's button bar.
  static void ClickBar(int id) {
    Click(Bar(Current()), id);
    Pump();
  }
  // What the error dialog that Next brings said; it is answered with OK.
  struct ErrorShown {
    bool shown = false;
    std::string title, info;
  };
  ErrorShown NextReportsAnError() {
    ErrorShown error;
    Steps steps;
    steps.Then([&] {
      HWND dialog = ::GetActiveWindow();
      error.title = Text(dialog) + ": " + ItemText(dialog, IDC_ERROR_OPERATION) + ": " +
                    ItemText(dialog, IDC_ERROR_TITLE);
      error.info = ItemText(dialog, IDC_ERROR_INFO);
      Click(dialog, IDOK);
    });
    steps.Start();
    ClickBar(IDC_BAR_NEXT);
    error.shown = steps.Done();
    return error;
  }
};

TEST_F(WizardTest, WelcomePageOpensWithNextButNoBack) {
  WriteScript(kGoodScript);
  ASSERT_TRUE(Start());
  Pump();
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(Current()->m_nPageId, IDD_WELCOME);
  EXPECT_TRUE(Visible(Current()));
  EXPECT_EQ(Current()->m_nBackPage, kNoPage);
  HWND bar = Bar(Current());
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(bar, IDC_BAR_BACK)));
  EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(bar, IDC_BAR_NEXT)));
  EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(bar, IDC_BAR_HELP)));
  EXPECT_EQ(Current()->GetParent(), App().m_pMainWnd);
}

// The bar sits under the page's 280 by 128 client area, as wide as the page, and the
// page grows by the bar's height; the page is centred over the main window, bar and all.
TEST_F(WizardTest, ButtonBarIsLaidOutUnderThePage) {
  ASSERT_TRUE(Start());
  Pump();
  WizardPage* page = Current();
  CRect window, client, bar;
  page->GetWindowRect(&window);
  page->GetClientRect(&client);
  page->m_pButtonBar->GetWindowRect(&bar);
  page->ScreenToClient(&bar);
  EXPECT_EQ(client.Width(), 420);
  EXPECT_EQ(client.Height(), 208 + 42);
  EXPECT_EQ(bar, CRect(0, 208, window.Width(), 208 + 42));
  EXPECT_GE(window.Width(), 420);

  CRect main;
  App().m_pMainWnd->GetWindowRect(&main);
  EXPECT_LE(std::abs(window.CenterPoint().x - main.CenterPoint().x), 1);
  EXPECT_LE(std::abs(window.CenterPoint().y - main.CenterPoint().y), 1);
}

// 102 -> Next -> 114 (reads the script) -> 1537 declines -> 104; Back passes over 114
// (left already) to 102; Next again goes straight to 104 without reading again.
TEST_F(WizardTest, NextAndBackPassOverReadingAndConditions) {
  WriteScript(kGoodScript);
  auto* destination = new StandInPage(IDD_DESTINATION, IDD_SETUP_TYPE);
  ASSERT_TRUE(Start());
  Pump();
  ClickBar(IDC_BAR_NEXT);
  ASSERT_EQ(Current(), destination);
  EXPECT_TRUE(Visible(destination));
  EXPECT_EQ(destination->m_nBackPage, IDD_READING);
  EXPECT_EQ(destination->m_nRuns, 1);
  EXPECT_EQ(App().m_pFiles->GetCount(), 3);
  EXPECT_EQ(App().m_pDestinations->GetCount(), 6);
  WizardPage* reading = Page(IDD_READING);
  WizardPage* conditions = Page(IDD_CONDITIONS);
  ASSERT_NE(reading, nullptr);
  ASSERT_NE(conditions, nullptr);
  EXPECT_FALSE(Visible(reading));
  EXPECT_EQ(reading->m_bVisited, 1);
  EXPECT_EQ(conditions->GetSafeHwnd(), nullptr) << "the conditions page is never created";
  EXPECT_FALSE(Visible(Page(IDD_WELCOME)));

  ClickBar(IDC_BAR_BACK);
  EXPECT_EQ(Current()->m_nPageId, IDD_WELCOME);
  EXPECT_TRUE(Visible(Current()));
  EXPECT_EQ(Current()->m_nBackPage, kNoPage) << "going back sets no way back";
  EXPECT_FALSE(Visible(destination));

  ClickBar(IDC_BAR_NEXT);
  EXPECT_EQ(Current(), destination);
  EXPECT_EQ(destination->m_nBackPage, IDD_READING);
  EXPECT_EQ(destination->m_nRuns, 1) << "a page's step runs once";
  EXPECT_EQ(App().m_pFiles->GetCount(), 3) << "the script is read once";
  EXPECT_EQ(App().m_bSuccess, 1);
}

TEST_F(WizardTest, CancelAnsweredNoStaysAndYesLeadsToTheIncompletePage) {
  WriteScript(kGoodScript);
  ASSERT_TRUE(Start());
  Pump();
  WizardPage* welcome = Current();
  for (int answer : {IDNO, IDYES}) {
    std::string asked;
    Steps steps;
    steps.Answer(answer, &asked).Start();
    ClickBar(IDCANCEL);
    EXPECT_TRUE(steps.Done());
    EXPECT_EQ(asked, "VARNOK Setup: VARNOK  installation not complete. Do you really want to exit Setup?");
    if (answer == IDNO) {
      EXPECT_EQ(Current(), welcome);
      EXPECT_EQ(App().m_bSuccess, 1);
    }
  }
  ASSERT_EQ(Current()->m_nPageId, IDD_INCOMPLETE);
  EXPECT_EQ(Bar(Current()), nullptr) << "no Back from the incomplete page";
  EXPECT_EQ(welcome->m_nNextPage, IDD_INCOMPLETE);
  EXPECT_EQ(App().m_bSuccess, 0);

  Click(Current()->GetSafeHwnd(), IDOK);
  Pump();
  EXPECT_EQ(MainWindow(), nullptr);
}

TEST_F(WizardTest, EscapeOnAClosingPageEndsTheWizardWithoutAQuestion) {
  for (PageId id : {IDD_FINISH, IDD_INCOMPLETE, IDD_RESTART}) {
    ASSERT_TRUE(Start());
    Pump();
    ShowPage(id, FALSE);
    Pump();
    ASSERT_EQ(Current()->m_nPageId, id);
    Current()->SetActiveWindow();
    ASSERT_TRUE(platform::SendKey(VK_ESCAPE));
    Pump();
    EXPECT_EQ(MainWindow(), nullptr) << id;
    EXPECT_EQ(App().m_bSuccess, 1) << id;
    End();
  }
}

// The restart page's Don't Restart ends the wizard; a machine that refuses the restart
// makes Restart say so, and the page stays.
TEST_F(WizardTest, RefusedRestartIsReported) {
  ASSERT_TRUE(machine_->Get().SetSetting("settings", "refuse_restart", "1"));
  ASSERT_TRUE(Start());
  Pump();
  ShowPage(IDD_RESTART, FALSE);
  Pump();
  std::string said;
  Steps steps;
  steps.Answer(IDOK, &said).Start();
  Click(Current()->GetSafeHwnd(), IDC_RESTART);
  Pump();
  EXPECT_TRUE(steps.Done());
  EXPECT_EQ(said,
            "VARNOK Setup: Windows could not shut down all running applications. \n\n Please close "
            "them manually, then try again.");
  ASSERT_NE(MainWindow(), nullptr);
  EXPECT_EQ(Current()->m_nPageId, IDD_RESTART);
  Click(Current()->GetSafeHwnd(), IDC_DONT_RESTART);
  Pump();
  EXPECT_EQ(MainWindow(), nullptr);
}

// /B: the main window minimised, every page shrunk to nothing, Next pressed by itself,
// to the end on the finish page.
TEST_F(WizardTest, BatchModeRunsToTheEndByItself) {
  WriteScript(kGoodScript);
  auto* destination = new StandInPage(IDD_DESTINATION, IDD_FINISH);
  ASSERT_TRUE(Start("/B"));
  EXPECT_TRUE(App().m_pMainWnd->IsIconic());
  CRect welcome;
  Current()->GetWindowRect(&welcome);
  EXPECT_EQ(welcome, CRect(0, 0, 0, 0));
  for (int i = 0; i < 10 && MainWindow() != nullptr; ++i) Pump();
  EXPECT_EQ(MainWindow(), nullptr);
  EXPECT_EQ(destination->m_nRuns, 1);
  EXPECT_EQ(destination->m_rcAtRun, CRect(0, 0, 0, 0));
  EXPECT_EQ(App().m_pFiles->GetCount(), 3);
  EXPECT_EQ(App().m_bSuccess, 1);
}

struct ConditionsCase {
  const char* commandLine;
  PageId next;
};

// The conditions page is passed over; were it shown, Continue would lead to the
// destination page only with /I.
TEST_F(WizardTest, ConditionsSwitchChoosesWhereContinueLeads) {
  const ConditionsCase cases[] = {{"", IDD_INCOMPLETE}, {"/I", IDD_DESTINATION}};
  for (const ConditionsCase& c : cases) {
    auto* destination = new StandInPage(IDD_DESTINATION, IDD_SETUP_TYPE);
    ASSERT_TRUE(Start(c.commandLine));
    Pump();
    WizardPage* conditions = MakePage(IDD_CONDITIONS);
    EXPECT_FALSE(conditions->ShouldShow());
    ASSERT_TRUE(conditions->CreatePageWindow());
    EXPECT_EQ(conditions->m_nNextPage, c.next) << c.commandLine;
    Click(conditions->GetSafeHwnd(), IDOK);
    Pump();
    EXPECT_EQ(Current()->m_nPageId, c.next) << c.commandLine;
    EXPECT_EQ(Current() == destination, c.next == IDD_DESTINATION);
    End();
    App().m_bIgnoreConditions = 0;
  }
}

struct ScriptFailureCase {
  const char* what;
  const char* script;  // null: no script at all
};

// A missing or damaged script: "Setup cannot continue" with the profile error, then the
// incomplete page, with the success flag cleared.
TEST_F(WizardTest, UnreadableScriptLeadsToTheIncompletePage) {
  const ScriptFailureCase cases[] = {
      {"no script", nullptr},
      {"no destinations", "[groups]\r\nmain=Main|Main|1|1|1\r\n"},
      {"not a script", "\x01\x02\x03 binary junk \xFF\xFE"},
  };
  for (const ScriptFailureCase& c : cases) {
    if (c.script != nullptr) WriteScript(c.script);
    App().m_bSuccess = 1;
    ASSERT_TRUE(Start());
    Pump();
    ErrorShown error = NextReportsAnError();
    EXPECT_TRUE(error.shown) << c.what;
    EXPECT_EQ(error.title, "Warning: Setup cannot continue: Incomplete set of setup files.") << c.what;
    EXPECT_EQ(error.info, "9.0 (CInstallProfileException)") << c.what;
    ASSERT_EQ(Current()->m_nPageId, IDD_INCOMPLETE) << c.what;
    EXPECT_EQ(Page(IDD_READING)->m_nNextPage, IDD_INCOMPLETE) << c.what;
    EXPECT_EQ(App().m_bSuccess, 0) << c.what;
    Click(Current()->GetSafeHwnd(), IDOK);
    Pump();
    EXPECT_EQ(MainWindow(), nullptr) << c.what;
    End();
  }
}

// A page the table does not have is refused in an orderly way: reported, then the
// incomplete page.
TEST_F(WizardTest, PageOutsideTheTableIsReportedAndLeadsToTheIncompletePage) {
  WriteScript(kGoodScript);
  // Every page of the program is in the table: a stand-in leads to an id that is not.
  constexpr PageId kNotInTable = 4242;
  auto* destination = new StandInPage(IDD_DESTINATION, kNotInTable);
  ASSERT_TRUE(Start());
  Pump();
  ClickBar(IDC_BAR_NEXT);  // reading, then 1537 passed over, then the stand-in
  ASSERT_EQ(Current(), destination);
  ErrorShown error = NextReportsAnError();
  EXPECT_TRUE(error.shown);
  EXPECT_EQ(error.title, "Warning: Setup cannot continue: This operation is not supported.");
  EXPECT_EQ(error.info, "9.0 (CXNotSupportedException)");
  ASSERT_EQ(Current()->m_nPageId, IDD_INCOMPLETE);
  EXPECT_EQ(Current()->m_nBackPage, IDD_DESTINATION);
  EXPECT_EQ(App().m_bSuccess, 0);
  EXPECT_EQ(App().m_pFiles->GetCount(), 3);
}

// A page window that cannot be made: the resource exception leaves the step's handler
// and the application reports it; the previous page stays.
TEST_F(WizardTest, PageWindowThatCannotBeMadeIsReportedByTheApplication) {
  WriteScript(kGoodScript);
  auto* destination = new StandInPage(IDD_DESTINATION, IDD_SETUP_TYPE);
  destination->m_bCreatable = FALSE;
  ASSERT_TRUE(Start());
  Pump();
  ErrorShown error = NextReportsAnError();
  EXPECT_TRUE(error.shown);
  EXPECT_EQ(error.title, "Warning: Setup cannot continue: Resource Error.");
  EXPECT_EQ(error.info, "9.0 (CXResourceException)");
  EXPECT_TRUE(Visible(Page(IDD_READING)));
  EXPECT_NE(MainWindow(), nullptr);
}

TEST_F(WizardTest, ExitReportsNothingWithoutTheStatusLibrary) {
  ASSERT_TRUE(Start());
  Pump();
  ShowPage(kEndOfWizard, FALSE);
  Pump();
  EXPECT_EQ(MainWindow(), nullptr);
  End();
  EXPECT_EQ(PageRegistry.GetCount(), 0);
  EXPECT_EQ(App().m_pFiles, nullptr);
  WIN32_FIND_DATAA found;
  HANDLE search = ::FindFirstFileA("C:\\WINDOWS\\*.MIF", &found);
  EXPECT_EQ(search, INVALID_HANDLE_VALUE);
  if (search != INVALID_HANDLE_VALUE) ::FindClose(search);
}

// Every page as it looks, for the eye: <build>/screenshots/page_<id>.png.
TEST_F(WizardTest, ScreenshotsOfEveryPage) {
  WriteScript(kGoodScript);
  ASSERT_TRUE(Start());
  Pump();
  EXPECT_TRUE(Screenshot("page_102"));
  Current()->ShowWindow(SW_HIDE);
  for (PageId id : {IDD_READING, IDD_CONDITIONS, IDD_FINISH, IDD_RESTART, IDD_INCOMPLETE}) {
    WizardPage* page = MakePage(id);
    ASSERT_TRUE(page->CreatePageWindow());
    MSG step;
    EXPECT_TRUE(::PeekMessageA(&step, page->GetSafeHwnd(), WM_WIZARD_STEP, WM_WIZARD_STEP, PM_REMOVE));
    EXPECT_TRUE(Screenshot("page_" + std::to_string(id))) << id;
    page->ShowWindow(SW_HIDE);
  }
}

}  // namespace
}  // namespace app_test
