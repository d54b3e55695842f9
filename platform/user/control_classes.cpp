// Registration of the dialog class and the predefined control classes.
#include "platform/user/control_support.h"
#include "platform/user/dialog.h"
#include "platform/user/scroll_bar.h"

namespace platform {
namespace {

// Builds a class with only a style, window procedure, extra window bytes, cursor and name; every
// other field stays zero. fixedAtom (0 when not given) is passed on to RegisterSystemClass.
void Register(const char* name, UINT style, WNDPROC proc, int extraBytes, LPCSTR cursor,
              ATOM fixedAtom = 0) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = extraBytes;
  wc.hCursor = LoadCursorA(nullptr, cursor);
  wc.lpszClassName = name;
  RegisterSystemClass(wc, fixedAtom);
}

}  // namespace

void RegisterControlClasses() {
  WNDCLASSEXA existing{};
  existing.cbSize = sizeof existing;
  // A second call returns here, so classes are not registered twice and the scroll bar hooks are
  // not installed twice.
  if (GetClassInfoExA(nullptr, "ComboLBox", &existing)) return;
  // Only the dialog class gets a fixed atom and the DLGWINDOWEXTRA window bytes that DefDlgProcA
  // uses.
  Register("#32770", CS_DBLCLKS | CS_SAVEBITS, DefDlgProcA, DLGWINDOWEXTRA, IDC_ARROW, 0x8002);
  Register("Button", CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, ButtonWndProc, 0, IDC_ARROW);
  Register("Static", CS_DBLCLKS | CS_PARENTDC, StaticWndProc, 0, IDC_ARROW);
  Register("Edit", CS_DBLCLKS | CS_PARENTDC, EditWndProc, 0, IDC_IBEAM);
  Register("ListBox", CS_DBLCLKS | CS_PARENTDC, ListBoxWndProc, 0, IDC_ARROW);
  Register("ComboBox", CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, ComboBoxWndProc, 0, IDC_ARROW);
  Register("ScrollBar", CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, ScrollBarWndProc, 0, IDC_ARROW);
  // Last: its presence tells that all of them are there.
  Register("ComboLBox", CS_DBLCLKS | CS_SAVEBITS, ComboListWndProc, 0, IDC_ARROW);
  // This runs once, after every class is registered, and only on the call that registered them.
  InstallScrollBarHooks();
}

}  // namespace platform
