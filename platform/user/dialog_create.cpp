// Creating dialogs from templates, modeless and modal, and ending them.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/resource.h"
#include "platform/user/control_support.h"
#include "platform/user/dialog_manager.h"

namespace platform {
namespace {

bool SameText(const std::string& a, const char* b) { return lstrcmpiA(a.c_str(), b) == 0; }

// The class name a template item asks for, as CreateWindowExA takes it.
LPCSTR ItemClassName(const DialogItemTemplate& item) {
  // Ordinal class ids go through PredefinedClassName; string names are passed as they stand, so
  // the returned pointer lives only as long as the template item.
  if (item.className.isOrdinal) return PredefinedClassName(item.className.ordinal);
  return item.className.text.c_str();
}

// Windows 95 gives edit controls and list boxes of dialogs the sunken 3-D edge in
// place of the flat border.
void ApplyThreeDimensionalLook(const char* className, DWORD* style, DWORD* exStyle) {
  // Only bordered items are changed; an Edit or ListBox without WS_BORDER keeps its flat look, and
  // the name match ignores case.
  if (!(*style & WS_BORDER)) return;
  std::string name = className;
  if (SameText(name, "Edit") || SameText(name, "ListBox")) {
    *style &= ~WS_BORDER;
    *exStyle |= WS_EX_CLIENTEDGE;
  }
}

// The window text a control is created with: a string, or for an ordinal title the
// marker byte 0xFF followed by the ordinal, which image statics turn into a resource.
std::string ItemTitle(const DialogItemTemplate& item) {
  if (!item.title.present) return {};
  if (!item.title.isOrdinal) return item.title.text;
  // Three bytes: the marker, then the ordinal's low and high bytes, so ordinal 0x0102 gives FF 02
  // 01.
  std::string marker(3, '\0');
  marker[0] = static_cast<char>(0xFF);
  marker[1] = static_cast<char>(item.title.ordinal & 0xFF);
  marker[2] = static_cast<char>(item.title.ordinal >> 8);
  return marker;
}

RECT WorkArea() {
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

HFONT CreateDialogFont(const DialogTemplate& t) {
  HDC screen = GetDC(nullptr);
  // Falls back to 96 dpi when there is no screen DC or it reports a non-positive value.
  int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  if (dpi <= 0) dpi = 96;
  // Points become pixels at 72 points per inch, rounded: 8 points at 96 dpi gives (768 + 36) / 72
  // = 11. The negative height asks GDI for a character height of 11 rather than a cell height.
  int height = -DialogUnitsToPixels(t.pointSize, dpi, 72);
  int weight = t.weight ? t.weight : FW_NORMAL;
  return CreateFontA(height, 0, 0, 0, weight, t.italic, FALSE, FALSE, t.charSet, 0, 0, 0, 0,
                     t.faceName.c_str());
}

// Creates the template's controls in template order (which is the tab order). Returns
// false when a control could not be created and the template does not allow that.
bool CreateControls(HWND dialog, HINSTANCE instance, const DialogTemplate& t, DialogState* state) {
  for (const DialogItemTemplate& item : t.items) {
    const char* className = ItemClassName(item);
    // Every item becomes a child, even if its template says popup.
    DWORD style = (item.style | WS_CHILD) & ~static_cast<DWORD>(WS_POPUP);
    DWORD exStyle = item.exStyle | WS_EX_NOPARENTNOTIFY;
    ApplyThreeDimensionalLook(className, &style, &exStyle);
    std::string title = ItemTitle(item);
    RECT place = DialogRectToPixels(*state, RECT{item.x, item.y, item.cx, item.cy});
    // Creation data goes to the control as its creation parameter, null when the item has none.
    LPVOID data = item.creationData.empty() ? nullptr : const_cast<BYTE*>(item.creationData.data());
    // The id is cut to 16 bits and passed as the child's menu handle, which is how a child window
    // gets its control id.
    HWND control = CreateWindowExA(exStyle, className, title.c_str(), style, place.left, place.top, place.right,
                                   place.bottom, dialog,
                                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id & 0xFFFF)),
                                   instance, data);
    // Creating a control can lead to the dialog's destruction, so the dialog is checked before
    // anything more is done with it.
    if (!IsWindow(dialog)) return false;
    if (!control) {
      if (t.style & DS_NOFAILCREATE) continue;
      return false;
    }
    if (state->font)
      SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(state->font), FALSE);
    // Only the first BS_DEFPUSHBUTTON in template order sets the default id, and only if none is
    // set yet.
    if (state->defId == 0 && SameText(className, "Button") &&
        (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
      state->defId = static_cast<WORD>(item.id);
  }
  return true;
}

}  // namespace

// Shifts the rectangle into the work area without resizing it, and the left and top edges win over
// the right and bottom. With area 0..1024, left 100 and right 1200 first give dx -176, which would
// push left to -76, so dx becomes -100 and the right edge stays at 1100.
void KeepOnScreen(RECT* r) {
  RECT area = WorkArea();
  int dx = 0, dy = 0;
  if (r->right > area.right) dx = area.right - r->right;
  if (r->left + dx < area.left) dx = area.left - r->left;
  if (r->bottom > area.bottom) dy = area.bottom - r->bottom;
  if (r->top + dy < area.top) dy = area.top - r->top;
  OffsetRect(r, dx, dy);
}

// Template x and width scale by baseX/4, y and height by baseY/8. Each field is converted on its
// own, so right and bottom stay extents if they came in as extents.
RECT DialogRectToPixels(const DialogState& state, const RECT& units) {
  return RECT{DialogUnitsToPixels(units.left, state.baseX, 4), DialogUnitsToPixels(units.top, state.baseY, 8),
              DialogUnitsToPixels(units.right, state.baseX, 4), DialogUnitsToPixels(units.bottom, state.baseY, 8)};
}

// Rounds half away from zero in 64 bits: 7 units at base 6 over 4 gives (42 + 2) / 4 = 11, and -7
// gives -11, so negative offsets mirror positive ones.
int DialogUnitsToPixels(int units, int base, int divisor) {
  int64_t product = static_cast<int64_t>(units) * base;
  int64_t half = divisor / 2;
  int64_t q = product >= 0 ? (product + half) / divisor : -((-product + half) / divisor);
  return static_cast<int>(q);
}

// Starts from 8 by 16, which a dialog without a font and GetDialogBaseUnits also use; otherwise it
// measures the font on the screen DC.
void FontBaseUnits(HFONT font, const std::string& face, int pointSize, int* baseX, int* baseY) {
  *baseX = 8;
  *baseY = 16;
  if (!font) return;
  // The dialog font of Windows 95 has these units on a 96-dpi screen; the face that
  // stands in for it here has other metrics, and layouts are made for these.
  if (lstrcmpiA(face.c_str(), "MS Sans Serif") == 0 && pointSize == 8) {
    *baseX = 6;
    *baseY = 13;
    return;
  }
  HDC dc = GetDC(nullptr);
  // Without a screen DC the defaults stand.
  if (!dc) return;
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICA tm{};
  SIZE size{};
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  // The width is the rounded average of 52 letters: an extent of 364 gives 364 / 26 = 14 (twice
  // the average), then (14 + 1) / 2 = 7. Both units are held at 1 or more.
  if (GetTextMetricsA(dc, &tm) && GetTextExtentPoint32A(dc, kAlphabet, 52, &size)) {
    *baseX = std::max<int>(1, (size.cx / 26 + 1) / 2);
    *baseY = std::max<int>(1, tm.tmHeight);
  }
  // The old object goes back into the screen DC before the DC is released.
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
}

// A dialog's owner is the root of the given window, so a child window as parent yields its
// top-level window; a null or dead handle gives no owner.
HWND DialogOwnerFor(HWND parent) {
  if (!parent || !IsWindow(parent)) return nullptr;
  HWND root = GetAncestor(parent, GA_ROOT);
  return root ? root : parent;
}

// Builds the dialog hidden, attaches its DialogState, sets fonts, creates the controls and sends
// WM_INITDIALOG. Only then does it show the dialog, if the template asks. Modal is null for
// modeless dialogs, and null is returned if any step fails or the dialog is destroyed along the
// way.
HWND CreateDialogFromTemplate(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc,
                              LPARAM param, ModalRun* modal) {
  RegisterControlClasses();
  DWORD style = t.style;
  DWORD exStyle = t.exStyle;
  bool child = (style & WS_CHILD) != 0;
  // DS_CONTROL drops the caption and system menu so the dialog can sit inside another as a control
  // parent.
  if (style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
  if (style & DS_CONTROL) {
    exStyle |= WS_EX_CONTROLPARENT;
    style &= ~static_cast<DWORD>(WS_CAPTION | WS_SYSMENU);
  }
  // Child dialogs keep the given parent; others are owned by its root.
  if (!child) owner = DialogOwnerFor(owner);

  auto state = std::make_unique<DialogState>();
  state->proc = proc;
  state->modal = modal;
  if (t.hasFont) {
    state->font = CreateDialogFont(t);
    state->ownedFont = state->font;
  }
  FontBaseUnits(state->font, t.faceName, t.pointSize, &state->baseX, &state->baseY);

  // The template places the client area; the window grows around it.
  RECT r = DialogRectToPixels(*state, RECT{t.x, t.y, t.cx, t.cy});
  // Width and height become the right and bottom corner. With base units 6 by 13, x 10 and cx 100
  // give left 15 and right 165 before the frame is added.
  r.right += r.left;
  r.bottom += r.top;
  AdjustWindowRectEx(&r, style, FALSE, exStyle);
  if (!child) {
    // The offset moves the rectangle's midpoint onto the work area's: area 0..1024 with left 15
    // and right 315 gives (1024 - 330) / 2 = 347, so the window spans 362..662.
    if (style & DS_CENTER) {
      RECT area = WorkArea();
      OffsetRect(&r, (area.left + area.right - r.right - r.left) / 2,
                 (area.top + area.bottom - r.bottom - r.top) / 2);
    } else if (owner && !(style & DS_ABSALIGN)) {
      POINT origin{0, 0};
      ClientToScreen(owner, &origin);
      OffsetRect(&r, origin.x, origin.y);
    }
    KeepOnScreen(&r);
  }

  LPCSTR className = "#32770";
  if (t.className.present)
    className = t.className.isOrdinal ? MAKEINTATOM(t.className.ordinal) : t.className.text.c_str();

  // The state is queued before creation so that the window being created can take it;
  // TakePendingDialog hands back whatever was not taken.
  DialogState* pending = state.get();
  PushPendingDialog(std::move(state));
  // WS_VISIBLE is removed so the dialog is not seen before its controls exist and WM_INITDIALOG
  // has run.
  HWND dialog = CreateWindowExA(exStyle, className, t.title.c_str(), style & ~static_cast<DWORD>(WS_VISIBLE),
                                r.left, r.top, r.right - r.left, r.bottom - r.top, owner, nullptr,
                                instance, nullptr);
  std::unique_ptr<DialogState> unclaimed = TakePendingDialog(pending);
  if (!dialog) {
    // A state the window took was freed with it at WM_NCDESTROY; one it never took
    // still holds the font.
    if (unclaimed && unclaimed->ownedFont) DeleteObject(unclaimed->ownedFont);
    return nullptr;
  }
  if (unclaimed) AdoptDialogState(dialog, std::move(unclaimed));
  // The state is looked up anew because either path may have registered it; with none, the window
  // cannot work as a dialog.
  DialogState* st = FindDialogState(dialog);
  if (!st) {
    DestroyWindow(dialog);
    return nullptr;
  }

  if (st->font) SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(st->font), FALSE);
  if (!IsWindow(dialog) || !CreateControls(dialog, instance, t, st)) {
    if (IsWindow(dialog)) DestroyWindow(dialog);
    return nullptr;
  }

  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  // wParam names the first tab stop, and a nonzero answer asks for it to get the focus.
  LRESULT setFocus = SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
  if (!IsWindow(dialog)) return nullptr;
  // The dialog procedure may have changed the state, so the pointer is fetched again.
  st = FindDialogState(dialog);
  if (setFocus && first && IsWindow(first)) {
    if (IsWindowVisible(dialog)) {
      DialogSetFocus(first);
    } else if (st) {
      // Given when the dialog is shown and activated.
      st->savedFocus = first;
      st->selectOnRestore = true;
    }
  }
  // A modal dialog ended during WM_INITDIALOG is not shown, and RunModalDialog then destroys it.
  bool ended = modal && modal->ended;
  if ((t.style & WS_VISIBLE) && !ended && !IsWindowVisible(dialog))
    ShowWindow(dialog, child ? SW_SHOW : SW_SHOWNORMAL);
  return IsWindow(dialog) ? dialog : nullptr;
}

// Disables an enabled owner, shows the dialog and runs messages until EndDialog or destruction
// ends the run. It then returns the result EndDialog stored.
INT_PTR RunModalDialog(HWND dialog, HWND owner, ModalRun* modal) {
  // An owner that was already disabled is left disabled afterwards.
  bool reenable = owner && owner != dialog && IsWindowEnabled(owner);
  if (!modal->ended) {
    if (reenable) EnableWindow(owner, FALSE);
    ShowWindow(dialog, SW_SHOWNORMAL);
    // Showing can run the dialog procedure, which may end or destroy the dialog.
    if (!modal->ended && IsWindow(dialog))
      RunModalLoop(dialog, [&] { return modal->ended || !IsWindow(dialog); });
  }
  // The owner comes back first, so that it is activated when the dialog goes.
  if (reenable && IsWindow(owner)) EnableWindow(owner, TRUE);
  if (IsWindow(dialog)) {
    // Clearing the link makes an EndDialog sent during destruction only hide the window, so the
    // result read below is the one from the run.
    if (DialogState* st = FindDialogState(dialog)) st->modal = nullptr;
    DestroyWindow(dialog);
  }
  return modal->result;
}

}  // namespace platform

