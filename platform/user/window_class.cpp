// Window classes: registration, lookup by name or atom, and the class fields.
#include <cstring>

#include "platform/kernel/kernel.h"
#include "platform/user/window_system.h"

namespace platform {

namespace {

// A case-insensitive comparison that folds only ASCII a–z. "Edit" matches "EDIT", but any byte
// outside a–z must match exactly. Comparing lengths first lets the loop stop at the first
// difference.
bool SameName(const std::string& a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

// Adds a class to ws.classes. system marks the built-in control classes. A non-zero fixedAtom sets
// the atom; otherwise the next value of ws.nextAtom is used.
ATOM Register(const WNDCLASSEXA& wc, bool system, ATOM fixedAtom) {
  WindowSystem& ws = WindowSystem::Get();
  // The name must be a real string, and an atom-form name is rejected. Each extra-byte count must
  // lie between 0 and 40000.
  if (!wc.lpszClassName || IS_INTRESOURCE(wc.lpszClassName) || wc.cbClsExtra < 0 || wc.cbWndExtra < 0 ||
      wc.cbClsExtra > 40000 || wc.cbWndExtra > 40000) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  for (const auto& c : ws.classes) {
    bool sameScope = system || c->system || c->instance == wc.hInstance || (c->style & CS_GLOBALCLASS);
    // A name clashes only with a class of the same kind that is in scope. For a program class,
    // that means one from the same instance or a global one. A program class never clashes with a
    // system class, so a program may register a name such as a control's. FindClass then picks the
    // program's class.
    if (sameScope && SameName(c->name, wc.lpszClassName) && c->system == system) {
      SetLastError(ERROR_CLASS_ALREADY_EXISTS);
      return 0;
    }
  }
  auto c = std::make_unique<WindowClass>();
  c->name = wc.lpszClassName;
  c->system = system;
  c->style = wc.style;
  c->proc = wc.lpfnWndProc;
  c->clsExtraBytes = wc.cbClsExtra;
  c->wndExtraBytes = wc.cbWndExtra;
  c->instance = wc.hInstance;
  c->icon = wc.hIcon;
  c->iconSmall = wc.hIconSm;
  c->cursor = wc.hCursor;
  c->background = wc.hbrBackground;
  // The menu is kept either as an integer id or as a copied string. The readers return whichever
  // one was set.
  if (wc.lpszMenuName) {
    if (IS_INTRESOURCE(wc.lpszMenuName))
      c->menuId = static_cast<LONG_PTR>(reinterpret_cast<ULONG_PTR>(wc.lpszMenuName));
    else
      c->menuName = wc.lpszMenuName;
  }
  c->extra.assign(static_cast<size_t>(wc.cbClsExtra), 0);
  c->atom = fixedAtom ? fixedAtom : ws.nextAtom++;
  ATOM atom = c->atom;
  ws.classes.push_back(std::move(c));
  return atom;
}

WindowClass* ClassOf(HWND hwnd) {
  Window* w = WindowSystem::Get().Find(hwnd);
  if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return w ? w->wndClass : nullptr;
}

// A non-negative index reads size bytes of the class extra bytes into a zeroed value. With 8 extra
// bytes, for example, index 4 with size 4 is allowed, but index 6 with size 4 fails with
// ERROR_INVALID_INDEX.
ULONG_PTR GetClassValue(HWND hwnd, int index, size_t size) {
  WindowClass* c = ClassOf(hwnd);
  if (!c) return 0;
  if (index >= 0) {
    if (static_cast<size_t>(index) + size > c->extra.size()) {
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    ULONG_PTR value = 0;
    std::memcpy(&value, c->extra.data() + index, size);
    return value;
  }
  switch (index) {
    case GCL_MENUNAME:
      // A menu name comes back as a pointer into the class's own string. It stays valid only while
      // the class exists and the name is unchanged.
      return c->menuId ? static_cast<ULONG_PTR>(c->menuId) : reinterpret_cast<ULONG_PTR>(c->menuName.c_str());
    case GCL_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(c->background);
    case GCL_HCURSOR: return reinterpret_cast<ULONG_PTR>(c->cursor);
    case GCL_HICON: return reinterpret_cast<ULONG_PTR>(c->icon);
    case GCL_HICONSM: return reinterpret_cast<ULONG_PTR>(c->iconSmall);
    case GCL_HMODULE: return reinterpret_cast<ULONG_PTR>(c->instance);
    case GCL_CBWNDEXTRA: return static_cast<ULONG_PTR>(c->wndExtraBytes);
    case GCL_CBCLSEXTRA: return static_cast<ULONG_PTR>(c->clsExtraBytes);
    case GCL_WNDPROC: return reinterpret_cast<ULONG_PTR>(c->proc);
    case GCL_STYLE: return c->style;
    case GCW_ATOM: return c->atom;
    default:
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
  }
}

ULONG_PTR SetClassValue(HWND hwnd, int index, LONG_PTR value, size_t size) {
  WindowClass* c = ClassOf(hwnd);
  if (!c) return 0;
  // The old value is read first, through the same checks. An invalid index therefore already sets
  // ERROR_INVALID_INDEX there.
  ULONG_PTR old = GetClassValue(hwnd, index, size);
  if (index >= 0) {
    if (static_cast<size_t>(index) + size > c->extra.size()) return 0;
    // Copies the first size bytes of value into the class extra bytes.
    std::memcpy(c->extra.data() + index, &value, size);
    return old;
  }
  // Only these negative indexes can be written. The rest, such as GCW_ATOM, GCL_MENUNAME and the
  // byte counts, fall to the default case and return 0.
  switch (index) {
    case GCL_HBRBACKGROUND: c->background = reinterpret_cast<HBRUSH>(value); break;
    case GCL_HCURSOR: c->cursor = reinterpret_cast<HCURSOR>(value); break;
    case GCL_HICON: c->icon = reinterpret_cast<HICON>(value); break;
    case GCL_HICONSM: c->iconSmall = reinterpret_cast<HICON>(value); break;
    case GCL_HMODULE: c->instance = reinterpret_cast<HINSTANCE>(value); break;
    case GCL_WNDPROC: c->proc = reinterpret_cast<WNDPROC>(value); break;
    case GCL_STYLE: c->style = static_cast<UINT>(value); break;
    default:
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
  }
  return old;
}

}  // namespace

// Registers the built-in control classes lazily, on the first lookup or registration. The flag is
// set before the call, so a nested call returns at once.
void WindowSystem::EnsureSystemClasses() {
  if (systemClassesRegistered_) return;
  systemClassesRegistered_ = true;
  RegisterControlClasses();
}

// Matches by atom when name is in integer-resource form, otherwise by name. A program class of the
// given instance is returned at once. Otherwise the first match is kept, and it is replaced only
// when a program class turns up after a system one. For example, with a system "BUTTON" and
// another module's global "Button", the global class wins.
WindowClass* WindowSystem::FindClass(LPCSTR name, HINSTANCE instance) {
  if (!name) return nullptr;
  EnsureSystemClasses();
  WindowClass* found = nullptr;
  for (const auto& c : classes) {
    bool match = IS_INTRESOURCE(name)
                     ? c->atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name))
                     : SameName(c->name, name);
    if (!match) continue;
    // A program's own class of this module wins over a system class of the same name.
    if (!c->system && c->instance == instance) return c.get();
    if (!found || (found->system && !c->system)) found = c.get();
  }
  return found;
}

ATOM RegisterSystemClass(const WNDCLASSEXA& wc, ATOM fixedAtom) { return Register(wc, true, fixedAtom); }

}  // namespace platform

