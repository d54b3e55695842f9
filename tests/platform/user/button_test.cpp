// The "Button" control: clicks, check states, radio groups, owner drawing, the pressed
// look and its pixels.
#include <gtest/gtest.h>

#include "tests/platform/user/ui_test_support.h"

namespace quendel_test {
namespace {

// The popup style every dialog here is built with; WS_VISIBLE shows the dialog as soon as it is
// created, so its controls are painted and can take mouse input.
constexpr DWORD kPopup = WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE;

// Fixture that builds dialogs from in-memory templates with RecordingProc as the dialog procedure;
// Recording() is emptied before each check so that Clicks and the draw lists count only what a
// step caused.
class ButtonTest : public UiTest {
 protected:
  // Pumps the creation messages and only then clears the recording, so notifications sent while
  // the controls were created never show up in a test's counts.
  HWND Create(TemplateBuilder& b) {
    HWND dlg = CreateDialogIndirectParamA(nullptr, b.Get(), nullptr, RecordingProc, 0);
    EXPECT_NE(dlg, nullptr);
    Pump(dlg);
    Recording().clear();
    return dlg;
  }
  // Number of BN_CLICKED notifications recorded for control id since the recording was last
  // cleared.
  int Clicks(int id) { return CountCommands(id, BN_CLICKED); }
};

// Two groups of auto radio buttons, split by WS_GROUP at 21 and at 31. Clicking one button must
// check it, uncheck its group siblings, leave the other group's check alone and send exactly one
// BN_CLICKED.
TEST_F(ButtonTest, AutoRadioButtonsCheckOneOfTheirGroup) {
  TemplateBuilder b(kPopup, 0, 0, 200, 120, "Radios");
  b.Font(8, "MS Sans Serif")
      .Item(Ordinal(kButton), "a", 21, BS_AUTORADIOBUTTON | WS_GROUP, 5, 5, 60, 10)
      .Item(Ordinal(kButton), "b", 22, BS_AUTORADIOBUTTON, 5, 20, 60, 10)
      .Item(Ordinal(kButton), "c", 23, BS_AUTORADIOBUTTON, 5, 35, 60, 10)
      .Item(Ordinal(kButton), "x", 31, BS_AUTORADIOBUTTON | WS_GROUP, 80, 5, 60, 10)
      .Item(Ordinal(kButton), "y", 32, BS_AUTORADIOBUTTON, 80, 20, 60, 10);
  HWND dlg = Create(b);
  // Checking 31 first lets every step show that clicks in the first group leave the second group's
  // check in place.
  CheckDlgButton(dlg, 31, BST_CHECKED);
  const struct {
    int click;
    int checked;
  } steps[] = {{21, 21}, {23, 23}, {22, 22}, {22, 22}};
  for (const auto& s : steps) {
    // Cleared per step so Clicks counts only this step's BM_CLICK.
    Recording().clear();
    SendDlgItemMessageA(dlg, s.click, BM_CLICK, 0, 0);
    for (int id : {21, 22, 23}) EXPECT_EQ(IsDlgButtonChecked(dlg, id), id == s.checked ? BST_CHECKED : BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 31), BST_CHECKED) << "another group is left alone";
    EXPECT_EQ(Clicks(s.click), 1);
  }
  // A real click does the same.
  RECT rc{};
  GetClientRect(GetDlgItem(dlg, 23), &rc);
  // Five pixels from the left at half the client height is a point inside button 23, reached
  // through mouse input rather than BM_CLICK.
  Click(GetDlgItem(dlg, 23), 5, rc.bottom / 2);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 23), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 22), BST_UNCHECKED);
}

