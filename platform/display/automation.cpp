/*
 * Drives a program from a script named by QUENDEL_INPUT and enforces a run timeout taken from
 * QUENDEL_TIMEOUT. The one Automation is created on the first Instance call, which reads and
 * parses the script at once. Any failure ends the process with status 3 after printing the reason
 * and, when a desktop is at hand, the window dump. Each OnIdle call checks the deadline first. It
 * then runs steps in order from next, stopping at a Wait whose window has not yet appeared, or
 * after one action, so that the action's messages are handled before the next step.
 */
#include "platform/display/automation.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "platform/display/automation_script.h"
#include "platform/display/screen.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;
// This is the process exit status for every failed run: a timeout, a bad script or a step that
// fails.
constexpr int kFailureStatus = 3;
constexpr double kDefaultTimeoutSeconds = 60;

// A function-local static, so Reset can drop the runner, and the next Instance then reads the
// environment and the script again.
std::unique_ptr<Automation>& Current() {
  static std::unique_ptr<Automation> runner;
  return runner;
}

// Ends the run: the reason, then (when the window system is known) the text dump.
[[noreturn]] void EndRun(const std::string& reason, Desktop* desktop) {
  std::cerr << "quendel: " << reason << "\n";
  if (desktop) {
    std::cerr << "quendel: windows on the screen:\n";
    desktop->Dump(std::cerr);
  }
  std::cerr.flush();
  std::fflush(stdout);
  std::fflush(stderr);
  // _Exit skips destructors and atexit handlers, which is why the streams are flushed by hand just
  // above.
  std::_Exit(kFailureStatus);
}

double ReadTimeoutSeconds() {
  const char* text = std::getenv("QUENDEL_TIMEOUT");
  if (!text || !*text) return kDefaultTimeoutSeconds;
  char* end = nullptr;
  double seconds = std::strtod(text, &end);
  // "10s" fails because end is left at 's'. "0" and "-5" fail the positive test, and "nan" fails
  // it too because any comparison with NaN is false.
  if (*end || !(seconds > 0)) {
    std::fprintf(stderr, "quendel: QUENDEL_TIMEOUT=\"%s\" is not a number of seconds; using %g\n", text,
                 kDefaultTimeoutSeconds);
    return kDefaultTimeoutSeconds;
  }
  return seconds;
}

// False with the reason in *why when the file cannot be opened or read (a directory,
// a read error).
bool ReadWholeFile(const char* path, std::string* text, std::string* why) {
  FILE* file = std::fopen(path, "rb");
  if (!file) {
    *why = std::strerror(errno);
    return false;
  }
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text->append(buffer, n);
  // fread returns 0 at both end of file and error, so ferror tells the two apart.
  bool ok = !std::ferror(file);
  if (!ok) *why = std::strerror(errno);
  std::fclose(file);
  return ok;
}

}  // namespace

struct Automation::Impl {
  bool active = false;
  std::string path;
  std::vector<ScriptStep> steps;
  size_t next = 0;
  Clock::time_point start = Clock::now();
  double timeoutSeconds = kDefaultTimeoutSeconds;

  std::string Where(const ScriptStep& step) const {
    return path + ":" + std::to_string(step.line) + ": " + step.source;
  }
  // Without a script the timeout still applies, but only on a headless screen.
  bool TimeoutApplies() const { return active || Screen::Instance().IsHeadless(); }
  double Elapsed() const { return std::chrono::duration<double>(Clock::now() - start).count(); }
};

Automation& Automation::Instance() {
  auto& runner = Current();
  if (!runner) runner.reset(new Automation());
  return *runner;
}

void Automation::Reset() { Current().reset(); }

Automation::Automation() : impl_(std::make_unique<Impl>()) {
  impl_->timeoutSeconds = ReadTimeoutSeconds();
  const char* input = std::getenv("QUENDEL_INPUT");
  if (!input || !*input) return;
  impl_->path = input;
  std::string text;
  std::string why;
  if (!ReadWholeFile(input, &text, &why))
    EndRun(std::string("cannot read the automation script ") + input + " (QUENDEL_INPUT): " + why, nullptr);
  std::string error;
  if (!ParseAutomationScript(text, &impl_->steps, &error))
    EndRun("automation script " + impl_->path + ", " + error, nullptr);
  impl_->active = true;
}

Automation::~Automation() = default;

bool Automation::Active() const { return impl_->active; }

int Automation::MillisecondsLeft() const {
  if (!impl_->TimeoutApplies()) return -1;
  double left = impl_->timeoutSeconds - impl_->Elapsed();
  // The + 1 rounds up, so a wait never ends before the deadline. For example, 0.0004 s left gives
  // 0.4, which truncates to 0, plus 1, so 1 ms.
  return left <= 0 ? 0 : static_cast<int>(left * 1000) + 1;
}

bool Automation::OnIdle(Desktop& desktop) {
  Impl& s = *impl_;
  if (s.TimeoutApplies() && s.Elapsed() >= s.timeoutSeconds) {
    std::ostringstream reason;
    reason << "timed out after " << s.timeoutSeconds << " s";
    if (s.active && s.next < s.steps.size()) reason << " at " << s.Where(s.steps[s.next]);
    EndRun(reason.str(), &desktop);
  }
  // Without a script, OnIdle only enforces the timeout.
  if (!s.active) return false;

  bool did = false;
  while (s.next < s.steps.size()) {
    const ScriptStep& step = s.steps[s.next];
    std::string error;
    bool ok = true;
    switch (step.kind) {
      case ScriptStep::Kind::Wait:
        // The Wait returns without advancing next, so the same step is checked again on the next
        // call. did tells the caller whether any step ran during this call.
        if (desktop.ForegroundCaption() != step.text) return did;
        if (step.hasDetail && !desktop.ForegroundShowsText(step.detail)) return did;
        break;
      case ScriptStep::Kind::Screenshot:
        ok = Screen::Instance().SaveScreenshot(step.text, &error);
        break;
      case ScriptStep::Kind::Dump:
        desktop.Dump(std::cerr);
        std::cerr.flush();
        break;
      case ScriptStep::Kind::Click:
        ok = desktop.Click(step.id, &error);
        break;
      case ScriptStep::Kind::Type:
        ok = desktop.Type(step.id, step.text, &error);
        break;
      case ScriptStep::Kind::Select:
        ok = desktop.Select(step.id, step.text, &error);
        break;
      case ScriptStep::Kind::Key:
        ok = desktop.Key(step.virtualKey, &error);
        break;
    }
    // A failing step that gave no error text gets a general message. Both kinds of message are
    // prefixed with the script file, the line and the step's source.
    if (!ok) EndRun(s.Where(step) + ": " + (error.empty() ? "the step cannot be carried out" : error), &desktop);
    ++s.next;
    did = true;
    // An action's messages are handled before the next step looks at the screen.
    bool action = step.kind != ScriptStep::Kind::Wait && step.kind != ScriptStep::Kind::Screenshot &&
                  step.kind != ScriptStep::Kind::Dump;
    if (action) return true;
  }
  // Reached only once every step has run. A modal window still waiting at that point ends the run,
  // because no later step can answer it.
  if (desktop.ModalWaiting())
    EndRun("the automation script " + s.path + " has ended while a modal window waits for an answer", &desktop);
  return did;
}

}  // namespace platform
