// The program group: Program Manager's group names for the list, and the program items
// made into shell links in the group's folder, read back by lnkinfo.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/kernel/codepage.h"
#include "profile/destination_table.h"
#include "profile/program_item_map.h"
#include "system/dde_client.h"
#include "system/home_directory.h"
#include "system/progman_client.h"
#include "system/shell_link_groups.h"
#include "tests/support/host_files.h"
#include "tests/support/lnkinfo.h"
#include "tests/support/setup_state.h"

namespace setup_test {
namespace {

using test_support::HostExists;
using test_support::ListHost;
using test_support::ReadWithLnkinfo;

// Host-side path of the Programs folder below drive C, with forward slashes; Group and
// ProgramsHost build every host path in these tests on it.
const char kPrograms[] = "WINDOWS/Start Menu/Programs";

// A list box window with a CListBox on it, as page 106 has.
class GroupList {
 public:
  // LBS_SORT makes the list box keep its strings sorted, so Items returns them in sorted order and
  // not in the order they were added; Attach binds the CListBox to the new window.
  GroupList() {
    hwnd_ = CreateWindowExA(0, "LISTBOX", "", WS_POPUP | LBS_SORT | LBS_HASSTRINGS, 0, 0, 200, 100, nullptr,
                            nullptr, nullptr, nullptr);
    list_.Attach(hwnd_);
  }
  // Detach runs before DestroyWindow so the CListBox no longer holds the handle when the window
  // goes away.
  ~GroupList() {
    list_.Detach();
    DestroyWindow(hwnd_);
  }
  CListBox* operator->() { return &list_; }
  CListBox* Get() { return &list_; }
  // Reads every string back by index into a std::vector, so tests can compare the whole list with
  // one EXPECT_EQ.
  std::vector<std::string> Items() {
    std::vector<std::string> items;
    for (int i = 0; i < list_.GetCount(); ++i) {
      CString text;
      list_.GetText(i, text);
      items.emplace_back(text);
    }
    return items;
  }

