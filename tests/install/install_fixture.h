// What the tests of the copy engine share: a fresh machine with the setup's application
// object and its containers, host-side helpers for files and times, and PE files with
// version resources.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/setup_app.h"
#include "app/wizard_page.h"
#include "common/path.h"
#include "profile/setup_profile.h"
#include "tests/support/noise.h"
#include "tests/support/temp_machine.h"
#include "tools/pe/pe_writer.h"

class CopyPage;

namespace install_test {

// The bytes of a DLL carrying file version `version`.
std::string VersionedDll(pe::VersionNumber version);
// The bytes of a DLL with no version resource.
std::string UnversionedDll();

using test_support::Noise;

// Sets a host file's modification time (seconds since 1970).
void SetHostTime(const std::string& host, long seconds);
long HostTime(const std::string& host);

// Actions taken one per tick of a thread timer, from whatever message loop runs at the
// time (a modal dialog's, a message box's, the copy's own pumping). A step returns false
// while what it waits for is not there yet; it is tried again at the next tick.
class Steps {
 public:
  Steps() = default;
  ~Steps();
  Steps(const Steps&) = delete;
  Steps& operator=(const Steps&) = delete;

  Steps& Then(std::function<bool()> step);
  void Start(UINT intervalMs = 5);
  bool Done() const { return m_next >= m_steps.size(); }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
  void Stop();

  std::vector<std::function<bool()>> m_steps;
  size_t m_next = 0;
  UINT_PTR m_timer = 0;
  bool m_busy = false;
};

// The caption of the foreground window ("" when there is none).
std::string ForegroundCaption();
// Presses button `id` of the foreground window when its caption is `caption`; false
// (nothing done) otherwise.
bool Press(const std::string& caption, int id);
// Replaces the text of control `id` of the foreground window when its caption is
// `caption`; false otherwise.
bool Type(const std::string& caption, int id, const std::string& text);
// The text of a window, or of control `id` of it.
std::string TextOf(HWND hwnd);
std::string ItemText(HWND dialog, int id);

class InstallFixture : public ::testing::Test {
 protected:
  // A fresh machine and window system; the application object with empty containers, the
  // source directory C:\SETUP\DISK01\, destination 0 = C:\VARNOK and 1 = C:\VARNOK\BIN.
  void SetUp() override;
  void TearDown() override;

  // The host path of a file on drive C: ("VARNOK/A.TXT").
  std::string OnC(const std::string& relative) const { return m_machine->DriveC() + "/" + relative; }
  // Writes a host file on drive C: (directories are made).
  void PutOnC(const std::string& relative, const std::string& bytes) const;
  std::string GetOnC(const std::string& relative) const;
  bool HasOnC(const std::string& relative) const;
  // Gives drive C: a capacity that leaves `bytes` free beyond what it holds now.
  void LeaveFreeOnC(uint64_t bytes) const;
  // The names in a directory of drive C:, sorted, each followed by ";".
  std::string ListOnC(const std::string& relative) const;

  // Loads the setup script at `script` (a DOS path) through the reading page; destination
  // 0 becomes C:\VARNOK and the others are resolved; the typical groups are selected.
  void LoadScript(const char* script);
  // Shows page 108 and runs its step, as the wizard does once the pages before it have
  // been passed. Returns the page the step names; m_page is the page.
  PageId RunCopyPage();

  std::unique_ptr<TempMachine> m_machine;
  std::unique_ptr<SetupApp> m_app;
  CopyPage* m_page = nullptr;  // owned by the page registry
};

}  // namespace install_test
