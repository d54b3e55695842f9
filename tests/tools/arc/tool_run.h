// Runs a tool of build/bin as a user would: without QUENDEL_MACHINE (the tool makes its
// own machine) and with HOME set to a directory of the test, so that nothing can reach
// the user's own machine.
#pragma once

#include <string>
#include <vector>

#include "tests/support/noise.h"

namespace tool_test {

struct RunResult {
  int status = -1;  // the exit status, or -1 when the tool did not exit normally
  std::string out;
  std::string err;
};

// Pseudo-random bytes (incompressible) and words (compressible) for a seed.
using test_support::Noise;
std::string Words(size_t size, unsigned seed);

// Runs build/bin/<tool> with `args` in the host directory `workdir`; `home` becomes HOME.
RunResult RunTool(const std::string& tool, const std::vector<std::string>& args,
                  const std::string& workdir, const std::string& home);

}  // namespace tool_test
