// The window system as the automation sees it: the text dump, the foreground window and
// the steps carried out as input. The controls here are stand-ins of the test's own that
// answer the few control messages the automation uses.
#include <sstream>

#include "platform/user/desktop.h"
#include "tests/platform/user/window_fixture.h"

namespace quendel_test {
namespace {

using Strings = std::vector<std::string>;

// The message numbers the override answers and the tests pick out of the log; the two style values
// are OR'd into controls below to make one a checkbox and one a listbox that notifies its parent.
constexpr UINT kGetCheck = 0x00F0;
constexpr UINT kListFindExact = 0x01A2;
constexpr UINT kListSetSelection = 0x0186;
constexpr UINT kListGetSelection = 0x0188;
constexpr UINT kListGetText = 0x0189;
constexpr UINT kListGetTextLength = 0x018A;
constexpr UINT kEditSetSelection = 0x00B1;
constexpr DWORD kAutoCheckBox = 0x3;
constexpr DWORD kListNotify = 0x1;

// Every listbox answers with these items, whatever its window; index 1, "Beta", is the starting
// value of selection_.
const Strings kItems = {"Alpha", "Beta", "Gamma"};

class DesktopTest : public WindowTest {
 protected:
  // Each class used by MakeSetup and the tests is registered with LoggingProc, so messages to
  // those windows pass through the logging procedure the tests inspect.
  void SetUp() override {
    WindowTest::SetUp();
    for (const char* name : {"Button", "Edit", "ListBox", "Static", "#32770"}) {
      WNDCLASSA wc{};
      wc.lpfnWndProc = LoggingProc;
      wc.lpszClassName = name;
      // A failed registration stops the test here, with the class name in the failure message.
      ASSERT_TRUE(RegisterClassA(&wc)) << name;
    }
    // The stand-in controls: "check" is checked, a list has kItems with "Beta" selected.
    Override() = [this](HWND h, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
      // Only the control named "check" reports checked, which is why the dump marks control 2 and
      // no other button.
      if (m == kGetCheck) return NameOf(h) == "check" ? 1 : 0;
      // The selection is read from selection_ at each call, so the dump shows kItems[1], "Beta",
      // for listbox 5.
      if (m == kListGetSelection) return selection_;
      // kItems.at throws for an index past 2 instead of reading beyond the vector.
      if (m == kListGetTextLength) return static_cast<LRESULT>(kItems.at(w).size());
      if (m == kListGetText) {
        // The copy writes size() plus one bytes, so the caller must have sized the buffer from the
        // length message first.
        strcpy(reinterpret_cast<char*>(l), kItems.at(w).c_str());
        return static_cast<LRESULT>(kItems.at(w).size());
      }
      // Whole-string match returning the index or -1: "Gamma" gives 2, "Delta" gives -1, which the
      // Select test expects to fail.
      if (m == kListFindExact) {
        for (size_t i = 0; i < kItems.size(); ++i)
          if (kItems[i] == reinterpret_cast<const char*>(l)) return static_cast<LRESULT>(i);
        return -1;
      }
      // Any other message gets the window's normal handling.
      return std::nullopt;
    };
  }

  // Ids 1 to 6 plus a label with id -1; "No" (3) is disabled and "hidden" (4) lacks WS_VISIBLE,
  // which the dump and Click tests depend on.
  HWND MakeSetup() {
    HWND setup = Make("Setup", WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 20, 300, 200);
    Make("OK", WS_CHILD | WS_VISIBLE | 0x1, 10, 10, 60, 20, setup, 1, 0, "Button");
    Make("check", WS_CHILD | WS_VISIBLE | kAutoCheckBox, 10, 40, 60, 20, setup, 2, 0, "Button");
    Make("No", WS_CHILD | WS_VISIBLE | WS_DISABLED, 10, 70, 60, 20, setup, 3, 0, "Button");
    Make("hidden", WS_CHILD, 10, 100, 60, 20, setup, 4, 0, "Button");
    Make("list", WS_CHILD | WS_VISIBLE | kListNotify, 100, 10, 100, 100, setup, 5, 0, "ListBox");
    // The newline and quotes in this label exercise the escaping in the dump.
    Make("Line one\nLine \"two\"", WS_CHILD | WS_VISIBLE, 100, 120, 100, 30, setup, -1, 0, "Static");
    Make("edit", WS_CHILD | WS_VISIBLE, 100, 160, 100, 20, setup, 6, 0, "Edit");
    return setup;
  }

