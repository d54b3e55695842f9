// What the tests of the system and profile parts share: the test program's one
// application object with the setup profile's containers made fresh for every test, a
// fresh headless machine, a clean window system, and automation scripts that answer the
// dialogs and message boxes a step shows (a step that cannot be carried out ends the test
// process with the dump of the windows, which fails the test).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/setup_app.h"
#include "tests/support/temp_machine.h"

namespace setup_test {

SetupApp& App();

class SetupStateTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes `text` as the setup script C:\SETUP\_QUENDEL.INI and loads its destinations,
  // groups, files and program items into the application's containers.
  void LoadScript(const std::string& text);
  // Runs `action` while the automation script `steps` answers what it shows; the script
  // gets at most `seconds` for all of it.
  void WithScript(const std::string& steps, const std::function<void()>& action, int seconds = 20);

  std::unique_ptr<TempMachine> machine_;
};

}  // namespace setup_test