// Each check-box style is clicked three times by BM_CLICK and its state is read after every click;
// then BM_SETCHECK is tried with states the style may not hold.
TEST_F(ButtonTest, CheckBoxStates) {
  TemplateBuilder b(kPopup, 0, 0, 200, 120, "Checks");
  b.Font(8, "MS Sans Serif")
      .Item(Ordinal(kButton), "auto", 1, BS_AUTOCHECKBOX, 5, 5, 60, 10)
      .Item(Ordinal(kButton), "three", 2, BS_AUTO3STATE, 5, 20, 60, 10)
      .Item(Ordinal(kButton), "plain", 3, BS_CHECKBOX, 5, 35, 60, 10)
      .Item(Ordinal(kButton), "push", 4, BS_PUSHBUTTON, 5, 50, 60, 14);
  HWND dlg = Create(b);
  // For example the three-state box goes unchecked, checked, indeterminate, unchecked, while
  // BS_CHECKBOX and the push button never change their state on a click.
  const struct {
    int id;
    UINT after[3];  // state after one, two and three clicks
  } cases[] = {{1, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
               {2, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}},
               {3, {BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED}},
               {4, {BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED}}};
  for (const auto& c : cases)
    for (UINT expected : c.after) {
      SendDlgItemMessageA(dlg, c.id, BM_CLICK, 0, 0);
      EXPECT_EQ(IsDlgButtonChecked(dlg, c.id), expected) << c.id;
    }
  // The recording is not cleared inside the loop, so this counts all three clicks on box 3: a
  // plain check box notifies every click although its state never changes.
  EXPECT_EQ(Clicks(3), 3) << "a plain check box only tells";
  SendDlgItemMessageA(dlg, 3, BM_SETCHECK, BST_INDETERMINATE, 0);
  // BST_INDETERMINATE sent to a two-state box reads back as BST_CHECKED.
  EXPECT_EQ(IsDlgButtonChecked(dlg, 3), BST_CHECKED) << "two-state boxes have no third state";
  SendDlgItemMessageA(dlg, 2, BM_SETCHECK, BST_INDETERMINATE, 0);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 2), BST_INDETERMINATE);
  SendDlgItemMessageA(dlg, 4, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 4), BST_UNCHECKED) << "push buttons have no check";
}

// A mouse press shows BST_PUSHED and takes focus; a release outside the button clears the pushed
// look without BN_CLICKED, and only a press and release inside count as a click.
TEST_F(ButtonTest, PressedWhileHeldAndClickedOnlyWhenReleasedInside) {
  TemplateBuilder b(kPopup, 0, 0, 200, 120, "Press");
  b.Font(8, "MS Sans Serif").Item(Ordinal(kButton), "Go", 7, BS_PUSHBUTTON | WS_TABSTOP, 5, 5, 50, 14);
  HWND dlg = Create(b);
  HWND go = GetDlgItem(dlg, 7);
  Mouse(go, 10, 10, true);
  EXPECT_TRUE(SendMessageA(go, BM_GETSTATE, 0, 0) & BST_PUSHED);
  EXPECT_EQ(GetFocus(), go);
  Mouse(go, 200, 10, false);  // released outside
  EXPECT_FALSE(SendMessageA(go, BM_GETSTATE, 0, 0) & BST_PUSHED);
  EXPECT_EQ(Clicks(7), 0);
  Click(go, 10, 10);
  EXPECT_EQ(Clicks(7), 1);

  // Disabling after one counted click lets the next check show the count staying at 1.
  EnableWindow(go, FALSE);
  SendMessageA(go, BM_CLICK, 0, 0);
  EXPECT_EQ(Clicks(7), 1) << "a disabled button ignores BM_CLICK";
}

// An owner-drawn button has its dialog paint it through WM_DRAWITEM. The first full paint must
// describe this button, and then press, release, focus loss and disabling must each give a draw
// with the matching action and state bits.
TEST_F(ButtonTest, OwnerDrawnButtonIsDrawnByItsParentWithItsState) {
  TemplateBuilder b(kPopup, 0, 0, 200, 120, "Owner");
  b.Font(8, "MS Sans Serif")
      .Item(Ordinal(kButton), "MINIMUM", 1019, BS_OWNERDRAW | WS_TABSTOP, 13, 18, 27, 25)
      .Item(Ordinal(kButton), "other", 5, BS_PUSHBUTTON | WS_TABSTOP, 100, 18, 40, 14);
  HWND dlg = Create(b);
  HWND button = GetDlgItem(dlg, 1019);
  // Invalidating and pumping forces a fresh paint, so Draws holds at least one WM_DRAWITEM for the
  // button.
  InvalidateRect(button, nullptr, TRUE);
  Pump();
  std::vector<DRAWITEMSTRUCT> draws = Draws();
  ASSERT_FALSE(draws.empty());
  EXPECT_EQ(draws.back().CtlType, static_cast<UINT>(ODT_BUTTON));
  EXPECT_EQ(draws.back().CtlID, 1019u);
  EXPECT_EQ(draws.back().hwndItem, button);
  EXPECT_EQ(draws.back().itemAction, static_cast<UINT>(ODA_DRAWENTIRE));
  RECT rc{};
  GetClientRect(button, &rc);
  // rcItem spans the whole client area, checked by its right edge.
  EXPECT_EQ(draws.back().rcItem.right, rc.right);

  // Each step runs its action and then reads the last recorded draw. A press selects and focuses,
  // a release keeps only focus, moving focus to button 5 is a focus-only draw with no bits, and
  // disabling redraws the whole button with ODS_DISABLED.
  const struct {
    const char* what;
    std::function<void()> act;
    UINT action;
    UINT state;  // of ODS_SELECTED | ODS_FOCUS | ODS_DISABLED
  } steps[] = {
      {"press", [&] { Mouse(button, 5, 5, true); }, ODA_SELECT, ODS_SELECTED | ODS_FOCUS},
      {"release", [&] { Mouse(button, 5, 5, false); }, ODA_SELECT, ODS_FOCUS},
      {"focus leaves", [&] { SetFocus(GetDlgItem(dlg, 5)); }, ODA_FOCUS, 0},
      {"disabled", [&] { EnableWindow(button, FALSE); Pump(); }, ODA_DRAWENTIRE, ODS_DISABLED},
  };
  for (const auto& s : steps) {
    Recording().clear();
    s.act();
    draws = Draws();
    ASSERT_FALSE(draws.empty()) << s.what;
    EXPECT_EQ(draws.back().itemAction, s.action) << s.what;
    // Only the three listed bits are compared, so any other state bits the draw carries do not
    // matter.
    EXPECT_EQ(draws.back().itemState & (ODS_SELECTED | ODS_FOCUS | ODS_DISABLED), s.state) << s.what;
  }
}

