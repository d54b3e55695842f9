// A small program of the framework, run by app_test.cpp as a child process. It has
// the one static application object and no main of its own: the framework's entry
// point starts it. What it does is chosen by its first argument; it reports each step
// on standard output.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/framework/core.h"
#include "platform/framework/framework_ui.h"
#include "tests/platform/framework/test_resources.h"

namespace {

constexpr UINT WM_QUIT_WITH_SEVEN = WM_USER + 7;

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// The first word of the command line.
std::string Mode(LPCSTR cmdLine) {
  std::string line = cmdLine != nullptr ? cmdLine : "";
  return line.substr(0, line.find(' '));
}

class MainFrame : public CFrameWnd {
 public:
  ~MainFrame() override { Say("frame deleted"); }

 protected:
  afx_msg LRESULT OnQuitWithSeven(WPARAM, LPARAM) {
    Say("quit 7");
    ::PostQuitMessage(7);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MainFrame, CFrameWnd)
  ON_MESSAGE(WM_QUIT_WITH_SEVEN, OnQuitWithSeven)
END_MESSAGE_MAP()

class TestProgram : public CWinApp {
 public:
  TestProgram() { Say("construct"); }

  BOOL InitInstance() override {
    Say(std::string("InitInstance [") + m_lpCmdLine + "]");
    std::string mode = Mode(m_lpCmdLine);
    if (mode == "names") {
      Say(std::string("app ") + m_pszAppName);
      Say(std::string("exe ") + m_pszExeName);
      Say(std::string("profile ") + m_pszProfileName);
      return FALSE;
    }
    if (mode == "fail") return FALSE;
    if (mode == "throw") AfxThrowUserException();
    if (mode == "msgbox") {
      Say("answer " + std::to_string(AfxMessageBox(IDS_PROMPT, MB_YESNO | MB_ICONQUESTION)));
      return FALSE;
    }
    auto* frame = new MainFrame;
    if (!frame->Create(nullptr, "Test Program")) return FALSE;
    m_pMainWnd = frame;
    frame->ShowWindow(m_nCmdShow);
    if (mode == "quit") frame->PostMessage(WM_QUIT_WITH_SEVEN);
    if (mode == "close") frame->PostMessage(WM_CLOSE);
    return TRUE;
  }

  int Run() override {
    Say("Run");
    return CWinApp::Run();
  }

  int ExitInstance() override {
    Say("ExitInstance main=" + std::string(m_pMainWnd != nullptr ? "set" : "null"));
    return CWinApp::ExitInstance();
  }
};

TestProgram theProgram;

}  // namespace
