/*
 * Keeps the process-wide window registry and the helpers the other window-system files share. A
 * singleton created on first use builds the desktop class and desktop window, sized to the screen,
 * and registers the desktop as the first handle. Handles map to windows through slots: Allocate
 * reuses freed slots and bumps each slot's generation, Find and Ref decode and check a handle, and
 * Release empties a slot. The tree helpers climb parent links and stop at the desktop, the only
 * window without a parent.
 */
#include "platform/user/window_system.h"

#include "platform/display/screen.h"
#include "platform/gdi/device.h"
#include "platform/kernel/kernel.h"

namespace platform {

namespace {

// Handles pack a slot index (low 16 bits, from 1) and the slot's generation (high bits,
// from 1), so a handle of a destroyed window never names its slot's next window.
constexpr uint32_t kIndexBits = 16;

// Answers background erase and frame paint with 1 without drawing anything, and passes every other
// message to the default procedure.
LRESULT CALLBACK DesktopProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
    case WM_NCPAINT:
      return 1;
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

// Every top-level window learns that the system palette changed, and which window's
// realization changed it.
void BroadcastPaletteChanged(HWND realizer) {
  // Iterates a copy of the handle list, so handlers that create or destroy windows don't disturb
  // the loop, and skips windows destroyed by earlier handlers.
  for (HWND hwnd : WindowSystem::Get().TopLevelHandles())
    if (IsWindow(hwnd)) SendMessageA(hwnd, WM_PALETTECHANGED, reinterpret_cast<WPARAM>(realizer), 0);
}

}  // namespace

WindowSystem& WindowSystem::Get() {
  // Never destroyed: window procedures and device contexts may still be reached while
  // other libraries' statics go away at process end.
  static WindowSystem* system = new WindowSystem();
  return *system;
}

WindowSystem::WindowSystem() {
  SetPaletteChangedHandler(BroadcastPaletteChanged);
  auto desktopClass = std::make_unique<WindowClass>();
  desktopClass->name = "#32769";
  desktopClass->atom = 0x8001;
  desktopClass->system = true;
  desktopClass->proc = DesktopProc;
  // Stored in the COLOR_x + 1 form that ClassBrush resolves.
  desktopClass->background = reinterpret_cast<HBRUSH>(static_cast<LONG_PTR>(COLOR_BACKGROUND + 1));
  desktop_ = std::make_shared<Window>();
  // The pointer stays valid after the unique_ptr moves into `classes`, because the move keeps the
  // same object.
  desktop_->wndClass = desktopClass.get();
  desktop_->proc = DesktopProc;
  desktop_->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  desktop_->created = true;
  Screen& screen = Screen::Instance();
  desktop_->rect = RECT{0, 0, screen.Width(), screen.Height()};
  desktop_->client = desktop_->rect;
  classes.push_back(std::move(desktopClass));
  // As the first allocation, this takes index 1 with generation 0 % 0x7FFF + 1 = 1, giving the
  // handle 0x00010001.
  desktop_->handle = Allocate(desktop_);
}

Window* WindowSystem::Desktop() {
  // The screen may have been replaced (tests switching machines): follow its size.
  Screen& screen = Screen::Instance();
  if (desktop_->rect.right != screen.Width() || desktop_->rect.bottom != screen.Height()) {
    desktop_->rect = RECT{0, 0, screen.Width(), screen.Height()};
    desktop_->client = desktop_->rect;
  }
  return desktop_.get();
}

Window* WindowSystem::Find(HWND hwnd) const {
  // Pointers wider than 32 bits are rejected on the next line, so truncating them can't alias a
  // real handle; 0x100010001 would otherwise read as 0x00010001.
  auto value = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hwnd));
  if (reinterpret_cast<uintptr_t>(hwnd) > 0xFFFFFFFFu) return nullptr;
  // For example, 0x00030005 decodes to index 5 and generation 3. Index 0 is never issued, so a
  // null handle fails here.
  uint32_t index = value & ((1u << kIndexBits) - 1);
  uint32_t generation = value >> kIndexBits;
  if (index == 0 || index > slots_.size()) return nullptr;
  const Slot& slot = slots_[index - 1];
  // A generation mismatch means the handle belonged to an earlier occupant of this slot.
  if (!slot.window || slot.generation != generation) return nullptr;
  return slot.window->destroyed ? nullptr : slot.window.get();
}

