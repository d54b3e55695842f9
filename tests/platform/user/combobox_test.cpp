// The "ComboBox" control: items, selection and the shown text, the keyboard, the
// drop-down list and its notifications, the edit field of drop-down combo boxes.
#include <gtest/gtest.h>

#include "tests/platform/user/ui_test_support.h"

namespace quendel_test {
namespace {

constexpr DWORD kPopup = WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE;
constexpr int kCombo = 1137;

// Fixture holding one dialog with a combo box preloaded with four strings in the order c:, a:, d:,
// z:, so sorting, searching and keyboard jumps have items to act on.
class ComboBoxTest : public UiTest {
 protected:
  // The caller's style is combined with WS_TABSTOP | WS_VSCROLL; the 80 units of template height
  // become the height of the dropped list, not of the field.
  HWND Create(DWORD style) {
    TemplateBuilder b(kPopup, 0, 0, 200, 120, "Combo");
    b.Font(8, "MS Sans Serif")
        .Item(Ordinal(kComboBox), "", kCombo, style | WS_TABSTOP | WS_VSCROLL, 5, 5, 100, 80)
        .Item(Ordinal(kButton), "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 140, 100, 50, 14);
    dlg_ = CreateDialogIndirectParamA(nullptr, b.Get(), nullptr, RecordingProc, 0);
    EXPECT_NE(dlg_, nullptr);
    combo_ = GetDlgItem(dlg_, kCombo);
    // The strings are added before the pump and before the recording is cleared, so no
    // notification caused by filling the box reaches a test.
    for (const char* drive : {"c: [DISK1]", "a:", "d: [CDROM]", "z:"}) Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(drive));
    Pump(dlg_);
    Recording().clear();
    return combo_;
  }
  LRESULT Send(UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return SendMessageA(combo_, msg, wp, lp); }
  std::string Shown() {
    char buf[64] = {};
    GetWindowTextA(combo_, buf, sizeof buf);
    return buf;
  }
  // Combo box notifications in recorded order, without CBN_SETFOCUS and CBN_KILLFOCUS, so tests
  // that move focus can still compare exact sequences.
  std::vector<int> Notifications() {
    std::vector<int> out;
    for (auto [id, code] : Commands())
      if (id == kCombo && code != CBN_SETFOCUS && code != CBN_KILLFOCUS) out.push_back(code);
    return out;
  }
  // Walks the top-level windows for a visible one of class ComboLBox, the list a combo box shows
  // when dropped; if several match, the last one enumerated wins.
  HWND DroppedList() {
    HWND list = nullptr;
    EnumWindows(
        [](HWND w, LPARAM lp) -> BOOL {
          char name[16] = {};
          GetClassNameA(w, name, sizeof name);
          // The class name is compared without regard to case; the 16-byte buffer holds the nine
          // letters of ComboLBox with room to spare.
          if (lstrcmpiA(name, "ComboLBox") == 0 && IsWindowVisible(w)) *reinterpret_cast<HWND*>(lp) = w;
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&list));
    return list;
  }
  HWND dlg_ = nullptr, combo_ = nullptr;
};

// With CBS_SORT the items read back in sorted order and the selection starts empty.
// CB_SELECTSTRING and CB_FINDSTRINGEXACT match without regard to case, and an out-of-range
// CB_SETCURSEL both fails and clears the selection.
TEST_F(ComboBoxTest, SortedItemsSelectionAndShownText) {
  Create(CBS_DROPDOWNLIST | CBS_SORT);
  ASSERT_EQ(Send(CB_GETCOUNT), 4);
  const char* order[] = {"a:", "c: [DISK1]", "d: [CDROM]", "z:"};
  for (int i = 0; i < 4; ++i) {
    char buf[32] = {};
    // CB_GETLBTEXT returns the length without the terminator, for example 10 for "c: [DISK1]".
    EXPECT_EQ(Send(CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf)),
              static_cast<LRESULT>(strlen(order[i])));
    EXPECT_STREQ(buf, order[i]);
  }
  EXPECT_EQ(Send(CB_GETCURSEL), CB_ERR);
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(Send(CB_SETCURSEL, 1), 1);
  EXPECT_EQ(Shown(), "c: [DISK1]");
  // "D:" is a case-insensitive prefix of "d: [CDROM]", item 2 after sorting; a wParam of -1
  // searches from the start of the list.
  EXPECT_EQ(Send(CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("D:")), 2);
  EXPECT_EQ(Shown(), "d: [CDROM]");
  EXPECT_EQ(Send(CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Z:")), 3);
  // Index 9 is past the four items: the call returns CB_ERR, and the next check shows the
  // selection is gone rather than still on item 2.
  EXPECT_EQ(Send(CB_SETCURSEL, 9), CB_ERR);
  EXPECT_EQ(Send(CB_GETCURSEL), CB_ERR);
  EXPECT_TRUE(Notifications().empty()) << "selection by message is not told";
  Send(CB_SETITEMDATA, 3, 0x5A);
  EXPECT_EQ(Send(CB_GETITEMDATA, 3), 0x5A);
  Send(CB_RESETCONTENT);
  EXPECT_EQ(Send(CB_GETCOUNT), 0);
}

// A drop-down list's window is exactly as high as its selection field, while the dropped rectangle
// keeps the height from the template.
TEST_F(ComboBoxTest, TheSelectionFieldIsAsHighAsTheFontNeeds) {
  Create(CBS_DROPDOWNLIST);
  RECT r{};
  GetWindowRect(combo_, &r);
  // A wParam of -1 asks for the height of the selection field rather than of a list item.
  EXPECT_EQ(r.bottom - r.top, Send(CB_GETITEMHEIGHT, static_cast<WPARAM>(-1)));
  RECT dropped{};
  Send(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  EXPECT_EQ(dropped.bottom - dropped.top, 130) << "80 dialog units, as the template says";
}

// With focus in the combo box, each arrow key moves the selection by one and a letter jumps to the
// item starting with it; each key sends exactly one CBN_SELCHANGE.
TEST_F(ComboBoxTest, ArrowKeysChangeTheSelectionAndTellIt) {
  Create(CBS_DROPDOWNLIST);
  SetFocus(combo_);
  Send(CB_SETCURSEL, 0);
  const struct {
    UINT key;
    int cur;
  } keys[] = {{VK_DOWN, 1}, {VK_DOWN, 2}, {VK_UP, 1}, {'Z', 3}};
  for (const auto& k : keys) {
    Recording().clear();
    ASSERT_TRUE(platform::SendKey(k.key));
    Pump(dlg_);
    EXPECT_EQ(Send(CB_GETCURSEL), k.cur);
    std::vector<int> expected = {CBN_SELCHANGE};
    EXPECT_EQ(Notifications(), expected);
  }
}

// A click on the field drops the list just below it and reports CBN_DROPDOWN. A click on the third
// item then closes the list, selects that item and reports CBN_SELENDOK, CBN_CLOSEUP and
// CBN_SELCHANGE in that order.
TEST_F(ComboBoxTest, DropDownListPicksWithTheMouse) {
  Create(CBS_DROPDOWNLIST);
  Send(CB_SETCURSEL, 0);
  Click(combo_, 10, 5);
  EXPECT_TRUE(Send(CB_GETDROPPEDSTATE));
  HWND list = DroppedList();
  ASSERT_NE(list, nullptr);
  RECT comboRect{}, listRect{};
  GetWindowRect(combo_, &comboRect);
  GetWindowRect(list, &listRect);
  EXPECT_EQ(listRect.top, comboRect.bottom) << "the list drops below the field";
  std::vector<int> dropped = {CBN_DROPDOWN};
  EXPECT_EQ(Notifications(), dropped);

  Recording().clear();
  // Without CBS_SORT the items stay in the order c:, a:, d:, z:, so y = 2*h + h/2 is the middle of
  // the third row, "d: [CDROM]"; with h = 13 that is y = 32.
  int h = static_cast<int>(Send(CB_GETITEMHEIGHT, 0));
  Click(list, 10, 2 * h + h / 2);
  EXPECT_FALSE(Send(CB_GETDROPPEDSTATE));
  EXPECT_FALSE(IsWindowVisible(list));
  EXPECT_EQ(Send(CB_GETCURSEL), 2);
  EXPECT_EQ(Shown(), "d: [CDROM]");
  std::vector<int> picked = {CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE};
  EXPECT_EQ(Notifications(), picked);
}

// F4 drops the list; Down then Escape close it without choosing, leave the selection at 1 and
// report cancel and close-up, and the dialog gets no IDCANCEL. A second drop with Down then Enter
// does take the highlighted item.
TEST_F(ComboBoxTest, EscapeClosesTheListWithoutChoosing) {
  Create(CBS_DROPDOWNLIST);
  Send(CB_SETCURSEL, 1);
  SetFocus(combo_);
  ASSERT_TRUE(platform::SendKey(VK_F4));
  Pump(dlg_);
  EXPECT_TRUE(Send(CB_GETDROPPEDSTATE));
  Recording().clear();
  for (UINT key : {static_cast<UINT>(VK_DOWN), static_cast<UINT>(VK_ESCAPE)}) {
    ASSERT_TRUE(platform::SendKey(key));
    Pump(dlg_);
  }
  EXPECT_FALSE(Send(CB_GETDROPPEDSTATE));
  EXPECT_EQ(Send(CB_GETCURSEL), 1);
  std::vector<int> cancelled = {CBN_SELENDCANCEL, CBN_CLOSEUP};
  EXPECT_EQ(Notifications(), cancelled);
  bool dialogCancelled = false;
  for (auto [id, code] : Commands()) dialogCancelled |= id == IDCANCEL;
  EXPECT_FALSE(dialogCancelled) << "Esc belonged to the dropped list";

  // Enter takes the highlighted item.
  ASSERT_TRUE(platform::SendKey(VK_F4));
  Pump(dlg_);
  for (UINT key : {static_cast<UINT>(VK_DOWN), static_cast<UINT>(VK_RETURN)}) {
    ASSERT_TRUE(platform::SendKey(key));
    Pump(dlg_);
  }
  // From selection 1, Down highlights item 2 and Enter keeps it.
  EXPECT_EQ(Send(CB_GETCURSEL), 2);
}

// CBS_DROPDOWN adds a child edit with id 1001 that shows the selected text. Focus given to the
// combo box lands in the edit, and typing over its selected text reports CBN_EDITUPDATE and then
// CBN_EDITCHANGE.
TEST_F(ComboBoxTest, DropDownComboHasAnEditField) {
  Create(CBS_DROPDOWN | CBS_AUTOHSCROLL);
  HWND edit = GetDlgItem(combo_, 1001);
  ASSERT_NE(edit, nullptr);
  Send(CB_SETCURSEL, 2);
  char buf[32];
  GetWindowTextA(edit, buf, sizeof buf);
  EXPECT_STREQ(buf, "d: [CDROM]");
  EXPECT_TRUE(Notifications().empty());
  SetFocus(combo_);
  EXPECT_EQ(GetFocus(), edit);
  // With all the text selected the typed key replaces it; the key 'Q' pressed without Shift types
  // a lowercase "q".
  SendMessageA(edit, EM_SETSEL, 0, -1);
  Recording().clear();
  ASSERT_TRUE(platform::SendKey('Q'));
  Pump(dlg_);
  EXPECT_EQ(Shown(), "q");
  std::vector<int> edited = {CBN_EDITUPDATE, CBN_EDITCHANGE};
  EXPECT_EQ(Notifications(), edited);
}

}  // namespace
}  // namespace quendel_test
