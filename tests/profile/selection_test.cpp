// The setup type and component pages: the check list's clicks, space and drawing, what
// each page selects, and the disk-space check with its dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/button_bar.h"
#include "app/wizard_page.h"
#include "profile/check_disk_space.h"
#include "profile/component_group_map.h"
#include "profile/component_page.h"
#include "profile/destination_table.h"
#include "profile/setup_type_page.h"
#include "res/resource.h"
#include "tests/support/setup_state.h"

namespace setup_test {
namespace {

// Groups: two offered for a custom setup (in reverse alphabetical order in the script),
// one never offered; each with one file line of the given size on diskette 1.
std::string Script(int size) {
  // The size goes into the first field of each file line, the field the space check counts. After
  // title and description, the group fields are the minimum, typical and custom-list flags. That
  // is why only alpha is in Minimum and hidden is never listed.
  std::string n = std::to_string(size);
  return "[destinations]\r\n0=\\varnok|-1|\r\n"
         "[groups]\r\n"
         "zeta=Zeta tools|The tools.|0|1|1\r\n"
         "alpha=Alpha docs|The documents.|1|1|1\r\n"
         "hidden=Hidden part|Never offered.|0|1|0\r\n"
         "[zeta]\r\nZETA.DAT=" + n + "|0|1|1|0|\r\n"
         "[alpha]\r\nALPHA.DAT=" + n + "|0|1|1|0|\r\n"
         "[hidden]\r\nHIDDEN.DAT=" + n + "|0|1|1|0|\r\n";
}

// Looks the group up by its script name in the application's map and dereferences the result, so
// the name must be one of the three in the script.
ComponentGroup& Group(const char* name) { return *App().m_pGroups->Find(name); }

// Visits the names in a fixed alphabetical order and joins them with commas; all three selected
// give "alpha,hidden,zeta".
std::string Selected() {
  std::string s;
  for (const char* name : {"alpha", "hidden", "zeta"})
    if (Group(name).m_bSelected) s += std::string(s.empty() ? "" : ",") + name;
  return s;
}

class SelectionTest : public SetupStateTest {
 protected:
  // Destination 0 gets a path and the Typical type is applied, after which alpha and zeta are
  // checked in the tests below.
  void Load(int size) {
    LoadScript(Script(size));
    App().m_pDestinations->SetPath(0, "C:\\varnok");
    App().ApplySetupType(kSetupTypical);
  }
  HWND ShowComponents() {
    ShowPage(IDD_COMPONENTS, FALSE);
    // Pending messages are handled before the list control is looked up and used.
    platform::ProcessPendingMessages();
    return ::GetDlgItem(CurrentPage->GetSafeHwnd(), IDC_COMPONENT_LIST);
  }
  // A left click (press and release) at a point of the list's client area.
  static void ClickAt(HWND list, int x, int y, bool twice = false) {
    POINT p{x, y};
    ClientToScreen(list, &p);
    for (int i = 0; i < (twice ? 2 : 1); ++i) {
      platform::InjectMouse(p.x, p.y, 1, true);
      platform::InjectMouse(p.x, p.y, 1, false);
    }
    platform::ProcessPendingMessages();
  }
  static RECT ItemRect(HWND list, int index) {
    RECT r{};
    SendMessageA(list, LB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r));
    return r;
  }
  static std::string Description() {
    char text[256] = "";
    GetDlgItemTextA(CurrentPage->GetSafeHwnd(), IDC_DESCRIPTION, text, sizeof text);
    return text;
  }
};

// Only groups flagged for the custom list appear, sorted by title rather than by script order,
// with the first item current and its description shown.
TEST_F(SelectionTest, TheComponentListOffersTheCustomGroupsSortedAndChecked) {
  Load(100);
  HWND list = ShowComponents();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 2) << "the hidden group is not offered";
  char first[64], second[64];
  SendMessageA(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(first));
  SendMessageA(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(second));
  EXPECT_STREQ(first, "Alpha docs");
  EXPECT_STREQ(second, "Zeta tools");
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(Description(), "The documents.");
  EXPECT_TRUE(Group("alpha").m_bCheckMark && Group("zeta").m_bCheckMark);
  EXPECT_FALSE(Group("hidden").m_bCheckMark);
}

TEST_F(SelectionTest, ClicksInTheBoxToggleAndClicksOnTheTextSelect) {
  Load(100);
  HWND list = ShowComponents();
  RECT zeta = ItemRect(list, 1);
  // Half the item height, used as an offset from both the left and the top edge of the item, lands
  // in the check box; 60 pixels from the left lands on the title.
  int boxMiddle = (zeta.bottom - zeta.top) / 2;
  struct Step {
    const char* what;
    int x, y;
    bool twice;
    bool alphaChecked, zetaChecked;
    int current;
    const char* description;
  } steps[] = {
      {"in Zeta's box", zeta.left + boxMiddle, zeta.top + boxMiddle, false, true, false, 0, "The documents."},
      {"on Zeta's text", zeta.left + 60, zeta.top + boxMiddle, false, true, false, 1, "The tools."},
      {"double click on Zeta's text", zeta.left + 60, zeta.top + boxMiddle, true, true, false, 1, "The tools."},
      {"in Zeta's box again", zeta.left + boxMiddle, zeta.top + boxMiddle, false, true, true, 1, "The tools."},
      {"below the last item", zeta.left + boxMiddle, zeta.bottom + 2 * (zeta.bottom - zeta.top), false, true, true,
       1, "The tools."},
  };
  // The steps run in order and each builds on the one before. A box click toggles without moving
  // the current item, a text click moves it, a double click on the text does not toggle, and a
  // click below the last item changes nothing.
  for (const Step& s : steps) {
    ClickAt(list, s.x, s.y, s.twice);
    EXPECT_EQ(Group("alpha").m_bCheckMark, s.alphaChecked) << s.what;
    EXPECT_EQ(Group("zeta").m_bCheckMark, s.zetaChecked) << s.what;
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), s.current) << s.what;
    EXPECT_EQ(Description(), s.description) << s.what;
  }
}

