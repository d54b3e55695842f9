// What the window-side framework tests share: a fresh headless machine, the one
// application object of the test program, a clean window system for every test, the
// screen as painted, and scripts that act from inside whatever message loop is running
// (a modal dialog's, a message box's).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/framework/core.h"
#include "platform/framework/framework_ui.h"
#include "tests/support/timer_steps.h"

namespace framework_test {

class TestApp : public CWinApp {
 public:
  struct Caught {
    UINT message;
    std::string className;
  };
  // What ProcessWndProcException was given, and, when `answer` is set, what it returns
  // instead of the framework's default.
  std::vector<Caught> caught;
  bool answerSet = false;
  LRESULT answer = 0;

  LRESULT ProcessWndProcException(CException* e, const MSG* pMsg) override;

  // A command only the application handles.
  static constexpr UINT ID_APP_COMMAND = 0xE100;
  int appCommands = 0;

 protected:
  afx_msg void OnAppCommand() { ++appCommands; }
  DECLARE_MESSAGE_MAP()
};

TestApp& App();

// Every test starts and ends without windows, timers, queued messages, dialog colours or
// a main window, and must leave no window attached to an object.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

using Script = test_support::TimerSteps;

// A visible frame made the application's main window; null when it cannot be created.
CFrameWnd* CreateMainFrame(const CRect& rect);
// Destroys the main window and takes away the quit message its destruction posted.
void DestroyMainFrame();
// Handles every waiting message as the application's loop does (PreTranslateMessage
// first), without waiting for more.
void PumpThroughApp();
// Handles every waiting message with plain dispatching (no PreTranslateMessage).
void PumpPlain();
// The colour of a screen pixel once everything pending has been painted.
COLORREF ScreenPixel(int x, int y);
// The texts of a window's child controls, in z-order.
std::vector<std::string> ChildTexts(HWND hWnd);
// The caption of a window.
std::string Caption(HWND hWnd);

}  // namespace framework_test
