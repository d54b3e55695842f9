// A machine of its own for a benchmark program, in a temporary directory that is removed
// again at the end; never the user's. Headless, with a time-out no benchmark reaches.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/display/screen.h"
#include "platform/kernel/machine.h"
#include "platform/user/user.h"

class FreshMachine {
 public:
  FreshMachine() {
    char pattern[] = "/tmp/quendel-bench-XXXXXX";
    if (const char* dir = mkdtemp(pattern)) dir_ = dir;
    setenv("QUENDEL_MACHINE", dir_.c_str(), 1);
    setenv("QUENDEL_DISPLAY", "headless", 1);
    setenv("QUENDEL_TIMEOUT", "3600", 1);
  }
  ~FreshMachine() {
    platform::ResetWindowSystem();
    platform::Screen::Reset();
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  FreshMachine(const FreshMachine&) = delete;
  FreshMachine& operator=(const FreshMachine&) = delete;
  // False when no temporary directory could be made.
  bool Ready() const { return !dir_.empty(); }
  // Switches the screen to `bits` per pixel (8 or 32), with no windows left on it.
  static void UseScreen(int bits) {
    platform::ResetWindowSystem();
    platform::Machine::Current().SetSetting("screen", "bits", std::to_string(bits));
    platform::Screen::Reset();
  }

 private:
  std::string dir_;
};

// The whole main of a benchmark program that needs a fresh machine and nothing more.
inline int RunOnFreshMachine(int argc, char** argv) {
  FreshMachine machine;
  if (!machine.Ready()) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
