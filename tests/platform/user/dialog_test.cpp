// Dialogs: creation from templates, dialog units, initialisation, the dialog class's
// default processing, modal loops and the application's dialog colours.
#include <gtest/gtest.h>

#include "tests/platform/user/ui_test_support.h"

namespace quendel_test {
namespace {

// Popup style shared by the dialogs here: WS_VISIBLE makes CreateDialogIndirectParamA show each
// dialog without a ShowWindow call.
constexpr DWORD kPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;

// Returns a control's rectangle in the dialog's client coordinates. GetWindowRect yields screen
// coordinates, and MapWindowPoints then converts both corners, read as two POINTs, into the
// dialog's client space.
RECT ControlRect(HWND dialog, int id) {
  RECT r{};
  HWND control = GetDlgItem(dialog, id);
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

class DialogTest : public UiTest {};

// The template measures 280 x 154 dialog units in MS Sans Serif 8. Every expected pixel value here
// follows x*6/4 and y*13/8, rounded to nearest: 280*6/4 = 420 and 154*13/8 = 250.25, so the client
// area is 420 x 250.
TEST_F(DialogTest, TemplatePlacesClientAreaAndControlsInDialogUnits) {
  TemplateBuilder b(kPopup, 0, 0, 280, 154, "Units");
  b.Font(8, "MS Sans Serif")
      .Item(Ordinal(kButton), "Next >", 1020, BS_DEFPUSHBUTTON | WS_TABSTOP, 136, 7, 50, 14)
      .Item(Ordinal(kStatic), "text", 100, SS_LEFT, 10, 12, 131, 48)
      .Item(Ordinal(kEdit), "", 101, WS_BORDER | WS_TABSTOP, 43, 49, 170, 12);
  HWND dlg = CreateDialogIndirectParamA(nullptr, b.Get(), nullptr, RecordingProc, 0);
  ASSERT_NE(dlg, nullptr);
  RECT client{};
  GetClientRect(dlg, &client);
  EXPECT_EQ(client.right, 420);
  EXPECT_EQ(client.bottom, 250);

  // Width and height are converted apart from the origin and then added to it. So the edit's
  // bottom is 80 + round(12*13/8) = 80 + 20 = 100, not round(61*13/8) = 99, and the button's right
  // is 204 + 50*6/4 = 279.
  const struct {
    int id;
    RECT expected;
  } cases[] = {
      {1020, {204, 11, 279, 34}},
      {100, {15, 20, 212, 98}},
      {101, {65, 80, 320, 100}},
  };
  for (const auto& c : cases) {
    RECT r = ControlRect(dlg, c.id);
    EXPECT_EQ(r.left, c.expected.left) << c.id;
    EXPECT_EQ(r.top, c.expected.top) << c.id;
    EXPECT_EQ(r.right, c.expected.right) << c.id;
    EXPECT_EQ(r.bottom, c.expected.bottom) << c.id;
  }
  // Edit controls of dialogs get the sunken 3-D edge in place of the flat border.
  HWND edit = GetDlgItem(dlg, 101);
  EXPECT_FALSE(GetWindowLongA(edit, GWL_STYLE) & WS_BORDER);
  EXPECT_TRUE(GetWindowLongA(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);

  RECT units{0, 0, 280, 154};
  // MapDialogRect scales the same way as creation, so the template's own size maps back to the
  // client extent checked above.
  ASSERT_TRUE(MapDialogRect(dlg, &units));
  EXPECT_EQ(units.right, 420);
  EXPECT_EQ(units.bottom, 250);
  RECT notDialog{0, 0, 4, 8};
  // The edit is not a dialog, so it has no dialog units and MapDialogRect refuses it.
  EXPECT_FALSE(MapDialogRect(edit, &notDialog));
}

// With no font in the template the system font's base units, 8 x 16, apply. So 100 x 50 units
// become 100*8/4 = 200 by 50*16/8 = 100 pixels.
TEST_F(DialogTest, WithoutAFontTheSystemFontsUnitsApply) {
  TemplateBuilder b(kPopup, 0, 0, 100, 50, "System font");
  HWND dlg = CreateDialogIndirectParamA(nullptr, b.Get(), nullptr, RecordingProc, 0);
  ASSERT_NE(dlg, nullptr);
  RECT client{};
  GetClientRect(dlg, &client);
  EXPECT_EQ(client.right, 200);
  EXPECT_EQ(client.bottom, 100);
  EXPECT_EQ(GetDialogBaseUnits(), MAKELONG(8, 16));
}

TEST_F(DialogTest, FontComesBeforeInitDialogAndReachesEveryControl) {
  TemplateBuilder b(kPopup, 0, 0, 200, 100, "Init");
  b.Font(8, "MS Sans Serif")
      .Item(Ordinal(kStatic), "&Name:", 10, SS_LEFT, 5, 5, 40, 8)
      .Item(Ordinal(kEdit), "abc", 11, WS_TABSTOP, 50, 5, 80, 12)
      .Item(Ordinal(kButton), "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 140, 80, 50, 14);
  HWND dlg = CreateDialogIndirectParamA(nullptr, b.Get(), nullptr, RecordingProc, 1234);
  ASSERT_NE(dlg, nullptr);
  // -1 marks a message not seen. Only the first WM_SETFONT is kept, because the order check below
  // needs the earliest one.
  int setFont = -1, init = -1;
  for (size_t i = 0; i < Recording().size(); ++i) {
    if (Recording()[i].msg == WM_SETFONT && setFont < 0) setFont = static_cast<int>(i);
    if (Recording()[i].msg == WM_INITDIALOG) {
      init = static_cast<int>(i);
      // The static lacks WS_TABSTOP, so the first tab stop, which WM_INITDIALOG's wParam names, is
      // the edit with id 11. lParam carries the 1234 passed at creation.
      EXPECT_EQ(reinterpret_cast<HWND>(Recording()[i].wp), GetDlgItem(dlg, 11)) << "first tab stop";
      EXPECT_EQ(Recording()[i].lp, 1234);
    }
  }
  ASSERT_GE(setFont, 0);
  ASSERT_GE(init, 0);
  EXPECT_LT(setFont, init);
  LRESULT font = SendMessageA(dlg, WM_GETFONT, 0, 0);
  EXPECT_NE(font, 0);
  // Each control answers WM_GETFONT with the very handle the dialog holds, which proves the
  // template font reached all three.
  for (int id : {10, 11, IDOK}) EXPECT_EQ(SendDlgItemMessageA(dlg, id, WM_GETFONT, 0, 0), font) << id;
}

TEST_F(DialogTest, InitDialogAnswerDecidesTheFocus) {
  for (INT_PTR answer : {TRUE, FALSE}) {
    // Each pass starts from a fresh window system so the first pass's dialog and focus cannot leak
    // into the second. InitAnswer() is set before creation because WM_INITDIALOG arrives during
    // CreateDialogIndirectParamA.
    platform::ResetWindowSystem();
    InitAnswer() = answer;
    TemplateBuilder b(kPopup, 0, 0, 200, 100, "Focus");
    b.Font(8, "MS Sans Serif")
        .Item(Ordinal(kStatic), "label", 10, SS_LEFT, 5, 5, 40, 8)
        .Item(Ordinal(kEdit), "hello", 11, WS_TABSTOP, 50, 5, 80, 12)
        .Item(Ordinal(kButton), "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 140, 80, 50, 14);
    HWND dlg = CreateDialogIndirectParamA(nullptr, b.Get(), nullptr, RecordingProc, 0);
    ASSERT_NE(dlg, nullptr);
    Pump(dlg);
    HWND edit = GetDlgItem(dlg, 11);
    if (answer) {
      EXPECT_EQ(GetFocus(), edit);
      // Both outputs start at 9 so a call that wrote nothing would fail. "hello" has five
      // characters, so a full selection reads 0 to 5.
      DWORD from = 9, to = 9;
      SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
      EXPECT_EQ(from, 0u);
      EXPECT_EQ(to, 5u) << "the dialog manager selects the text of an edit it focuses";
    } else {
      // With FALSE the dialog manager leaves focus alone; only the edit's lack of focus is
      // checked, not where focus went.
      EXPECT_NE(GetFocus(), edit);
    }
  }
}

TEST_F(DialogTest, ChildDialogWithDialogControlStyleIsAControlParent) {
  HWND parent = CreateParentWindow();
  // DS_CONTROL with WS_CHILD makes the dialog a child of parent. The dialog manager must add
  // WS_EX_CONTROLPARENT itself, since the template asks only for visibility.
  TemplateBuilder b(DS_CONTROL | WS_CHILD | WS_VISIBLE, 0, 0, 280, 26, "");
  b.Font(8, "MS Sans Serif").Item(Ordinal(kButton), "Next >", 1020, BS_DEFPUSHBUTTON | WS_TABSTOP, 136, 7, 50, 14);
  HWND bar = CreateDialogIndirectParamA(nullptr, b.Get(), parent, RecordingProc, 0);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(GetParent(bar), parent);
  EXPECT_TRUE(GetWindowLongA(bar, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
  EXPECT_TRUE(IsWindowVisible(bar));
}

TEST_F(DialogTest, CloseBecomesTheCancelCommandUnlessCancelIsDisabled) {
  for (bool disabled : {false, true}) {
    platform::ResetWindowSystem();
    // Recorded messages and beeps are cleared on each pass so the counts below cover only this
    // pass's WM_CLOSE.
    Recording().clear();
    platform::ClearRecordedBeeps();
    TemplateBuilder b(kPopup, 0, 0, 200, 100, "Close");
    b.Font(8, "MS Sans Serif")
        .Item(Ordinal(kButton), "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | (disabled ? WS_DISABLED : 0), 5,
              5, 50, 14);
    HWND dlg = CreateDialogIndirectParamA(nullptr, b.Get(), nullptr, RecordingProc, 0);
    ASSERT_NE(dlg, nullptr);
    // The dialog's default processing turns WM_CLOSE into a BN_CLICKED command from IDCANCEL while
    // that button is enabled. With the button disabled the expected result is one beep and no
    // command.
    SendMessageA(dlg, WM_CLOSE, 0, 0);
    Pump(dlg);
    bool cancelled = false;
    // Commands() yields (id, code) pairs; any IDCANCEL click counts.
    for (auto [id, code] : Commands()) cancelled |= id == IDCANCEL && code == BN_CLICKED;
    EXPECT_EQ(cancelled, !disabled);
    EXPECT_EQ(platform::RecordedBeeps().size(), disabled ? 1u : 0u);
    EXPECT_TRUE(IsWindow(dlg)) << "closing a dialog does not destroy it by itself";
  }
}

TEST_F(DialogTest, DefaultPushButtonIdFollowsTemplateAndSetDefId) {
  TemplateBuilder b(kPopup, 0, 0, 200, 100, "Default");
  b.Font(8, "MS Sans Serif")
      .Item(Ordinal(kButton), "A", 5, BS_DEFPUSHBUTTON | WS_TABSTOP, 5, 5, 50, 14)
      .Item(Ordinal(kButton), "B", 6, BS_PUSHBUTTON | WS_TABSTOP, 60, 5, 50, 14);
  HWND dlg = CreateDialogIndirectParamA(nullptr, b.Get(), nullptr, RecordingProc, 0);
  ASSERT_NE(dlg, nullptr);
  // DM_GETDEFID packs the id in the low word and DC_HASDEFID in the high word, so button 5, marked
  // BS_DEFPUSHBUTTON in the template, reads MAKELONG(5, DC_HASDEFID).
  EXPECT_EQ(SendMessageA(dlg, DM_GETDEFID, 0, 0), MAKELONG(5, DC_HASDEFID));
  SendMessageA(dlg, DM_SETDEFID, 6, 0);
  EXPECT_EQ(SendMessageA(dlg, DM_GETDEFID, 0, 0), MAKELONG(6, DC_HASDEFID));
  // Moving the default also swaps the styles: 5 drops to BS_PUSHBUTTON and 6 becomes
  // BS_DEFPUSHBUTTON. BS_TYPEMASK ignores the other style bits.
  EXPECT_EQ(GetWindowLongA(GetDlgItem(dlg, 5), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
  EXPECT_EQ(GetWindowLongA(GetDlgItem(dlg, 6), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);

  TemplateBuilder none(kPopup, 0, 0, 200, 100, "No default");
  none.Font(8, "MS Sans Serif").Item(Ordinal(kButton), "A", 5, BS_PUSHBUTTON, 5, 5, 50, 14);
  HWND plain = CreateDialogIndirectParamA(nullptr, none.Get(), nullptr, RecordingProc, 0);
  // With no BS_DEFPUSHBUTTON in the template the answer is 0, not an id lacking the flag.
  EXPECT_EQ(SendMessageA(plain, DM_GETDEFID, 0, 0), 0);
}

TEST_F(DialogTest, DialogItemHelpers) {
  TemplateBuilder b(kPopup, 0, 0, 200, 100, "Items");
  b.Font(8, "MS Sans Serif")
      .Item(Ordinal(kEdit), "", 11, WS_TABSTOP, 5, 5, 80, 12)
      .Item(Ordinal(kButton), "one", 21, BS_RADIOBUTTON | WS_GROUP, 5, 20, 50, 10)
      .Item(Ordinal(kButton), "two", 22, BS_RADIOBUTTON, 5, 30, 50, 10)
      .Item(Ordinal(kButton), "three", 23, BS_RADIOBUTTON, 5, 40, 50, 10)
      .Item(Ordinal(kButton), "check", 30, BS_CHECKBOX, 5, 50, 50, 10);
  HWND dlg = CreateDialogIndirectParamA(nullptr, b.Get(), nullptr, RecordingProc, 0);
  ASSERT_NE(dlg, nullptr);

  // Each row gives the text, the signedness, the expected value and success. The rows show that
  // surrounding blanks are accepted and a minus sign only when signed. Trailing letters and empty
  // text fail. 4294967295 is the largest unsigned value and one more overflows, and 2147483648
  // overflows a signed int.
  const struct {
    const char* text;
    BOOL isSigned;
    UINT value;
    BOOL translated;
  } numbers[] = {
      {"42", FALSE, 42, TRUE},   {"  7 ", FALSE, 7, TRUE}, {"-5", TRUE, static_cast<UINT>(-5), TRUE},
      {"-5", FALSE, 0, FALSE},   {"12x", FALSE, 0, FALSE}, {"", FALSE, 0, FALSE},
      {"4294967295", FALSE, 4294967295u, TRUE}, {"4294967296", FALSE, 0, FALSE},
      {"2147483648", TRUE, 0, FALSE},
  };
  for (const auto& n : numbers) {
    SetDlgItemTextA(dlg, 11, n.text);
    // Starts at 2, neither TRUE nor FALSE, so a call that leaves the flag unset fails the check.
    BOOL translated = 2;
    EXPECT_EQ(GetDlgItemInt(dlg, 11, &translated, n.isSigned), n.value) << n.text;
    EXPECT_EQ(translated, n.translated) << n.text;
  }
  // Signed -12 is written as the three characters "-12", which the length check counts.
  SetDlgItemInt(dlg, 11, static_cast<UINT>(-12), TRUE);
  char text[16];
  EXPECT_EQ(GetDlgItemTextA(dlg, 11, text, sizeof text), 3u);
  EXPECT_STREQ(text, "-12");
  // An unknown id returns 0 and still writes an empty string into the buffer.
  EXPECT_EQ(GetDlgItemTextA(dlg, 999, text, sizeof text), 0u);
  EXPECT_STREQ(text, "");

  // CheckRadioButton checks 22 and clears the rest of 21..23, so switching to 23 unchecks 22.
  CheckRadioButton(dlg, 21, 23, 22);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 21), BST_UNCHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 22), BST_CHECKED);
  CheckRadioButton(dlg, 21, 23, 23);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 22), BST_UNCHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 23), BST_CHECKED);
  CheckDlgButton(dlg, 30, BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 30), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 999), BST_UNCHECKED);
}

// ---- Modal dialogs ----------------------------------------------------------------------

constexpr UINT kEndNow = WM_USER + 5;

// Global because a DLGPROC has no other way to report back to the test. Each modal test resets it
// before use.
struct ModalProbe {
  HWND owner = nullptr;
  HWND dialog = nullptr;
  bool ownerEnabledInside = true;
  bool shown = false;
};
ModalProbe probe;

INT_PTR CALLBACK EndLaterProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG:
      probe.dialog = hwnd;
      // Posting kEndNow defers EndDialog until the modal loop dispatches it. By then the dialog is
      // shown and its owner disabled, which are the states recorded.
      PostMessageA(hwnd, kEndNow, 0, 0);
      return TRUE;
    case kEndNow:
      probe.ownerEnabledInside = IsWindowEnabled(probe.owner) != FALSE;
      probe.shown = IsWindowVisible(hwnd) != FALSE;
      EndDialog(hwnd, 42);
      return TRUE;
    default:
      return FALSE;
  }
}

INT_PTR CALLBACK EndAtOnceProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    probe.dialog = hwnd;
    // Ending during WM_INITDIALOG comes before the modal loop would show the dialog. So no
    // WM_SHOWWINDOW with a nonzero wParam arrives, and shown stays false.
    EndDialog(hwnd, 17);
    return TRUE;
  }
  if (msg == WM_SHOWWINDOW && wp) probe.shown = true;
  return FALSE;
}