using namespace platform;

namespace {

// The template of a resource, parsed; null result with the last error set.
bool LoadDialogTemplate(HINSTANCE instance, LPCSTR name, DialogTemplate* out) {
  HRSRC res = FindResourceA(instance, name, RT_DIALOG);
  if (!res) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return false;
  }
  const void* bytes = LockResource(LoadResource(instance, res));
  DWORD size = SizeofResource(instance, res);
  if (!bytes || !ParseDialogTemplate(bytes, size, out)) {
    SetLastError(ERROR_INVALID_DATA);
    return false;
  }
  return true;
}

bool ParseIndirect(LPCDLGTEMPLATEA tmpl, DialogTemplate* out) {
  // A caller's template comes without a length, so the parser is given no size limit.
  if (!tmpl || !ParseDialogTemplate(tmpl, SIZE_MAX, out)) {
    SetLastError(ERROR_INVALID_DATA);
    return false;
  }
  return true;
}

INT_PTR RunModal(HINSTANCE instance, const DialogTemplate& t, HWND parent, DLGPROC proc, LPARAM param) {
  if (parent && !IsWindow(parent)) {
    // Zero, not -1, for an invalid parent: what Windows has always answered.
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // Child templates are owned by the parent itself, others by its root window.
  HWND owner = (t.style & WS_CHILD) ? parent : DialogOwnerFor(parent);
  ModalRun run;
  HWND dialog = CreateDialogFromTemplate(instance, t, owner, proc, param, &run);
  // A dialog that was ended during creation and is then gone still returns its EndDialog result;
  // any other failure gives -1.
  if (!dialog) return run.ended ? run.result : -1;
  return RunModalDialog(dialog, owner, &run);
}

}  // namespace

