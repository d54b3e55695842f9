// The "ListBox" control: sorting, searching, selection, owner drawing, item geometry,
// scrolling by messages, keys, the mouse and the scroll bar.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/platform/user/ui_test_support.h"

namespace quendel_test {
namespace {

// Dialog style shared by every test dialog; WS_VISIBLE makes it show at creation, so it can be
// painted, clicked and given keys.
constexpr DWORD kPopup = WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE;
// Control id of the list box in the template; MeasuringProc checks WM_MEASUREITEM against it, and
// Notified counts the WM_COMMAND notifications that carry it.
constexpr int kList = 1018;

// Item height that MeasuringProc answers with. The list asks during dialog creation, so a test
// must set it before Create.
UINT measuredHeight = 20;
// Count of WM_MEASUREITEM calls. Create resets it just before building the dialog, so it counts
// only the current list's requests.
int measureCount = 0;

// Answers WM_MEASUREITEM with measuredHeight after checking that the request comes from the list
// box. Every other message goes on to RecordingProc, which is how the notifications and draw
// messages reach the recording that Notified and Draws read.
INT_PTR CALLBACK MeasuringProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_MEASUREITEM) {
    auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
    ++measureCount;
    EXPECT_EQ(mis->CtlType, static_cast<UINT>(ODT_LISTBOX));
    EXPECT_EQ(mis->CtlID, static_cast<UINT>(kList));
    mis->itemHeight = measuredHeight;
    return TRUE;
  }
  return RecordingProc(hwnd, msg, wp, lp);
}

// Fixture that hosts one list box in a modeless dialog; every test starts with Create and then
// talks to the list through Send.
class ListBoxTest : public UiTest {
 protected:
  // Builds a one-item dialog template with the list at (5,5), sized cx by cy in template units,
  // and creates the dialog with MeasuringProc. It pumps the creation messages and then clears the
  // recording, so a test sees only what its own actions cause. Tests that create more than once
  // call ResetWindowSystem between creations.
  HWND Create(DWORD style, short cx = 100, short cy = 65) {
    TemplateBuilder b(kPopup, 0, 0, 200, 120, "List");
    b.Font(8, "MS Sans Serif").Item(Ordinal(kListBox), "", kList, style | WS_TABSTOP, 5, 5, cx, cy);
    measureCount = 0;
    dlg_ = CreateDialogIndirectParamA(nullptr, b.Get(), nullptr, MeasuringProc, 0);
    EXPECT_NE(dlg_, nullptr);
    list_ = GetDlgItem(dlg_, kList);
    Pump(dlg_);
    Recording().clear();
    return list_;
  }
  // Sends synchronously to the list and returns its answer, which is often an index, a count or
  // LB_ERR.
  LRESULT Send(UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return SendMessageA(list_, msg, wp, lp); }
  // Returns the index at which the string landed, which for a sorted list need not be the end.
  LRESULT Add(const char* text) { return Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)); }
  std::string Text(int i) {
    // The buffer is zeroed, so an index that LB_GETTEXT rejects reads back as an empty string.
    char buf[64] = {};
    Send(LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
    return buf;
  }
  // Counts the WM_COMMAND notifications with this code from the list that were recorded since the
  // last clear.
  int Notified(int code) { return CountCommands(kList, code); }
  HWND dlg_ = nullptr, list_ = nullptr;
};

TEST_F(ListBoxTest, SortedListsOrderWithoutRegardToCase) {
  Create(LBS_SORT | LBS_NOTIFY | WS_VSCROLL);
  // Each add answers with its index in the list as it stands at that moment. "beta" goes to 1,
  // between "Alpha docs" and "Zeta tools". "Beta" is equal to it when case is ignored, so it lands
  // after the existing one at 2. "alpha" is a prefix of "Alpha docs" and sorts before it at 0, and
  // the empty string sorts ahead of everything.
  const struct {
    const char* add;
    int index;
  } adds[] = {{"Zeta tools", 0}, {"Alpha docs", 0}, {"beta", 1}, {"Beta", 2}, {"alpha", 0}, {"", 0}};
  for (const auto& a : adds) EXPECT_EQ(Add(a.add), a.index) << a.add;
  const char* order[] = {"", "alpha", "Alpha docs", "beta", "Beta", "Zeta tools"};
  ASSERT_EQ(Send(LB_GETCOUNT), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Text(i), order[i]);
  // Index 2 holds "Alpha docs": 10 characters, and the terminator is not counted.
  EXPECT_EQ(Send(LB_GETTEXTLEN, 2), 10);
}