// A double click is reported as BN_DOUBLECLICKED by the owner-drawn and radio buttons but not by
// the push button; all three still report at least one BN_CLICKED.
TEST_F(ButtonTest, DoubleClicksAreToldForRadioAndOwnerDrawnButtons) {
  TemplateBuilder b(kPopup, 0, 0, 200, 120, "Double");
  b.Font(8, "MS Sans Serif")
      .Item(Ordinal(kButton), "owner", 1, BS_OWNERDRAW, 5, 5, 40, 20)
      .Item(Ordinal(kButton), "radio", 2, BS_RADIOBUTTON, 5, 40, 60, 10)
      .Item(Ordinal(kButton), "push", 3, BS_PUSHBUTTON, 80, 5, 40, 14);
  HWND dlg = Create(b);
  const struct {
    int id;
    bool told;
  } cases[] = {{1, true}, {2, true}, {3, false}};
  for (const auto& c : cases) {
    Recording().clear();
    DoubleClick(GetDlgItem(dlg, c.id), 3, 3);
    bool told = false;
    // Scans every recorded command for this control's BN_DOUBLECLICKED.
    for (auto [id, code] : Commands()) told |= id == c.id && code == BN_DOUBLECLICKED;
    EXPECT_EQ(told, c.told) << c.id;
    // At least one rather than exactly one, so the count holds whether or not the second click of
    // the pair also gives BN_CLICKED.
    EXPECT_GE(Clicks(c.id), 1) << c.id;
  }
}

// Reads screen pixels of the painted buttons. The default button's left edge is in the
// window-frame color and the plain button's is not; the plain button's right edge is in the dark
// shadow color and a point inside it is in the face color.
TEST_F(ButtonTest, DefaultPushButtonHasItsDarkFrame) {
  TemplateBuilder b(kPopup, 0, 0, 200, 120, "Look");
  b.Font(8, "MS Sans Serif")
      .Item(Ordinal(kButton), "OK", IDOK, BS_DEFPUSHBUTTON, 5, 5, 50, 14)
      .Item(Ordinal(kButton), "Cancel", IDCANCEL, BS_PUSHBUTTON, 60, 5, 50, 14);
  HWND dlg = Create(b);
  // Converts a point in a button's client coordinates to screen coordinates before the pixel is
  // read.
  auto pixel = [&](int id, int x, int y) {
    POINT p{x, y};
    ClientToScreen(GetDlgItem(dlg, id), &p);
    return ScreenPixel(p.x, p.y);
  };
  RECT rc{};
  // Both buttons are 50 by 14 dialog units, so the OK button's client rectangle serves for Cancel
  // too.
  GetClientRect(GetDlgItem(dlg, IDOK), &rc);
  EXPECT_EQ(pixel(IDOK, 0, rc.bottom / 2), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_NE(pixel(IDCANCEL, 0, rc.bottom / 2), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(pixel(IDCANCEL, rc.right - 1, rc.bottom / 2), GetSysColor(COLOR_3DDKSHADOW));
  // (6, 5) lies inside the face, past the lines of the border.
  EXPECT_EQ(pixel(IDCANCEL, 6, 5), GetSysColor(COLOR_BTNFACE)) << "the face";
}

}  // namespace
}  // namespace quendel_test
