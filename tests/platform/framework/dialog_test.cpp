// CDialog: modal dialogs driven by scripted input with data exchange both ways, the
// validation of numbers with its message box, modeless dialogs owned by the main
// window with their keyboard interface through the application's loop, and the
// application's dialog colours on the screen.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/platform/framework/test_resources.h"
#include "tests/platform/framework/ui_fixture.h"

namespace framework_test {
namespace {

// ExchangeDialog binds four members to the IDD_EXCHANGE controls through DoDataExchange: name
// edit, count edit, flag check box and the radio group from IDC_CHOICE_ONE. OnInitDialog records
// what the controls show once the base has filled them, then starts the optional script, so
// scripted input only runs once the window exists.
class ExchangeDialog : public CDialog {
 public:
  ExchangeDialog() : CDialog(IDD_EXCHANGE) {}

  CString m_strName;
  int m_nCount = 0;
  int m_nFlag = 0;
  // The zero-based index of the checked button in the group that starts at IDC_CHOICE_ONE; each
  // test sets it before the exchange runs.
  int m_nChoice = -1;
  // What the controls showed once the dialog was initialised.
  std::vector<std::string> shown;
  // Not owned: it points at a Script on the caller's stack, which must outlive DoModal.
  Script* script = nullptr;

  BOOL OnInitDialog() override {
    // The base call comes first because it loads the members into the controls, and shown records
    // that result. With m_nChoice 1 the snapshot holds IDC_CHOICE_TWO.
    CDialog::OnInitDialog();
    shown = {Caption(::GetDlgItem(m_hWnd, IDC_NAME)), Caption(::GetDlgItem(m_hWnd, IDC_COUNT)),
             std::to_string(IsDlgButtonChecked(IDC_FLAG)),
             std::to_string(GetCheckedRadioButton(IDC_CHOICE_ONE, IDC_CHOICE_THREE))};
    // Starting the script here rather than before DoModal means its first step sees a created,
    // filled dialog.
    if (script != nullptr) script->Start();
    return TRUE;
  }