TEST_F(ListBoxTest, UnsortedInsertionAndErrors) {
  Create(LBS_NOTIFY);
  EXPECT_EQ(Add("b"), 0);
  EXPECT_EQ(Add("a"), 1);
  // Inserting at 0 shifts "b" and "a" down one; even with LB_INSERTSTRING an unsorted list keeps
  // whatever order it is given.
  EXPECT_EQ(Send(LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("first")), 0);
  // An index of -1 appends, so "last" becomes the fourth item at index 3.
  EXPECT_EQ(Send(LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("last")), 3);
  // With 4 items, index 9 lies past the end, so the insert fails instead of appending.
  EXPECT_EQ(Send(LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("far")), LB_ERR);
  const struct {
    UINT msg;
    WPARAM wp;
  } bad[] = {{LB_GETTEXTLEN, 4}, {LB_DELETESTRING, 4}, {LB_SETCURSEL, 4}, {LB_GETITEMDATA, 7},
             {LB_SETTOPINDEX, 4}, {LB_GETTEXTLEN, static_cast<WPARAM>(-2)}};
  for (const auto& b : bad) EXPECT_EQ(Send(b.msg, b.wp), LB_ERR) << b.msg;
  // Passing -1 clears the selection, yet the call still returns LB_ERR; callers must not treat
  // that answer as a failure.
  EXPECT_EQ(Send(LB_SETCURSEL, static_cast<WPARAM>(-1)), LB_ERR) << "even though nothing went wrong";
  EXPECT_EQ(Send(LB_GETCURSEL), LB_ERR);
}

TEST_F(ListBoxTest, FindingAndSelectingStrings) {
  Create(LBS_NOTIFY);
  for (const char* s : {"Apple", "banana", "Apricot", "apple"}) Add(s);
  // The list is unsorted: Apple, banana, Apricot, apple. Searches ignore case and begin with the
  // item after start, wrapping around at the end. "ap" from 0 checks banana and then finds Apricot
  // at 2. From 3 it wraps round to Apple at 0. The EXACT form needs the whole string, so "App"
  // matches nothing, and "apple" searched from 0 skips Apple and finds index 3.
  const struct {
    UINT msg;
    int start;
    const char* text;
    LRESULT found;
  } cases[] = {
      {LB_FINDSTRING, -1, "ap", 0},      {LB_FINDSTRING, 0, "ap", 2},     {LB_FINDSTRING, 3, "ap", 0},
      {LB_FINDSTRING, -1, "BAN", 1},     {LB_FINDSTRING, -1, "cherry", LB_ERR},
      {LB_FINDSTRINGEXACT, -1, "APPLE", 0}, {LB_FINDSTRINGEXACT, 0, "apple", 3},
      {LB_FINDSTRINGEXACT, -1, "App", LB_ERR},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Send(c.msg, static_cast<WPARAM>(c.start), reinterpret_cast<LPARAM>(c.text)), c.found)
        << c.text << " from " << c.start;
  // LB_SELECTSTRING matches by prefix in the same way, selects the item found and returns its
  // index: "apr" gives Apricot at 2.
  EXPECT_EQ(Send(LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("apr")), 2);
  EXPECT_EQ(Send(LB_GETCURSEL), 2);
  EXPECT_EQ(Notified(LBN_SELCHANGE), 0) << "selection by message is not told";
}

