// The window system as the automation sees it: the foreground window, its controls, and
// actions carried out as the user's input would be.
#pragma once

#include <string>

#include "platform/display/automation.h"
#include "platform/user/user.h"

namespace platform {

Desktop& TheDesktop();

// What the text dump calls a control: "button", "checkbox", "radio", "groupbox",
// "static", "edit", "listbox", "combobox", "scrollbar", "dialog", or else its class name
// in lower case.
std::string ControlKind(HWND hwnd);

}  // namespace platform
