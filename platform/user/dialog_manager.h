// The dialog manager's own state of each dialog window, and the creation of dialogs
// from parsed templates. Internal to the window system.
#pragma once

#include <memory>

#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"

namespace platform {

// The end of a modal dialog's loop, kept by DialogBox* on its stack so that it
// survives the dialog window.
struct ModalRun {
  bool ended = false;
  INT_PTR result = 0;
};

struct DialogState {
  DLGPROC proc = nullptr;
  HFONT font = nullptr;       // WM_SETFONT / WM_GETFONT
  HFONT ownedFont = nullptr;  // the template's font, deleted with the dialog
  int baseX = 8;   // dialog base units in pixels: 4 horizontal dialog units
  int baseY = 16;  // and 8 vertical ones
  WORD defId = 0;  // 0 when the dialog has no default push button of its own
  HWND savedFocus = nullptr;
  bool selectOnRestore = false;  // the saved focus is the initial one: select an edit's text
  ModalRun* modal = nullptr;
};

// The state of a dialog window; null for any other window.
DialogState* FindDialogState(HWND hwnd);

// A dialog being created hands its state over to its window: pushed before
// CreateWindowExA, taken by the window at its first message to DefDlgProcA (which also
// installs the dialog procedure). TakePendingDialog returns the state when no window
// took it. A window of the dialog class made without a template gets a fresh state.
void PushPendingDialog(std::unique_ptr<DialogState> state);
std::unique_ptr<DialogState> TakePendingDialog(DialogState* state);
void AdoptDialogState(HWND hwnd, std::unique_ptr<DialogState> state);

// Pixels for dialog units: units * base / divisor, rounded as MulDiv rounds.
int DialogUnitsToPixels(int units, int base, int divisor);
// Each field of a rectangle (or of x, y, width, height) in dialog units, in pixels.
RECT DialogRectToPixels(const DialogState& state, const RECT& units);
// Moves a top-level dialog's window rectangle onto the work area where it can.
void KeepOnScreen(RECT* r);

// The dialog base units of a font given by face and point size ("MS Sans Serif" 8 is
// 6 x 13 on the 96-dpi screen); the system font's (8 x 16) when font is null.
void FontBaseUnits(HFONT font, const std::string& face, int pointSize, int* baseX, int* baseY);

// Creates the dialog window and its controls from a parsed template, sends WM_SETFONT
// and WM_INITDIALOG and, when the template says WS_VISIBLE (or `forceVisible`), shows it.
// `owner` is the parent of a child dialog or the owner of a pop-up one. Returns the
// dialog, or null (with the last error set) when a window or control could not be made.
HWND CreateDialogFromTemplate(HINSTANCE instance, const DialogTemplate& tmpl, HWND owner,
                              DLGPROC proc, LPARAM param, ModalRun* modal);

// Runs a dialog made with `modal` until EndDialog: the owner is disabled meanwhile and
// enabled again before the dialog is destroyed. Returns the EndDialog result.
INT_PTR RunModalDialog(HWND dialog, HWND owner, ModalRun* modal);

// The window that owns a dialog given hWndParent: its top-level ancestor.
HWND DialogOwnerFor(HWND parent);

}  // namespace platform
