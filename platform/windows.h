// The Win32 interface of the platform: everything a Windows program of the setup
// includes to reach the machine. Each library's header is added as it exists.
#pragma once

#include "platform/kernel/types.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/kernel.h"
#if __has_include("platform/kernel/resource.h")
#include "platform/kernel/resource.h"
#endif
#if __has_include("platform/kernel/crt.h")
#include "platform/kernel/crt.h"
#endif
#if __has_include("platform/advapi/registry.h")
#include "platform/advapi/registry.h"
#endif
#if __has_include("platform/version/version.h")
#include "platform/version/version.h"
#endif
#if __has_include("platform/gdi/gdi.h")
#include "platform/gdi/gdi.h"
#endif
#if __has_include("platform/user/user.h")
#include "platform/user/user.h"
#endif
#if __has_include("platform/user/resource.h")
#include "platform/user/resource.h"
#endif
#if __has_include("platform/user/exit_windows.h")
#include "platform/user/exit_windows.h"
#endif
#if __has_include("platform/user/commdlg.h")
#include "platform/user/commdlg.h"
#endif
#if __has_include("platform/user/dde.h")
#include "platform/user/dde.h"
#endif
#if __has_include("platform/shell/shell.h")
#include "platform/shell/shell.h"
#endif