 private:
  HWND hwnd_;
  CListBox list_;
};

class ProgramGroupTest : public SetupStateTest {
 protected:
  // Makes a folder under the Programs folder on the host; the tests expect Program Manager to
  // report each such folder as a group.
  void Group(const std::string& name) {
    std::filesystem::create_directories(machine_->DriveC() + "/" + kPrograms + "/" + name);
  }
  // An empty relative path gives the Programs folder itself with no trailing slash; "VARNOK" gives
  // DriveC() + "/WINDOWS/Start Menu/Programs/VARNOK".
  std::string ProgramsHost(const std::string& relative) {
    return machine_->DriveC() + "/" + kPrograms + (relative.empty() ? "" : "/" + relative);
  }
  // An item as the "targets" line and the copy engine leave it.
  void Item(const char* key, const char* title, const char* target, const char* arguments, const char* directory,
            BOOL minimized = 0) {
    // The item is filled as the copy engine leaves it and stored under key in
    // App().m_pProgramItems; the test keeps no other pointer to it.
    auto* item = new ProgramItem;
    item->m_strName = key;
    item->m_strTitle = title;
    item->m_strTarget = target;
    item->m_strArguments = arguments;
    item->m_strWorkingDir = directory;
    item->m_bMinimized = minimized;
    App().m_pProgramItems->SetAt(key, item);
  }
};

// FillGroupList returns 1 and starts Program Manager when it is not running; the inner scope shows
// that g_pLiveDdeClient points at the client's DDE instance only while the ProgManClient exists.
TEST_F(ProgramGroupTest, TheListGetsProgramManagersGroupsStartingItOnce) {
  Group("Zeta tools");
  Group("Alpha docs");
  Group("accessories");
  GroupList list;
  {
    ProgManClient progman;
    EXPECT_FALSE(platform::ProgramManagerRunning());
    EXPECT_EQ(progman.FillGroupList(list.Get()), 1);
    EXPECT_TRUE(platform::ProgramManagerRunning()) << "started by the client";
    EXPECT_TRUE(progman.m_bConnected);
    EXPECT_EQ(g_pLiveDdeClient, &progman.m_ddeClient);
  }
  EXPECT_EQ(g_pLiveDdeClient, nullptr) << "the client's instance ended with it";
  // The groups were made as Zeta, Alpha, accessories but come back sorted without regard to case,
  // so "accessories" comes before "Alpha docs".
  EXPECT_EQ(list.Items(), (std::vector<std::string>{"accessories", "Alpha docs", "Zeta tools"}));
}

TEST_F(ProgramGroupTest, AProgramManagerThatCannotBeReachedLeavesTheListEmpty) {
  Group("Games");
  // With "unavailable" the client never connects; with "unresponsive" it connects but gets no
  // groups. In both cases FillGroupList still returns 1 and the list stays empty.
  for (const char* setting : {"unavailable", "unresponsive"}) {
    SCOPED_TRACE(setting);
    platform::Machine::Reset();  // Program Manager is not running on a machine just started
    ASSERT_TRUE(machine_->Get().SetSetting("settings", "progman", setting));
    GroupList list;
    ProgManClient progman;
    EXPECT_EQ(progman.FillGroupList(list.Get()), 1);
    EXPECT_EQ(progman.m_bConnected, std::string(setting) == "unresponsive");
    EXPECT_TRUE(list.Items().empty());
  }
}

TEST_F(ProgramGroupTest, ItemsWithATargetBecomeLinksInTheGroupsFolder) {
  // Destination 0 and g_binDirectory are set before CreateItems, because every link's working
  // directory is expected to be the bin folder, whatever directory the item itself names.
  App().m_pDestinations->SetPath(0, "C:\\varnok");
  lstrcpyA(g_binDirectory, "C:\\varnok\\bin");
  Item("vozuduvi.exe", "VARNOK", "C:\\varnok\\bin\\vozuduvi.exe", "-r", "bin");
  Item("tools.exe", "Tools", "C:\\varnok\\utility\\tools.exe", "", "", 1);
  Item("later.exe", "Not installed", "", "", "");
  App().m_pProgramItems->CreateItems();

  EXPECT_EQ(g_strGroupFolder, "C:\\WINDOWS\\Start Menu\\Programs\\VARNOK");
  // Links are named after the titles and not after the keys, so "tools.exe" becomes Tools.lnk.
  EXPECT_EQ(ListHost(ProgramsHost("VARNOK")), "Tools.lnk;VARNOK.lnk;") << "no link without a target";
  struct Expected {
    const char* file;
    const char* target;
    const char* arguments;
  } links[] = {
      {"VARNOK.lnk", "C:\\varnok\\bin\\vozuduvi.exe", "-r"},
      {"Tools.lnk", "C:\\varnok\\utility\\tools.exe", ""},
  };
  for (const Expected& e : links) {
    SCOPED_TRACE(e.file);
    test_support::LnkInfo info = ReadWithLnkinfo(ProgramsHost(std::string("VARNOK/") + e.file));
    ASSERT_TRUE(info.ran) << info.output;
    EXPECT_EQ(info.fields["Local path"], e.target);
    EXPECT_EQ(info.fields["Working directory"], "C:\\varnok\\bin") << "every link works in the bin folder";
    // lnkinfo prints no arguments field when a link has none, so a missing field counts as "".
    EXPECT_EQ(info.fields.count("Command line arguments") ? info.fields["Command line arguments"] : "", e.arguments);
    // The description is expected to be the title, which is the file name without its
    // four-character ".lnk" ending: "Tools.lnk" gives "Tools".
    EXPECT_EQ(info.fields["Description"], std::string(e.file).substr(0, std::string(e.file).size() - 4));
  }
}

// The folder is taken from the user's Shell Folders "Programs" value and falls back to the default
// Programs folder when that value is missing. An empty group name puts the link straight into the
// Programs folder, and in the second case the expected host path spells the group name with
// different bytes than the group string.
TEST_F(ProgramGroupTest, TheGroupFolderFollowsTheGroupNameAndTheUsersProgramsFolder) {
  const char* key = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
  struct Case {
    const char* what;
    const char* group;
    const char* programs;  // the Shell Folders value; null removes it
    const char* folder;
    const char* linkHost;  // below drive C
  } cases[] = {
      {"an empty group name", "", "C:\\WINDOWS\\Start Menu\\Programs", "C:\\WINDOWS\\Start Menu\\Programs",
       "WINDOWS/Start Menu/Programs/VARNOK.lnk"},
      {"another group", "Office \xE9t\xE9", "C:\\WINDOWS\\Start Menu\\Programs",
       "C:\\WINDOWS\\Start Menu\\Programs\\Office \xE9t\xE9", "WINDOWS/Start Menu/Programs/Office \xC3\xA9t\xC3\xA9/VARNOK.lnk"},
      {"the user's own Programs folder", "VARNOK", "C:\\MENU\\Programme", "C:\\MENU\\Programme\\VARNOK",
       "MENU/Programme/VARNOK/VARNOK.lnk"},
      {"no Programs value", "VARNOK", nullptr, "C:\\WINDOWS\\Start Menu\\Programs\\VARNOK",
       "WINDOWS/Start Menu/Programs/VARNOK/VARNOK.lnk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HKEY folders;
    // RegCreateKeyA opens the key or creates it. Each case sets or deletes the Programs value
    // before AddShortcut, so no case depends on the one before.
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, key, &folders), ERROR_SUCCESS);
    if (c.programs) {
      RegSetValueExA(folders, "Programs", 0, REG_SZ, reinterpret_cast<const BYTE*>(c.programs),
                     DWORD(strlen(c.programs) + 1));
    } else {
      RegDeleteValueA(folders, "Programs");
    }
    RegCloseKey(folders);
    ShellLinkGroups groups;
    EXPECT_TRUE(groups.AddShortcut(c.group, "C:\\varnok\\bin\\vozuduvi.exe", "", "VARNOK", "", 0, "C:\\varnok\\bin", 5, 5));
    EXPECT_EQ(g_strGroupFolder, c.folder);
    EXPECT_TRUE(HostExists(machine_->DriveC() + "/" + c.linkHost));
  }
}

TEST_F(ProgramGroupTest, ALinkThatCannotBeSavedIsPassedOver) {
  // A file where the group's folder should be: the folder cannot be made.
  test_support::WriteHost(ProgramsHost("VARNOK"), "in the way");
  ShellLinkGroups groups;
  EXPECT_FALSE(groups.AddShortcut("VARNOK", "C:\\a.exe", "", "A", "", 0, "C:\\", 5, 5));
  EXPECT_TRUE(groups.AddShortcut("Other", "C:\\a.exe", "", "A", "", 0, "C:\\", 5, 5)) << "the next one is made";
  EXPECT_TRUE(HostExists(ProgramsHost("Other/A.lnk")));
}

}  // namespace
}  // namespace setup_test
