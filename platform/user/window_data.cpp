// What a window holds: its text, its long values and extra bytes; FlashWindow and
// MessageBeep.
#include <cstring>

#include "platform/kernel/kernel.h"
#include "platform/user/window_system.h"

namespace platform {

namespace {

// A lookup that also sets ERROR_INVALID_WINDOW_HANDLE when the handle is unknown.
Window* Valid(HWND hwnd) {
  Window* w = WindowSystem::Get().Find(hwnd);
  if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}

// Pointer-sized fields cannot go through the 32-bit functions on this 64-bit system.
bool PointerField(int index) { return index == GWLP_WNDPROC || index == GWLP_HINSTANCE || index == GWLP_HWNDPARENT; }

LONG_PTR GetLong(HWND hwnd, int index, size_t size) {
  Window* w = Valid(hwnd);
  if (!w) return 0;
  if (index >= 0) {
    if (static_cast<size_t>(index) + size > w->extra.size()) {
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    LONG_PTR value = 0;
    // A LONG-sized read goes through a LONG, so the value is sign-extended. Four bytes of 0xFF
    // read back as -1, not as 4294967295.
    if (size == sizeof(LONG)) {
      LONG v;
      std::memcpy(&v, w->extra.data() + index, size);
      value = v;
    } else {
      std::memcpy(&value, w->extra.data() + index, size);
    }
    return value;
  }
  // The 32-bit functions are refused the pointer-sized fields, with ERROR_INVALID_INDEX.
  if (size == sizeof(LONG) && PointerField(index)) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
      // For a top-level window this returns the owner. For a child it returns the parent.
      if (w->IsTopLevel()) return w->owner ? reinterpret_cast<LONG_PTR>(w->owner->handle) : 0;
      return w->parent ? reinterpret_cast<LONG_PTR>(w->parent->handle) : 0;
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    // The 32-bit read truncates userData to LONG and sign-extends it back. GWLP_ID below does the
    // same for id.
    case GWLP_USERDATA: return size == sizeof(LONG) ? static_cast<LONG>(w->userData) : w->userData;
    case GWLP_ID: return size == sizeof(LONG) ? static_cast<LONG>(w->id) : w->id;
    default:
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
  }
}

// The WM_STYLECHANGING handler may edit styleNew. The field takes whatever it left there.
// WM_STYLECHANGED then reports the old and new values. No frame recalculation or repaint happens
// here.
void ChangeStyle(Window* w, int index, DWORD value) {
  HWND h = w->handle;
  // field refers directly to w->style or w->exStyle, so the assignment below changes the window
  // itself.
  DWORD& field = index == GWL_STYLE ? w->style : w->exStyle;
  STYLESTRUCT change{field, value};
  Send(h, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
  if (w->destroyed) return;
  STYLESTRUCT done{field, change.styleNew};
  field = change.styleNew;
  Send(h, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&done));
}

LONG_PTR SetLong(HWND hwnd, int index, LONG_PTR value, size_t size) {
  WindowRef keep = WindowSystem::Get().Ref(hwnd);
  Window* w = Valid(hwnd);
  if (!w) return 0;
  // The old value is read through GetLong, which sets any error for a bad index or a pointer
  // field. The writes below then just return 0.
  LONG_PTR old = GetLong(hwnd, index, size);
  if (index >= 0) {
    if (static_cast<size_t>(index) + size > w->extra.size()) return 0;
    // Copies the first size bytes of value into the window's extra bytes.
    std::memcpy(w->extra.data() + index, &value, size);
    return old;
  }
  if (size == sizeof(LONG) && PointerField(index)) return 0;
  switch (index) {
    case GWLP_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); break;
    case GWLP_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); break;
    case GWLP_HWNDPARENT:
      // For a top-level window this sets the owner; a child's parent changes by SetParent.
      if (w->IsTopLevel()) {
        // The new owner is resolved to its top-level root. The desktop, an unknown handle and the
        // window itself all leave the window unowned. The z-order is then re-sorted so owned
        // windows stay above their owners.
        Window* owner = WindowSystem::Get().Find(reinterpret_cast<HWND>(value));
        w->owner = owner && owner != WindowSystem::Get().Desktop() ? RootOf(owner) : nullptr;
        if (w->owner == w) w->owner = nullptr;
        NormalizeTopLevelOrder();
      }
      break;
    case GWL_STYLE:
    case GWL_EXSTYLE: ChangeStyle(w, index, static_cast<DWORD>(value)); break;
    case GWLP_USERDATA: w->userData = value; break;
    case GWLP_ID: w->id = value; break;
    default: return 0;
  }
  return old;
}

}  // namespace

// MessageBeep makes no sound and only records each type. These two functions read and reset that
// record.
const std::vector<UINT>& RecordedBeeps() { return WindowSystem::Get().beeps; }
void ClearRecordedBeeps() { WindowSystem::Get().beeps.clear(); }

}  // namespace platform

using platform::Window;
using platform::WindowSystem;

BOOL WINAPI SetWindowTextA(HWND hWnd, LPCSTR lpString) {
  if (!platform::Valid(hWnd)) return FALSE;
  // A null string is sent as empty text. The result reports whether the handler returned non-zero.
  return platform::Send(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString ? lpString : "")) != 0;
}

int WINAPI GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) {
  if (!lpString || nMaxCount <= 0) return 0;
  // The buffer is terminated before the handle is checked, so it holds an empty string even when
  // the call fails.
  lpString[0] = '\0';
  if (!platform::Valid(hWnd)) return 0;
  return static_cast<int>(platform::Send(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount),
                                         reinterpret_cast<LPARAM>(lpString)));
}

int WINAPI GetWindowTextLengthA(HWND hWnd) {
  if (!platform::Valid(hWnd)) return 0;
  return static_cast<int>(platform::Send(hWnd, WM_GETTEXTLENGTH));
}

LONG WINAPI GetWindowLongA(HWND hWnd, int nIndex) {
  return static_cast<LONG>(platform::GetLong(hWnd, nIndex, sizeof(LONG)));
}
LONG WINAPI SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong) {
  return static_cast<LONG>(platform::SetLong(hWnd, nIndex, dwNewLong, sizeof(LONG)));
}
LONG_PTR WINAPI GetWindowLongPtrA(HWND hWnd, int nIndex) { return platform::GetLong(hWnd, nIndex, sizeof(LONG_PTR)); }
LONG_PTR WINAPI SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
  return platform::SetLong(hWnd, nIndex, dwNewLong, sizeof(LONG_PTR));
}

WORD WINAPI GetWindowWord(HWND hWnd, int nIndex) {
  Window* w = platform::Valid(hWnd);
  if (!w) return 0;
  // Only the extra bytes can be read here. A negative index fails with ERROR_INVALID_INDEX.
  if (nIndex < 0 || static_cast<size_t>(nIndex) + sizeof(WORD) > w->extra.size()) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  WORD value;
  std::memcpy(&value, w->extra.data() + nIndex, sizeof value);
  return value;
}

BOOL WINAPI FlashWindow(HWND hWnd, BOOL bInvert) {
  Window* w = platform::Valid(hWnd);
  if (!w) return FALSE;
  bool wasActive = platform::DrawsActive(w);
  // bInvert toggles the flashed state, and FALSE clears it. The return value is whether the window
  // drew as active before the change.
  w->flashed = bInvert ? !w->flashed : false;
  if (platform::ReallyVisible(w)) platform::PaintNonClient(w);
  return wasActive;
}

BOOL WINAPI MessageBeep(UINT uType) {
  WindowSystem::Get().beeps.push_back(uType);
  return TRUE;
}