 protected:
  // pDX gives the direction. On OK the control texts are parsed into the members and a failure
  // stops the exchange; on initialisation the members are written into the controls.
  void DoDataExchange(CDataExchange* pDX) override {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NAME, m_strName);
    // The int overload parses the text: " -12 " with surrounding spaces is accepted, while "12x"
    // puts up the validation message box.
    DDX_Text(pDX, IDC_COUNT, m_nCount);
    DDX_Check(pDX, IDC_FLAG, m_nFlag);
    DDX_Radio(pDX, IDC_CHOICE_ONE, m_nChoice);
  }
};

// ASSERT inside a void helper returns only from this helper, so a missing or unclickable control
// ends the current script step, not the whole test.
void Click(HWND dialog, int id) {
  HWND button = ::GetDlgItem(dialog, id);
  ASSERT_NE(button, nullptr) << "no control " << id;
  ASSERT_TRUE(platform::ClickWindow(button)) << "control " << id << " cannot be clicked";
}

class DialogTest : public UiTest {};

// Each case starts from alpha/5/1/1, and the script rewrites every control before pressing a
// button. OK copies the controls back: " -12 " becomes -12, the clicked check box toggles 1 to 0
// and the third radio is index 2. Cancel leaves every member as it was.
TEST_F(DialogTest, ModalDialogExchangesDataBothWays) {
  const struct {
    const char* what;
    int button;
    int result;
    const char* name;
    int count;
    int flag;
    int choice;
  } cases[] = {
      {"OK takes the controls back", IDOK, IDOK, "beta", -12, 0, 2},
      {"Cancel leaves the members", IDCANCEL, IDCANCEL, "alpha", 5, 1, 1},
  };
  for (const auto& c : cases) {
    ExchangeDialog dlg;
    dlg.m_strName = "alpha";
    dlg.m_nCount = 5;
    dlg.m_nFlag = 1;
    dlg.m_nChoice = 1;
    Script script;
    script.Then([&] {
      HWND h = dlg.m_hWnd;
      ::SetDlgItemTextA(h, IDC_NAME, "beta");
      ::SetDlgItemTextA(h, IDC_COUNT, " -12 ");
      Click(h, IDC_FLAG);
      Click(h, IDC_CHOICE_THREE);
    }).Then([&] { Click(dlg.m_hWnd, c.button); });
    dlg.script = &script;

    // DoModal returns the id given to EndDialog, which here is the id of the pressed button.
    EXPECT_EQ(dlg.DoModal(), c.result) << c.what;
    // The snapshot is the same for both cases because it is taken before the script changes
    // anything.
    EXPECT_EQ(dlg.shown, (std::vector<std::string>{"alpha", "5", "1", std::to_string(IDC_CHOICE_TWO)})) << c.what;
    EXPECT_STREQ(dlg.m_strName, c.name) << c.what;
    EXPECT_EQ(dlg.m_nCount, c.count) << c.what;
    EXPECT_EQ(dlg.m_nFlag, c.flag) << c.what;
    EXPECT_EQ(dlg.m_nChoice, c.choice) << c.what;
    EXPECT_EQ(dlg.m_hWnd, nullptr) << "the window is gone when DoModal returns";
  }
}

// The first step's OK fails validation. The second step reads and dismisses the message box. The
// third finds the dialog still open with the count focused, enters 7 and presses OK again, which
// ends DoModal with IDOK.
TEST_F(DialogTest, ANumberThatDoesNotParseIsReportedAndTheDialogStays) {
  ExchangeDialog dlg;
  dlg.m_strName = "n";
  std::string boxCaption;
  std::vector<std::string> boxTexts;
  bool focusOnCount = false;
  bool stillOpen = false;
  Script script;
  script.Then([&] {
    ::SetDlgItemTextA(dlg.m_hWnd, IDC_COUNT, "12x");
    Click(dlg.m_hWnd, IDOK);
  }).Then([&] {
    // The message box of the failed validation is up.
    HWND box = ::GetActiveWindow();
    boxCaption = Caption(box);
    boxTexts = ChildTexts(box);
    Click(box, IDOK);
  }).Then([&] {
    stillOpen = ::IsWindowVisible(dlg.m_hWnd) != FALSE;
    focusOnCount = ::GetFocus() == ::GetDlgItem(dlg.m_hWnd, IDC_COUNT);
    ::SetDlgItemTextA(dlg.m_hWnd, IDC_COUNT, "7");
    Click(dlg.m_hWnd, IDOK);
  });
  dlg.script = &script;

  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(boxCaption, "Quendel Framework Test") << "AfxMessageBox shows the application's name";
  EXPECT_NE(std::find(boxTexts.begin(), boxTexts.end(), "Please enter an integer."), boxTexts.end());
  EXPECT_TRUE(stillOpen);
  EXPECT_TRUE(focusOnCount) << "the offending control has the focus";
  EXPECT_EQ(dlg.m_nCount, 7);
}

// 2147483648 is one past INT32_MAX. Empty text, an embedded space and a hex prefix are refused as
// well.
TEST_F(DialogTest, NumbersOutOfRangeAreRefused) {
  // Each text is checked through UpdateData on a modeless copy of the dialog; refused
  // ones put up the message box, which the script answers.
  const struct {
    const char* text;
    bool accepted;
    int value;
  } cases[] = {
      {"0", true, 0},
      {"+17", true, 17},
      {"-2147483648", true, INT32_MIN},
      {"2147483647", true, INT32_MAX},
      {"2147483648", false, 0},
      {"", false, 0},
      {"1 2", false, 0},
      {"0x10", false, 0},
  };
  for (const auto& c : cases) {
    ExchangeDialog dlg;
    // A modeless Create is enough, because UpdateData needs a window but not a modal loop.
    ASSERT_TRUE(dlg.Create(IDD_EXCHANGE));
    ::SetDlgItemTextA(dlg.m_hWnd, IDC_COUNT, c.text);
    Script script;
    script.Then([] { Click(::GetActiveWindow(), IDOK); });
    // Only refused texts put up a box for the step to press OK on, so the script is started only
    // for those.
    if (!c.accepted) script.Start();
    // For a refused text this call blocks in the modal box until the script's step clicks it away.
    BOOL ok = dlg.UpdateData(TRUE);
    EXPECT_EQ(ok != FALSE, c.accepted) << c.text;
    if (c.accepted) {
      EXPECT_EQ(dlg.m_nCount, c.value) << c.text;
    }
    dlg.DestroyWindow();
  }
}

// Creating with no parent makes the main frame both the parent and the owner.
TEST_F(DialogTest, ModelessDialogIsOwnedByTheMainWindow) {
  CFrameWnd* frame = CreateMainFrame(CRect(0, 0, 600, 400));
  ASSERT_NE(frame, nullptr);

  CDialog page;
  ASSERT_TRUE(page.Create(IDD_PAGE));
  EXPECT_EQ(::GetParent(page.m_hWnd), frame->m_hWnd);
  EXPECT_EQ(page.GetParent(), frame) << "GetParent gives the main window's own object";
  EXPECT_EQ(::GetWindow(page.m_hWnd, GW_OWNER), frame->m_hWnd);

  CDialog missing;
  // An id with no template makes Create fail and leaves m_hWnd null.
  EXPECT_FALSE(missing.Create(9999)) << "no such template";
  EXPECT_EQ(missing.m_hWnd, nullptr);

  // The owned page goes with its owner; its object stays.
  HWND pageHandle = page.m_hWnd;
  // Destroying the frame also destroys the windows it owns, and the page object is detached, so
  // its m_hWnd reads null.
  DestroyMainFrame();
  EXPECT_FALSE(::IsWindow(pageHandle));
  EXPECT_EQ(page.m_hWnd, nullptr);
}

// A page that records its Cancel and Go commands.
class Page : public CDialog {
 public:
  std::vector<std::string> calls;

