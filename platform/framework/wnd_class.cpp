#include "platform/framework/wnd_class.h"

#include <cstdio>
#include <set>
#include <string>

#include "platform/framework/exceptions.h"
#include "platform/framework/module.h"
#include "platform/framework/wnd.h"

namespace {

// Registers the class unless the window system already has it; returns its name, kept
// for the rest of the run, or null when registration failed.
LPCSTR RegisterOnce(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
  HINSTANCE instance = AfxGetInstanceHandle();
  char name[128];
  std::snprintf(name, sizeof name, "Afx:%lx:%x:%lx:%lx:%lx", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(instance)),
                nClassStyle, static_cast<unsigned long>(reinterpret_cast<uintptr_t>(hCursor)),
                static_cast<unsigned long>(reinterpret_cast<uintptr_t>(hbrBackground)),
                static_cast<unsigned long>(reinterpret_cast<uintptr_t>(hIcon)));
  // Names outlive everything: windows may be made while static objects are torn down.
  static auto* names = new std::set<std::string>;
  LPCSTR stable = names->insert(name).first->c_str();

  WNDCLASSA existing{};
  if (::GetClassInfoA(instance, stable, &existing)) return stable;
  WNDCLASSA wc{};
  wc.style = nClassStyle;
  wc.lpfnWndProc = &AfxWndProc;
  wc.hInstance = instance;
  wc.hIcon = hIcon;
  wc.hCursor = hCursor;
  wc.hbrBackground = hbrBackground;
  wc.lpszClassName = stable;
  return ::RegisterClassA(&wc) != 0 ? stable : nullptr;
}

}  // namespace

LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
  LPCSTR name = RegisterOnce(nClassStyle, hCursor, hbrBackground, hIcon);
  if (name == nullptr) AfxThrowResourceException();
  return name;
}

namespace platform {

LPCSTR DefaultWndClass() {
  return RegisterOnce(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW), nullptr, nullptr);
}

LPCSTR FrameWndClass() {
  return RegisterOnce(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursorA(nullptr, IDC_ARROW),
                      reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)),
                      ::LoadIconA(nullptr, IDI_APPLICATION));
}

}  // namespace platform
