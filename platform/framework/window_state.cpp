/*
 * Holds the window bookkeeping in one WindowState created on first use and never freed: the handle
 * map, the current message, a stack of announced creations and the saved procedures of routed
 * windows. Announcements are pushed before the platform call, attached innermost-first and popped
 * by UnhookWindowCreate.
 */
#include "platform/framework/window_state.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace platform {
namespace {

// The framework's state is never destroyed: windows may still send messages while
// static objects are torn down at exit.
struct WindowState {
  HandleMap<CWnd, HWND> windows{[](CWnd* wnd) { wnd->m_hWnd = nullptr; }};
  MSG current{};
  struct Creating {
    CWnd* wnd;
    CreationKind kind;
    HWND parent;
    UINT id;
    // Set when the entry is tied to a window, so no entry is attached twice and CreateEx learns
    // whether to attach itself.
    bool attached;
  };
  std::vector<Creating> creating;
  std::unordered_map<HWND, WNDPROC> originalProcs;
};

WindowState& State() {
  static WindowState* state = new WindowState;
  return *state;
}

void AttachTo(CWnd* wnd, HWND hWnd) {
  wnd->m_hWnd = hWnd;
  State().windows.SetPermanent(hWnd, wnd);
}

}  // namespace

HandleMap<CWnd, HWND>& WindowMap() { return State().windows; }

const MSG& CurrentMessage() { return State().current; }

// Restoring the saved message on destruction lets a message sent from inside a handler return to
// the outer one afterwards.
CurrentMessageScope::CurrentMessageScope(const MSG& msg) : saved_(State().current) { State().current = msg; }
CurrentMessageScope::~CurrentMessageScope() { State().current = saved_; }

void HookWindowCreate(CWnd* wnd, CreationKind kind, HWND parent, UINT id) {
  State().creating.push_back({wnd, kind, parent, id, false});
}

bool UnhookWindowCreate(CWnd* wnd) {
  auto& creating = State().creating;
  // Searching from the back finds the innermost announcement of wnd; next(it).base() is the
  // forward iterator of that element.
  for (auto it = creating.rbegin(); it != creating.rend(); ++it) {
    if (it->wnd != wnd) continue;
    bool attached = it->attached;
    creating.erase(std::next(it).base());
    return attached;
  }
  return false;
}

CWnd* AttachCreatingWindow(HWND hWnd, CreationKind kind) {
  auto& creating = State().creating;
  for (auto it = creating.rbegin(); it != creating.rend(); ++it) {
    if (it->attached || it->kind != kind) continue;
    it->attached = true;
    AttachTo(it->wnd, hWnd);
    return it->wnd;
  }
  return nullptr;
}

CWnd* AttachCreatingControl(HWND hWnd) {
  // A handle already owned by an object is left alone; matching uses parent and control id, which
  // CreateEx records only for child windows.
  if (hWnd == nullptr || WindowMap().LookupPermanent(hWnd) != nullptr) return nullptr;
  HWND parent = ::GetParent(hWnd);
  UINT id = static_cast<UINT>(::GetDlgCtrlID(hWnd));
  auto& creating = State().creating;
  for (auto it = creating.rbegin(); it != creating.rend(); ++it) {
    if (it->attached || it->kind != CreationKind::kControl) continue;
    if (it->parent != parent || it->id != id) continue;
    it->attached = true;
    AttachTo(it->wnd, hWnd);
    return it->wnd;
  }
  return nullptr;
}

bool RouteThroughFramework(HWND hWnd) {
  if (!::IsWindow(hWnd)) return false;
  WNDPROC current = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hWnd, GWLP_WNDPROC));
  // Returning here keeps AfxWndProc from being saved as a window's original procedure, which would
  // route its defaults back into itself.
  if (current == &AfxWndProc) return true;  // already routed (or one of our classes)
  State().originalProcs[hWnd] = current;
  ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc));
  return true;
}

WNDPROC OriginalWndProc(HWND hWnd) {
  auto& procs = State().originalProcs;
  auto it = procs.find(hWnd);
  return it == procs.end() ? nullptr : it->second;
}

void RestoreWndProc(HWND hWnd) {
  auto& procs = State().originalProcs;
  auto it = procs.find(hWnd);
  if (it == procs.end()) return;
  // The old procedure goes back only while the window exists; the entry is erased either way.
  if (::IsWindow(hWnd)) ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second));
  procs.erase(it);
}

void ForgetWndProc(HWND hWnd) { State().originalProcs.erase(hWnd); }

void ResetWindowState() {
  WindowState& state = State();
  state.windows.Clear();
  state.creating.clear();
  state.originalProcs.clear();
  state.current = MSG{};
}

}  // namespace platform