TEST_F(SelectionTest, SpaceTogglesTheCurrentItem) {
  Load(100);
  HWND list = ShowComponents();
  SetFocus(list);
  // Alpha docs is the current item and starts checked, so each space flips its check from there.
  for (bool expected : {false, true, false}) {
    platform::SendKey(VK_SPACE);
    platform::ProcessPendingMessages();
    EXPECT_EQ(Group("alpha").m_bCheckMark, expected);
  }
  EXPECT_TRUE(Group("zeta").m_bCheckMark) << "only the current item";
}

TEST_F(SelectionTest, NextSelectsTheCheckedGroupsAndKeepsTheOthers) {
  Load(100);
  App().ApplySetupType(kSetupMinimum);  // hidden keeps what the last setup type gave it
  HWND list = ShowComponents();
  RECT alpha = ItemRect(list, 0);
  int middle = (alpha.bottom - alpha.top) / 2;
  ClickAt(list, alpha.left + middle, alpha.top + middle);  // uncheck Alpha docs
  // OnOK selects the checked groups; hidden, not in the list, keeps Minimum's choice, which left
  // it unselected.
  CurrentPage->OnOK();
  platform::ProcessPendingMessages();
  EXPECT_EQ(Selected(), "zeta");
  EXPECT_EQ(CurrentPage->m_nPageId, IDD_PROGRAM_GROUP);
}

TEST_F(SelectionTest, NothingSelectedNeedsNoSpaceAndAsksNothing) {
  Load(2000000000);  // far more than the drive has, were any selected
  App().ApplySetupType(kSetupNone);  // the group not offered is not selected either
  HWND list = ShowComponents();
  // Both items start checked, so one click in each box clears them all.
  for (int i = 0; i < 2; ++i) {
    RECT r = ItemRect(list, i);
    int middle = (r.bottom - r.top) / 2;
    ClickAt(list, r.left + middle, r.top + middle);
  }
  CurrentPage->OnOK();  // a dialog here would end the test when the run times out
  EXPECT_EQ(Selected(), "");
  EXPECT_EQ(CurrentPage->m_nPageId, IDD_PROGRAM_GROUP) << "on without the dialog";
}

TEST_F(SelectionTest, ASmallDriveAsksAndCancelStaysWithTheNewSelection) {
  // The drive is far smaller than the clusters one file needs, so each setup type that selects a
  // group brings up the dialog.
  machine_->SetCapacityOfC(64 * 1024);
  Load(1000000);
  ShowPage(IDD_SETUP_TYPE, FALSE);
  platform::ProcessPendingMessages();
  HWND page = CurrentPage->GetSafeHwnd();
  // 1,000,000 bytes take 245 clusters of 4096 bytes.
  WithScript("wait \"Insufficient Disk Space\" \"1,003,520\"\nclick 2\n",
             [&] { SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_MINIMUM, BN_CLICKED), 0); });
  EXPECT_EQ(CurrentPage->m_nPageId, IDD_SETUP_TYPE) << "Cancel stays";
  EXPECT_EQ(Selected(), "alpha") << "Minimum's selection stays applied";

  // Typical selects all three groups, 3 × 1,003,520 = 3,010,560 bytes, and button 1 (IDOK) goes on
  // anyway.
  WithScript("wait \"Insufficient Disk Space\" \"3,010,560\"\nclick 1\n",
             [&] { SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_TYPICAL, BN_CLICKED), 0); });
  EXPECT_EQ(CurrentPage->m_nPageId, IDD_PROGRAM_GROUP) << "OK installs anyway";
  EXPECT_EQ(Selected(), "alpha,hidden,zeta");
}

TEST_F(SelectionTest, CustomLeadsToTheComponentsAndBackThenTypicalToTheGroup) {
  Load(100);
  ShowPage(IDD_SETUP_TYPE, FALSE);
  platform::ProcessPendingMessages();
  WizardPage* setupType = CurrentPage;
  // Next stays disabled until a setup type button is clicked. Custom leads to the components page,
  // GoBack returns to the same page object, and Typical skips to the program group and records it
  // as the next page.
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(setupType->m_pButtonBar->GetSafeHwnd(), IDC_BAR_NEXT)))
      << "Next waits for a picture button";
  SendMessageA(setupType->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_CUSTOM, BN_CLICKED), 0);
  EXPECT_EQ(CurrentPage->m_nPageId, IDD_COMPONENTS);
  CurrentPage->GoBack();
  EXPECT_EQ(CurrentPage, setupType);
  SendMessageA(setupType->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_TYPICAL, BN_CLICKED), 0);
  EXPECT_EQ(CurrentPage->m_nPageId, IDD_PROGRAM_GROUP);
  EXPECT_EQ(setupType->m_nNextPage, IDD_PROGRAM_GROUP);
}

}  // namespace
}  // namespace setup_test