  // Records the call instead of calling the base, so Esc neither hides nor ends the page.
  void OnCancel() override { calls.push_back("OnCancel"); }

 protected:
  afx_msg void OnGo() { calls.push_back("OnGo"); }
  DECLARE_MESSAGE_MAP()
};

// Routes BN_CLICKED from IDC_PAGE_GO to OnGo.
BEGIN_MESSAGE_MAP(Page, CDialog)
  ON_BN_CLICKED(IDC_PAGE_GO, OnGo)
END_MESSAGE_MAP()

TEST_F(DialogTest, KeyboardInterfaceOfAModelessPageWorksThroughTheApplicationsLoop) {
  // Tab and Esc are dialog keys only when the application's loop pre-translates them for the page.
  // A plain loop hands Tab to the edit, so the focus stays there.
  const struct {
    const char* what;
    bool throughApp;
    UINT key;
    int focusAfter;  // control id
    std::vector<std::string> calls;
  } cases[] = {
      {"Tab moves the focus", true, VK_TAB, IDC_PAGE_GO, {}},
      {"Tab without pre-translation stays in the edit", false, VK_TAB, IDC_PAGE_EDIT, {}},
      {"Esc is the cancel command", true, VK_ESCAPE, IDC_PAGE_EDIT, {"OnCancel"}},
  };
  for (const auto& c : cases) {
    Page page;
    ASSERT_TRUE(page.Create(IDD_PAGE));
    page.ShowWindow(SW_SHOW);
    ::SetFocus(::GetDlgItem(page.m_hWnd, IDC_PAGE_EDIT));
    ASSERT_TRUE(platform::SendKey(c.key)) << c.what;
    if (c.throughApp)
      PumpThroughApp();
    else
      PumpPlain();
    EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), c.focusAfter) << c.what;
    EXPECT_EQ(page.calls, c.calls) << c.what;
    page.DestroyWindow();
  }
}

TEST_F(DialogTest, ButtonCommandsReachThePageAndEndDialogHidesAModelessOne) {
  Page page;
  ASSERT_TRUE(page.Create(IDD_PAGE));
  page.ShowWindow(SW_SHOW);
  Click(page.m_hWnd, IDC_PAGE_GO);
  PumpThroughApp();
  EXPECT_EQ(page.calls, std::vector<std::string>{"OnGo"});
  page.EndDialog(IDOK);
  EXPECT_FALSE(page.IsWindowVisible());
  EXPECT_NE(page.m_hWnd, nullptr) << "a modeless dialog is only hidden";
  page.DestroyWindow();
}