  // Bound once when the fixture is constructed; every test drives the same desktop object.
  platform::Desktop& desktop_ = platform::TheDesktop();
  // Index answered for kListGetSelection; 1 selects "Beta".
  LRESULT selection_ = 1;
};

// "Setup" is made last yet listed first, so windows come front to back; "Hidden" and the invisible
// child "hidden" are left out, and the listbox line shows its selected item rather than its window
// text.
TEST_F(DesktopTest, DumpListsVisibleWindowsInZOrderWithTheirControls) {
  Make("Back", WS_POPUP | WS_VISIBLE, 0, 0, 50, 40);
  Make("Hidden", WS_POPUP, 0, 0, 50, 40);
  MakeSetup();
  std::ostringstream out;
  desktop_.Dump(out);
  EXPECT_EQ(out.str(),
            "window \"Setup\" 10,20 300\xC3\x97"
            "200\n"
            "  control 1 button \"OK\"\n"
            "  control 2 checkbox \"check\" [checked]\n"
            "  control 3 button \"No\" [disabled]\n"
            "  control 5 listbox \"Beta\"\n"
            "  control -1 static \"Line one\\nLine \\\"two\\\"\"\n"
            "  control 6 edit \"edit\"\n"
            "window \"Back\" 0,0 50\xC3\x97"
            "40\n");
}

TEST_F(DesktopTest, ForegroundCaptionAndTexts) {
  // With no windows the caption is empty and no text counts as shown.
  EXPECT_EQ(desktop_.ForegroundCaption(), "");
  EXPECT_FALSE(desktop_.ForegroundShowsText("OK"));
  MakeSetup();
  EXPECT_EQ(desktop_.ForegroundCaption(), "Setup");
  const struct {
    const char* text;
    bool shown;
  } cases[] = {{"OK", true}, {"Line one", true}, {"Beta", true}, {"hidden", false}, {"Setup", false}};
  for (const auto& c : cases) EXPECT_EQ(desktop_.ForegroundShowsText(c.text), c.shown) << c.text;
}

TEST_F(DesktopTest, ClickPressesAndReleasesTheControlLikeTheMouse) {
  MakeSetup();
  // Pumping before clearing keeps creation messages out of the log the assertions read.
  Pump();
  std::string error;
  Log().clear();
  // Click returns once the input is queued; nothing reaches the window until the next Pump.
  ASSERT_TRUE(desktop_.Click(1, &error)) << error;
  EXPECT_TRUE(Log().empty()) << "the input is queued, not sent";
  Pump();
  EXPECT_EQ(Sequence({WM_LBUTTONDOWN, WM_LBUTTONUP}), (Strings{"OK:WM_LBUTTONDOWN", "OK:WM_LBUTTONUP"}));
  for (const Logged& l : Log())
    if (l.message == WM_LBUTTONDOWN) {
      // The button is 60 by 20 at 10,10, and the point is relative to the button, so its centre is
      // 60/2 = 30, 20/2 = 10.
      EXPECT_EQ(GET_X_LPARAM(l.lParam), 30) << "the centre of the button";
      EXPECT_EQ(GET_Y_LPARAM(l.lParam), 10);
    }

  const struct {
    int id;
    const char* reason;
  } failures[] = {{3, "control 3 is disabled"}, {99, "no control 99 in the window \"Setup\""}};
  for (const auto& f : failures) {
    error.clear();
    EXPECT_FALSE(desktop_.Click(f.id, &error));
    EXPECT_EQ(error, f.reason);
  }
  // Hiding the only window leaves nothing in the foreground, so Click fails before looking up the
  // id.
  ShowWindow(FindWindowA(nullptr, "Setup"), SW_HIDE);
  EXPECT_FALSE(desktop_.Click(1, &error));
  EXPECT_EQ(error, "there is no foreground window");
}

TEST_F(DesktopTest, TypeReplacesTheTextAsTyping) {
  MakeSetup();
  // The dialog-class window also has an edit with id 6, like Setup's "edit"; the characters
  // arriving at "field" show the lookup used this window.
  HWND dialog = Make("Dialog", WS_POPUP | WS_VISIBLE, 400, 0, 200, 100, nullptr, 0, 0, "#32770");
  Make("field", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, dialog, 6, 0, "Edit");
  const struct {
    const char* text;
    Strings expected;
  } cases[] = {
      {"C:\\V", {"field:0xB1", "field:C", "field::", "field:\\", "field:V"}},
      {"", {"field:0xB1", "field:\\b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Pump();
    Log().clear();
    std::string error;
    ASSERT_TRUE(desktop_.Type(6, c.text, &error)) << error;
    Pump();
    Strings got;
    bool focusAsked = false;
    for (const Logged& l : Log()) {
      if (l.message == kEditSetSelection) got.push_back(l.window + ":0xB1");
      // A backspace is recorded as the two characters \b to match the expected strings.
      if (l.message == WM_CHAR) got.push_back(l.window + ":" + (l.wParam == '\b' ? "\\b" : std::string(1, static_cast<char>(l.wParam))));
      // lParam TRUE makes wParam of WM_NEXTDLGCTL a control handle, so this is the request to
      // focus the field.
      focusAsked |= l.window == "Dialog" && l.message == WM_NEXTDLGCTL && l.lParam == TRUE;
    }
    EXPECT_EQ(got, c.expected);
    EXPECT_TRUE(focusAsked) << "the dialog is asked to move the focus to the field";
  }
  std::string error;
  // After activating Setup, id 1 there is a button, so Type refuses it with this message.
  SetActiveWindow(FindWindowA(nullptr, "Setup"));
  EXPECT_FALSE(desktop_.Type(1, "x", &error));
  EXPECT_EQ(error, "control 1 is a button, not an edit control");
}

TEST_F(DesktopTest, SelectChoosesAListItemAndTellsTheParentWhenAsked) {
  HWND setup = MakeSetup();
  // Without kListNotify this listbox changes selection silently: no WM_COMMAND reaches Setup.
  HWND quiet = Make("quiet", WS_CHILD | WS_VISIBLE, 200, 10, 50, 50, setup, 7, 0, "ListBox");
  const struct {
    int id;
    const char* item;
    WPARAM selection;
    bool notified;
  } cases[] = {{5, "Gamma", 2, true}, {7, "Alpha", 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    Pump();
    Log().clear();
    std::string error;
    ASSERT_TRUE(desktop_.Select(c.id, c.item, &error)) << error;
    Pump();
    const Logged* set = nullptr;
    const Logged* command = nullptr;
    for (const Logged& l : Log()) {
      if (l.message == kListSetSelection) set = &l;
      // Only commands sent to the parent count as the notification.
      if (l.message == WM_COMMAND && l.window == "Setup") command = &l;
    }
    ASSERT_TRUE(set);
    EXPECT_EQ(set->wParam, c.selection);
    EXPECT_EQ(command != nullptr, c.notified);
    if (command) {
      // Low word is the control id, high word the notification code.
      EXPECT_EQ(LOWORD(command->wParam), c.id);
      EXPECT_EQ(HIWORD(command->wParam), 1) << "LBN_SELCHANGE";
    }
  }
  std::string error;
  // "Delta" is not in kItems, so the find returns -1 and Select fails with this message.
  EXPECT_FALSE(desktop_.Select(5, "Delta", &error));
  EXPECT_EQ(error, "no item \"Delta\" in the listbox 5");
  // Id 1 is a button, so Select fails there too.
  EXPECT_FALSE(desktop_.Select(1, "Alpha", &error));
  (void)quiet;
}

TEST_F(DesktopTest, KeysGoToTheFocusAndModalLoopsAreSeen) {
  std::string error;
  // With no window at all Key fails and gives a reason.
  EXPECT_FALSE(desktop_.Key(VK_RETURN, &error));
  EXPECT_FALSE(error.empty());
  HWND setup = MakeSetup();
  SetFocus(GetDlgItem(setup, 1));
  Log().clear();
  ASSERT_TRUE(desktop_.Key(VK_RETURN, &error));
  Pump();
  // The key went to the focused OK button, not to the window that owns it.
  EXPECT_EQ(Sequence({WM_KEYDOWN}), (Strings{"OK:WM_KEYDOWN"}));

  EXPECT_FALSE(desktop_.ModalWaiting());
  // ModalWaiting follows the enter and leave calls, true only between them.
  platform::EnterModalLoop();
  EXPECT_TRUE(desktop_.ModalWaiting());
  platform::LeaveModalLoop();
  EXPECT_FALSE(desktop_.ModalWaiting());
}

}  // namespace
}  // namespace quendel_test
