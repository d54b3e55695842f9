// The commands of quendel-machine. Each takes its arguments (after the command's name), works
// on the machine QUENDEL_MACHINE names, writes its output to standard output and its errors to
// standard error, and returns the exit status: 0 done, 1 failed, 2 wrong usage.
#pragma once

#include <string>
#include <vector>

namespace machine_tool {

using Args = std::vector<std::string>;

struct Command {
  const char* name;
  const char* usage;    // the arguments, e.g. "PATH"
  const char* summary;  // one line
  const char* details;  // the rest of the command's help
  int (*run)(const Args& args);
};

const std::vector<Command>& Commands();

// Prints "quendel-machine: <message>" to standard error and returns `status`.
int Fail(int status, const std::string& message);

}  // namespace machine_tool
