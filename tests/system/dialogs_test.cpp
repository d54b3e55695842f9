// The dialogs of the destination step: "Insufficient Disk Space" with its numbers, and
// the "Change Folder" picker: where it starts, how the path follows the folders, and what
// it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "system/change_folder_dialog.h"
#include "system/disk_space_dialog.h"
#include "tests/support/setup_state.h"

namespace setup_test {
namespace {

class DialogsTest : public SetupStateTest {
 protected:
  void SetUp() override {
    SetupStateTest::SetUp();
    for (const char* dir : {"varnok/bin", "varnok/alpha"})
      std::filesystem::create_directories(machine_->DriveC() + "/" + dir);
    SetCurrentDirectoryA("C:\\");
  }
  // Runs the folder picker on `path` (with the editable path field) while `steps` answer it.
  void Pick(CString& path, const std::string& steps) {
    WithScript(steps, [&] {
      ChangeFolderDialog dialog;
      dialog.Run(path, TRUE);
    });
  }
};

TEST_F(DialogsTest, DiskSpaceShowsTheDriveAndBothCountsGrouped) {
  struct Case {
    const char* answer;
    int result;
  } cases[] = {{"click 1", IDOK}, {"click 2", IDCANCEL}, {"key ESCAPE", IDCANCEL}};
  for (const Case& c : cases) {
    int result = 0;
    WithScript(std::string("wait \"Insufficient Disk Space\" \"available on drive C to install VARNOK.\"\n"
                           "wait \"Insufficient Disk Space\" \"40,000,000\"\n"
                           "wait \"Insufficient Disk Space\" \"12,345\"\n") +
                   c.answer + "\n",
               [&] {
                 DiskSpaceDialog dialog("C:\\varnok\\", 40000000, 12345);
                 result = static_cast<int>(dialog.DoModal());
               });
    EXPECT_EQ(result, c.result) << c.answer;
  }
}

TEST_F(DialogsTest, PickingAFolderHandsBackTheFolderTheUserOpened) {
  CString path = "C:\\varnok\\missing\\deeper";
  Pick(path,
       "wait \"Change Folder\" \"C:\\varnok\\missing\\deeper\"\n"  // the path field shows what was given
       "select 1121 \"    bin\"\n"  // a click selects; the path becomes the folder the list is in
       "click 1\n");
  EXPECT_EQ(path, "C:\\varnok") << "started at the nearest existing parent";
}

TEST_F(DialogsTest, AnEmptyPathIsRefusedBeforeAndInsideThePicker) {
  CString path;
  Pick(path, "wait \"VARNOK Setup\" \"The path can not be empty.  Please enter a path.\"\nclick 1\n");
  EXPECT_EQ(path, "");

  path = "C:\\varnok";
  Pick(path,
       "wait \"Change Folder\"\n"
       "type 1002 \"\"\n"
       "click 1\n"
       "wait \"VARNOK Setup\" \"The path can not be empty.\"\n"
       "click 1\n"
       "wait \"Change Folder\"\n"  // still open
       "type 1002 D:\\Elsewhere\n"
       "click 1\n");
  EXPECT_EQ(path, "D:\\Elsewhere") << "a typed path is handed back as typed";
}

TEST_F(DialogsTest, CancelKeepsThePath) {
  CString path = "C:\\varnok\\bin";
  Pick(path, "wait \"Change Folder\"\nselect 1121 \"C:\\\"\nclick 2\n");
  EXPECT_EQ(path, "C:\\varnok\\bin");
}

}  // namespace
}  // namespace setup_test
