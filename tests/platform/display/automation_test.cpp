// Scripted input: the script's syntax, the steps carried out against a fake window
// system, and every way a run ends with status 3.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <thread>

#include "platform/display/automation.h"
#include "platform/display/automation_script.h"
#include "tests/platform/gdi/screen_fixture.h"

namespace {

using platform::Automation;
using platform::ScriptStep;
using Kind = platform::ScriptStep::Kind;

struct GoodCase {
  const char* line;
  Kind kind;
  int id;
  const char* text;
  const char* detail;  // null: none given
  UINT key;
};

TEST(ScriptSyntax, StepsAndTheirArguments) {
  const GoodCase cases[] = {
      {"wait \"VARNOK Setup\"", Kind::Wait, 0, "VARNOK Setup", nullptr, 0},
      {"wait \"Warning\" \"Setup cannot continue\"", Kind::Wait, 0, "Warning", "Setup cannot continue", 0},
      {"WAIT \"say \"\"hi\"\"\"", Kind::Wait, 0, "say \"hi\"", nullptr, 0},
      {"click 6", Kind::Click, 6, "", nullptr, 0},
      {"  click   -1  ", Kind::Click, -1, "", nullptr, 0},
      {"type 1001 C:\\Program Files\\VARNOK", Kind::Type, 1001, "C:\\Program Files\\VARNOK", nullptr, 0},
      {"type 1001 \"C:\\VARNOK\\\"", Kind::Type, 1001, "C:\\VARNOK\\", nullptr, 0},
      {"type 1001", Kind::Type, 1001, "", nullptr, 0},
      {"select 1018 \"Help files\"", Kind::Select, 1018, "Help files", nullptr, 0},
      {"select 1018 Program files", Kind::Select, 1018, "Program files", nullptr, 0},
      {"key ENTER", Kind::Key, 0, "", nullptr, 0x0D},
      {"key escape", Kind::Key, 0, "", nullptr, 0x1B},
      {"key SPACE", Kind::Key, 0, "", nullptr, 0x20},
      {"key TAB", Kind::Key, 0, "", nullptr, 0x09},
      {"screenshot \"/tmp/a b.png\"", Kind::Screenshot, 0, "/tmp/a b.png", nullptr, 0},
      {"dump", Kind::Dump, 0, "", nullptr, 0},
  };
  for (const GoodCase& c : cases) {
    std::vector<ScriptStep> steps;
    std::string error;
    // ASSERT ends the test at the first row that fails to parse, and the parser's own error is
    // streamed with the line so the failure can be read.
    ASSERT_TRUE(platform::ParseAutomationScript(c.line, &steps, &error)) << c.line << ": " << error;
    ASSERT_EQ(steps.size(), 1u) << c.line;
    const ScriptStep& s = steps[0];
    EXPECT_EQ(s.kind, c.kind) << c.line;
    EXPECT_EQ(s.line, 1) << c.line;
    EXPECT_EQ(s.id, c.id) << c.line;
    EXPECT_EQ(s.text, c.text) << c.line;
    // detail falls back to an empty string when no row text is given, so hasDetail is the only
    // check that tells "no text" apart from text that is empty.
    EXPECT_EQ(s.hasDetail, c.detail != nullptr) << c.line;
    EXPECT_EQ(s.detail, c.detail ? c.detail : "") << c.line;
    EXPECT_EQ(s.virtualKey, c.key) << c.line;
  }
}

// Each bad line is placed third, after a comment and a blank line, and followed by a valid step.
// So the message must count comment and blank lines, and one bad line fails the whole parse.
// "click 99999" is refused while "click 1001" and "click -1" pass. An unquoted screenshot path
// with a space is refused, unlike the rest-of-line text that type and select accept.
TEST(ScriptSyntax, MalformedLinesNameTheirLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"press 6", "line 3: unknown step \"press\""},
      {"click", "line 3: a control id is missing"},
      {"click OK", "line 3: \"OK\" is not a control id"},
      {"click 6 7", "line 3: click takes only a control id"},
      {"click 99999", "line 3: \"99999\" is not a control id"},
      {"wait", "line 3: wait needs a caption"},
      {"wait \"a\" \"b\" \"c\"", "line 3: wait takes a caption and at most one text"},
      {"wait \"unterminated", "line 3: unterminated quoted string"},
      {"type 5 \"a\" b", "line 3: text after the quoted string"},
      {"select 5", "line 3: select needs the item text"},
      {"key F1", "line 3: unknown key \"F1\" (ENTER, ESCAPE, SPACE or TAB)"},
      {"key", "line 3: key takes one of ENTER, ESCAPE, SPACE, TAB"},
      {"screenshot", "line 3: screenshot takes one file name"},
      {"screenshot /tmp/a b.png", "line 3: screenshot takes one file name"},
      {"dump now", "line 3: dump takes no arguments"},
  };
  for (const auto& [line, message] : cases) {
    std::vector<ScriptStep> steps;
    std::string error;
    std::string script = std::string("# a comment\n\n") + line + "\nclick 1\n";
    EXPECT_FALSE(platform::ParseAutomationScript(script, &steps, &error)) << line;
    EXPECT_EQ(error, message) << line;
  }
}