using platform::WindowSystem;

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* lpwcx) {
  // cbSize must equal sizeof(WNDCLASSEXA) exactly. System classes are made to exist before any
  // program class is added.
  if (!lpwcx || lpwcx->cbSize != sizeof(WNDCLASSEXA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  WindowSystem::Get().EnsureSystemClasses();
  return platform::Register(*lpwcx, false, 0);
}

ATOM WINAPI RegisterClassA(const WNDCLASSA* lpWndClass) {
  if (!lpWndClass) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The old structure is widened into the extended one with no small icon, and then goes through
  // the same checks.
  WNDCLASSEXA wc{sizeof(WNDCLASSEXA), lpWndClass->style, lpWndClass->lpfnWndProc, lpWndClass->cbClsExtra,
                 lpWndClass->cbWndExtra, lpWndClass->hInstance, lpWndClass->hIcon, lpWndClass->hCursor,
                 lpWndClass->hbrBackground, lpWndClass->lpszMenuName, lpWndClass->lpszClassName, nullptr};
  return RegisterClassExA(&wc);
}

// Only program classes can be removed. The instance must match unless the class is global. The
// loop returns right after the erase, so the invalidated iterator is never used.
BOOL WINAPI UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance) {
  WindowSystem& ws = WindowSystem::Get();
  for (auto it = ws.classes.begin(); it != ws.classes.end(); ++it) {
    platform::WindowClass* c = it->get();
    if (c->system) continue;
    bool match = IS_INTRESOURCE(lpClassName)
                     ? c->atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(lpClassName))
                     : (lpClassName && platform::SameName(c->name, lpClassName));
    if (!match || (c->instance != hInstance && !(c->style & CS_GLOBALCLASS))) continue;
    if (c->windows > 0) {
      SetLastError(ERROR_CLASS_HAS_WINDOWS);
      return FALSE;
    }
    ws.classes.erase(it);
    return TRUE;
  }
  SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
  return FALSE;
}

