// The home directory: where the product is installed, set when the user confirms the
// destination, read when the product is registered and started. Room is left beyond MAX_PATH
// for a folder name appended to it.
#pragma once

#include "platform/windows.h"

extern char g_homeDirectory[MAX_PATH + 16];