// Leaves out WS_VISIBLE so any showing comes from DialogBoxIndirectParamA itself. Each caller gets
// its own builder by value.
TemplateBuilder SmallModal(const char* title) {
  TemplateBuilder b(WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, 100, 50, title);
  b.Font(8, "MS Sans Serif").Item(Ordinal(kButton), "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 25, 30, 50, 14);
  return b;
}

TEST_F(DialogTest, ModalDialogDisablesItsOwnerAndReturnsTheEndResultAfterDestruction) {
  probe = ModalProbe{};
  probe.owner = CreateParentWindow();
  TemplateBuilder b = SmallModal("Modal");
  // Blocks in the modal loop until EndLaterProc calls EndDialog. The 42 comes back only after the
  // dialog is destroyed, as the checks after it show.
  INT_PTR result = DialogBoxIndirectParamA(nullptr, b.Get(), probe.owner, EndLaterProc, 0);
  EXPECT_EQ(result, 42);
  EXPECT_FALSE(probe.ownerEnabledInside);
  EXPECT_TRUE(probe.shown) << "a modal dialog is shown even without WS_VISIBLE";
  EXPECT_TRUE(IsWindowEnabled(probe.owner));
  EXPECT_FALSE(IsWindow(probe.dialog));
  EXPECT_FALSE(platform::InModalLoop());
}

TEST_F(DialogTest, EndDialogDuringInitDialogNeverShowsTheDialog) {
  probe = ModalProbe{};
  probe.shown = false;
  TemplateBuilder b = SmallModal("Gone");
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, b.Get(), nullptr, EndAtOnceProc, 0), 17);
  EXPECT_FALSE(probe.shown);
  EXPECT_FALSE(IsWindow(probe.dialog));
}