WindowRef WindowSystem::Ref(HWND hwnd) const {
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  auto value = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hwnd));
  // Find has already validated the index. The returned shared_ptr keeps the window's memory alive
  // for the caller.
  return slots_[(value & ((1u << kIndexBits) - 1)) - 1].window;
}

HWND WindowSystem::Allocate(const WindowRef& window) {
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    // Indices must fit in 16 bits and 0 is reserved, so at most 65535 slots exist; when they are
    // full the result is a null handle.
    if (slots_.size() >= (1u << kIndexBits) - 1) return nullptr;
    slots_.push_back(Slot{});
    index = static_cast<uint32_t>(slots_.size());
  }
  Slot& slot = slots_[index - 1];
  // Generations cycle 1..0x7FFF and skip 0; 0x7FFF % 0x7FFF + 1 wraps to 1. This keeps every
  // handle at or below 0x7FFFFFFF.
  slot.generation = static_cast<uint16_t>(slot.generation % 0x7FFF + 1);
  slot.window = window;
  uint32_t value = (static_cast<uint32_t>(slot.generation) << kIndexBits) | index;
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(value));
}

void WindowSystem::Release(HWND hwnd) {
  auto value = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hwnd));
  uint32_t index = value & ((1u << kIndexBits) - 1);
  if (index == 0 || index > slots_.size()) return;
  Slot& slot = slots_[index - 1];
  // Frees the slot only if its window carries this exact handle, so a stale handle or a second
  // release can't free a newer window's slot.
  if (!slot.window || slot.window->handle != hwnd) return;
  // Drops only the registry's reference; holders of a WindowRef keep the memory. The generation
  // stays, so the next Allocate advances it.
  slot.window.reset();
  freeSlots_.push_back(index);
}

std::vector<HWND> WindowSystem::TopLevelHandles() const {
  std::vector<HWND> handles;
  for (Window* w : desktop_->children) handles.push_back(w->handle);
  return handles;
}

LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRef keep = WindowSystem::Get().Ref(hwnd);
  if (!keep) return 0;
  // `keep` holds the window alive across the call even if the procedure destroys it.
  return CallWindowProcA(keep->proc, hwnd, message, wParam, lParam);
}

Window* RootOf(Window* w) {
  while (w && w->parent && w->parent->parent) w = w->parent;
  return w;
}

bool IsDescendant(Window* ancestor, Window* w) {
  // Starts at the parent, so a window is never its own descendant.
  for (Window* p = w ? w->parent : nullptr; p; p = p->parent)
    if (p == ancestor) return true;
  return false;
}

bool ReallyVisible(Window* w) {
  // The desktop's own flags are never checked: it counts as visible, while null gives false.
  for (; w && w->parent; w = w->parent)
    if (!w->Visible()) return false;
  return w != nullptr;
}

bool ReallyEnabled(Window* w) {
  for (; w && w->parent; w = w->parent)
    if (!w->Enabled()) return false;
  return w != nullptr;
}

POINT ClientOriginOnScreen(Window* w) {
  POINT p{0, 0};
  // Each client rectangle is relative to its parent's client area, so the offsets add up. A
  // top-level client at (10,30) with a child client at (5,5) gives (15,35).
  for (; w && w->parent; w = w->parent) {
    p.x += w->client.left;
    p.y += w->client.top;
  }
  return p;
}

POINT WindowOriginOnScreen(Window* w) {
  POINT p{0, 0};
  // The parent's client origin plus the window's offset. Null or the desktop gives (0,0).
  if (w && w->parent) {
    p = ClientOriginOnScreen(w->parent);
    p.x += w->rect.left;
    p.y += w->rect.top;
  }
  return p;
}

RECT WindowRectOnScreen(Window* w) {
  POINT o = WindowOriginOnScreen(w);
  // `w` must be non-null, since it is read for the size.
  return RECT{o.x, o.y, o.x + w->Width(), o.y + w->Height()};
}

RECT ClientRectOnScreen(Window* w) {
  POINT o = ClientOriginOnScreen(w);
  return RECT{o.x, o.y, o.x + w->ClientWidth(), o.y + w->ClientHeight()};
}

DWORD Now() { return GetTickCount(); }

}  // namespace platform