TEST_F(ListBoxTest, DeletingKeepsTheSelectionOnItsItem) {
  Create(LBS_NOTIFY);
  for (const char* s : {"a", "b", "c", "d"}) Add(s);
  Send(LB_SETCURSEL, 2);
  // LB_DELETESTRING returns the number of items left. Deleting above the selection moves the
  // selection up by one, so it stays on "c", now at 1.
  EXPECT_EQ(Send(LB_DELETESTRING, 0), 3);
  EXPECT_EQ(Send(LB_GETCURSEL), 1);
  EXPECT_EQ(Text(1), "c");
  // Deleting the selected item itself leaves nothing selected.
  EXPECT_EQ(Send(LB_DELETESTRING, 1), 2);
  EXPECT_EQ(Send(LB_GETCURSEL), LB_ERR);
  Send(LB_RESETCONTENT);
  EXPECT_EQ(Send(LB_GETCOUNT), 0);
}

TEST_F(ListBoxTest, OwnerDrawnFixedListMeasuresOnceAndDrawsVisibleItems) {
  measuredHeight = 20;
  // LBS_NOINTEGRALHEIGHT keeps the client height from being trimmed to whole rows, so a partly
  // shown last row can occur. LBS_HASSTRINGS keeps the text alongside the item data.
  Create(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_SORT | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL, 100, 65);
  EXPECT_EQ(measureCount, 1);
  EXPECT_EQ(Send(LB_GETITEMHEIGHT), 20);
  // The titles are added in reverse order. Sorting puts "a", added last with i = 11 and data 111,
  // at index 0, so item k carries data 111 - k.
  const char* titles[] = {"l", "k", "j", "i", "h", "g", "f", "e", "d", "c", "b", "a"};
  for (int i = 0; i < 12; ++i) {
    LRESULT at = Add(titles[i]);
    // The data is set at the index Add returned, because sorted insertion moves the items added
    // earlier.
    Send(LB_SETITEMDATA, static_cast<WPARAM>(at), 100 + i);
  }
  EXPECT_EQ(measureCount, 1) << "fixed-height items are measured once";
  EXPECT_EQ(Text(0), "a");
  EXPECT_EQ(Send(LB_GETITEMDATA, 0), 111);

  RECT client{};
  GetClientRect(list_, &client);
  // Rows that are at least partly visible, rounded up. A client height of 90 gives (90+19)/20 = 5,
  // the fifth row being half shown.
  int visible = (client.bottom + 19) / 20;
  Recording().clear();
  // Repainting the whole client should give exactly one WM_DRAWITEM per visible row, in order from
  // the top.
  InvalidateRect(list_, nullptr, TRUE);
  Pump(dlg_);
  std::vector<DRAWITEMSTRUCT> draws = Draws();
  ASSERT_EQ(static_cast<int>(draws.size()), visible);
  for (int i = 0; i < visible; ++i) {
    EXPECT_EQ(draws[i].itemID, static_cast<UINT>(i));
    EXPECT_EQ(draws[i].itemAction, static_cast<UINT>(ODA_DRAWENTIRE));
    EXPECT_EQ(draws[i].CtlType, static_cast<UINT>(ODT_LISTBOX));
    EXPECT_EQ(draws[i].itemData, static_cast<ULONG_PTR>(111 - i));
    // With the top index at 0, row i starts at i * 20 in client coordinates and spans the full
    // client width.
    EXPECT_EQ(draws[i].rcItem.top, i * 20);
    EXPECT_EQ(draws[i].rcItem.bottom - draws[i].rcItem.top, 20);
    EXPECT_EQ(draws[i].rcItem.right, client.right);
  }

  // A click selects: the item is drawn again as selected, with the focus.
  Recording().clear();
  // y = 25 falls in the second row (20..39), so the click selects item 1.
  Click(list_, 10, 25);
  EXPECT_EQ(Send(LB_GETCURSEL), 1);
  EXPECT_EQ(Notified(LBN_SELCHANGE), 1);
  bool drawnSelected = false;
  for (const DRAWITEMSTRUCT& d : Draws())
    drawnSelected |= d.itemID == 1 && d.itemAction == ODA_SELECT && (d.itemState & ODS_SELECTED) &&
                     (d.itemState & ODS_FOCUS);
  EXPECT_TRUE(drawnSelected);

  // Item rectangles follow the top index.
  Send(LB_SETTOPINDEX, 3);
  // From here on, item rectangles are measured from row 3, which is now at the top.
  EXPECT_EQ(Send(LB_GETTOPINDEX), 3);
  RECT r{};
  // Item 4 is one row below the top index, so it spans 20..40.
  ASSERT_NE(Send(LB_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&r)), LB_ERR);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.bottom, 40);
  // Items scrolled out above the top still get a rectangle, at a negative offset: item 1 is two
  // rows above, giving -40.
  ASSERT_NE(Send(LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r)), LB_ERR);
  EXPECT_EQ(r.top, -40);
  // Index 12 equals the item count, so there is no such item.
  EXPECT_EQ(Send(LB_GETITEMRECT, 12, reinterpret_cast<LPARAM>(&r)), LB_ERR);
  Send(LB_SETTOPINDEX, 11);
  // The highest top index leaves the last page full. visible counts a partial row, and in that
  // case only visible - 1 whole rows fit. A height of 90 gives visible 5 and 4 whole rows, so the
  // top stops at 12 - 5 + 1 = 8, showing items 8 to 11.
  EXPECT_EQ(Send(LB_GETTOPINDEX), 12 - visible + (client.bottom % 20 ? 1 : 0))
      << "the list does not scroll past its last page";
}