TEST_F(DialogTest, MissingOrDamagedTemplatesFail) {
  // Resource 9999 does not exist: DialogBoxParamA answers -1 and CreateDialogParamA nullptr, with
  // ERROR_RESOURCE_NAME_NOT_FOUND set.
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(9999), nullptr, EndLaterProc, 0), -1);
  EXPECT_EQ(CreateDialogParamA(nullptr, MAKEINTRESOURCEA(9999), nullptr, EndLaterProc, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(CreateDialogIndirectParamA(nullptr, nullptr, nullptr, EndLaterProc, 0), nullptr);
  // A window created and destroyed at once leaves a handle that no longer names a window. As owner
  // it makes DialogBoxIndirectParamA answer 0 with ERROR_INVALID_WINDOW_HANDLE.
  HWND gone = CreateParentWindow();
  DestroyWindow(gone);
  TemplateBuilder ok = SmallModal("Orphan");
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, ok.Get(), gone, EndLaterProc, 0), 0) << "an invalid parent answers 0";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  // The template's only item names a class that was never registered.
  TemplateBuilder b = TemplateBuilder(kPopup, 0, 0, 10, 10, "x").Item(Named("NoSuchClass"), "", 1, 0, 0, 0, 5, 5);
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, b.Get(), nullptr, EndLaterProc, 0), -1)
      << "a control that cannot be created fails the dialog";
}

