// MessageBoxA: buttons and the ids they answer, driven by keys and clicks while the box
// waits; its caption, text, icon, layout and owner.
#include <gtest/gtest.h>

#include "tests/platform/user/ui_test_support.h"

namespace quendel_test {
namespace {

// One input that Drive gives the message box on one timer tick.
struct Step {
  bool click;   // a click on the button with this id, else a key
  // The button id when click is set, otherwise the virtual key to send.
  UINT value;
};

// What Drive saw of the box on its first tick, before any input could change it.
struct Seen {
  std::string caption, text;
  bool icon = false;
  SIZE iconSize{0, 0};
  bool ownerEnabled = true;
  std::vector<RECT> buttons;
  RECT box{};
};

// State shared between RunBox and the timer callback, since Drive gets no user pointer; RunBox
// resets all of it before each box.
std::vector<Step> steps;
size_t nextStep = 0;
HWND owner = nullptr;
Seen seen;

// Returns an empty string for a null handle or a window without text.
std::string Text(HWND hwnd) {
  char buf[512] = {};
  if (hwnd) GetWindowTextA(hwnd, buf, sizeof buf);
  return buf;
}

// Runs inside the message box's loop: looks at the box once, then gives it one step of
// input per tick.
void CALLBACK Drive(HWND, UINT, UINT_PTR id, DWORD) {
  // While MessageBoxA runs its loop, the box is the active window. A tick that finds none, or
  // finds the script already done, does nothing, and the next tick tries again.
  HWND box = GetActiveWindow();
  if (!box || nextStep >= steps.size()) return;
  // Observing only on the first step catches the box as it first appears.
  if (nextStep == 0) {
    seen.caption = Text(box);
    seen.text = Text(GetDlgItem(box, 0xFFFF));
    HWND icon = GetDlgItem(box, 20);
    seen.icon = icon != nullptr;
    RECT r{};
    if (icon) GetClientRect(icon, &r);
    seen.iconSize = SIZE{r.right, r.bottom};
    // Whether the owner is enabled while the box is open; with no owner this stays true.
    seen.ownerEnabled = owner ? IsWindowEnabled(owner) != FALSE : true;
    GetWindowRect(box, &seen.box);
    seen.buttons.clear();
    // Buttons are recorded in this fixed id order, not in screen order. For Yes/No that puts Yes
    // at [0] and No at [1].
    for (int bid : {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO})
      if (HWND b = GetDlgItem(box, bid)) {
        GetWindowRect(b, &r);
        seen.buttons.push_back(r);
      }
  }
  // The step counter moves on before the input is sent, so nextStep ends equal to the number of
  // steps actually given.
  Step s = steps[nextStep++];
  if (s.click)
    platform::ClickWindow(GetDlgItem(box, static_cast<int>(s.value)));
  else
    platform::SendKey(s.value);
  // Stops the ticks once the script is used up; RunBox kills the timer again after the box
  // returns, in case the box closed before the script ended.
  if (nextStep >= steps.size()) KillTimer(nullptr, id);
}

// Installs a thread timer that fires every 20 ms and calls Drive, then opens the box. The box's
// modal loop dispatches WM_TIMER to Drive, so the script plays while MessageBoxA blocks. Returns
// the id of the button that closed the box.
int RunBox(HWND hWnd, const char* text, const char* caption, UINT type, std::vector<Step> script) {
  steps = std::move(script);
  nextStep = 0;
  seen = Seen{};
  UINT_PTR timer = SetTimer(nullptr, 0, 20, Drive);
  int result = MessageBoxA(hWnd, text, caption, type);
  KillTimer(nullptr, timer);
  return result;
}

class MessageBoxTest : public UiTest {};

TEST_F(MessageBoxTest, ButtonsAnswerWithTheirIds) {
  const Step enter{false, VK_RETURN}, escape{false, VK_ESCAPE};
  const struct {
    const char* what;
    UINT type;
    std::vector<Step> script;
    int result;
  } cases[] = {
      {"OK by Enter", MB_OK, {enter}, IDOK},
      {"OK by Esc", MB_OK, {escape}, IDOK},
      {"OK/Cancel by Esc", MB_OKCANCEL, {escape}, IDCANCEL},
      {"second button default", MB_OKCANCEL | MB_DEFBUTTON2, {enter}, IDCANCEL},
      {"Yes/No clicked No", MB_YESNO | MB_ICONQUESTION, {{true, IDNO}}, IDNO},
      {"Yes/No ignores Esc", MB_YESNO, {escape, {true, IDYES}}, IDYES},
      {"Yes/No by mnemonic", MB_YESNO, {{false, 'N'}}, IDNO},
      {"Yes/No/Cancel by Esc", MB_YESNOCANCEL, {escape}, IDCANCEL},
      {"Retry by mnemonic", MB_RETRYCANCEL, {{false, 'R'}}, IDRETRY},
      {"third button default", MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {enter}, IDIGNORE},
      {"default beyond the buttons", MB_YESNO | MB_DEFBUTTON3, {enter}, IDYES},
  };
  for (const auto& c : cases) {
    platform::ResetWindowSystem();
    EXPECT_EQ(RunBox(nullptr, "Question?", "Box", c.type, c.script), c.result) << c.what;
    // Every step was consumed, so the box neither closed early nor waited past the end of its
    // script.
    EXPECT_EQ(nextStep, c.script.size()) << c.what;
    EXPECT_FALSE(platform::InModalLoop());
  }
}

TEST_F(MessageBoxTest, CaptionTextIconOwnerAndLayout) {
  owner = CreateParentWindow();
  platform::ClearRecordedBeeps();
  // A null caption makes the box use "Error".
  EXPECT_EQ(RunBox(owner, "VARNOK  installation not complete. Do you really want to exit Setup?", nullptr,
                MB_YESNO | MB_ICONQUESTION, {{true, IDYES}}),
            IDYES);
  EXPECT_EQ(seen.caption, "Error");
  EXPECT_EQ(seen.text, "VARNOK  installation not complete. Do you really want to exit Setup?");
  EXPECT_TRUE(seen.icon);
  EXPECT_EQ(seen.iconSize.cx, 32);
  EXPECT_EQ(seen.iconSize.cy, 32);
  EXPECT_FALSE(seen.ownerEnabled) << "the owner is disabled while the box is open";
  // The owner is enabled again once the box has returned.
  EXPECT_TRUE(IsWindowEnabled(owner));
  ASSERT_EQ(seen.buttons.size(), 2u);
  EXPECT_EQ(seen.buttons[0].top, seen.buttons[1].top);
  // Each button is 75 by 23 pixels.
  EXPECT_EQ(seen.buttons[0].right - seen.buttons[0].left, 75);
  EXPECT_EQ(seen.buttons[0].bottom - seen.buttons[0].top, 23);
  // The gaps from the box's left edge to the first button and from the last button to the right
  // edge may differ by at most one pixel.
  int left = seen.buttons[0].left - seen.box.left, right = seen.box.right - seen.buttons[1].right;
  EXPECT_LE(std::abs(left - right), 1) << "the buttons are centred";
  ASSERT_FALSE(platform::RecordedBeeps().empty());
  // The first beep recorded carries the icon type of the box.
  EXPECT_EQ(platform::RecordedBeeps().front(), static_cast<UINT>(MB_ICONQUESTION));

  EXPECT_EQ(RunBox(nullptr, "Plain", "Caption", MB_OK, {{false, VK_RETURN}}), IDOK);
  EXPECT_EQ(seen.caption, "Caption");
  EXPECT_FALSE(seen.icon);
}

TEST_F(MessageBoxTest, LongTextWrapsWithinTheScreen) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "Setup cannot continue ";
  EXPECT_EQ(RunBox(nullptr, text.c_str(), "Long", MB_OK | MB_ICONEXCLAMATION, {{false, VK_RETURN}}), IDOK);
  int width = seen.box.right - seen.box.left, height = seen.box.bottom - seen.box.top;
  // Forty repetitions would make one very long line, so the width limit shows that the text
  // wrapped.
  EXPECT_LE(width, GetSystemMetrics(SM_CXSCREEN) * 5 / 8 + 40);
  EXPECT_GT(height, 100) << "several lines of text";
}

TEST_F(MessageBoxTest, UnknownButtonSetFails) {
  // The box rejects this button-set value: it returns 0 and leaves no window active.
  EXPECT_EQ(MessageBoxA(nullptr, "x", "y", 0x7), 0);
  EXPECT_EQ(GetActiveWindow(), nullptr);
}

}  // namespace
}  // namespace quendel_test