TEST_F(ListBoxTest, ItemDataListsWithoutStrings) {
  // Without LBS_HASSTRINGS the lParam of LB_ADDSTRING is kept as the item's data rather than as
  // text.
  Create(LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT);
  EXPECT_EQ(Send(LB_ADDSTRING, 0, 0x1234), 0);
  EXPECT_EQ(Send(LB_GETITEMDATA, 0), 0x1234);
  ULONG_PTR data = 0;
  // LB_GETTEXT copies the stored value into the buffer and returns its size in bytes.
  EXPECT_EQ(Send(LB_GETTEXT, 0, reinterpret_cast<LPARAM>(&data)), static_cast<LRESULT>(sizeof(ULONG_PTR)));
  EXPECT_EQ(data, 0x1234u);
  // LB_FINDSTRING compares its lParam with the item data, so the value itself finds index 0.
  EXPECT_EQ(Send(LB_FINDSTRING, static_cast<WPARAM>(-1), 0x1234), 0);
  Recording().clear();
  Send(LB_DELETESTRING, 0);
  bool deleted = false;
  // Deleting the item sends WM_DELETEITEM to the dialog with the item data and the control id. The
  // loop keeps the result for the last such message seen.
  for (const Recorded& rec : Recording())
    if (rec.msg == WM_DELETEITEM) {
      deleted = rec.deleted.itemData == 0x1234 && rec.deleted.CtlID == static_cast<UINT>(kList);
    }
  EXPECT_TRUE(deleted);
}

TEST_F(ListBoxTest, ScrollingByMessagesAndSelection) {
  measuredHeight = 13;
  // The item height is set to 13 before Create because the list measures while the dialog is
  // created.
  Create(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | WS_VSCROLL, 100, 40);  // 65 px: 5 items
  for (int i = 0; i < 20; ++i) Add(("item " + std::to_string(i)).c_str());
  EXPECT_TRUE(GetWindowLongA(list_, GWL_STYLE) & WS_VSCROLL);
  // 20 items with 5 per page allow a top index of 0..15. Line down adds 1. Bottom goes to 20 - 5 =
  // 15 and does not move further. Page up subtracts 5, and the thumb takes its position from the
  // high word. Selecting 2 while the top is 4 scrolls up to 2. Selecting 12 while the top is 2
  // scrolls only until 12 is the last row: 12 - 5 + 1 = 8.
  const struct {
    const char* what;
    UINT msg;
    WPARAM wp;
    int top;
  } steps[] = {
      {"set top", LB_SETTOPINDEX, 10, 10},
      {"line down", WM_VSCROLL, SB_LINEDOWN, 11},
      {"bottom", WM_VSCROLL, SB_BOTTOM, 15},
      {"line down at the bottom", WM_VSCROLL, SB_LINEDOWN, 15},
      {"page up", WM_VSCROLL, SB_PAGEUP, 10},
      {"thumb", WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 4), 4},
      {"select above", LB_SETCURSEL, 2, 2},
      {"select below", LB_SETCURSEL, 12, 8},
      {"top", WM_VSCROLL, SB_TOP, 0},
  };
  for (const auto& s : steps) {
    Send(s.msg, s.wp);
    EXPECT_EQ(Send(LB_GETTOPINDEX), s.top) << s.what;
    // The scroll bar position must match the top index after every step.
    EXPECT_EQ(GetScrollPos(list_, SB_VERT), s.top) << s.what;
  }
  // With no more than a page of items the bar goes away.
  while (Send(LB_GETCOUNT) > 5) Send(LB_DELETESTRING, 0);
  EXPECT_FALSE(GetWindowLongA(list_, GWL_STYLE) & WS_VSCROLL);
}