// A modal dialog whose handler pumps messages itself, and inside that loop opens a
// second modal dialog; each ends with its own result, in order.
std::vector<std::string> events;
// Set by OuterProc once the inner dialog returns; the pumping loop checks it after each dispatched
// message.
bool innerDone = false;

INT_PTR CALLBACK InnerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    events.push_back("inner init");
    PostMessageA(hwnd, kEndNow, 0, 0);
    return TRUE;
  }
  if (msg == kEndNow) {
    events.push_back("inner end");
    EndDialog(hwnd, 7);
    return TRUE;
  }
  return FALSE;
}

INT_PTR CALLBACK OuterProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG:
      events.push_back("outer init");
      // Posting WM_USER + 1 runs the pumping loop after WM_INITDIALOG returns, from inside the
      // outer dialog's own modal loop.
      PostMessageA(hwnd, WM_USER + 1, 0, 0);
      return TRUE;
    case WM_USER + 1: {
      events.push_back("pumping");
      // The 10 ms timer gives the handler's own loop a message to dispatch. Its WM_TIMER opens the
      // inner dialog, so the inner modal loop runs nested inside this one.
      SetTimer(hwnd, 1, 10, nullptr);
      MSG m;
      // innerDone is tested as soon as the WM_TIMER dispatch returns, so the loop ends without
      // waiting for another message.
      while (!innerDone && GetMessageA(&m, nullptr, 0, 0)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
      }
      events.push_back("pumped");
      EndDialog(hwnd, 9);
      return TRUE;
    }
    case WM_TIMER: {
      // Killed first so a second WM_TIMER cannot open another inner dialog while this one runs.
      KillTimer(hwnd, 1);
      TemplateBuilder b = SmallModal("Inner");
      INT_PTR r = DialogBoxIndirectParamA(nullptr, b.Get(), hwnd, InnerProc, 0);
      events.push_back("inner returned " + std::to_string(r));
      innerDone = true;
      return TRUE;
    }
    default:
      return FALSE;
  }
}

