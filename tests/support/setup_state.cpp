/*
 * Implements the shared fixture. One application object lives for the whole test program, and a
 * global test environment starts the framework headless once. Each test's SetUp gives a fresh
 * TempMachine, resets the window system and rebuilds the profile containers with fixed names;
 * TearDown undoes this and frees the machine last. LoadScript writes to the host path that the
 * script path set in SetUp names, so it needs SetUp to have run. WithScript points the automation
 * at a host file for the length of one action.
 */
#include "tests/support/setup_state.h"

#include <stdlib.h>

#include <fstream>

#include "app/wizard_page.h"
#include "common/path.h"
#include "platform/display/automation.h"
#include "platform/framework/window_state.h"
#include "profile/component_group_map.h"
#include "profile/destination_table.h"
#include "profile/diskette_array.h"
#include "profile/file_list.h"
#include "profile/program_item_map.h"
#include "system/home_directory.h"
#include "system/shell_link_groups.h"
#include "tests/support/host_files.h"
#include "tests/support/setup_containers.h"

namespace setup_test {
namespace {

SetupApp theApp;

class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    // The display choice must be in the environment before the framework starts, so it is set
    // ahead of AfxWinInit.
    setenv("QUENDEL_DISPLAY", "headless", 1);
    ASSERT_TRUE(AfxWinInit(::GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOWNORMAL));
  }
};

const auto* kEnvironment = ::testing::AddGlobalTestEnvironment(new Environment);

// Clears the main window pointer along with the window system, so no test starts with a pointer to
// a window of the previous one.
void ResetWindows() {
  theApp.m_pMainWnd = nullptr;
  platform::ResetWindowSystem();
  platform::ResetWindowState();
  platform::ResetDialogColors();
}

}  // namespace

SetupApp& App() { return theApp; }

void SetupStateTest::SetUp() {
  machine_ = std::make_unique<TempMachine>();
  ResetWindows();
  // The script path must match LoadScript, which writes drive_c/SETUP/_QUENDEL.INI on the host,
  // the same file seen as C:\SETUP\_QUENDEL.INI.
  test_support::MakeSetupContainers(theApp, "C:\\SETUP\\_QUENDEL.INI", "C:\\SETUP\\");
  theApp.m_strTitle = "VARNOK Setup";
  theApp.m_strGroupName = "VARNOK";
  theApp.m_strDisplayName = "VARNOK";
  theApp.m_strProgramFile = "vozuduvi.exe";
  theApp.m_bSuccess = 1;
  theApp.m_bBatch = 0;
  theApp.m_bRestartNeeded = 0;
  // Empties the home, bin and group folder globals, so a path set by one test cannot reach the
  // next.
  g_homeDirectory[0] = '\0';
  g_binDirectory[0] = '\0';
  g_strGroupFolder.Empty();
}

void SetupStateTest::TearDown() {
  DeleteAllPages();
  CurrentPage = nullptr;
  ResetWindows();
  unsetenv("QUENDEL_INPUT");
  platform::Automation::Reset();
  // The machine goes last, after the pages, windows and automation that may still refer to it.
  machine_.reset();
}

void SetupStateTest::LoadScript(const std::string& text) {
  test_support::WriteHost(machine_->DriveC() + "/SETUP/_QUENDEL.INI", text);
  const char* script = *theApp.m_pScriptPath;
  theApp.m_pDestinations->Load(script);
  theApp.m_pGroups->Load(script);
  theApp.m_pProgramItems->Load(script);
  // Files load after groups because their Load takes the already loaded group map.
  theApp.m_pFiles->Load(script, *theApp.m_pGroups);
  theApp.m_pDiskettes->Load(script);
}

void SetupStateTest::WithScript(const std::string& steps, const std::function<void()>& action, int seconds) {
  std::string path = machine_->HostPath("script.txt");
  std::ofstream(path) << steps;
  setenv("QUENDEL_INPUT", path.c_str(), 1);
  setenv("QUENDEL_TIMEOUT", std::to_string(seconds).c_str(), 1);
  // Reset after the variables are set so the automation reads the new script, and again after the
  // action so the next one starts without it.
  platform::Automation::Reset();
  action();
  unsetenv("QUENDEL_INPUT");
  platform::Automation::Reset();
}

}  // namespace setup_test