TEST_F(ListBoxTest, MouseAndKeyboardSelection) {
  Create(LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL, 100, 40);
  for (int i = 0; i < 10; ++i) Add(("entry " + std::to_string(i)).c_str());
  // Rows use the height the list chose for its font, so all click points are derived from it.
  int h = static_cast<int>(Send(LB_GETITEMHEIGHT));
  // A click in the middle of row 1 selects it, gives the list the focus and notifies once.
  Click(list_, 5, h + h / 2);
  EXPECT_EQ(Send(LB_GETCURSEL), 1);
  EXPECT_EQ(GetFocus(), list_);
  EXPECT_EQ(Notified(LBN_SELCHANGE), 1);
  Recording().clear();
  // A double click in row 2 selects it and also sends LBN_DBLCLK.
  DoubleClick(list_, 5, 2 * h + h / 2);
  EXPECT_EQ(Send(LB_GETCURSEL), 2);
  EXPECT_EQ(Notified(LBN_DBLCLK), 1);

  const struct {
    UINT key;
    int cur;
  } keys[] = {{VK_DOWN, 3}, {VK_UP, 2}, {VK_END, 9}, {VK_HOME, 0}, {'E', 1}};
  for (const auto& k : keys) {
    Recording().clear();
    ASSERT_TRUE(platform::SendKey(k.key));
    Pump(dlg_);
    EXPECT_EQ(Send(LB_GETCURSEL), k.cur) << k.key;
    EXPECT_EQ(Notified(LBN_SELCHANGE), 1) << k.key;
  }
  // After Home the list is scrolled back to the top.
  EXPECT_EQ(Send(LB_GETTOPINDEX), 0);
  Recording().clear();
  // y = h + 1 is inside row 1, which 'E' has already selected, so the click changes nothing and
  // sends no notification.
  Click(list_, 5, h + 1);  // the selected item again
  EXPECT_EQ(Notified(LBN_SELCHANGE), 0);
}

TEST_F(ListBoxTest, ScrollBarArrowScrollsTheList) {
  Create(LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL, 100, 40);
  for (int i = 0; i < 20; ++i) Add(("entry " + std::to_string(i)).c_str());
  RECT bar{};
  // The bar rectangle is relative to the window's top-left corner, which is why window.left and
  // window.top are added to it.
  ASSERT_TRUE(platform::GetWindowScrollBarRect(list_, SB_VERT, &bar));
  RECT window{};
  GetWindowRect(list_, &window);
  // Three pixels above the bar's bottom edge, where the down arrow sits; a press and release there
  // scrolls down one line.
  POINT downArrow{window.left + (bar.left + bar.right) / 2, window.top + bar.bottom - 3};
  platform::InjectMouse(downArrow.x, downArrow.y, 1, true);
  platform::InjectMouse(downArrow.x, downArrow.y, 1, false);
  Pump(dlg_);
  EXPECT_EQ(Send(LB_GETTOPINDEX), 1);
  // A point 20 pixels above the bar's bottom edge. The test only requires that clicking there
  // scrolls further than the single line.
  POINT pageDown{window.left + (bar.left + bar.right) / 2, window.top + bar.bottom - 20};
  platform::InjectMouse(pageDown.x, pageDown.y, 1, true);
  platform::InjectMouse(pageDown.x, pageDown.y, 1, false);
  Pump(dlg_);
  EXPECT_GT(Send(LB_GETTOPINDEX), 1);
}

