// The application framework, as a program of the setup includes it.
#pragma once

#include "platform/windows.h"
#include "platform/framework/core.h"
#if __has_include("platform/framework/framework_ui.h")
#include "platform/framework/framework_ui.h"
#endif