BOOL WINAPI GetClassInfoExA(HINSTANCE hInstance, LPCSTR lpszClass, LPWNDCLASSEXA lpwcx) {
  platform::WindowClass* c = WindowSystem::Get().FindClass(lpszClass, hInstance);
  if (!c || !lpwcx) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  lpwcx->cbSize = sizeof(WNDCLASSEXA);
  lpwcx->style = c->style;
  lpwcx->lpfnWndProc = c->proc;
  lpwcx->cbClsExtra = c->clsExtraBytes;
  lpwcx->cbWndExtra = c->wndExtraBytes;
  // System classes report a null instance.
  lpwcx->hInstance = c->system ? nullptr : c->instance;
  lpwcx->hIcon = c->icon;
  lpwcx->hCursor = c->cursor;
  lpwcx->hbrBackground = c->background;
  // Gives back the integer id in resource form or the stored string, and null when neither was
  // set.
  lpwcx->lpszMenuName = c->menuId ? MAKEINTRESOURCEA(c->menuId) : (c->menuName.empty() ? nullptr : c->menuName.c_str());
  lpwcx->lpszClassName = c->name.c_str();
  lpwcx->hIconSm = c->iconSmall;
  // Returns the atom as the BOOL result, so any registered class with a non-zero atom reports
  // success.
  return c->atom;
}

BOOL WINAPI GetClassInfoA(HINSTANCE hInstance, LPCSTR lpClassName, LPWNDCLASSA lpWndClass) {
  WNDCLASSEXA wc{};
  if (!lpWndClass || !GetClassInfoExA(hInstance, lpClassName, &wc)) {
    // Only a null output structure sets an error here. A missing class already set its error
    // inside GetClassInfoExA.
    if (!lpWndClass) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *lpWndClass = WNDCLASSA{wc.style, wc.lpfnWndProc, wc.cbClsExtra, wc.cbWndExtra, wc.hInstance, wc.hIcon,
                          wc.hCursor, wc.hbrBackground, wc.lpszMenuName, wc.lpszClassName};
  return TRUE;
}

// Copies at most nMaxCount - 1 characters and always adds a terminator. For example, "Button" with
// nMaxCount 4 yields "But" and returns 3.
int WINAPI GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount) {
  platform::WindowClass* c = platform::ClassOf(hWnd);
  if (!c || !lpClassName || nMaxCount <= 0) return 0;
  int n = static_cast<int>(c->name.size());
  if (n > nMaxCount - 1) n = nMaxCount - 1;
  std::memcpy(lpClassName, c->name.data(), static_cast<size_t>(n));
  lpClassName[n] = '\0';
  return n;
}

DWORD WINAPI GetClassLongA(HWND hWnd, int nIndex) {
  // The 32-bit form reads sizeof(DWORD) bytes, and the pointer form reads sizeof(ULONG_PTR) bytes.
  return static_cast<DWORD>(platform::GetClassValue(hWnd, nIndex, sizeof(DWORD)));
}
ULONG_PTR WINAPI GetClassLongPtrA(HWND hWnd, int nIndex) {
  return platform::GetClassValue(hWnd, nIndex, sizeof(ULONG_PTR));
}
DWORD WINAPI SetClassLongA(HWND hWnd, int nIndex, LONG dwNewLong) {
  return static_cast<DWORD>(platform::SetClassValue(hWnd, nIndex, dwNewLong, sizeof(DWORD)));
}
ULONG_PTR WINAPI SetClassLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
  return platform::SetClassValue(hWnd, nIndex, dwNewLong, sizeof(ULONG_PTR));
}