// The window system as the runner sees it.
class FakeDesktop : public platform::Desktop {
 public:
  // The caption ForegroundCaption reports; tests change it between OnIdle calls to make a wait
  // step hold or pass.
  std::string caption;
  // The strings ForegroundShowsText finds, used for a wait step's second argument.
  std::set<std::string> texts;
  // What ModalWaiting reports; true turns the end of the script into a failing run.
  bool modal = false;
  std::string refuse;  // a step whose name is this fails
  // Each accepted action, as its step name, id and text; keys are recorded as decimal codes, so
  // ENTER is "key 13".
  std::vector<std::string> done;

  std::string ForegroundCaption() override { return caption; }
  bool ForegroundShowsText(const std::string& text) override { return texts.count(text) > 0; }
  bool Click(int id, std::string* error) override { return Do("click " + std::to_string(id), error); }
  bool Type(int id, const std::string& text, std::string* error) override {
    return Do("type " + std::to_string(id) + " " + text, error);
  }
  bool Select(int id, const std::string& text, std::string* error) override {
    return Do("select " + std::to_string(id) + " " + text, error);
  }
  bool Key(UINT vk, std::string* error) override { return Do("key " + std::to_string(vk), error); }
  void Dump(std::ostream& out) override { out << "window \"" << caption << "\" (fake)\n"; }
  bool ModalWaiting() override { return modal; }

 private:
  // The match is a prefix test, so refuse = "click" refuses every click. A refused step is not
  // added to done. Its error names everything after the first space, so "click 99" gives "there is
  // no control 99", which the death test expects verbatim.
  bool Do(const std::string& step, std::string* error) {
    if (!refuse.empty() && step.rfind(refuse, 0) == 0) {
      *error = "there is no control " + step.substr(step.find(' ') + 1);
      return false;
    }
    done.push_back(step);
    return true;
  }
};

// Each test gets a temporary machine (8 bits, 96 by 64) whose directory holds the script. Both
// environment variables are cleared and the singleton is reset before and after, so a script or
// time-out set by one test cannot reach the next.
class Runner : public ::testing::Test {
 protected:
  quendel_test::TempMachine machine{8, 96, 64};

  void SetUp() override {
    unsetenv("QUENDEL_INPUT");
    unsetenv("QUENDEL_TIMEOUT");
    Automation::Reset();
  }
  void TearDown() override {
    unsetenv("QUENDEL_INPUT");
    unsetenv("QUENDEL_TIMEOUT");
    Automation::Reset();
  }
  // Writes the script into the machine's directory, points QUENDEL_INPUT at it and resets, so that
  // the next Instance() loads this script.
  std::string Script(const std::string& text) {
    std::string path = machine.Dir() + "/script.txt";
    std::ofstream(path) << text;
    setenv("QUENDEL_INPUT", path.c_str(), 1);
    Automation::Reset();
    return path;
  }
};

// With caption "Loading" the first wait holds and nothing is done. Once "Welcome" shows, one call
// passes the wait and performs only "click 1", so a wait does not use up a call but each action
// does. The second wait needs both caption and text. The call that passes it also takes the
// screenshot and then does the select. After the key press OnIdle returns false.
TEST_F(Runner, StepsRunInOrderOneActionAtATimeAndWaitsHold) {
  std::string shot = machine.Dir() + "/shot.png";
  Script("wait \"Welcome\"\nclick 1\ntype 1001 C:\\VARNOK\nwait \"Setup Type\" \"Typical\"\nscreenshot " + shot +
         "\nselect 1018 Help\nkey ENTER\n");
  Automation& runner = Automation::Instance();
  ASSERT_TRUE(runner.Active());
  FakeDesktop desktop;
  desktop.caption = "Loading";
  EXPECT_FALSE(runner.OnIdle(desktop)) << "the caption is not there yet";
  EXPECT_TRUE(desktop.done.empty());
  desktop.caption = "Welcome";
  EXPECT_TRUE(runner.OnIdle(desktop));
  EXPECT_EQ(desktop.done, (std::vector<std::string>{"click 1"})) << "one action, then the messages";
  EXPECT_TRUE(runner.OnIdle(desktop));
  EXPECT_EQ(desktop.done.back(), "type 1001 C:\\VARNOK");
  desktop.caption = "Setup Type";
  EXPECT_FALSE(runner.OnIdle(desktop)) << "the caption alone is not enough";
  desktop.texts.insert("Typical");
  EXPECT_TRUE(runner.OnIdle(desktop));
  EXPECT_TRUE(std::filesystem::exists(shot));
  EXPECT_EQ(desktop.done.back(), "select 1018 Help");
  EXPECT_TRUE(runner.OnIdle(desktop));
  EXPECT_EQ(desktop.done.back(), "key 13");
  EXPECT_FALSE(runner.OnIdle(desktop)) << "the script has ended, nothing modal waits";
  // Finishing the script does not use up the time-out; time is still left.
  EXPECT_GT(runner.MillisecondsLeft(), 0);
}

