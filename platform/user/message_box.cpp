// MessageBoxA: a modal dialog made from an in-memory template, laid out round its text,
// icon and buttons as Windows 95 lays out its message boxes.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/user/control_support.h"
#include "platform/user/dialog_manager.h"

namespace platform {
namespace {

// Layout metrics in client pixels: the margins round the content, the icon's square and the size
// and spacing of every push button.
constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
// Child ids given to the text and icon statics; neither collides with a button id, because buttons
// carry the command ids that become MessageBoxA's result.
constexpr int kTextId = 0xFFFF;
constexpr int kIconId = 20;

struct Button {
  int id;
  const char* text;
};

// Everything MessageBoxA works out from its arguments. It lives on MessageBoxA's stack for the
// whole modal run and reaches the dialog procedure as WM_INITDIALOG's lParam, which is then kept
// in DWLP_USER.
struct MessageBoxSetup {
  std::string text;
  std::string caption;
  std::vector<Button> buttons;
  int defaultIndex = 0;
  LPCSTR icon = nullptr;
  HFONT font = nullptr;
  bool hasCancel = false;
  bool okOnly = false;
};

// Buttons are listed left to right. An unknown type gives an empty list, which MessageBoxA rejects
// with ERROR_INVALID_PARAMETER, so Build always sees at least one button.
std::vector<Button> ButtonsFor(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OK: return {{IDOK, "OK"}};
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default: return {};
  }
}

// A null result means no icon column: Build then starts the text at the left margin.
LPCSTR IconFor(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
  }
}

// DT_CALCRECT makes DrawTextA only grow r to fit the text, wrapping at maxWidth when DT_WORDBREAK
// is given. If MeasureWith never runs the callback, the size is 0 by 0.
SIZE MeasureText(HFONT font, const std::string& text, int maxWidth, UINT format) {
  RECT r{0, 0, maxWidth, 0};
  bool measured = false;
  platform::MeasureWith(font, [&](HDC dc) {
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, format | DT_CALCRECT);
    measured = true;
  });
  return measured ? SIZE{r.right - r.left, r.bottom - r.top} : SIZE{0, 0};
}

HWND AddControl(HWND dialog, const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id,
                HFONT font) {
  // The id travels in the HMENU slot as for any child window. A null font leaves the control's own
  // font, as the icon static does.
  HWND control = CreateWindowExA(WS_EX_NOPARENTNOTIFY, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, dialog,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
  if (control && font) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return control;
}

// Lays the box out: icon at the top left, the text beside it (wrapped to at most five
// eighths of the screen), the buttons centred in a row below.
void Build(HWND dialog, MessageBoxSetup& s) {
  SetWindowTextA(dialog, s.caption.c_str());
  int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
  const UINT format = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX;
  // With an icon the text starts at 12 + 32 + 12 = 56, otherwise at 12.
  int textX = s.icon ? kMargin + kIconSize + kMargin : kMargin;
  // The wrap width is five eighths of the screen less textX, never under 64: on a 640-pixel screen
  // with an icon, 400 - 56 = 344.
  SIZE text = MeasureText(s.font, s.text, std::max(64, screenWidth * 5 / 8 - textX), format);
  int contentHeight = std::max<int>(text.cy, s.icon ? kIconSize : 0);
  // Text shorter than the icon is centred against it: 13 pixels of text gives textY = 12 + (32 -
  // 13) / 2 = 21.
  int textY = kMargin + (s.icon && text.cy < kIconSize ? (kIconSize - text.cy) / 2 : 0);

  int count = static_cast<int>(s.buttons.size());
  // For three buttons: 3 * 75 + 2 * 6 = 237.
  int buttonsWidth = count * kButtonWidth + (count - 1) * kButtonGap;
  SIZE caption = MeasureText(s.font, s.caption, screenWidth, DT_SINGLELINE | DT_NOPREFIX);
  // The widest of three rows wins: icon and text, the button row with its margins, and the
  // caption's width plus 48, so a long title widens the box.
  int clientWidth = std::max({textX + static_cast<int>(text.cx) + kMargin, buttonsWidth + 2 * kMargin,
                              static_cast<int>(caption.cx) + 48});
  int buttonY = kMargin + contentHeight + kMargin;
  int clientHeight = buttonY + kButtonHeight + kMargin;

  if (s.icon) {
    HWND icon = AddControl(dialog, "Static", "", SS_ICON, kMargin, kMargin, kIconSize, kIconSize, kIconId, nullptr);
    if (icon) SendMessageA(icon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconA(nullptr, s.icon)), 0);
  }
  AddControl(dialog, "Static", s.text.c_str(), SS_LEFT | SS_NOPREFIX, textX, textY, text.cx + 1, text.cy, kTextId,
             s.font);
  // The row is centred: a 300-wide client and two buttons (156) start at x = 72.
  int x = (clientWidth - buttonsWidth) / 2;
  HWND focus = nullptr;
  for (int i = 0; i < count; ++i) {
    bool isDefault = i == s.defaultIndex;
    // WS_GROUP on the first button starts the buttons' tab group.
    HWND b = AddControl(dialog, "Button", s.buttons[i].text,
                        WS_TABSTOP | (i == 0 ? WS_GROUP : 0) | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), x,
                        buttonY, kButtonWidth, kButtonHeight, s.buttons[i].id, s.font);
    if (isDefault) focus = b;
    x += kButtonWidth + kButtonGap;
  }
  // defaultIndex is in range because MessageBoxA clamps it; DM_SETDEFID names the id that Enter
  // activates.
  SendMessageA(dialog, DM_SETDEFID, static_cast<WPARAM>(s.buttons[s.defaultIndex].id), 0);

  RECT r{0, 0, clientWidth, clientHeight};
  // Client size becomes window size using the dialog's real style, so the frame and caption are
  // added on.
  AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongA(dialog, GWL_EXSTYLE)));
  int width = r.right - r.left, height = r.bottom - r.top;
  // Centred on the screen, but never above or left of it, so an oversized box keeps its caption
  // reachable.
  SetWindowPos(dialog, nullptr, std::max(0, (screenWidth - width) / 2), std::max(0, (screenHeight - height) / 2),
               width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  if (focus) {
    // The default button is recorded as the dialog's saved focus as well as focused now.
    if (DialogState* st = FindDialogState(dialog)) st->savedFocus = focus;
    SetFocus(focus);
  }
}