TEST_F(ListBoxTest, IntegralHeightShowsOnlyWholeItems) {
  for (bool integral : {true, false}) {
    // Without LBS_NOINTEGRALHEIGHT the list trims its height to whole rows. With it, the height
    // stays as the template gives it, and for this cy that is not a multiple of the row height.
    Create(LBS_NOTIFY | (integral ? 0 : LBS_NOINTEGRALHEIGHT), 100, 30);
    RECT client{};
    GetClientRect(list_, &client);
    int h = static_cast<int>(Send(LB_GETITEMHEIGHT));
    if (integral)
      EXPECT_EQ(client.bottom % h, 0) << client.bottom;
    else
      EXPECT_NE(client.bottom % h, 0) << client.bottom;
    // Clears the windows between the two passes so that the next Create starts from nothing.
    platform::ResetWindowSystem();
  }
}

TEST_F(ListBoxTest, DirectoryListingsOfFilesFoldersAndDrives) {
  // An existing directory is accepted, so the test can run again on the same drive.
  ASSERT_TRUE(CreateDirectoryA("C:\\DIRTEST", nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  CreateDirectoryA("C:\\DIRTEST\\Sub", nullptr);
  for (const char* name : {"B.DAT", "a.txt", "Hidden.sys", "ReadOnly.txt"}) {
    std::string path = std::string("C:\\DIRTEST\\") + name;
    // CREATE_ALWAYS makes each file exist and be empty, whatever was there before.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << name;
    CloseHandle(h);
  }
  SetFileAttributesA("C:\\DIRTEST\\Hidden.sys", FILE_ATTRIBUTE_HIDDEN);
  SetFileAttributesA("C:\\DIRTEST\\ReadOnly.txt", FILE_ATTRIBUTE_READONLY);

  const struct {
    UINT attributes;
    std::vector<std::string> present, absent;
  } cases[] = {
      {DDL_READWRITE, {"B.DAT", "a.txt", "ReadOnly.txt"}, {"Hidden.sys", "[Sub]", "[-c-]"}},
      {DDL_DIRECTORY, {"[Sub]", "a.txt"}, {"[.]", "Hidden.sys"}},
      {DDL_HIDDEN, {"Hidden.sys", "a.txt"}, {"[Sub]"}},
      {DDL_DRIVES | DDL_EXCLUSIVE, {"[-c-]"}, {"a.txt", "[Sub]"}},
      {DDL_DIRECTORY | DDL_EXCLUSIVE, {"[Sub]"}, {"a.txt", "B.DAT"}},
  };
  for (const auto& c : cases) {
    // Each case gets a new sorted list, so items from one case cannot show up in the next.
    Create(LBS_SORT | WS_VSCROLL);
    // LB_DIR returns the index of the last item it added, so any value of 0 or more means
    // something was listed.
    LRESULT last = Send(LB_DIR, c.attributes, reinterpret_cast<LPARAM>("C:\\DIRTEST\\*.*"));
    EXPECT_GE(last, 0) << c.attributes;
    std::vector<std::string> items;
    for (int i = 0; i < Send(LB_GETCOUNT); ++i) items.push_back(Text(i));
    for (const std::string& p : c.present)
      EXPECT_NE(std::find(items.begin(), items.end(), p), items.end()) << p << " with " << c.attributes;
    for (const std::string& a : c.absent)
      EXPECT_EQ(std::find(items.begin(), items.end(), a), items.end()) << a << " with " << c.attributes;
    platform::ResetWindowSystem();
  }
}

}  // namespace
}  // namespace quendel_test