TEST_F(DialogTest, DialogUnitsAndNavigation) {
  Page page;
  ASSERT_TRUE(page.Create(IDD_PAGE));
  page.ShowWindow(SW_SHOW);
  // With base units of 6 x 13, x scales by 6/4 and y by 13/8: 280 becomes 420, and 154 becomes
  // 250.25, kept as 250.
  CRect units(0, 0, 280, 154);
  page.MapDialogRect(&units);
  EXPECT_EQ(units, CRect(0, 0, 420, 250)) << "the 8-point dialog font has 6 x 13 base units";

  CWnd* edit = page.GetDlgItem(IDC_PAGE_EDIT);
  page.GotoDlgCtrl(edit);
  EXPECT_EQ(::GetFocus(), edit->m_hWnd);
  // Moves along the tab order from the edit to Go; PrevDlgCtrl then moves back.
  page.NextDlgCtrl();
  EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), IDC_PAGE_GO);
  page.PrevDlgCtrl();
  EXPECT_EQ(::GetFocus(), edit->m_hWnd);
  page.SetDefID(IDC_PAGE_GO);
  // The id sits in the low word of GetDefID's result.
  EXPECT_EQ(LOWORD(page.GetDefID()), IDC_PAGE_GO);
  page.DestroyWindow();
}

// The frame (100,50)-(500,450) has its centre at (300,250). (400,300) is the screen's centre. One
// pixel of slack covers rounding for odd sizes.
TEST_F(DialogTest, CenterWindowCentresOverTheOwnerOrTheScreen) {
  CFrameWnd* frame = CreateMainFrame(CRect(100, 50, 500, 450));
  ASSERT_NE(frame, nullptr);
  Page page;
  ASSERT_TRUE(page.Create(IDD_PAGE));

  const struct {
    const char* what;
    int ownerShow;
    CPoint expectedCentre;
  } cases[] = {
      {"over the visible owner", SW_SHOW, CPoint(300, 250)},
      {"over the screen when the owner is minimised", SW_MINIMIZE, CPoint(400, 300)},
      {"over the screen when the owner is hidden", SW_HIDE, CPoint(400, 300)},
  };
  for (const auto& c : cases) {
    // A minimised or hidden owner is not used for centring, so the page falls back to the screen.
    frame->ShowWindow(c.ownerShow);
    page.CenterWindow();
    CRect r;
    page.GetWindowRect(&r);
    EXPECT_LE(std::abs(r.CenterPoint().x - c.expectedCentre.x), 1) << c.what;
    EXPECT_LE(std::abs(r.CenterPoint().y - c.expectedCentre.y), 1) << c.what;
  }
  page.DestroyWindow();
  DestroyMainFrame();
}

// The colour is set on the application before Create. One pixel 3 px inside the client's
// bottom-right corner and one 2 px inside the static must both match it, so statics are painted
// with the dialog background too.
TEST_F(DialogTest, ApplicationDialogColoursPaintTheDialogAndItsStatics) {
  const struct {
    const char* what;
    COLORREF background;
  } cases[] = {
      {"dark cyan", RGB(0, 128, 128)},
      {"dark red", RGB(128, 0, 0)},
      {"the default grey", RGB(192, 192, 192)},
  };
  for (const auto& c : cases) {
    App().SetDialogBkColor(c.background);
    const COLORREF expected = c.background;
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_COLOURS));
    // Shown on top at a fixed place, so the sampled screen pixels belong to this dialog.
    dlg.SetWindowPos(&CWnd::wndTop, 100, 100, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    CRect client;
    dlg.GetClientRect(&client);
    // Converted to screen coordinates to match GetWindowRect and ScreenPixel.
    dlg.ClientToScreen(&client);
    CRect text;
    dlg.GetDlgItem(IDC_COLOUR_TEXT)->GetWindowRect(&text);
    EXPECT_EQ(ScreenPixel(client.right - 3, client.bottom - 3), expected) << c.what << ": the dialog";
    EXPECT_EQ(ScreenPixel(text.left + 2, text.top + 2), expected) << c.what << ": its static";
    dlg.DestroyWindow();
  }
}

}  // namespace
}  // namespace framework_test
