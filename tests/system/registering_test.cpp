// The registering step: the closing page it chooses, the entries it writes whatever it
// chooses, paths joined to the main directory, and the group folder opened on the screen.
#include <gtest/gtest.h>

#include <string>

#include "profile/destination_table.h"
#include "res/resource.h"
#include "system/home_directory.h"
#include "system/registering_page.h"
#include "system/shell_link_groups.h"
#include "tests/support/host_files.h"
#include "tests/support/setup_state.h"

namespace setup_test {
namespace {

// A REG_SZ value as it is stored, without the zero the writer may have counted.
std::string Text(HKEY root, const char* subKey, const char* name, DWORD* size = nullptr) {
  // Reads at most 511 bytes so that data[length] always has room for a zero. A missing key and a
  // missing value or non-REG_SZ value give different marker texts, and neither can equal an
  // expected path. If the writer counted the zero, length includes it; the returned string still
  // stops at the first zero.
  HKEY key;
  if (RegOpenKeyExA(root, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return "(no key)";
  char data[512] = "";
  DWORD length = sizeof data - 1, type = 0;
  LONG status = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(data), &length);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || type != REG_SZ) return "(no value)";
  if (size) *size = length;
  data[length] = '\0';
  return data;
}

// Registry paths the registering step is expected to write, all read back through Text.
const char kAppPath[] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\vozuduvi.exe";
const char kUninstall[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\VARNOK";
const char kProduct[] = "SOFTWARE\\Telvaro\\VARNOK";

class RegisteringTest : public SetupStateTest {};

// The closing page is IDD_RESTART only when setup succeeded and a restart is needed, IDD_FINISH on
// success without a restart, and IDD_INCOMPLETE on failure whatever the restart flag says. The App
// Paths and GroupFolder entries are checked in all four cases.
TEST_F(RegisteringTest, TheClosingPageFollowsSuccessAndRestartAndTheEntriesAreWrittenAlways) {
  struct Case {
    BOOL success, restart;
    PageId next;
  } cases[] = {
      {1, 1, IDD_RESTART},
      {1, 0, IDD_FINISH},
      {0, 0, IDD_INCOMPLETE},
      {0, 1, IDD_INCOMPLETE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "success " << c.success << ", restart " << c.restart);
    // The App Paths key is deleted first, so each pass shows that Run wrote it again.
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kAppPath);
    App().m_bSuccess = c.success;
    App().m_bRestartNeeded = c.restart;
    App().m_pDestinations->SetPath(0, "C:\\varnok");
    g_strGroupFolder = "C:\\WINDOWS\\Start Menu\\Programs\\VARNOK";
    lstrcpyA(g_homeDirectory, "C:\\varnok");
    RegisteringPage page;
    EXPECT_EQ(page.Run(), c.next);
    EXPECT_EQ(page.m_nNextPage, c.next);
    EXPECT_EQ(Text(HKEY_LOCAL_MACHINE, kAppPath, ""), "C:\\varnok\\bin\\vozuduvi.exe");
    EXPECT_EQ(Text(HKEY_LOCAL_MACHINE, kProduct, "GroupFolder"), "C:\\WINDOWS\\Start Menu\\Programs\\VARNOK");
  }
}

// "C:\varnok" and "C:\varnok\" must give the same values. Without the one-backslash rule, the
// second would give "C:\varnok\\bin".
TEST_F(RegisteringTest, PathsAreJoinedToTheMainDirectoryWithOneBackslash) {
  for (const char* main : {"C:\\varnok", "C:\\varnok\\"}) {
    SCOPED_TRACE(main);
    App().m_pDestinations->SetPath(0, main);
    RegisteringPage page;
    page.Run();
    EXPECT_EQ(Text(HKEY_LOCAL_MACHINE, kAppPath, ""), "C:\\varnok\\bin\\vozuduvi.exe");
    EXPECT_EQ(Text(HKEY_LOCAL_MACHINE, kAppPath, "Path"), "C:\\varnok\\bin");
    EXPECT_EQ(Text(HKEY_LOCAL_MACHINE, kUninstall, "UninstallString"), "C:\\varnok\\bin\\vozuduvi.exe -u -y");
    EXPECT_EQ(Text(HKEY_LOCAL_MACHINE, kUninstall, "DisplayName"), "VARNOK");
  }
}

TEST_F(RegisteringTest, TheGroupFolderIsOpenedOnTheScreen) {
  // The open_folder setting is replaced by a shell command that appends its argument to the record
  // file, so opening the folder leaves a line that can be checked.
  std::string record = machine_->HostPath("opened.txt");
  ASSERT_TRUE(machine_->Get().SetSetting("settings", "open_folder", "printf '%s\\n' >> '" + record + "'"));
  CreateDirectoryA("C:\\WINDOWS\\Start Menu\\Programs\\VARNOK", nullptr);
  g_strGroupFolder = "C:\\WINDOWS\\Start Menu\\Programs\\VARNOK";
  App().m_pDestinations->SetPath(0, "C:\\varnok");
  RegisteringPage page;
  EXPECT_EQ(page.Run(), IDD_FINISH);
  // The record may be written after Run returns, so the test polls for at most 500 × 10 ms, about
  // five seconds. The expected line is the group folder as a host path.
  for (int i = 0; i < 500 && test_support::ReadHost(record).empty(); ++i) Sleep(10);
  EXPECT_EQ(test_support::ReadHost(record), machine_->DriveC() + "/WINDOWS/Start Menu/Programs/VARNOK\n");
}

}  // namespace
}  // namespace setup_test
