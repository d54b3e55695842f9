// The dialog class's window procedure (DefDlgProcA), the dialog manager's per-window
// state, focus keeping and the default push button.
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/control_support.h"
#include "platform/user/dialog_manager.h"
#include "platform/user/dialog_navigation.h"

namespace platform {
namespace {

// Per-window dialog states keyed by handle; a window has an entry only after reaching DefDlgProcA
// or being adopted.
WindowStates<DialogState>& States() {
  static WindowStates<DialogState> states;
  return states;
}

// States handed over by PushPendingDialog; taking from the back gives the most recently pushed
// one, the innermost dialog being created.
std::vector<std::unique_ptr<DialogState>>& Pending() {
  static std::vector<std::unique_ptr<DialogState>> pending;
  return pending;
}

// The state of a window that reaches DefDlgProcA: its own, else the innermost dialog
// being created, else a fresh one (a dialog-class window made without a template).
DialogState* StateFor(HWND hwnd) {
  if (DialogState* st = States().Find(hwnd)) return st;
  std::unique_ptr<DialogState> state;
  if (!Pending().empty()) {
    state = std::move(Pending().back());
    Pending().pop_back();
  } else {
    state = std::make_unique<DialogState>();
  }
  AdoptDialogState(hwnd, std::move(state));
  // Looked up again because AdoptDialogState copies the state into a slot that States() owns.
  return States().Find(hwnd);
}

bool IsPushButton(HWND hwnd) {
  char name[16] = {};
  // The buffer of 16 holds "Button" and its terminator; the case-insensitive compare matches
  // "button" too.
  if (!GetClassNameA(hwnd, name, sizeof name) || lstrcmpiA(name, "Button") != 0) return false;
  DWORD type = WindowStyle(hwnd) & BS_TYPEMASK;
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

void SetPushType(HWND button, DWORD type) {
  DWORD style = WindowStyle(button);
  if ((style & BS_TYPEMASK) == type) return;
  // Only the button's type bits are swapped, the other low 16 style bits are kept, and TRUE asks
  // for a redraw. The early return above avoids a redraw when the type already matches.
  SendMessageA(button, BM_SETSTYLE, (style & 0xFFFF & ~static_cast<DWORD>(BS_TYPEMASK)) | type, TRUE);
}

void SaveFocus(HWND dialog, DialogState* st) {
  HWND focus = GetFocus();
  // Focus outside the dialog leaves the earlier saved control in place.
  if (focus && IsChild(dialog, focus)) st->savedFocus = focus;
}

// Activation gives the focus back to the control that had it (none when there is none);
// the dialog itself taking the focus passes it on to that control or else to the
// first tab stop.
void RestoreFocus(HWND dialog, DialogState* st, bool orFirstTabStop) {
  HWND focus = GetFocus();
  if (focus && IsChild(dialog, focus)) return;
  HWND target = st->savedFocus;
  bool select = st->selectOnRestore;
  // The select request is consumed on every restore attempt, whether or not a target is found.
  st->selectOnRestore = false;
  if (target && IsWindow(target) && IsChild(dialog, target) && EnabledUpTo(target, dialog) &&
      VisibleUpTo(target, dialog)) {
    if (select)
      DialogSetFocus(target);
    else
      SetFocus(target);
    return;
  }
  if (!orFirstTabStop) return;
  target = GetNextDlgTabItem(dialog, nullptr, FALSE);
  if (target) DialogSetFocus(target);
}

void Reposition(HWND dialog) {
  // A child dialog is placed by its parent and is not moved onto the work area.
  if (GetWindowLongA(dialog, GWL_STYLE) & WS_CHILD) return;
  RECT r{};
  GetWindowRect(dialog, &r);
  RECT kept = r;
  KeepOnScreen(&kept);
  // SWP_NOSIZE keeps the size; the window moves only when KeepOnScreen shifted its corner.
  if (kept.left != r.left || kept.top != r.top)
    SetWindowPos(dialog, nullptr, kept.left, kept.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetDefaultId(HWND dialog, DialogState* st, WORD id) {
  // The old default button is demoted only when the id changes. An id of 0 clears the default
  // without promoting any button.
  if (st->defId && st->defId != id) {
    HWND old = GetDlgItem(dialog, st->defId);
    if (old && IsPushButton(old)) SetPushType(old, BS_PUSHBUTTON);
  }
  st->defId = id;
  HWND button = id ? GetDlgItem(dialog, id) : nullptr;
  if (button && IsPushButton(button)) SetPushType(button, BS_DEFPUSHBUTTON);
}

// Messages whose answer is the dialog procedure's return value itself, not
// DWLP_MSGRESULT.
bool AnswersDirectly(UINT msg) {
  if (IsControlColorMessage(msg)) return true;
  switch (msg) {
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG:
      return true;
    default:
      return false;
  }
}

LRESULT DefaultProcessing(HWND dialog, DialogState* st, UINT msg, WPARAM wp, LPARAM lp) {
  if (IsControlColorMessage(msg))
    return reinterpret_cast<LRESULT>(DefaultControlColor(reinterpret_cast<HDC>(wp), msg, true));
  switch (msg) {
    case WM_SETFONT:
      st->font = reinterpret_cast<HFONT>(wp);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(st->font);
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(dialog, IDCANCEL);
      // A disabled Cancel makes closing beep and do nothing. Otherwise the click is posted, so it
      // arrives after the current message; with no IDCANCEL control, lParam is null.
      if (cancel && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return 0;
      }
      PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(wp);
      HBRUSH brush = reinterpret_cast<HBRUSH>(
          SendMessageA(dialog, WM_CTLCOLORDLG, wp, reinterpret_cast<LPARAM>(dialog)));
      if (!brush) brush = DefaultControlColor(dc, WM_CTLCOLORDLG, true);
      RECT rc{};
      GetClientRect(dialog, &rc);
      FillRect(dc, &rc, brush);
      return 1;
    }
    case WM_SHOWWINDOW:
      // Hiding saves the focus and then still falls through to DefWindowProcA.
      if (!wp) SaveFocus(dialog, st);
      break;
    case WM_ACTIVATE:
      if (LOWORD(wp) == WA_INACTIVE)
        SaveFocus(dialog, st);
      else
        RestoreFocus(dialog, st, false);
      return 0;
    case WM_SETFOCUS:
      RestoreFocus(dialog, st, true);
      return 0;
    case WM_NEXTDLGCTL: {
      HWND target;
      // A nonzero LOWORD(lp) means wp is the control itself. Otherwise a nonzero wp means the
      // previous tab stop.
      if (LOWORD(lp)) {
        target = reinterpret_cast<HWND>(wp);
      } else {
        HWND focus = GetFocus();
        if (focus && !IsChild(dialog, focus)) focus = nullptr;
        // Tabbing onto an unchecked radio button lands on its group's checked button instead.
        target = PreferCheckedRadio(GetNextDlgTabItem(dialog, focus, wp != 0));
      }
      if (target && IsWindow(target)) DialogSetFocus(target);
      return 0;
    }
    case DM_GETDEFID:
      // For a default id of 1, the low word is 1 and the high word is DC_HASDEFID.
      return st->defId ? MAKELONG(st->defId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
      SetDefaultId(dialog, st, static_cast<WORD>(wp));
      return TRUE;
    case DM_REPOSITION:
      Reposition(dialog);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(dialog, msg, wp, lp);
}

}  // namespace

DialogState* FindDialogState(HWND hwnd) { return hwnd ? States().Find(hwnd) : nullptr; }

void PushPendingDialog(std::unique_ptr<DialogState> state) { Pending().push_back(std::move(state)); }

std::unique_ptr<DialogState> TakePendingDialog(DialogState* state) {
  auto& pending = Pending();
  for (auto it = pending.begin(); it != pending.end(); ++it) {
    if (it->get() == state) {
      std::unique_ptr<DialogState> out = std::move(*it);
      pending.erase(it);
      return out;
    }
  }
  return nullptr;
}

void AdoptDialogState(HWND hwnd, std::unique_ptr<DialogState> state) {
  DLGPROC proc = state->proc;
  DialogState* slot = States().Create(hwnd);
  *slot = *state;
  if (proc) SetWindowLongPtrA(hwnd, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
}

bool IsDialogWindow(HWND hwnd) { return FindDialogState(hwnd) != nullptr; }

void DialogSetFocus(HWND control) {
  UINT code = static_cast<UINT>(SendMessageA(control, WM_GETDLGCODE, 0, 0));
  // Selects all text of controls that report DLGC_HASSETSEL before they take the focus.
  if (code & DLGC_HASSETSEL) SendMessageA(control, EM_SETSEL, 0, -1);
  SetFocus(control);
}

void PushButtonGotFocus(HWND button) {
  HWND dialog = GetParent(button);
  if (!IsDialogWindow(dialog) || !IsPushButton(button)) return;
  // Only one push button at a time looks like the default: the one taking the focus.
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (c != button && IsPushButton(c)) SetPushType(c, BS_PUSHBUTTON);
  SetPushType(button, BS_DEFPUSHBUTTON);
}

void PushButtonLostFocus(HWND button, HWND newFocus) {
  HWND dialog = GetParent(button);
  DialogState* st = FindDialogState(dialog);
  if (!st || !IsPushButton(button)) return;
  // When the focus moves to another push button, that button's own focus handling does the
  // restyling.
  if (newFocus && GetParent(newFocus) == dialog && IsPushButton(newFocus)) return;
  HWND def = st->defId ? GetDlgItem(dialog, st->defId) : nullptr;
  // When the focus leaves the push buttons, the DM_SETDEFID button gets its default look back.
  if (button != def) SetPushType(button, BS_PUSHBUTTON);
  if (def && IsPushButton(def)) SetPushType(def, BS_DEFPUSHBUTTON);
}

}  // namespace platform

using namespace platform;

LRESULT WINAPI DefDlgProcA(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam) {
  DialogState* st = StateFor(hDlg);
  if (!st) return DefWindowProcA(hDlg, Msg, wParam, lParam);
  // The window's DWLP_DLGPROC wins, so a procedure replaced through SetWindowLongPtrA takes
  // effect; st->proc is used only while that slot is empty.
  DLGPROC proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(hDlg, DWLP_DLGPROC));
  if (!proc) proc = st->proc;

  if (Msg == WM_NCDESTROY) {
    // The dialog procedure's return value is ignored here. The state is released before
    // DefWindowProcA and its font is deleted after it, so the font stays valid throughout default
    // processing.
    if (proc) proc(hDlg, Msg, wParam, lParam);
    std::unique_ptr<DialogState> gone = States().Release(hDlg);
    LRESULT r = DefWindowProcA(hDlg, Msg, wParam, lParam);
    if (gone && gone->ownedFont) DeleteObject(gone->ownedFont);
    return r;
  }

  if (proc) {
    // Cleared first so that a handled message whose procedure sets no result answers 0.
    SetWindowLongPtrA(hDlg, DWLP_MSGRESULT, 0);
    INT_PTR handled = proc(hDlg, Msg, wParam, lParam);
    if (handled) {
      if (AnswersDirectly(Msg)) return handled;
      return IsWindow(hDlg) ? GetWindowLongPtrA(hDlg, DWLP_MSGRESULT) : 0;
    }
    if (!IsWindow(hDlg)) return 0;
    // Looked up again because the procedure may have destroyed the window and released its state.
    st = FindDialogState(hDlg);
    if (!st) return DefWindowProcA(hDlg, Msg, wParam, lParam);
  }
  return DefaultProcessing(hDlg, st, Msg, wParam, lParam);
}
