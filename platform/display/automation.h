// Scripted input for tests and unattended runs.
//
// QUENDEL_INPUT names a script whose steps are carried out in order whenever the
// program waits for input:
//   wait "<caption>" ["<text>"]   until the foreground window has this caption (and,
//                                 when given, shows this text in one of its controls)
//   click <id>                    presses the control with this id in the foreground window
//   type <id> <text>              replaces the text of an edit control, as typing would
//   select <id> <text>            selects the list item with this text
//   key ENTER|ESCAPE|SPACE|TAB
//   screenshot <file.png>         (a host path)
//   dump                          writes the visible windows as text to standard error
// A step that cannot be carried out ends the run with a clear message and exit status 3.
// A run never hangs: once QUENDEL_TIMEOUT seconds have passed (default 60), or the script
// has ended while a modal window waits for an answer, the text dump is written and the
// run ends with exit status 3.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "platform/kernel/types.h"

namespace platform {

// What the script runner needs of the window system; the window system implements it.
class Desktop {
 public:
  virtual ~Desktop() = default;
  // Caption of the foreground (active) top-level window; empty when there is none.
  virtual std::string ForegroundCaption() = 0;
  // Whether one of the foreground window's visible controls shows this text.
  virtual bool ForegroundShowsText(const std::string& text) = 0;
  // Each returns false with a reason in *error when the step cannot be carried out.
  virtual bool Click(int id, std::string* error) = 0;
  virtual bool Type(int id, const std::string& text, std::string* error) = 0;
  virtual bool Select(int id, const std::string& text, std::string* error) = 0;
  virtual bool Key(UINT virtualKey, std::string* error) = 0;
  // Every visible top-level window (caption, position, size) and its visible controls
  // (id, kind, text, checked, enabled), one per line, in z-order.
  virtual void Dump(std::ostream& out) = 0;
  // Whether a modal dialog or message box is waiting for an answer.
  virtual bool ModalWaiting() = 0;
};

class Automation {
 public:
  // The process's runner, loading QUENDEL_INPUT on first use (inactive without it).
  static Automation& Instance();
  // Forget the loaded script (tests).
  static void Reset();

  bool Active() const;
  // Called by the window system whenever the program is about to wait for input, after
  // the pending messages were handled and the screen presented. Carries out every step
  // that can be carried out now; returns true when it did something (the window system
  // then handles the resulting messages before calling again). Ends the process with
  // status 3 (after the dump) on a failed step, on the time-out, or when the script has
  // ended while desktop.ModalWaiting() is true. Without a script it only enforces the
  // time-out in headless runs.
  bool OnIdle(Desktop& desktop);
  // Milliseconds until the time-out ends the run (0 when it has passed), or -1 when no
  // time-out applies (a desktop run without a script). The window system waits no longer.
  int MillisecondsLeft() const;

  ~Automation();

 private:
  Automation();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
