// Windows for the window-system tests: a fresh machine, a logging window class whose
// answers a test can take over, and the log of the messages the windows received.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/display/screen.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "tests/platform/gdi/screen_fixture.h"

namespace quendel_test {

// Each entry stores the window's log name rather than its handle, so expected sequences can be
// written as readable strings.
struct Logged {
  std::string window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// All logging windows share one vector; WindowTest's SetUp and TearDown clear it.
inline std::vector<Logged>& Log() {
  static std::vector<Logged> log;
  return log;
}

// Maps each handle to its log name. It is filled by LoggingProc on a window's first message and
// again by Make after creation.
inline std::map<HWND, std::string>& Names() {
  static std::map<HWND, std::string> names;
  return names;
}

// The name the next window created gets in the log.
inline std::string& NextName() {
  static std::string name;
  return name;
}

// A test's own answer to a message; no value means the default processing.
using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;
// An empty function means no test override, and LoggingProc then gives every message its default
// processing.
inline Handler& Override() {
  static Handler handler;
  return handler;
}

// A handle never named, such as one not created through Make, reads as "?".
inline std::string NameOf(HWND hwnd) {
  auto it = Names().find(hwnd);
  return it == Names().end() ? "?" : it->second;
}

inline LRESULT CALLBACK LoggingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A window receives messages before CreateWindowExA returns its handle, so the first message to
  // a new handle takes the name Make set in NextName.
  if (!Names().count(hwnd)) Names()[hwnd] = NextName();
  Log().push_back(Logged{Names()[hwnd], message, wParam, lParam});
  // The override is consulted after logging, so refused or overridden messages still appear in the
  // log. A nullopt answer falls through to DefWindowProcA.
  if (Override())
    if (std::optional<LRESULT> answer = Override()(hwnd, message, wParam, lParam)) return *answer;
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Messages not listed here read as "other", or as "WM_USER+n" for anything in WM_USER..WM_APP-1.
// Sequence filters by number, so two such messages can read the same.
inline const char* MessageName(UINT m) {
  switch (m) {
    case WM_CREATE: return "WM_CREATE";
    case WM_DESTROY: return "WM_DESTROY";
    case WM_MOVE: return "WM_MOVE";
    case WM_SIZE: return "WM_SIZE";
    case WM_ACTIVATE: return "WM_ACTIVATE";
    case WM_SETFOCUS: return "WM_SETFOCUS";
    case WM_KILLFOCUS: return "WM_KILLFOCUS";
    case WM_ENABLE: return "WM_ENABLE";
    case WM_PAINT: return "WM_PAINT";
    case WM_CLOSE: return "WM_CLOSE";
    case WM_ERASEBKGND: return "WM_ERASEBKGND";
    case WM_SHOWWINDOW: return "WM_SHOWWINDOW";
    case WM_ACTIVATEAPP: return "WM_ACTIVATEAPP";
    case WM_GETMINMAXINFO: return "WM_GETMINMAXINFO";
    case WM_WINDOWPOSCHANGING: return "WM_WINDOWPOSCHANGING";
    case WM_WINDOWPOSCHANGED: return "WM_WINDOWPOSCHANGED";
    case WM_NCCREATE: return "WM_NCCREATE";
    case WM_NCDESTROY: return "WM_NCDESTROY";
    case WM_NCCALCSIZE: return "WM_NCCALCSIZE";
    case WM_NCPAINT: return "WM_NCPAINT";
    case WM_NCACTIVATE: return "WM_NCACTIVATE";
    case WM_KEYDOWN: return "WM_KEYDOWN";
    case WM_KEYUP: return "WM_KEYUP";
    case WM_CHAR: return "WM_CHAR";
    case WM_SYSKEYDOWN: return "WM_SYSKEYDOWN";
    case WM_SYSKEYUP: return "WM_SYSKEYUP";
    case WM_COMMAND: return "WM_COMMAND";
    case WM_SYSCOMMAND: return "WM_SYSCOMMAND";
    case WM_TIMER: return "WM_TIMER";
    case WM_LBUTTONDOWN: return "WM_LBUTTONDOWN";
    case WM_LBUTTONUP: return "WM_LBUTTONUP";
    case WM_LBUTTONDBLCLK: return "WM_LBUTTONDBLCLK";
    case WM_NCLBUTTONDOWN: return "WM_NCLBUTTONDOWN";
    case WM_NCLBUTTONUP: return "WM_NCLBUTTONUP";
    case WM_PARENTNOTIFY: return "WM_PARENTNOTIFY";
    case WM_QUERYNEWPALETTE: return "WM_QUERYNEWPALETTE";
    case WM_CAPTURECHANGED: return "WM_CAPTURECHANGED";
    case WM_MOUSEACTIVATE: return "WM_MOUSEACTIVATE";
    default: return m >= WM_USER && m < WM_APP ? "WM_USER+n" : "other";
  }
}

// The log as "window:message" for the messages asked about, in order.
inline std::vector<std::string> Sequence(const std::set<UINT>& which) {
  std::vector<std::string> out;
  for (const Logged& l : Log())
    if (which.count(l.message)) out.push_back(l.window + ":" + MessageName(l.message));
  return out;
}

// Counts by log name, so two windows made with the same name are counted together.
inline int Count(const std::string& window, UINT message) {
  int n = 0;
  for (const Logged& l : Log()) n += l.window == window && l.message == message;
  return n;
}

constexpr const char* kTestClass = "QuendelTestWindow";
constexpr const char* kDoubleClickClass = "QuendelTestDoubleClicks";

// A fresh 800x600 true-colour machine for the suite; every test starts with no windows
// and the two test classes registered.
class WindowTest : public ::testing::Test {
 protected:
  // One machine is created for the whole suite and deleted after the last test. Per-test isolation
  // comes from SetUp and TearDown.
  static void SetUpTestSuite() { machine_ = new TempMachine(32); }
  static void TearDownTestSuite() {
    delete machine_;
    machine_ = nullptr;
  }
  // Each test clears the log, the names and any override before registering. Registration is
  // asserted, so a class left over from an earlier test fails SetUp.
  void SetUp() override {
    Log().clear();
    Names().clear();
    Override() = nullptr;
    WNDCLASSA wc{};
    wc.lpfnWndProc = LoggingProc;
    // A system colour index plus one is the form that WNDCLASS accepts as a background brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<LONG_PTR>(COLOR_WINDOW + 1));
    wc.lpszClassName = kTestClass;
    // These 16 extra bytes are the ones the window-data tests read and write.
    wc.cbWndExtra = 16;
    ASSERT_TRUE(RegisterClassA(&wc));
    // The second class reuses the same WNDCLASSA and only adds CS_DBLCLKS and a different name.
    wc.style = CS_DBLCLKS;
    wc.lpszClassName = kDoubleClickClass;
    ASSERT_TRUE(RegisterClassA(&wc));
  }
  void TearDown() override {
    // The reset runs while the override is still installed, so a test's override also sees the
    // destruction messages. The log is cleared afterwards.
    platform::ResetWindowSystem();
    Override() = nullptr;
    Log().clear();
    Names().clear();
  }

  static HWND Make(const std::string& name, DWORD style, int x, int y, int cx, int cy, HWND parent = nullptr,
                   int id = 0, DWORD exStyle = 0, const char* cls = kTestClass) {
    // NextName must be set before the call so that messages sent during creation are logged under
    // this name.
    NextName() = name;
    // The control id travels in the HMENU argument, cast through LONG_PTR to widen it to a
    // pointer.
    HWND h = CreateWindowExA(exStyle, cls, name.c_str(), style, x, y, cx, cy, parent,
                             reinterpret_cast<HMENU>(static_cast<LONG_PTR>(id)), nullptr, nullptr);
    if (h) Names()[h] = name;
    return h;
  }

  // Dispatches everything waiting, painting and timers that are due included.
  static void Pump() { platform::ProcessPendingMessages(); }

  static inline TempMachine* machine_ = nullptr;
};

}  // namespace quendel_test
