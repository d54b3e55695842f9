/*
 * Supplies what the wizard's tests share: the one SetupApp object, a global test environment that
 * selects the headless display and initialises the framework once, and AppTest's per-test set-up
 * and tear-down. Each test gets a fresh temporary machine with a C:\SETUP folder, the program's
 * file name pointed there, and the application's flags restored. Tests write the script or set the
 * screen before Start, which runs InitInstance; TearDown ends the run and checks that no window is
 * still attached to an object. The free helpers read and press controls, and timer steps use them
 * from inside modal loops.
 */
#include "tests/app/app_fixture.h"

#include <stdlib.h>

#include <filesystem>

#include "app/button_bar.h"
#include "platform/display/automation.h"
#include "platform/display/screen.h"
#include "platform/framework/window_state.h"
#include "tests/support/host_files.h"

namespace app_test {
namespace {

SetupApp theApp;

class AppEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // The variable must be set before AfxWinInit, so that the framework starts on the headless
    // display.
    setenv("QUENDEL_DISPLAY", "headless", 1);
    ASSERT_TRUE(AfxWinInit(::GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOWNORMAL));
  }
};

// Registered during static initialisation, so it is in place before any test runs; gtest takes
// ownership of the object.
const auto* kEnvironment = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

// The message text's control in a message box.
constexpr int kMessageBoxText = 0xFFFF;

void ResetWindows() {
  // The main window pointer is dropped before the window system is reset, so nothing refers to a
  // window of a previous test.
  theApp.m_pMainWnd = nullptr;
  test_support::TimerSteps::Forget();
  platform::ResetWindowSystem();
  platform::ResetWindowState();
  platform::ResetDialogColors();
}

}  // namespace

const char kGoodScript[] =
    "[destinations]\r\n"
    "0=\\varnok|-1|\r\n"
    "1=bin|0|\r\n"
    "2=help|1|\r\n"
    "[groups]\r\n"
    "main=Program files|The program itself|1|1|1\r\n"
    "docs=Documents|The manuals|0|1|1\r\n"
    "[main]\r\n"
    "VARNOK.A01=1000|1|3|-1|0|\r\n"
    "SETUP.TXT=10|0|1|2|1|\r\n"
    "[docs]\r\n"
    "README.TXT=20|0|1|1|2|\r\n"
    "[targets]\r\n"
    "VOZUDUVI.EXE=0|0|0|VARNOK|||\r\n"
    "[diskettes]\r\n"
    "1=VARNOK 1\r\n"
    "2=VARNOK 2\r\n";

SetupApp& App() { return theApp; }

PageId StandInPage::Run() {
  ++m_nRuns;
  GetWindowRect(&m_rcAtRun);
  return kNoPage;
}

void AppTest::SetUp() {
  ResetWindows();
  machine_ = std::make_unique<TempMachine>();
  // The folder must exist before WriteScript puts _QUENDEL.INI into it.
  std::filesystem::create_directories(machine_->DriveC() + "/SETUP");
  // With this override the program seems to run from C:\SETUP, so its source directory and script
  // path are made from there.
  platform::SetModuleFileNameOverride("C:\\SETUP\\_QUENDEL.EXE");
  platform::Screen::Reset();
  platform::Automation::Reset();
  // Every test can change these flags; each one starts with success set and the other three
  // cleared.
  theApp.m_bSuccess = 1;
  theApp.m_bBatch = 0;
  theApp.m_bIgnoreConditions = 0;
  theApp.m_bRestartNeeded = 0;
}

void AppTest::End() {
  if (HWND main = MainWindow()) ::DestroyWindow(main);
  theApp.ExitInstance();
  MSG msg;
  // The queue is emptied, WM_QUIT included, so the next Start's message loop does not end at once.
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  theApp.m_pMainWnd = nullptr;
}

void AppTest::TearDown() {
  End();
  // Checked before ResetWindows, which would clear the window map.
  EXPECT_EQ(platform::WindowMap().PermanentCount(), 0u) << "a window is still attached to an object";
  theApp.OnIdle(1);
  ResetWindows();
  platform::SetModuleFileNameOverride("");
  machine_.reset();
  platform::Screen::Reset();
}

void AppTest::WriteScript(const std::string& text) {
  test_support::WriteHost(machine_->DriveC() + "/SETUP/_QUENDEL.INI", text);
}

void AppTest::SetScreen(int width, int height, int bits) {
  platform::Machine& machine = machine_->Get();
  // Each setting must be stored before the two resets, which make the machine and the screen read
  // them again.
  ASSERT_TRUE(machine.SetSetting("screen", "width", std::to_string(width)));
  ASSERT_TRUE(machine.SetSetting("screen", "height", std::to_string(height)));
  ASSERT_TRUE(machine.SetSetting("screen", "bits", std::to_string(bits)));
  platform::Machine::Reset();
  platform::Screen::Reset();
}

BOOL AppTest::Start(const char* commandLine) {
  commandLine_ = commandLine;
  // m_lpCmdLine points into commandLine_, so the string must stay unchanged while the run uses it.
  theApp.m_lpCmdLine = commandLine_.data();
  return theApp.InitInstance();
}

HWND AppTest::MainWindow() const {
  CWnd* main = theApp.m_pMainWnd;
  // The CWnd pointer can outlive its window, so the handle is checked as well.
  if (main == nullptr || !::IsWindow(main->GetSafeHwnd())) return nullptr;
  return main->GetSafeHwnd();
}

void Pump() {
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // PeekMessage has already removed the quit message; it is posted again and the loop stops, so
    // the application's own loop still sees it.
    if (msg.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    // As in the framework's loop, PreTranslateMessage goes first, and a message it handles is
    // neither translated nor dispatched.
    if (theApp.PreTranslateMessage(&msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
}

Steps& Steps::Answer(int id, std::string* seen) {
  // The step runs later, inside whatever loop is running then; `seen` must outlive it.
  Then([id, seen] {
    HWND window = ::GetActiveWindow();
    *seen = Text(window) + ": " + ItemText(window, kMessageBoxText);
    Click(window, id);
  });
  return *this;
}

std::string Text(HWND hWnd) {
  // Text longer than 1023 characters is cut off.
  char text[1024] = {};
  ::GetWindowTextA(hWnd, text, sizeof text);
  return text;
}

std::string ItemText(HWND dialog, int id) { return Text(::GetDlgItem(dialog, id)); }

void Click(HWND dialog, int id) { ::SendMessageA(::GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

WizardPage* Current() { return CurrentPage; }

HWND Bar(WizardPage* page) {
  // Null both for a missing page and for a page without a button bar.
  return page != nullptr && page->m_pButtonBar != nullptr ? page->m_pButtonBar->GetSafeHwnd() : nullptr;
}

bool Screenshot(const std::string& name) {
  std::string dir = std::string(QUENDEL_BINARY_DIR) + "/screenshots";
  std::filesystem::create_directories(dir);
  // Pending messages are handled and the screen presented first, so the picture shows the painting
  // they cause.
  platform::ProcessPendingMessages();
  platform::PresentScreen();
  return platform::Screen::Instance().SaveScreenshot(dir + "/" + name + ".png");
}

}  // namespace app_test
