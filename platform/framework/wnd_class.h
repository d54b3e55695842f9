// Window classes of the framework: every one has AfxWndProc as its procedure, so that
// the windows made with it reach their CWnd objects from their first message on.
#pragma once

#include "platform/kernel/types.h"

// The name of a window class of the program's module with these attributes,
// registered the first time it is asked for. The same attributes give the same name,
// valid for the rest of the run. Throws CResourceException* when the class cannot be
// registered.
LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr,
                           HICON hIcon = nullptr);

namespace platform {

// The class of CWnd::Create without a class name (double-clicks, arrow cursor, no
// background), and the frame windows' class (also redrawn whole on resizing, window
// background, the application icon). Null when the class cannot be registered.
LPCSTR DefaultWndClass();
LPCSTR FrameWndClass();

}  // namespace platform
