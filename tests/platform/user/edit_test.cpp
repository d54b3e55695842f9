// The "Edit" control: typing and its notifications, selection, limits, read-only and
// multi-line layout with scrolling.
#include <gtest/gtest.h>

#include "tests/platform/user/ui_test_support.h"

namespace quendel_test {
namespace {

// Like the dialog tests' popup but without a system menu; WS_VISIBLE shows the dialog on creation.
constexpr DWORD kPopup = WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE;

class EditTest : public UiTest {
 protected:
  // Builds a dialog holding one edit with id 11 and gives the edit focus. Each call replaces dlg_
  // and edit_, so tests that call it again reset the window system first. Recording is cleared
  // last, leaving only the test's own actions.
  HWND Create(DWORD style, const char* text = "", short cx = 100, short cy = 12) {
    TemplateBuilder b(kPopup, 0, 0, 200, 120, "Edit");
    b.Font(8, "MS Sans Serif").Item(Ordinal(kEdit), text, 11, style | WS_TABSTOP | WS_BORDER, 5, 5, cx, cy);
    dlg_ = CreateDialogIndirectParamA(nullptr, b.Get(), nullptr, RecordingProc, 0);
    EXPECT_NE(dlg_, nullptr);
    Pump(dlg_);
    edit_ = GetDlgItem(dlg_, 11);
    SetFocus(edit_);
    Pump(dlg_);
    Recording().clear();
    return edit_;
  }
  void Type(const std::string& keys) {
    for (char c : keys) {
      // Lowercase letters are shifted to their virtual-key codes, 'a' (97) to 'A' (65). Digits and
      // the blank already equal their codes, so "1a2" sends '1', 'A', '2'. Without shift the edit
      // types the lowercase letter.
      UINT vk = c >= 'a' && c <= 'z' ? static_cast<UINT>(c - 32) : static_cast<UINT>(c);
      ASSERT_TRUE(platform::SendKey(vk));
    }
    Pump(dlg_);
  }
  void Key(UINT vk) {
    ASSERT_TRUE(platform::SendKey(vk));
    Pump(dlg_);
  }
  std::string Text() {
    char buf[256];
    GetWindowTextA(edit_, buf, sizeof buf);
    return buf;
  }
  std::pair<DWORD, DWORD> Selection() {
    DWORD from = 0, to = 0;
    SendMessageA(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    return {from, to};
  }
  // Keeps only codes from id 11 and drops focus notifications, so the lists compare text changes
  // alone.
  std::vector<int> Notifications() {
    std::vector<int> out;
    for (auto [id, code] : Commands())
      if (id == 11 && code != EN_SETFOCUS && code != EN_KILLFOCUS) out.push_back(code);
    return out;
  }
  HWND dlg_ = nullptr, edit_ = nullptr;
};

TEST_F(EditTest, TypingChangesTheTextAndTellsUpdateThenChange) {
  Create(ES_AUTOHSCROLL);
  Type("ab");
  EXPECT_EQ(Text(), "ab");
  // Each typed character gives EN_UPDATE and then EN_CHANGE, so two characters give the pair
  // twice. Typing also sets the modify flag.
  std::vector<int> expected = {EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE};
  EXPECT_EQ(Notifications(), expected);
  EXPECT_TRUE(SendMessageA(edit_, EM_GETMODIFY, 0, 0));
}

TEST_F(EditTest, SetTextTellsChangeForSingleLineOnly) {
  for (DWORD style : {static_cast<DWORD>(ES_AUTOHSCROLL), static_cast<DWORD>(ES_MULTILINE)}) {
    Create(style, "", 100, style == ES_MULTILINE ? 40 : 12);
    SetWindowTextA(edit_, "new");
    EXPECT_EQ(Text(), "new");
    std::vector<int> expected;
    // Only a single-line edit reports SetWindowTextA. In both styles the modify flag stays clear
    // and the caret goes to 0.
    if (style != ES_MULTILINE) expected = {EN_UPDATE, EN_CHANGE};
    EXPECT_EQ(Notifications(), expected) << (style == ES_MULTILINE ? "multi-line" : "single-line");
    EXPECT_FALSE(SendMessageA(edit_, EM_GETMODIFY, 0, 0));
    EXPECT_EQ(Selection(), std::make_pair(0u, 0u));
    // Reset at the end of each pass so the next Create starts from an empty window system.
    platform::ResetWindowSystem();
  }
}

TEST_F(EditTest, SelectionRange) {
  Create(ES_AUTOHSCROLL, "hello");
  const struct {
    int from, to;
    DWORD selFrom, selTo;
  } cases[] = {{0, -1, 0, 5}, {2, 1, 1, 2}, {1, 99, 1, 5}, {3, 3, 3, 3}, {-1, 0, 3, 3}};
  for (const auto& c : cases) {
    SendMessageA(edit_, EM_SETSEL, static_cast<WPARAM>(c.from), c.to);
    EXPECT_EQ(Selection(), std::make_pair(c.selFrom, c.selTo)) << c.from << "," << c.to;
  }
  // With null pointers EM_GETSEL packs start and end into its result, start in the low word.
  EXPECT_EQ(SendMessageA(edit_, EM_GETSEL, 0, 0), MAKELONG(3, 3));
}

TEST_F(EditTest, EditingKeys) {
  // Each row sets a caret, presses keys and expects the text and caret. For example, caret 5, two
  // VK_LEFT to 3, then VK_BACK deletes the 'l' at 2, giving "helo" with the caret at 2. 'X'
  // arrives without shift and types "x".
  const struct {
    int caret;
    std::vector<UINT> keys;
    const char* text;
    DWORD caretAfter;
  } cases[] = {
      {5, {VK_BACK}, "hell", 4},
      {0, {VK_DELETE}, "ello", 0},
      {3, {VK_HOME, 'X'}, "xhello", 1},
      {0, {VK_END, '1'}, "hello1", 6},
      {5, {VK_LEFT, VK_LEFT, VK_BACK}, "helo", 2},
      {0, {VK_RIGHT, VK_DELETE}, "hllo", 1},
  };
  for (const auto& c : cases) {
    Create(ES_AUTOHSCROLL, "hello");
    SendMessageA(edit_, EM_SETSEL, static_cast<WPARAM>(c.caret), c.caret);
    for (UINT k : c.keys) Key(k);
    EXPECT_EQ(Text(), c.text);
    EXPECT_EQ(Selection(), std::make_pair(c.caretAfter, c.caretAfter)) << c.text;
    platform::ResetWindowSystem();
  }
}

TEST_F(EditTest, ReplaceSelectionAndTypingOverASelection) {
  Create(ES_AUTOHSCROLL, "hello world");
  SendMessageA(edit_, EM_SETSEL, 0, 5);
  // The 5-character selection is replaced by 7 characters, leaving the caret after them at 7, with
  // one EN_UPDATE/EN_CHANGE pair.
  SendMessageA(edit_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("goodbye"));
  EXPECT_EQ(Text(), "goodbye world");
  EXPECT_EQ(Selection(), std::make_pair(7u, 7u));
  std::vector<int> expected = {EN_UPDATE, EN_CHANGE};
  EXPECT_EQ(Notifications(), expected);
  SendMessageA(edit_, EM_SETSEL, 0, -1);
  Type("x");
  EXPECT_EQ(Text(), "x");
}

TEST_F(EditTest, LimitStopsTypingAndSaysSo) {
  Create(ES_AUTOHSCROLL);
  SendMessageA(edit_, EM_LIMITTEXT, 3, 0);
  EXPECT_EQ(SendMessageA(edit_, EM_GETLIMITTEXT, 0, 0), 3);
  // With a limit of 3, 'a', 'b' and 'c' go in, while 'd' and 'e' are each refused with EN_MAXTEXT;
  // hence the count of 2.
  Type("abcde");
  EXPECT_EQ(Text(), "abc");
  int maxText = 0;
  for (int code : Notifications()) maxText += code == EN_MAXTEXT;
  EXPECT_EQ(maxText, 2);
  SendMessageA(edit_, EM_SETSEL, 0, -1);
  SendMessageA(edit_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("123456"));
  EXPECT_EQ(Text(), "123") << "EM_REPLACESEL keeps the limit too";
}

TEST_F(EditTest, InputFiltersAndFixedWidthFields) {
  platform::ClearRecordedBeeps();
  Create(ES_NUMBER | ES_AUTOHSCROLL);
  // ES_NUMBER drops the 'a' and beeps once. Beeps were cleared at the start, so this is the only
  // one counted.
  Type("1a2");
  EXPECT_EQ(Text(), "12");
  EXPECT_EQ(platform::RecordedBeeps().size(), 1u);
  platform::ResetWindowSystem();

  Create(ES_UPPERCASE | ES_AUTOHSCROLL);
  Type("ab");
  EXPECT_EQ(Text(), "AB");
  platform::ResetWindowSystem();

  // Without ES_AUTOHSCROLL the text may not grow past the control's width.
  Create(0, "", 20);
  // Twenty wide characters typed into a 20-unit field: some are kept, but fewer than were typed.
  Type("wwwwwwwwwwwwwwwwwwww");
  std::string shown = Text();
  EXPECT_LT(shown.size(), 20u);
  EXPECT_FALSE(shown.empty());
}

TEST_F(EditTest, ReadOnlyIgnoresTypingAndAsksForStaticColours) {
  Create(ES_AUTOHSCROLL | ES_READONLY, "fixed");
  Type("x");
  Key(VK_BACK);
  EXPECT_EQ(Text(), "fixed");
  Recording().clear();
  InvalidateRect(edit_, nullptr, TRUE);
  Pump(dlg_);
  bool askedStatic = false, askedEdit = false;
  for (const Recorded& r : Recording()) {
    // lParam of a WM_CTLCOLOR message is the control asking. A read-only edit must ask for static
    // colours only.
    askedStatic |= r.msg == WM_CTLCOLORSTATIC && reinterpret_cast<HWND>(r.lp) == edit_;
    askedEdit |= r.msg == WM_CTLCOLOREDIT && reinterpret_cast<HWND>(r.lp) == edit_;
  }
  EXPECT_TRUE(askedStatic);
  EXPECT_FALSE(askedEdit);

  // Once EM_SETREADONLY clears the flag, the repaint asks for edit colours again.
  SendMessageA(edit_, EM_SETREADONLY, FALSE, 0);
  Recording().clear();
  InvalidateRect(edit_, nullptr, TRUE);
  Pump(dlg_);
  askedEdit = false;
  for (const Recorded& r : Recording()) askedEdit |= r.msg == WM_CTLCOLOREDIT;
  EXPECT_TRUE(askedEdit);
}

TEST_F(EditTest, MultiLineLinesAndWrapping) {
  Create(ES_MULTILINE | ES_READONLY | WS_VSCROLL, "one\r\ntwo\r\nthree", 100, 40);
  EXPECT_EQ(SendMessageA(edit_, EM_GETLINECOUNT, 0, 0), 3);
  const struct {
    int line, index, length;
  } lines[] = {{0, 0, 3}, {1, 5, 3}, {2, 10, 5}};
  for (const auto& l : lines) {
    EXPECT_EQ(SendMessageA(edit_, EM_LINEINDEX, static_cast<WPARAM>(l.line), 0), l.index);
    EXPECT_EQ(SendMessageA(edit_, EM_LINELENGTH, static_cast<WPARAM>(l.index), 0), l.length);
    EXPECT_EQ(SendMessageA(edit_, EM_LINEFROMCHAR, static_cast<WPARAM>(l.index), 0), l.line);
  }
  EXPECT_EQ(SendMessageA(edit_, EM_LINEINDEX, 3, 0), -1);

  std::string words;
  // Thirty "wordN " pieces, far too wide for one 100-unit line, force wrapping.
  for (int i = 0; i < 30; ++i) words += "word" + std::to_string(i) + " ";
  SetWindowTextA(edit_, words.c_str());
  int count = static_cast<int>(SendMessageA(edit_, EM_GETLINECOUNT, 0, 0));
  EXPECT_GT(count, 5);
  RECT rc{};
  GetClientRect(edit_, &rc);
  for (int line = 0; line < count; ++line) {
    int start = static_cast<int>(SendMessageA(edit_, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
    int length = static_cast<int>(SendMessageA(edit_, EM_LINELENGTH, static_cast<WPARAM>(start), 0));
    ASSERT_GT(length, 0) << line;
    // Lines break after a blank: each starts a word.
    EXPECT_EQ(words.compare(static_cast<size_t>(start), 4, "word"), 0) << line;
    // The last visible character of a line ends inside the control.
    int last = start + length - 1;
    while (last > start && words[static_cast<size_t>(last)] == ' ') --last;
    LRESULT pos = SendMessageA(edit_, EM_POSFROMCHAR, static_cast<WPARAM>(last), 0);
    EXPECT_LT(static_cast<SHORT>(LOWORD(pos)), rc.right) << line;
  }
}

TEST_F(EditTest, MultiLineScrollsByBarAndKeys) {
  std::string text;
  // Each line ends with "\r\n", so the text has 21 lines, the last one empty. That is why 21 -
  // first counts the lines shown after SB_BOTTOM.
  for (int i = 0; i < 20; ++i) text += "line " + std::to_string(i) + "\r\n";
  Create(ES_MULTILINE | ES_READONLY | WS_VSCROLL, text.c_str(), 100, 40);
  EXPECT_TRUE(GetWindowLongA(edit_, GWL_STYLE) & WS_VSCROLL);
  const struct {
    int code;
    int first;
  } steps[] = {{SB_LINEDOWN, 1}, {SB_LINEDOWN, 2}, {SB_LINEUP, 1}, {SB_BOTTOM, -1}, {SB_TOP, 0}};
  int visible = 0;
  for (const auto& s : steps) {
    SendMessageA(edit_, WM_VSCROLL, MAKEWPARAM(s.code, 0), 0);
    int first = static_cast<int>(SendMessageA(edit_, EM_GETFIRSTVISIBLELINE, 0, 0));
    if (s.first >= 0) {
      EXPECT_EQ(first, s.first) << s.code;
    } else {
      visible = 21 - first;
      EXPECT_GT(first, 10);
    }
    // The scroll bar's position tracks the first visible line on every step.
    EXPECT_EQ(GetScrollPos(edit_, SB_VERT), first);
  }
  EXPECT_GT(visible, 1);
  // Moving the caret down past the bottom scrolls it into view.
  SendMessageA(edit_, EM_SETSEL, 0, 0);
  for (int i = 0; i < 15; ++i) Key(VK_DOWN);
  int first = static_cast<int>(SendMessageA(edit_, EM_GETFIRSTVISIBLELINE, 0, 0));
  int caretLine = static_cast<int>(SendMessageA(edit_, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0));
  EXPECT_EQ(caretLine, 15);
  EXPECT_LE(first, 15);
  EXPECT_GT(first, 0);
}

}  // namespace
}  // namespace quendel_test
