// What the wizard's tests share: the one application object of the test program, a
// fresh headless machine for every test with the program "in" C:\SETUP\, a clean window
// system, and steps that act from inside whatever message loop is running (a message
// box's, the error dialog's).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/setup_app.h"
#include "app/wizard_page.h"
#include "tests/support/temp_machine.h"
#include "tests/support/timer_steps.h"

namespace app_test {

SetupApp& App();

// A setup script: three destinations, two groups with three file lines over two
// diskettes, one program item, two diskette labels.
extern const char kGoodScript[];

// A page of the page table that the program does not have yet, standing in so that the
// navigation around it can be shown. It counts its automatic steps and remembers where
// its window was when the step ran; it can be told to fail to make its window.
class StandInPage : public WizardPage {
 public:
  StandInPage(PageId id, PageId next) : WizardPage(id, next) {}
  PageId Run() override;
  // Fails while m_bCreatable is false.
  BOOL CreatePageWindow() override { return m_bCreatable && WizardPage::CreatePageWindow(); }

  int m_nRuns = 0;
  CRect m_rcAtRun;
  BOOL m_bCreatable = TRUE;
};

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the setup script C:\SETUP\_QUENDEL.INI.
  void WriteScript(const std::string& text);
  // The machine's screen; takes effect for windows made afterwards.
  void SetScreen(int width, int height, int bits);
  // Runs InitInstance with this command line. Returns its result.
  BOOL Start(const char* commandLine = "");
  // The main window, or null once it has been destroyed.
  HWND MainWindow() const;
  // Ends the run as the framework would (main window destroyed, ExitInstance) and drops
  // what is left in the queue, the quit message included, so that another run can start.
  void End();

  std::unique_ptr<TempMachine> machine_;

 private:
  std::string commandLine_;
};

// Handles every waiting message as the application's message loop does.
void Pump();

// Timer steps (see the test support) that can also answer a message box.
class Steps : public test_support::TimerSteps {
 public:
  // A step that notes the active window's text ("caption: message" for a message box)
  // in *seen and presses its button `id`.
  Steps& Answer(int id, std::string* seen);
};

// The window's text; the text of control `id` of `dialog`.
std::string Text(HWND hWnd);
std::string ItemText(HWND dialog, int id);
// Presses button `id` of `dialog` as a click would.
void Click(HWND dialog, int id);
// The page shown now, and its button bar's window.
WizardPage* Current();
HWND Bar(WizardPage* page);
// Writes the screen as painted now to <build>/screenshots/<name>.png; false when it
// could not be written.
bool Screenshot(const std::string& name);

}  // namespace app_test
