// A fresh machine in a temporary directory with a screen of the depth a test asks for.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/display/screen.h"
#include "platform/kernel/machine.h"

namespace quendel_test {

class TempMachine {
 public:
  explicit TempMachine(int bits, int width = 800, int height = 600) {
    // mkdtemp rewrites the trailing X's in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/quendel-gdi-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) throw std::runtime_error("mkdtemp failed");
    dir_ = made;
    // The variable is set before Machine::Reset, and the screen is reset only after its width,
    // height and bits are written.
    setenv("QUENDEL_MACHINE", dir_.c_str(), 1);
    platform::Machine::Reset();
    platform::Machine& machine = platform::Machine::Current();
    machine.SetSetting("screen", "width", std::to_string(width));
    machine.SetSetting("screen", "height", std::to_string(height));
    machine.SetSetting("screen", "bits", std::to_string(bits));
    platform::Screen::Reset();
  }
  ~TempMachine() {
    // Teardown resets in reverse order; the error_code form of remove_all keeps a failed cleanup
    // from throwing out of the destructor.
    platform::Screen::Reset();
    platform::Machine::Reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  const std::string& Dir() const { return dir_; }

 private:
  std::string dir_;
};

}  // namespace quendel_test