// A dump step writes the desktop's own Dump text to standard error and counts as work done, so
// OnIdle returns true.
TEST_F(Runner, DumpStepWritesTheWindowsToStandardError) {
  Script("dump\n");
  FakeDesktop desktop;
  desktop.caption = "VARNOK Setup";
  testing::internal::CaptureStderr();
  EXPECT_TRUE(Automation::Instance().OnIdle(desktop));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "window \"VARNOK Setup\" (fake)\n");
}

// With QUENDEL_INPUT unset the runner is inactive and never acts, yet the time-out still counts
// down.
TEST_F(Runner, WithoutAScriptNothingHappens) {
  FakeDesktop desktop;
  EXPECT_FALSE(Automation::Instance().Active());
  EXPECT_FALSE(Automation::Instance().OnIdle(desktop));
  EXPECT_GT(Automation::Instance().MillisecondsLeft(), 0) << "a headless run still has its time-out";
}

using RunnerDeathTest = Runner;

TEST_F(RunnerDeathTest, AStepThatCannotBeDoneEndsTheRunNamingTheLine) {
  std::string path = Script("wait \"Welcome\"\n\nclick 99\n");
  FakeDesktop desktop;
  desktop.caption = "Welcome";
  desktop.refuse = "click";
  EXPECT_EXIT(
      {
        Automation::Instance().OnIdle(desktop);
        Automation::Instance().OnIdle(desktop);
      },
      ::testing::ExitedWithCode(3),
      "script.txt:3: click 99: there is no control 99\n.*windows on the screen:\nwindow \"Welcome\" \\(fake\\)");
}

// The click succeeds. The next call finds no step left while ModalWaiting is true, which ends the
// run with status 3. In the first Runner test the same empty script without a modal window just
// returns false.
TEST_F(RunnerDeathTest, ScriptEndedWhileAModalWindowWaits) {
  Script("click 6\n");
  FakeDesktop desktop;
  desktop.modal = true;
  EXPECT_EXIT(
      {
        Automation::Instance().OnIdle(desktop);  // the click
        Automation::Instance().OnIdle(desktop);  // nothing left, and a modal window waits
      },
      ::testing::ExitedWithCode(3), "has ended while a modal window waits for an answer");
}

// The caption never matches, so the wait never passes. The loop keeps calling OnIdle for about 2
// s, ten times the time-out. The message must give the limit, the pending step's file and line,
// and the dump. If the loop ends, std::exit(0) makes the exit code 0, which the expectation
// rejects.
TEST_F(RunnerDeathTest, TimeOutWritesTheDumpAndEnds) {
  Script("wait \"Never\"\n");
  setenv("QUENDEL_TIMEOUT", "0.2", 1);
  Automation::Reset();
  FakeDesktop desktop;
  desktop.caption = "Something else";
  EXPECT_EXIT(
      {
        for (int i = 0; i < 200; ++i) {
          Automation::Instance().OnIdle(desktop);
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::exit(0);  // not reached when the time-out works
      },
      ::testing::ExitedWithCode(3), "timed out after 0.2 s at .*script.txt:1: wait \"Never\".*window \"Something else\"");
}

// With no script at all, a 0.1 s time-out still ends the run with status 3.
TEST_F(RunnerDeathTest, HeadlessRunWithoutAScriptTimesOutToo) {
  setenv("QUENDEL_TIMEOUT", "0.1", 1);
  Automation::Reset();
  FakeDesktop desktop;
  EXPECT_EXIT(
      {
        for (int i = 0; i < 200; ++i) {
          Automation::Instance().OnIdle(desktop);
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::exit(0);
      },
      ::testing::ExitedWithCode(3), "timed out after 0.1 s");
}

TEST_F(RunnerDeathTest, MissingOrMalformedScriptIsAClearError) {
  setenv("QUENDEL_INPUT", (machine.Dir() + "/absent.txt").c_str(), 1);
  Automation::Reset();
  EXPECT_EXIT(Automation::Instance(), ::testing::ExitedWithCode(3),
              "cannot read the automation script .*absent.txt \\(QUENDEL_INPUT\\): No such file");
  setenv("QUENDEL_INPUT", machine.Dir().c_str(), 1);  // a directory
  Automation::Reset();
  EXPECT_EXIT(Automation::Instance(), ::testing::ExitedWithCode(3), "cannot read the automation script");
  Script("click 1\nclick\n");
  EXPECT_EXIT(Automation::Instance(), ::testing::ExitedWithCode(3), "script.txt, line 2: a control id is missing");
}

}  // namespace
