// The real _QUENDEL.EXE, run headless on a fresh machine from a directory of its own,
// driven by a QUENDEL_INPUT script.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/host_files.h"

namespace {

namespace fs = std::filesystem;

const std::string kBin = std::string(QUENDEL_BINARY_DIR) + "/bin";
const std::string kShots = std::string(QUENDEL_BINARY_DIR) + "/screenshots";

const char kWelcome[] = "VARNOK - The File Engine for Windows 95";
const char kIncompleteText[] = "VARNOK has NOT been properly installed.";

class SetupRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(std::string(QUENDEL_BINARY_DIR) + "/e2e");
    std::string pattern = std::string(QUENDEL_BINARY_DIR) + "/e2e/run-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    fs::create_directories(root_ + "/setup");
    // The program's script is the one beside it, so it runs from a copy of its own.
    std::error_code ec;
    fs::create_hard_link(kBin + "/_QUENDEL.EXE", root_ + "/setup/_QUENDEL.EXE", ec);
    if (ec) fs::copy_file(kBin + "/_QUENDEL.EXE", root_ + "/setup/_QUENDEL.EXE");
    fs::create_directories(kShots);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  std::string Environment() const {
    return "QUENDEL_MACHINE='" + root_ + "/machine' QUENDEL_DISPLAY=headless QUENDEL_TIMEOUT=" +
           std::to_string(timeout_) + " ";
  }
  void InstallStatusLibrary() {
    std::string command = Environment() + "'" + kBin + "/quendel-machine' install-status-library >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  void WriteScript(const std::string& text) { test_support::WriteHost(root_ + "/setup/_QUENDEL.INI", text); }

  // Runs the program with `arguments` and the input steps; returns its exit status.
  int Run(const std::string& arguments, const std::vector<std::string>& steps) {
    std::string input;
    for (const std::string& step : steps) input += step + "\n";
    test_support::WriteHost(root_ + "/input.txt", input);
    std::string command = "cd '" + root_ + "/setup' && " + Environment() + "QUENDEL_INPUT='" + root_ +
                          "/input.txt' ./_QUENDEL.EXE " + arguments + " 2>'" + root_ + "/stderr.txt'";
    int status = std::system(command.c_str());
    errors_ = test_support::ReadHost(root_ + "/stderr.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The status report the status library wrote, "" when there is none.
  std::string StatusReport() const {
    return test_support::ReadHost(root_ + "/machine/drive_c/WINDOWS/vozuduvi.MIF");
  }
  static std::string Shot(const std::string& name) { return "screenshot " + kShots + "/" + name + ".png"; }

  std::string root_;
  int timeout_ = 60;    // seconds a run may take
  std::string errors_;  // the run's standard error: the dump of a failed step
};

// A missing setup script: the error dialog, collapsed and expanded, then the incomplete
// page whose OK ends the run; the status library hears of the failure.
TEST_F(SetupRunTest, MissingScriptEndsOnTheIncompletePage) {
  InstallStatusLibrary();
  int status = Run("", {
      "wait \"" + std::string(kWelcome) + "\"",
      Shot("e2e_welcome"),
      "click 1020",
      "wait \"Warning\" \"Setup cannot continue\"",
      "wait \"Warning\" \"Incomplete set of setup files.\"",
      Shot("e2e_error_collapsed"),
      "click 119",
      "wait \"Warning\" \"The _QUENDEL.INI file is missing or damaged. Possible causes:\"",
      "wait \"Warning\" \"9.0 (CInstallProfileException)\"",
      "wait \"Warning\" \"&More<<\"",
      Shot("e2e_error_expanded"),
      "click 1",
      "wait \"VARNOK Setup\" \"" + std::string(kIncompleteText) + "\"",
      Shot("e2e_incomplete"),
      "click 1",
  });
  EXPECT_EQ(status, 0) << errors_;
  std::string report = StatusReport();
  EXPECT_NE(report.find("VALUE = \"Install failed.\""), std::string::npos) << report;
  EXPECT_NE(report.find("VALUE = \"Failed\""), std::string::npos) << report;
  EXPECT_NE(report.find("VALUE = \"VARNOK\""), std::string::npos) << report;
  EXPECT_TRUE(test_support::HostExists(kShots + "/e2e_error_expanded.png"));
}

// A script without destinations is damaged in the same way; without the status library
// nothing is reported, and the run ends all the same.
TEST_F(SetupRunTest, DamagedScriptWithoutStatusLibrary) {
  WriteScript("[destinations]\r\n[groups]\r\nmain=Main|Main|1|1|1\r\n");
  int status = Run("", {
      "wait \"" + std::string(kWelcome) + "\"",
      "click 1020",
      "wait \"Warning\" \"Incomplete set of setup files.\"",
      "click 1",
      "wait \"VARNOK Setup\" \"" + std::string(kIncompleteText) + "\"",
      "key ESCAPE",
  });
  EXPECT_EQ(status, 0) << errors_;
  EXPECT_EQ(StatusReport(), "");
  EXPECT_EQ(test_support::ListHost(root_ + "/machine/drive_c/WINDOWS").find(".MIF"), std::string::npos);
}

// Cancel answered No stays on the welcome page; answered Yes leads to the incomplete page.
TEST_F(SetupRunTest, CancelAnsweredNoThenYes) {
  InstallStatusLibrary();
  const std::string question = "wait \"VARNOK Setup\" \"VARNOK  installation not complete. Do you really want to exit Setup?\"";
  int status = Run("", {
      "wait \"" + std::string(kWelcome) + "\"",
      "click 2",
      question,
      Shot("e2e_cancel_question"),
      "click 7",
      "wait \"" + std::string(kWelcome) + "\"",
      "click 2",
      question,
      "click 6",
      "wait \"VARNOK Setup\" \"" + std::string(kIncompleteText) + "\"",
      "key ESCAPE",
  });
  EXPECT_EQ(status, 0) << errors_;
  EXPECT_NE(StatusReport().find("Install failed."), std::string::npos);
}

// Batch mode presses Next by itself; only the error needs an answer.
TEST_F(SetupRunTest, BatchModeRunsToTheEnd) {
  InstallStatusLibrary();
  int status = Run("/B", {
      "wait \"Warning\" \"Incomplete set of setup files.\"",
      "click 1",
  });
  EXPECT_EQ(status, 0) << errors_;
  EXPECT_NE(StatusReport().find("Install failed."), std::string::npos);
}

// A step that cannot be carried out ends the run with status 3 and a dump: the tests
// above would notice a page that never came.
TEST_F(SetupRunTest, UnmetWaitEndsWithTheAutomationStatus) {
  timeout_ = 2;
  int status = Run("", {"wait \"No Such Window\""});
  EXPECT_EQ(status, 3);
  EXPECT_NE(errors_.find(kWelcome), std::string::npos) << errors_;
}

}  // namespace