TEST_F(DialogTest, ModalInsideAPumpingLoopInsideAModal) {
  events.clear();
  innerDone = false;
  TemplateBuilder b = SmallModal("Outer");
  INT_PTR r = DialogBoxIndirectParamA(nullptr, b.Get(), nullptr, OuterProc, 0);
  EXPECT_EQ(r, 9);
  // The inner dialog starts and ends between "pumping" and "pumped", and its 7 is reported before
  // the outer dialog ends with 9.
  std::vector<std::string> expected = {"outer init", "pumping",          "inner init", "inner end",
                                       "inner returned 7", "pumped"};
  EXPECT_EQ(events, expected);
}

// ---- Colours ----------------------------------------------------------------------------

TEST_F(DialogTest, ApplicationDialogColoursAreTheDefaultAnswers) {
  TemplateBuilder b(kPopup, 0, 0, 120, 60, "Colours");
  b.Font(8, "MS Sans Serif").Item(Ordinal(kStatic), "label", 10, SS_LEFT, 5, 5, 40, 8);
  for (bool custom : {false, true}) {
    platform::ResetWindowSystem();
    // The first pass checks the system defaults. The second checks the colours given to
    // SetDialogColors, background first and text second.
    if (custom)
      platform::SetDialogColors(RGB(0, 0, 128), RGB(255, 255, 0));
    else
      platform::ResetDialogColors();
    HWND dlg = CreateDialogIndirectParamA(nullptr, b.Get(), nullptr, RecordingProc, 0);
    ASSERT_NE(dlg, nullptr);
    HDC dc = GetDC(dlg);
    HBRUSH brush = reinterpret_cast<HBRUSH>(
        SendMessageA(dlg, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(GetDlgItem(dlg, 10))));
    LOGBRUSH lb{};
    ASSERT_TRUE(GetObjectA(brush, sizeof lb, &lb));
    COLORREF background = custom ? RGB(0, 0, 128) : GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(lb.lbColor, background);
    EXPECT_EQ(GetTextColor(dc), custom ? RGB(255, 255, 0) : GetSysColor(COLOR_WINDOWTEXT));
    // Edits keep the window colours.
    HBRUSH edit = reinterpret_cast<HBRUSH>(SendMessageA(dlg, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), 0));
    ASSERT_TRUE(GetObjectA(edit, sizeof lb, &lb));
    EXPECT_EQ(lb.lbColor, GetSysColor(COLOR_WINDOW));
    ReleaseDC(dlg, dc);

    RECT client{};
    GetClientRect(dlg, &client);
    // Three pixels in from the client's bottom-right corner, far from the label at 5,5 dialog
    // units, so only the erased background shows there.
    POINT corner{client.right - 3, client.bottom - 3};
    ClientToScreen(dlg, &corner);
    EXPECT_EQ(ScreenPixel(corner.x, corner.y), background) << "the dialog erases with its colour";
  }
}

}  // namespace
}  // namespace quendel_test
