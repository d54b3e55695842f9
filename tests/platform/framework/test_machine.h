// A fresh machine for the framework tests: a temporary directory named by
// QUENDEL_MACHINE before the kernel is first used, with drive C: and a small drive D:
// whose capacity is kDriveDCapacity bytes. Removed when the tests end.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace framework_test {

constexpr int kDriveDCapacity = 20000;

class TestMachine : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "quendel-fw-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    std::filesystem::create_directories(root_ / "drive_c");
    std::filesystem::create_directories(root_ / "drive_d");
    std::ofstream ini(root_ / "machine.ini");
    ini << "[machine]\nversion=95\n\n[drives]\nC=fixed, drive_c\nD=fixed, drive_d, "
        << kDriveDCapacity << "\n\n[in use]\nC:\\INUSE.DLL\n";
    ini.close();
    std::ofstream(root_ / "drive_c" / "INUSE.DLL") << "held";
    setenv("QUENDEL_MACHINE", root_.c_str(), 1);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

 private:
  std::filesystem::path root_;
};

// Registers the machine once per test program.
inline const bool kMachineRegistered =
    (::testing::AddGlobalTestEnvironment(new TestMachine), true);

}  // namespace framework_test
