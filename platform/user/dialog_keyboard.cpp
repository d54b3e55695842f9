// The keyboard interface of dialogs: IsDialogMessageA with Tab, the arrow keys in
// groups, Enter, Esc and mnemonics.
#include <cctype>

#include "platform/user/control_support.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_navigation.h"

namespace platform {
namespace {

UINT DialogCode(HWND control, const MSG* msg) {
  if (!control) return 0;
  return static_cast<UINT>(SendMessageA(control, WM_GETDLGCODE, msg ? msg->wParam : 0,
                                        reinterpret_cast<LPARAM>(msg)));
}

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// The mnemonic of a control text: the character after a single '&' ("&&" is a literal
// ampersand); 0 when there is none.
char Mnemonic(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return Upper(text[i + 1]);
  }
  return 0;
}

void Command(HWND dialog, int id, HWND control) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

// Enter: the focused push button, else the dialog's default button (IDOK when none).
void PressEnter(HWND dialog, HWND focus, UINT code) {
  if ((code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) && IsWindowEnabled(focus)) {
    Command(GetParent(focus), GetDlgCtrlID(focus), focus);
    return;
  }
  LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
  int id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
  HWND button = GetDlgItem(dialog, id);
  if (button && !IsWindowEnabled(button)) {
    MessageBeep(0);
    return;
  }
  Command(dialog, id, button);
}

void PressEscape(HWND dialog) {
  HWND cancel = GetDlgItem(dialog, IDCANCEL);
  if (cancel && !IsWindowEnabled(cancel)) {
    MessageBeep(0);
    return;
  }
  Command(dialog, IDCANCEL, cancel);
}

void MoveInGroup(HWND dialog, HWND focus, bool backwards) {
  HWND next = GetNextDlgGroupItem(dialog, focus, backwards);
  if (!next || next == focus) return;
  DialogSetFocus(next);
  if (DialogCode(next, nullptr) & DLGC_RADIOBUTTON) SendMessageA(next, BM_CLICK, 0, 0);
}

// Finds the control whose text has `ch` as mnemonic, after the focus in tab order, and
// acts on it: a label moves the focus to the control after it, a button is clicked.
bool HandleMnemonic(HWND dialog, HWND focus, char ch) {
  char wanted = Upper(ch);
  if (!wanted) return false;
  std::vector<HWND> list = DialogControlsInTabOrder(dialog);
  size_t n = list.size();
  size_t start = n;
  for (size_t i = 0; i < n; ++i)
    if (list[i] == focus) start = i;
  for (size_t step = 1; step <= n; ++step) {
    size_t i = (start == n ? step - 1 : start + step) % n;
    HWND c = list[i];
    if (!VisibleUpTo(c, dialog) || !EnabledUpTo(c, dialog)) continue;
    UINT code = DialogCode(c, nullptr);
    if (!(code & (DLGC_STATIC | DLGC_BUTTON))) continue;
    if ((code & DLGC_STATIC) && (WindowStyle(c) & SS_NOPREFIX) && !(code & DLGC_BUTTON)) continue;
    if (Mnemonic(WindowText(c)) != wanted) continue;
    if (code & DLGC_STATIC) {
      for (size_t k = 1; k < n; ++k) {
        HWND after = list[(i + k) % n];
        if (VisibleUpTo(after, dialog) && EnabledUpTo(after, dialog) &&
            !(DialogCode(after, nullptr) & DLGC_STATIC)) {
          DialogSetFocus(after);
          break;
        }
      }
    } else {
      SendMessageA(c, BM_CLICK, 0, 0);
    }
    return true;
  }
  return false;
}

}  // namespace
}  // namespace platform

using namespace platform;

BOOL WINAPI IsDialogMessageA(HWND hDlg, LPMSG lpMsg) {
  if (!hDlg || !lpMsg || !IsWindow(hDlg)) return FALSE;
  HWND target = lpMsg->hwnd;
  if (target != hDlg && !IsChild(hDlg, target)) return FALSE;

  switch (lpMsg->message) {
    case WM_KEYDOWN: {
      UINT code = DialogCode(target, lpMsg);
      if (code & DLGC_WANTALLKEYS) break;
      switch (lpMsg->wParam) {
        case VK_TAB:
          if (code & DLGC_WANTTAB) break;
          SendMessageA(hDlg, WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0, 0);
          return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
          if (code & DLGC_WANTARROWS) break;
          MoveInGroup(hDlg, target, lpMsg->wParam == VK_LEFT || lpMsg->wParam == VK_UP);
          return TRUE;
        case VK_RETURN:
          PressEnter(hDlg, target, code);
          return TRUE;
        case VK_ESCAPE:
          PressEscape(hDlg);
          return TRUE;
        default:
          break;
      }
      break;
    }
    case WM_CHAR: {
      UINT code = DialogCode(target, lpMsg);
      if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) break;
      char ch = static_cast<char>(lpMsg->wParam);
      // Tab, Enter and Esc were handled as keys; their characters go nowhere.
      if (ch == '\t' || ch == '\r' || ch == 0x1B) return TRUE;
      if (HandleMnemonic(hDlg, target, ch)) return TRUE;
      break;
    }
    case WM_SYSCHAR:
      if (HandleMnemonic(hDlg, target, static_cast<char>(lpMsg->wParam))) return TRUE;
      break;
    default:
      break;
  }
  TranslateMessage(lpMsg);
  DispatchMessageA(lpMsg);
  return TRUE;
}
