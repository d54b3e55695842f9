// The application's dialog colours (platform::SetDialogColors), as the default
// control-colour answers of dialogs use them. Internal to the window system.
#pragma once

#include "platform/kernel/types.h"

namespace platform {

bool DialogColorsSet();
COLORREF DialogBackgroundColor();
COLORREF DialogTextColor();
// A solid brush of the background colour, owned here (never delete it).
HBRUSH DialogBackgroundBrush();

}  // namespace platform
