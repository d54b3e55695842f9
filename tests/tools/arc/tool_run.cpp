/*
 * Runs the built command-line tools the way a user would and makes test input. RunTool builds one
 * shell command that changes into the working directory, removes QUENDEL_MACHINE from the
 * environment, sets HOME, and runs the tool with every argument quoted. It sends the tool's output
 * to files under HOME and reads them back after the run. Words makes text from a fixed seed, so
 * the same arguments always give the same bytes.
 */
#include "tests/tools/arc/tool_run.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "tests/support/host_files.h"

namespace tool_test {

namespace {

// Wraps the text in single quotes and turns each quote into '\'' so the shell takes it literally:
// it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace

// Picks one of the seven words for each step until the text reaches size, then cuts it to exactly
// size, possibly in the middle of a word.
std::string Words(size_t size, unsigned seed) {
  static const char* const words[] = {"varnok ", "setup ", "diskette ", "help ", "1996 ",
                                      "telvaro ", "\r\n"};
  std::mt19937 random(seed);
  std::string s;
  while (s.size() < size) s += words[random() % 7];
  s.resize(size);
  return s;
}

RunResult RunTool(const std::string& tool, const std::vector<std::string>& args,
                  const std::string& workdir, const std::string& home) {
  const std::string out = home + "/.stdout";
  const std::string err = home + "/.stderr";
  std::filesystem::create_directories(home);
  std::string command = "cd " + Quote(workdir) + " && env -u QUENDEL_MACHINE HOME=" + Quote(home) +
                        " " + Quote(std::string(QUENDEL_BINARY_DIR) + "/bin/" + tool);
  for (const std::string& a : args) command += " " + Quote(a);
  command += " >" + Quote(out) + " 2>" + Quote(err) + " </dev/null";
  int raw = std::system(command.c_str());
  RunResult result;
  // status is set only when the shell ran and the child exited normally; a failed system() call or
  // a killed child leaves it as RunResult starts.
  if (raw != -1 && WIFEXITED(raw)) result.status = WEXITSTATUS(raw);
  result.out = test_support::ReadHost(out);
  result.err = test_support::ReadHost(err);
  return result;
}

}  // namespace tool_test
