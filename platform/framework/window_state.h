// The framework's bookkeeping of windows: which object speaks for which handle, the
// message being handled, the windows being created and the procedures that routed
// windows had before the framework took them over. Internal to the framework.
#pragma once

#include "platform/framework/handle_map.h"
#include "platform/framework/wnd.h"

namespace platform {

HandleMap<CWnd, HWND>& WindowMap();

// The message the innermost AfxCallWndProc is handling (what CWnd::Default passes on).
const MSG& CurrentMessage();
// Makes `msg` the current message for its lifetime.
class CurrentMessageScope {
 public:
  explicit CurrentMessageScope(const MSG& msg);
  ~CurrentMessageScope();
  CurrentMessageScope(const CurrentMessageScope&) = delete;
  CurrentMessageScope& operator=(const CurrentMessageScope&) = delete;

 private:
  MSG saved_;
};

// ---- Windows being created ------------------------------------------------------------
// A CWnd whose window is being created is announced before the platform call and
// attached to the window at the window's first message to the framework:
//   kOwnClass   a class whose procedure is AfxWndProc: at its first message there;
//   kDialog     a dialog: at its first message to AfxDlgProc, which also routes the
//               window through AfxWndProc from then on;
//   kControl    any other class (a predefined control): when the creation returns, or
//               earlier when the parent is asked to measure the control.
enum class CreationKind { kOwnClass, kDialog, kControl };
void HookWindowCreate(CWnd* wnd, CreationKind kind, HWND parent = nullptr, UINT id = 0);
// Ends the announcement; returns whether the object was attached to a window meanwhile.
bool UnhookWindowCreate(CWnd* wnd);
// Attaches the innermost announced object of this kind to hWnd; returns it or null.
CWnd* AttachCreatingWindow(HWND hWnd, CreationKind kind);
// Attaches an announced control to hWnd when it was announced with hWnd's parent and
// control id; returns it or null.
CWnd* AttachCreatingControl(HWND hWnd);

// ---- Routing -----------------------------------------------------------------------------
// Points the window's procedure at AfxWndProc, remembering the one it had. Returns
// false when hWnd is not a window.
bool RouteThroughFramework(HWND hWnd);
// The procedure a routed window had before, or null (windows of the framework's own
// classes, whose default is DefWindowProcA).
WNDPROC OriginalWndProc(HWND hWnd);
// Gives a routed window its own procedure back.
void RestoreWndProc(HWND hWnd);
// Forgets a window's original procedure (it is gone).
void ForgetWndProc(HWND hWnd);

// The window a modal dialog or message box of `pParent` belongs to: CWnd::GetSafeOwner's
// window, else the active window.
HWND ModalOwner(CWnd* pParent);
// A window's text.
CString WindowText(HWND hWnd);

// Forgets every window, creation in progress and routed procedure without touching the
// objects: for tests, after platform::ResetWindowSystem took the windows away silently.
void ResetWindowState();

}  // namespace platform
