// The list box engine, shared by the "ListBox" control and the drop-down list of combo
// boxes ("ComboLBox"). Internal to the window system.
#pragma once

#include "platform/user/user.h"

namespace platform {

// The drop-down list of a combo box tells its combo box what the user did with it.
void ComboListChosen(HWND combo, int index);
void ComboListCancelled(HWND combo);

// A combo box's list being dropped down: from now until it is closed the list follows
// the mouse (it has the capture); `buttonHeld` when the mouse button that dropped it is
// still down, so that its release over the combo box does not close the list.
void ListBeginDropMode(HWND list, bool buttonHeld);
void ListEndDropMode(HWND list);
// Moves the highlight of a dropped list (arrow keys while the combo box has the focus).
void ListMoveHighlight(HWND list, int delta);

}  // namespace platform
