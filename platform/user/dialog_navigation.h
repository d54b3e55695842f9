// The order of a dialog's controls for the keyboard: the tab order (z-order, descending
// into WS_EX_CONTROLPARENT children) and WS_GROUP groups. Internal to the window system.
#pragma once

#include <vector>

#include "platform/user/user.h"

namespace platform {

// Every control of the dialog in tab order; control parents are entered, not listed.
std::vector<HWND> DialogControlsInTabOrder(HWND dialog);
// The siblings of `control` in its WS_GROUP group, in z-order (the control included).
std::vector<HWND> GroupOf(HWND control);
// For a radio button that is not checked, the checked radio button of its group when
// there is one (visible and enabled); otherwise `control` itself.
HWND PreferCheckedRadio(HWND control);
// Whether the control and its ancestors up to (not including) `stop` are visible
// (their own WS_VISIBLE: a dialog not shown yet still has visible controls), or enabled.
bool VisibleUpTo(HWND control, HWND stop);
bool EnabledUpTo(HWND control, HWND stop);

}  // namespace platform
