// The application object's life in a real program: the test program (test_app.cpp)
// runs as a child process on the test machine, started through the framework's own
// main(), and its output and exit status are checked.
#include <sys/wait.h>

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace framework_test {
namespace {

// The child programs run on a fresh machine that the first of them creates.
class FreshMachine : public ::testing::Environment {
 public:
  // mkdtemp fills in the XXXXXX of the writable array; the setenv then applies to every child
  // started later by popen.
  void SetUp() override {
    char dir[] = "/tmp/quendel-fwapp-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    root_ = dir;
    setenv("QUENDEL_MACHINE", (root_ + "/machine").c_str(), 1);
  }
  void TearDown() override {
    // The root is single-quoted for the shell; if it cannot be removed, the run is marked failed
    // instead of stopping.
    std::string command = "rm -rf '" + root_ + "'";
    if (std::system(command.c_str()) != 0) ADD_FAILURE() << "could not remove " << root_;
  }
  static std::string Root() { return root_; }

 private:
  // Static, so RunProgram reaches the root through Root() without holding the environment object.
  static inline std::string root_;
};

// Registered at namespace scope, so gtest calls SetUp before the first test and TearDown after the
// last; gtest takes ownership of the object.
const auto* kMachine = ::testing::AddGlobalTestEnvironment(new FreshMachine);

// Stdout lines without their newlines, and the exit code; status stays -1 if popen fails or the
// child does not exit normally.
struct ProgramRun {
  std::vector<std::string> lines;
  int status = -1;
};

// Runs the test program with these arguments (quoted for the shell) and, when given,
// an automation script.
ProgramRun RunProgram(const std::string& arguments, const std::string& script = "") {
  // Assignments put in front of the command apply only to the child.
  std::string command = "QUENDEL_DISPLAY=headless QUENDEL_TIMEOUT=20 ";
  if (!script.empty()) {
    // Every scripted run rewrites the same file under the root before starting the child.
    std::string path = FreshMachine::Root() + "/script.txt";
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs(script.c_str(), f);
    std::fclose(f);
    command += "QUENDEL_INPUT='" + path + "' ";
  }
  // Stderr is discarded, so only stdout is compared; arguments go to the shell as given, so
  // callers do their own quoting.
  command += std::string(QUENDEL_BINARY_DIR) + "/tests/framework_test_app " + arguments + " 2>/dev/null";
  ProgramRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char line[1024];
  // A line longer than 1023 characters would arrive as several entries.
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    std::string text = line;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    run.lines.push_back(text);
  }
  // pclose returns the wait status, from which WEXITSTATUS takes the code, for example 7 for
  // "quit".
  int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(ApplicationTest, StartUpOrderAndTheQuitCodeAsExitStatus) {
  ProgramRun run = RunProgram("quit");
  EXPECT_EQ(run.lines, (std::vector<std::string>{"construct", "InitInstance [quit]", "Run", "quit 7",
                                                 "ExitInstance main=set"}));
  EXPECT_EQ(run.status, 7);
}

TEST(ApplicationTest, ClosingTheMainWindowEndsTheLoopWithCodeZero) {
  ProgramRun run = RunProgram("close");
  EXPECT_EQ(run.lines, (std::vector<std::string>{"construct", "InitInstance [close]", "Run", "frame deleted",
                                                 "ExitInstance main=null"}));
  EXPECT_EQ(run.status, 0);
}

TEST(ApplicationTest, AFailedStartRunsExitInstanceAndReportsFailure) {
  const struct {
    const char* mode;
  } cases[] = {{"fail"}, {"throw"}};
  for (const auto& c : cases) {
    ProgramRun run = RunProgram(c.mode);
    // A failed or throwing InitInstance must be followed by ExitInstance without any Run line.
    EXPECT_EQ(run.lines, (std::vector<std::string>{"construct", std::string("InitInstance [") + c.mode + "]",
                                                   "ExitInstance main=null"}))
        << c.mode;
    EXPECT_EQ(run.status, 1) << c.mode;
  }
}

TEST(ApplicationTest, CommandLineIsTheArgumentsAfterTheProgramJoinedByBlanks) {
  // The shell removes the quotes, so "two  words" reaches the program as one argument; the
  // expected line keeps its double blank and adds no quotes.
  ProgramRun run = RunProgram("fail '/D:C:\\SETUP' 'two  words' /B");
  ASSERT_GE(run.lines.size(), 2u);
  EXPECT_EQ(run.lines[1], "InitInstance [fail /D:C:\\SETUP two  words /B]");
}

TEST(ApplicationTest, NamesComeFromTheStringTableAndTheProgramFile) {
  ProgramRun run = RunProgram("names");
  EXPECT_EQ(run.lines, (std::vector<std::string>{"construct", "InitInstance [names]", "app Quendel Framework Test",
                                                 "exe framework_test_app", "profile framework_test_app.INI",
                                                 "ExitInstance main=null"}));
}

TEST(ApplicationTest, MessageBoxCarriesTheApplicationsNameAsCaption) {
  const struct {
    const char* answer;
    const char* expected;
  } cases[] = {{"6", "answer 6"}, {"7", "answer 7"}};
  for (const auto& c : cases) {
    ProgramRun run = RunProgram("msgbox", std::string("wait \"Quendel Framework Test\" \"Prompt from the string table\"\n"
                                               "click ") + c.answer + "\n");
    ASSERT_GE(run.lines.size(), 3u) << c.answer;
    EXPECT_EQ(run.lines[2], c.expected);
    EXPECT_EQ(run.status, 1) << "InitInstance returned FALSE";
  }
}

}  // namespace
}  // namespace framework_test
