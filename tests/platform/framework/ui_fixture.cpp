/*
 * Implements the shared UI fixture. A global environment makes a temporary headless machine and
 * runs AfxWinInit once, before any test. UiTest resets the window system, window state and dialog
 * colours around every test and clears what TestApp records. The pump helpers empty the queue
 * without waiting, and put a WM_QUIT back so that the caller still finds it.
 */
#include "tests/platform/framework/ui_fixture.h"

#include <stdlib.h>

#include <cstdlib>

#include "platform/display/screen.h"
#include "platform/framework/window_state.h"

namespace framework_test {
namespace {

TestApp theApp;

// One fresh machine for the whole test program, made before any test runs.
class UiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    char dir[] = "/tmp/quendel-fwui-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    machine_ = dir;
    // Both variables are set before AfxWinInit so that the framework starts on this machine with a
    // headless display.
    setenv("QUENDEL_MACHINE", dir, 1);
    setenv("QUENDEL_DISPLAY", "headless", 1);
    ASSERT_TRUE(AfxWinInit(::GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOWNORMAL));
  }
  void TearDown() override {
    // machine_ stays empty when mkdtemp failed, so there is nothing to remove.
    if (machine_.empty()) return;
    std::string command = "rm -rf '" + machine_ + "'";
    if (std::system(command.c_str()) != 0) ADD_FAILURE() << "could not remove " << machine_;
  }

 private:
  std::string machine_;
};

const auto* kEnvironment = ::testing::AddGlobalTestEnvironment(new UiEnvironment);


void Dispatch(bool preTranslate) {
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // The quit message ends the drain and is posted again, so an enclosing loop or the test can
    // still see it.
    if (msg.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (preTranslate && App().PreTranslateMessage(&msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
}

BOOL CALLBACK CollectText(HWND hWnd, LPARAM lParam) {
  // lParam is the address of the vector that ChildTexts passes.
  reinterpret_cast<std::vector<std::string>*>(lParam)->push_back(Caption(hWnd));
  return TRUE;
}

}  // namespace

TestApp& App() { return theApp; }

BEGIN_MESSAGE_MAP(TestApp, CWinApp)
  ON_COMMAND(ID_APP_COMMAND, OnAppCommand)
END_MESSAGE_MAP()

LRESULT TestApp::ProcessWndProcException(CException* e, const MSG* pMsg) {
  caught.push_back({pMsg->message, e->GetRuntimeClass()->m_lpszClassName});
  // When answerSet is true, the test's answer replaces the framework's default result.
  return answerSet ? answer : CWinApp::ProcessWndProcException(e, pMsg);
}

void UiTest::SetUp() {
  platform::ResetWindowSystem();
  platform::ResetWindowState();
  platform::ResetDialogColors();
  App().m_pMainWnd = nullptr;
  App().caught.clear();
  App().answerSet = false;
}

void UiTest::TearDown() {
  // This is checked before the reset, which would otherwise hide a window left attached to an
  // object.
  EXPECT_EQ(platform::WindowMap().PermanentCount(), 0u) << "a window is still attached to an object";
  App().OnIdle(1);
  App().m_pMainWnd = nullptr;
  test_support::TimerSteps::Forget();
  platform::ResetWindowSystem();
  platform::ResetWindowState();
  platform::ResetDialogColors();
}

CFrameWnd* CreateMainFrame(const CRect& rect) {
  auto* frame = new CFrameWnd;
  if (!frame->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect)) {
    delete frame;
    return nullptr;
  }
  App().m_pMainWnd = frame;
  return frame;
}

void DestroyMainFrame() {
  if (App().m_pMainWnd != nullptr) App().m_pMainWnd->DestroyWindow();
  App().m_pMainWnd = nullptr;
  // Taking the WM_QUIT posted by the main window's destruction keeps it from ending the next pump
  // or loop.
  MSG quit{};
  ::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

void PumpThroughApp() { Dispatch(true); }
void PumpPlain() { Dispatch(false); }

COLORREF ScreenPixel(int x, int y) {
  platform::ProcessPendingMessages();
  platform::PresentScreen();
  uint32_t rgb = platform::Screen::Instance().PixelRgb(x, y);
  // The pixel comes as 0x00RRGGBB. For example, 0x00FF8000 unpacks to RGB(255, 128, 0).
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

std::vector<std::string> ChildTexts(HWND hWnd) {
  std::vector<std::string> texts;
  ::EnumChildWindows(hWnd, &CollectText, reinterpret_cast<LPARAM>(&texts));
  return texts;
}

std::string Caption(HWND hWnd) {
  char text[512] = {};
  ::GetWindowTextA(hWnd, text, sizeof text);
  return text;
}

}  // namespace framework_test
