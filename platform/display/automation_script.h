// The automation script: one step a line, as automation.h describes. Blank lines and
// lines starting with '#' are ignored. Arguments are words or double-quoted strings
// (a doubled quote "" inside stands for one quote; backslashes are plain characters,
// so DOS paths need no escaping). The text of `type` and `select` is a quoted string
// or the rest of the line.
#pragma once

#include <string>
#include <vector>

#include "platform/kernel/types.h"

namespace platform {

struct ScriptStep {
  enum class Kind { Wait, Click, Type, Select, Key, Screenshot, Dump } kind = Kind::Dump;
  int line = 0;          // 1-based line in the script
  std::string source;    // the line as written (trimmed), for messages
  int id = 0;            // click, type, select
  std::string text;      // wait: caption; type/select: text; screenshot: host path
  std::string detail;    // wait: the control text to look for (may be empty)
  bool hasDetail = false;
  UINT virtualKey = 0;   // key
};

// Parses a whole script. Returns false with "line N: reason" in *error on the first
// malformed line (unknown step, missing or extra arguments, a bad id or key name, an
// unterminated quote); *steps then holds the steps before it.
bool ParseAutomationScript(const std::string& text, std::vector<ScriptStep>* steps, std::string* error);

}  // namespace platform