HWND WINAPI CreateDialogParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                               DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  DialogTemplate t;
  if (!LoadDialogTemplate(hInstance, lpTemplateName, &t)) return nullptr;
  return CreateDialogFromTemplate(hInstance, t, hWndParent, lpDialogFunc, dwInitParam, nullptr);
}

HWND WINAPI CreateDialogIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA lpTemplate,
                                       HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  DialogTemplate t;
  if (!ParseIndirect(lpTemplate, &t)) return nullptr;
  return CreateDialogFromTemplate(hInstance, t, hWndParent, lpDialogFunc, dwInitParam, nullptr);
}

INT_PTR WINAPI DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                               DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  DialogTemplate t;
  if (!LoadDialogTemplate(hInstance, lpTemplateName, &t)) return -1;
  return RunModal(hInstance, t, hWndParent, lpDialogFunc, dwInitParam);
}

INT_PTR WINAPI DialogBoxIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA hDialogTemplate,
                                       HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  DialogTemplate t;
  if (!ParseIndirect(hDialogTemplate, &t)) return -1;
  return RunModal(hInstance, t, hWndParent, lpDialogFunc, dwInitParam);
}

// For a modal run it only records the result and the ended flag, which the loop in RunModalDialog
// checks. A modeless dialog is hidden but stays alive.
BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult) {
  DialogState* st = FindDialogState(hDlg);
  if (!st) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (st->modal) {
    st->modal->ended = true;
    st->modal->result = nResult;
  } else {
    ShowWindow(hDlg, SW_HIDE);
  }
  return TRUE;
}

BOOL WINAPI MapDialogRect(HWND hDlg, LPRECT lpRect) {
  DialogState* st = FindDialogState(hDlg);
  // A null rectangle is reported with the same error as an unknown dialog.
  if (!st || !lpRect) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  *lpRect = DialogRectToPixels(*st, *lpRect);
  return TRUE;
}

// Fixed at 8 by 16, the defaults FontBaseUnits starts from, whatever fonts dialogs use.
LONG WINAPI GetDialogBaseUnits() { return MAKELONG(8, 16); }
