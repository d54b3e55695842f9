// CFileDialog: a derived dialog gets its WM_INITDIALOG, its data exchange, the common
// dialog's selection notifications and its own OK; the base hands OK and Cancel to the
// common dialog, which checks and returns the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/framework/file_dialog.h"
#include "tests/platform/framework/ui_fixture.h"
#include "tests/support/host_files.h"

namespace framework_test {
namespace {

using test_support::WriteHost;

// A folder picker in the manner of the program's: the hidden current-folder field 1088
// is copied to the visible path field 1002 on every selection change; OK ends at once.
class Picker : public CFileDialog {
 public:
  Picker() : CFileDialog(FALSE, NULL, "jet.jet", OFN_HIDEREADONLY, "AllFiles (*.*) | *.* ||") {
    m_ofn.Flags |= OFN_ENABLETEMPLATE;
    m_ofn.Flags &= ~DWORD(OFN_EXPLORER);
    m_ofn.lpTemplateName = MAKEINTRESOURCEA(138);
  }
  CString m_strCurrent, m_strPath;
  std::vector<std::string> notices;
  bool initialised = false;
  bool endDirectly = true;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, 1088, m_strCurrent);
    DDX_Text(pDX, 1002, m_strPath);
  }
  BOOL OnInitDialog() override {
    CFileDialog::OnInitDialog();
    initialised = true;
    UpdateData(FALSE);
    return TRUE;
  }
  void OnLBSelChangedNotify(UINT nIDBox, UINT iCurSel, UINT nCode) override {
    UpdateData(TRUE);
    m_strPath = m_strCurrent;
    UpdateData(FALSE);
    notices.push_back(std::to_string(nIDBox) + " " + std::to_string(iCurSel) + " " + std::to_string(nCode));
  }
  void OnOK() override {
    if (!endDirectly) {
      CFileDialog::OnOK();
      return;
    }
    UpdateData(TRUE);
    EndDialog(IDOK);
  }
};

class FileDialogTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, sizeof windows);
    CreateDirectoryA("C:\\varnok", nullptr);
    CreateDirectoryA("C:\\varnok\\bin", nullptr);
    SetCurrentDirectoryA("C:\\");
  }
  HWND Dialog() { return ::GetActiveWindow(); }
};

TEST_F(FileDialogTest, TheDerivedDialogFollowsTheFoldersTheUserOpens) {
  Picker picker;
  picker.m_ofn.lpstrInitialDir = "C:\\varnok";
  Script script;
  script.Then([&] { EXPECT_TRUE(picker.initialised); })
      .Then([&] {
        EXPECT_EQ(picker.GetSafeHwnd(), Dialog()) << "the window is tied to the object";
        // A click on "bin" only selects it; the path shows the folder the user is in.
        ::SendDlgItemMessageA(Dialog(), 1121, LB_SETCURSEL, 2, 0);
        ::SendMessageA(Dialog(), WM_COMMAND, MAKEWPARAM(1121, LBN_SELCHANGE), 0);
        EXPECT_EQ(picker.m_strPath, "C:\\varnok");
        // A double click on "bin", as the folder list reports it.
        ::SendDlgItemMessageA(Dialog(), 1121, LB_SETCURSEL, 2, 0);
        ::SendMessageA(Dialog(), WM_COMMAND, MAKEWPARAM(1121, LBN_DBLCLK), 0);
      })
      .Then([&] {
        char path[MAX_PATH];
        ::GetDlgItemTextA(Dialog(), 1002, path, sizeof path);
        EXPECT_STREQ(path, "C:\\varnok\\bin");
        ::SendMessageA(Dialog(), WM_COMMAND, IDOK, 0);
      });
  script.Start();
  EXPECT_EQ(picker.DoModal(), IDOK);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(picker.m_strPath, "C:\\varnok\\bin");
  EXPECT_EQ(picker.notices, (std::vector<std::string>{"1121 2 0", "1121 2 0"}));
  EXPECT_EQ(picker.GetSafeHwnd(), nullptr) << "the window is gone and let go";
  EXPECT_EQ(picker.GetPathName(), "jet.jet") << "ended directly: the common dialog chose nothing";
}

TEST_F(FileDialogTest, TheBaseHandsOkAndCancelToTheCommonDialog) {
  struct Case {
    UINT command;
    int result;
    const char* path;
  } cases[] = {
      {IDOK, IDOK, "C:\\varnok\\jet.jet"},
      {IDCANCEL, IDCANCEL, "jet.jet"},
  };
  for (const Case& c : cases) {
    Picker picker;
    picker.endDirectly = false;
    picker.m_ofn.lpstrInitialDir = "C:\\varnok";
    Script script;
    script.Then([&] { ::SendMessageA(Dialog(), WM_COMMAND, c.command, 0); });
    script.Start();
    EXPECT_EQ(picker.DoModal(), c.result) << c.command;
    EXPECT_EQ(picker.GetPathName(), c.path) << c.command;
    if (c.command == IDOK) {
      EXPECT_EQ(picker.GetFileName(), "jet.jet");
      EXPECT_EQ(picker.GetFileExt(), "jet");
      EXPECT_EQ(picker.GetFileTitle(), "jet");
    }
  }
}

}  // namespace
}  // namespace framework_test
