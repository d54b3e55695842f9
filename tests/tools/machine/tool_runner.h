// Runs the built quendel-machine on the machine QUENDEL_MACHINE names (a TempMachine's) and
// collects its exit status and output.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/kernel/machine.h"
#include "tests/support/host_files.h"

struct ToolResult {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs `quendel-machine ARGS...`. The machine is read again afterwards, as the tool may have
// changed machine.ini.
inline ToolResult RunTool(const std::vector<std::string>& args) {
  std::string command = ShellQuote(std::string(QUENDEL_BINARY_DIR) + "/bin/quendel-machine");
  for (const std::string& a : args) command += " " + ShellQuote(a);
  char errName[] = "/tmp/quendel-tool-err-XXXXXX";
  int errFd = mkstemp(errName);
  close(errFd);
  command += " 2>" + ShellQuote(errName);
  ToolResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) result.out.append(buffer, n);
  int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.err = test_support::ReadHost(errName);
  unlink(errName);
  platform::Machine::Reset();
  return result;
}
