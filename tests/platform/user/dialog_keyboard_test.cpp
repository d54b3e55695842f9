// The keyboard interface of dialogs through IsDialogMessageA: Tab order, arrow keys in
// groups, Enter and the default button, Esc, mnemonics and the default push button look.
#include <gtest/gtest.h>

#include "tests/platform/user/ui_test_support.h"

namespace quendel_test {
namespace {

// Style of every top-level test dialog: a visible captioned popup with system menu and modal
// frame.
constexpr DWORD kPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;

class DialogKeyboardTest : public UiTest {
 protected:
  // Creates a modeless dialog with RecordingProc and pumps so creation messages are handled before
  // the test acts; a null result is a non-fatal failure and is returned as is.
  HWND Create(TemplateBuilder& b, HWND parent = nullptr) {
    HWND dlg = CreateDialogIndirectParamA(nullptr, b.Get(), parent, RecordingProc, 0);
    EXPECT_NE(dlg, nullptr);
    Pump(dlg);
    return dlg;
  }
  // The key is queued, with Alt when asked, and only takes effect when Pump(dlg) processes it; a
  // failure to queue ends the test.
  void Key(HWND dlg, UINT vk, bool alt = false) {
    ASSERT_TRUE(platform::SendKey(vk, alt));
    Pump(dlg);
  }
  // 0 when nothing has focus, so a missing focus fails the id comparisons.
  int FocusId() { return GetFocus() ? GetDlgCtrlID(GetFocus()) : 0; }
  // True once RecordingProc has seen at least one BN_CLICKED from id.
  bool Commanded(int id) { return CountCommands(id, BN_CLICKED) > 0; }
};

TEST_F(DialogKeyboardTest, TabVisitsTabStopsInOrderIntoControlParentsAndWraps) {
  TemplateBuilder b(kPopup, 0, 0, 200, 120, "Tabs");
  b.Font(8, "MS Sans Serif")
      .Item(Ordinal(kStatic), "&Name:", 10, SS_LEFT, 5, 5, 40, 8)
      .Item(Ordinal(kEdit), "", 11, WS_TABSTOP, 50, 5, 80, 12)
      .Item(Ordinal(kButton), "off", 12, BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, 5, 20, 50, 14)
      .Item(Ordinal(kButton), "hidden", 13, BS_PUSHBUTTON | WS_TABSTOP, 5, 40, 50, 14)
      .Item(Ordinal(kButton), "check", 14, BS_AUTOCHECKBOX | WS_TABSTOP, 5, 60, 50, 10)
      .Item(Ordinal(kButton), "no stop", 15, BS_PUSHBUTTON, 60, 60, 50, 14)
      .Item(Ordinal(kButton), "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 140, 100, 50, 14);
  HWND dlg = Create(b);
  // Hidden 13 and disabled 12 are skipped, as are 10 and 15, which lack WS_TABSTOP.
  ShowWindow(GetDlgItem(dlg, 13), SW_HIDE);
  // A DS_CONTROL child dialog merges its tab stops into the parent's cycle; made after OK, its
  // buttons come after it.
  TemplateBuilder inner(DS_CONTROL | WS_CHILD | WS_VISIBLE, 0, 80, 120, 20, "");
  inner.Font(8, "MS Sans Serif")
      .Item(Ordinal(kButton), "one", 31, BS_PUSHBUTTON | WS_TABSTOP, 0, 0, 40, 14)
      .Item(Ordinal(kButton), "two", 32, BS_PUSHBUTTON | WS_TABSTOP, 45, 0, 40, 14);
  HWND child = CreateDialogIndirectParamA(nullptr, inner.Get(), dlg, RecordingProc, 0);
  ASSERT_NE(child, nullptr);
  SetFocus(GetDlgItem(dlg, 11));

  // From edit 11: 14, OK, into the child at 31 and 32, then wrapping back to 11 and on to 14.
  const int forward[] = {14, IDOK, 31, 32, 11, 14};
  for (int expected : forward) {
    Key(dlg, VK_TAB);
    EXPECT_EQ(FocusId(), expected);
  }
  // Backwards from the edit, as Shift+Tab asks with WM_NEXTDLGCTL.
  SetFocus(GetDlgItem(dlg, 11));
  const int backward[] = {32, 31, IDOK, 14, 11};
  for (int expected : backward) {
    // wParam 1 with lParam 0 asks for the previous tab stop rather than naming a control.
    SendMessageA(dlg, WM_NEXTDLGCTL, 1, 0);
    EXPECT_EQ(FocusId(), expected);
  }
  // With no start control, forward search returns the first tab stop (11) and backward search the
  // last, 32 inside the child.
  EXPECT_EQ(GetNextDlgTabItem(dlg, nullptr, FALSE), GetDlgItem(dlg, 11));
  EXPECT_EQ(GetNextDlgTabItem(dlg, nullptr, TRUE), GetDlgItem(child, 32));
}

TEST_F(DialogKeyboardTest, ArrowsMoveWithinARadioGroupAndCheckAsTheyGo) {
  TemplateBuilder b(kPopup, 0, 0, 200, 120, "Radios");
  b.Font(8, "MS Sans Serif")
      .Item(Ordinal(kButton), "one", 21, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 5, 5, 60, 10)
      .Item(Ordinal(kButton), "two", 22, BS_AUTORADIOBUTTON, 5, 20, 60, 10)
      .Item(Ordinal(kButton), "three", 23, BS_AUTORADIOBUTTON | WS_DISABLED, 5, 35, 60, 10)
      .Item(Ordinal(kButton), "OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 140, 100, 50, 14);
  HWND dlg = Create(b);
  CheckDlgButton(dlg, 21, BST_CHECKED);
  SetFocus(GetDlgItem(dlg, 21));

  const struct {
    UINT key;
    int focus;
  } steps[] = {{VK_DOWN, 22}, {VK_DOWN, 21}, {VK_UP, 22}, {VK_RIGHT, 21}, {VK_LEFT, 22}};
  for (const auto& s : steps) {
    Recording().clear();
    Key(dlg, s.key);
    EXPECT_EQ(FocusId(), s.focus);
    for (int id : {21, 22, 23})
      EXPECT_EQ(IsDlgButtonChecked(dlg, id), id == s.focus ? BST_CHECKED : BST_UNCHECKED) << id;
    EXPECT_TRUE(Commanded(s.focus));
  }
  // Tab into the group lands on its checked button.
  SetFocus(GetDlgItem(dlg, IDOK));
  Key(dlg, VK_TAB);
  EXPECT_EQ(FocusId(), 22);
}

TEST_F(DialogKeyboardTest, EnterPressesTheFocusedOrTheDefaultButton) {
  const struct {
    const char* name;
    DWORD defaultStyle;  // style of button 5
    int focus;           // id focused before Enter
    int command;         // command expected, 0 for none
    size_t beeps;
  } cases[] = {
      {"default button", BS_DEFPUSHBUTTON, 11, 5, 0},
      {"focused push button", BS_DEFPUSHBUTTON, 6, 6, 0},
      {"no default: IDOK", BS_PUSHBUTTON, 11, IDOK, 0},
      {"disabled default", BS_DEFPUSHBUTTON | WS_DISABLED, 11, 0, 1},
  };
  // Enter from the edit presses default button 5; a focused push button takes Enter itself; with
  // no BS_DEFPUSHBUTTON the command is IDOK though no control has that id; a disabled default
  // gives no command and one beep.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Resetting per case keeps dialogs and beeps from earlier cases out of the counts.
    platform::ResetWindowSystem();
    platform::ClearRecordedBeeps();
    TemplateBuilder b(kPopup, 0, 0, 200, 100, "Enter");
    b.Font(8, "MS Sans Serif")
        .Item(Ordinal(kEdit), "", 11, WS_TABSTOP, 5, 5, 80, 12)
        .Item(Ordinal(kButton), "Five", 5, c.defaultStyle | WS_TABSTOP, 5, 30, 50, 14)
        .Item(Ordinal(kButton), "Six", 6, BS_PUSHBUTTON | WS_TABSTOP, 60, 30, 50, 14);
    HWND dlg = Create(b);
    SetFocus(GetDlgItem(dlg, c.focus));
    Recording().clear();
    Key(dlg, VK_RETURN);
    std::vector<std::pair<int, int>> commands = Commands();
    if (c.command) {
      ASSERT_EQ(commands.size(), 1u);
      EXPECT_EQ(commands[0].first, c.command);
    } else {
      EXPECT_TRUE(commands.empty());
    }
    EXPECT_EQ(platform::RecordedBeeps().size(), c.beeps);
    // Eight bytes suffice because the edit is expected to stay empty.
    char text[8];
    GetDlgItemTextA(dlg, 11, text, sizeof text);
    EXPECT_STREQ(text, "") << "Enter is not typed into a single-line edit";
  }
}

TEST_F(DialogKeyboardTest, EscapeIsTheCancelCommand) {
  TemplateBuilder b(kPopup, 0, 0, 200, 100, "Esc");
  b.Font(8, "MS Sans Serif").Item(Ordinal(kEdit), "", 11, WS_TABSTOP, 5, 5, 80, 12);
  HWND dlg = Create(b);
  SetFocus(GetDlgItem(dlg, 11));
  Recording().clear();
  // Escape yields IDCANCEL even though the dialog has no control with that id.
  Key(dlg, VK_ESCAPE);
  ASSERT_EQ(Commands().size(), 1u);
  EXPECT_EQ(Commands()[0].first, IDCANCEL);
}

TEST_F(DialogKeyboardTest, MnemonicsWithAltAlwaysAndWithoutWhereNoControlTakesCharacters) {
  TemplateBuilder b(kPopup, 0, 0, 200, 100, "Mnemonics");
  b.Font(8, "MS Sans Serif")
      .Item(Ordinal(kStatic), "&Name:", 10, SS_LEFT, 5, 5, 40, 8)
      .Item(Ordinal(kEdit), "", 11, WS_TABSTOP, 50, 5, 80, 12)
      .Item(Ordinal(kButton), "&Apply", 7, BS_PUSHBUTTON | WS_TABSTOP, 5, 30, 50, 14)
      .Item(Ordinal(kButton), "&Remember", 8, BS_AUTOCHECKBOX | WS_TABSTOP, 5, 50, 60, 10)
      .Item(Ordinal(kButton), "Save && go", 9, BS_PUSHBUTTON | WS_TABSTOP, 60, 30, 50, 14)
      .Item(Ordinal(kButton), "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 140, 80, 50, 14);
  HWND dlg = Create(b);

  // With a button focused, plain letters are taken as mnemonics.
  SetFocus(GetDlgItem(dlg, IDOK));
  Recording().clear();
  Key(dlg, 'A');
  EXPECT_TRUE(Commanded(7)) << "a plain letter on a button is a mnemonic";

  Recording().clear();
  Key(dlg, 'R');
  EXPECT_TRUE(Commanded(8));
  // The checkbox mnemonic both sends the click and toggles the check.
  EXPECT_EQ(IsDlgButtonChecked(dlg, 8), BST_CHECKED);

  Recording().clear();
  // The only G follows a doubled ampersand, which is literal text, so no control answers it.
  Key(dlg, 'G');
  EXPECT_FALSE(Commanded(9)) << "&& is a literal ampersand, not a mnemonic";

  SetFocus(GetDlgItem(dlg, 11));
  Recording().clear();
  // The focused edit takes the plain letter as text, lowercase since no Shift is held.
  Key(dlg, 'A');
  EXPECT_FALSE(Commanded(7)) << "an edit takes the letter";
  char text[8];
  GetDlgItemTextA(dlg, 11, text, sizeof text);
  EXPECT_STREQ(text, "a");
  Key(dlg, 'A', true);
  EXPECT_TRUE(Commanded(7)) << "Alt makes it a mnemonic";

  SetFocus(GetDlgItem(dlg, IDOK));
  // "&Name:" belongs to a label that cannot take focus, so the focus goes to edit 11 after it.
  Key(dlg, 'N', true);
  EXPECT_EQ(FocusId(), 11) << "a label's mnemonic moves to the control after it";
}

TEST_F(DialogKeyboardTest, FocusedPushButtonShowsAsDefaultUntilFocusLeavesTheButtons) {
  TemplateBuilder b(kPopup, 0, 0, 200, 100, "Default look");
  b.Font(8, "MS Sans Serif")
      .Item(Ordinal(kEdit), "", 11, WS_TABSTOP, 5, 5, 80, 12)
      .Item(Ordinal(kButton), "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 5, 30, 50, 14)
      .Item(Ordinal(kButton), "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 60, 30, 50, 14);
  HWND dlg = Create(b);
  // The default look is carried in the button type bits, BS_DEFPUSHBUTTON versus BS_PUSHBUTTON.
  auto type = [&](int id) { return GetWindowLongA(GetDlgItem(dlg, id), GWL_STYLE) & BS_TYPEMASK; };
  SetFocus(GetDlgItem(dlg, 11));
  const struct {
    int focus;
    LONG ok, cancel;
  } steps[] = {{IDOK, BS_DEFPUSHBUTTON, BS_PUSHBUTTON},
               {IDCANCEL, BS_PUSHBUTTON, BS_DEFPUSHBUTTON},
               {11, BS_DEFPUSHBUTTON, BS_PUSHBUTTON}};
  for (const auto& s : steps) {
    Key(dlg, VK_TAB);
    ASSERT_EQ(FocusId(), s.focus);
    EXPECT_EQ(type(IDOK), s.ok) << s.focus;
    EXPECT_EQ(type(IDCANCEL), s.cancel) << s.focus;
  }
  // The default id stays IDOK throughout: low word the id, high word DC_HASDEFID.
  EXPECT_EQ(SendMessageA(dlg, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
}

TEST_F(DialogKeyboardTest, SpaceClicksTheFocusedButton) {
  TemplateBuilder b(kPopup, 0, 0, 200, 100, "Space");
  b.Font(8, "MS Sans Serif")
      .Item(Ordinal(kButton), "Go", 40, BS_PUSHBUTTON | WS_TABSTOP, 5, 30, 50, 14)
      .Item(Ordinal(kButton), "Check", 41, BS_AUTOCHECKBOX | WS_TABSTOP, 5, 50, 50, 10);
  HWND dlg = Create(b);
  SetFocus(GetDlgItem(dlg, 40));
  Recording().clear();
  // Space on a push button sends its click.
  Key(dlg, VK_SPACE);
  EXPECT_TRUE(Commanded(40));
  SetFocus(GetDlgItem(dlg, 41));
  // On the checkbox each Space toggles the check: checked, then unchecked.
  Key(dlg, VK_SPACE);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 41), BST_CHECKED);
  Key(dlg, VK_SPACE);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 41), BST_UNCHECKED);
}

}  // namespace
}  // namespace quendel_test