INT_PTR CALLBACK MessageBoxProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  // Null until WM_INITDIALOG stores the setup, which is why WM_COMMAND checks s.
  auto* s = reinterpret_cast<MessageBoxSetup*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lp);
      Build(dialog, *reinterpret_cast<MessageBoxSetup*>(lp));
      // FALSE tells the dialog manager that focus has already been set by Build.
      return FALSE;
    case WM_COMMAND: {
      if (!s || HIWORD(wp) != BN_CLICKED) return FALSE;
      int id = LOWORD(wp);
      if (id == IDCANCEL && !s->hasCancel) {
        // Esc and the close box answer only where a Cancel button or a lone OK is.
        if (s->okOnly) EndDialog(dialog, IDOK);
        return TRUE;
      }
      // Help does not close the box; it sends WM_HELP to the owner, if any, with both parameters
      // zero.
      if (id == IDHELP) {
        HWND owner = GetWindow(dialog, GW_OWNER);
        if (owner) SendMessageA(owner, WM_HELP, 0, 0);
        return TRUE;
      }
      // Only the ids of this box's own buttons end it, and that id is the result.
      for (const Button& b : s->buttons)
        if (b.id == id) EndDialog(dialog, id);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// EnumWindows callback: gathers enabled, visible top-level windows; returning TRUE keeps the
// enumeration going.
BOOL CALLBACK CollectEnabled(HWND hwnd, LPARAM lp) {
  if (IsWindowEnabled(hwnd) && IsWindowVisible(hwnd)) reinterpret_cast<std::vector<HWND>*>(lp)->push_back(hwnd);
  return TRUE;
}

}  // namespace
}  // namespace platform

using namespace platform;

int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  MessageBoxSetup s;
  s.buttons = ButtonsFor(uType);
  if (s.buttons.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Help is appended last, so it can be chosen by MB_DEFBUTTON indexes too.
  if (uType & MB_HELP) s.buttons.push_back({IDHELP, "Help"});
  s.text = lpText ? lpText : "";
  s.caption = lpCaption ? lpCaption : "Error";
  s.icon = IconFor(uType);
  // The default-button bits give a zero-based index: MB_DEFBUTTON2 gives 1. An index past the
  // list, such as MB_DEFBUTTON3 with MB_OK, falls back to the first button.
  int index = static_cast<int>((uType & MB_DEFMASK) >> 8);
  s.defaultIndex = index < static_cast<int>(s.buttons.size()) ? index : 0;
  for (const Button& b : s.buttons) s.hasCancel |= b.id == IDCANCEL;
  s.okOnly = (uType & MB_TYPEMASK) == MB_OK;
  // A negative height asks GDI for an 11-pixel character height; the font is deleted once the box
  // has closed.
  s.font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");

  HWND owner = hWnd ? DialogOwnerFor(hWnd) : nullptr;
  std::vector<HWND> disabled;
  // A task-modal box with no owner disables every enabled visible top-level window for its run;
  // only those are re-enabled afterwards.
  if (!owner && (uType & MB_TASKMODAL)) {
    EnumWindows(CollectEnabled, reinterpret_cast<LPARAM>(&disabled));
    for (HWND w : disabled) EnableWindow(w, FALSE);
  }

  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  if (uType & (MB_SYSTEMMODAL | MB_TOPMOST)) t.exStyle |= WS_EX_TOPMOST;
  t.title = s.caption;
  // The icon bits double as the sound type.
  MessageBeep(uType & MB_ICONMASK);
  ModalRun run;
  // &s reaches MessageBoxProc as WM_INITDIALOG's lParam, and run links creation with
  // RunModalDialog.
  HWND box = CreateDialogFromTemplate(nullptr, t, owner, MessageBoxProc, reinterpret_cast<LPARAM>(&s), &run);
  // Stays 0 when the dialog cannot be created.
  int result = 0;
  if (box) {
    if (uType & MB_SETFOREGROUND) SetForegroundWindow(box);
    result = static_cast<int>(RunModalDialog(box, owner, &run));
  }
  // Windows destroyed while the box was up are skipped.
  for (HWND w : disabled)
    if (IsWindow(w)) EnableWindow(w, TRUE);
  if (s.font) DeleteObject(s.font);
  return result;
}
