// ShellExecuteA: opening a folder succeeds and runs the machine's folder command when
// one is set; everything else answers as Windows does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/windows.h"
#include "tests/support/host_files.h"
#include "tests/support/temp_machine.h"

namespace {

// ShellExecuteA returns a status disguised as a handle: above 32 means success, and anything else
// is an SE_ERR code. It is cast to an integer so it can be compared.
UINT_PTR Open(const char* verb, const char* file) {
  return reinterpret_cast<UINT_PTR>(ShellExecuteA(nullptr, verb, file, nullptr, nullptr, SW_SHOWNORMAL));
}

// Folders succeed under "open", "explore" and the default null verb, with or without a trailing
// backslash. A missing last component gives SE_ERR_FNF, a missing parent gives SE_ERR_PNF, and an
// empty name counts as a missing file. A document, or any other verb, gives SE_ERR_NOASSOC.
TEST(ShellExecuteTest, AnswersEachKindOfFileAsWindowsDoes) {
  TempMachine machine;
  std::filesystem::create_directories(machine.DriveC() + "/WINDOWS/Start Menu/Programs/VARNOK");
  test_support::WriteHost(machine.DriveC() + "/readme.txt", "text");
  struct Case {
    const char* what;
    const char* verb;
    const char* file;
    bool succeeds;
    UINT_PTR error;
  } cases[] = {
      {"a folder, nothing set to show it", "open", "C:\\WINDOWS\\Start Menu\\Programs\\VARNOK", true, 0},
      {"a folder with a trailing backslash", "open", "C:\\WINDOWS\\Start Menu\\Programs\\VARNOK\\", true, 0},
      {"the default verb", nullptr, "C:\\WINDOWS", true, 0},
      {"explore", "explore", "C:\\WINDOWS", true, 0},
      {"a missing folder", "open", "C:\\WINDOWS\\Start Menu\\Programs\\Nothing", false, SE_ERR_FNF},
      {"below a missing folder", "open", "C:\\NO\\SUCH\\FOLDER", false, SE_ERR_PNF},
      {"no name at all", "open", "", false, SE_ERR_FNF},
      {"a document", "open", "C:\\readme.txt", false, SE_ERR_NOASSOC},
      {"another verb", "print", "C:\\WINDOWS", false, SE_ERR_NOASSOC},
  };
  for (const Case& c : cases) {
    UINT_PTR result = Open(c.verb, c.file);
    if (c.succeeds) {
      EXPECT_GT(result, 32u) << c.what;
    } else {
      EXPECT_EQ(result, c.error) << c.what;
    }
  }
}

TEST(ShellExecuteTest, TheMachinesFolderCommandIsRunOnTheFoldersHostPath) {
  TempMachine machine;
  std::string folder = machine.DriveC() + "/WINDOWS/Start Menu/Programs/VARNOK";
  std::filesystem::create_directories(folder);
  std::string record = machine.HostPath("opened.txt");
  // The folder command is a shell line that receives the folder's host path as an argument. Here
  // printf appends that path and a newline to the record file.
  ASSERT_TRUE(machine.Get().SetSetting("settings", "open_folder", "printf '%s\\n' >> '" + record + "'"));
  ASSERT_GT(Open("open", "C:\\WINDOWS\\Start Menu\\Programs\\VARNOK"), 32u);
  // The command runs detached; wait (bounded) for what it writes.
  for (int i = 0; i < 500 && test_support::ReadHost(record).empty(); ++i) Sleep(10);
  // After waiting at most about 5 seconds (500 waits of 10 ms), the record must hold the host path
  // exactly once, not the C: path given to Open.
  EXPECT_EQ(test_support::ReadHost(record), folder + "\n");
}

}  // namespace
