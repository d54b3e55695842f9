// Colours, modes and coordinate origins of a device context.
#include "platform/gdi/device_context.h"

using platform::DcState;
using platform::DeviceContext;
using platform::FindDC;

namespace {

// Sets a state field of the device context to `value` when `valid`; returns the previous
// value, or `failure` for an unknown context or an invalid value.
template <class T, class U>
T SetField(HDC hdc, T DcState::*field, U value, bool valid, T failure) {
  // An invalid value fails after the lookup and leaves the state unchanged.
  DeviceContext* dc = FindDC(hdc);
  if (!dc || !valid) return failure;
  T previous = dc->state.*field;
  // The value is cast to the field's type, for example a plain int to UINT.
  dc->state.*field = static_cast<T>(value);
  return previous;
}

template <class T>
T GetField(HDC hdc, T DcState::*field, T failure) {
  DeviceContext* dc = FindDC(hdc);
  return dc ? dc->state.*field : failure;
}

// The previous origin is written out before the change. Relative mode adds the offset, so (5,5)
// offset by (2,-1) gives (7,4).
BOOL SetOrigin(HDC hdc, POINT DcState::*field, int x, int y, bool relative, LPPOINT previous) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc) return FALSE;
  POINT& p = dc->state.*field;
  if (previous) *previous = p;
  p = relative ? POINT{p.x + x, p.y + y} : POINT{x, y};
  return TRUE;
}

BOOL GetOrigin(HDC hdc, POINT DcState::*field, LPPOINT out) {
  DeviceContext* dc = FindDC(hdc);
  // An output pointer is required.
  if (!dc || !out) return FALSE;
  *out = dc->state.*field;
  return TRUE;
}

}  // namespace

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
  // Any COLORREF is accepted. CLR_INVALID means only an unknown context.
  return SetField(hdc, &DcState::textColor, color, true, CLR_INVALID);
}
COLORREF WINAPI GetTextColor(HDC hdc) { return GetField(hdc, &DcState::textColor, CLR_INVALID); }
COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color) {
  return SetField(hdc, &DcState::bkColor, color, true, CLR_INVALID);
}
COLORREF WINAPI GetBkColor(HDC hdc) { return GetField(hdc, &DcState::bkColor, CLR_INVALID); }

int WINAPI SetBkMode(HDC hdc, int mode) {
  // Only OPAQUE or TRANSPARENT are accepted, and 0 reports failure.
  return SetField(hdc, &DcState::bkMode, mode, mode == OPAQUE || mode == TRANSPARENT, 0);
}
int WINAPI GetBkMode(HDC hdc) { return GetField(hdc, &DcState::bkMode, 0); }

int WINAPI SetROP2(HDC hdc, int rop2) {
  // Any mix mode from R2_BLACK to R2_WHITE is accepted.
  return SetField(hdc, &DcState::rop2, rop2, rop2 >= R2_BLACK && rop2 <= R2_WHITE, 0);
}
int WINAPI GetROP2(HDC hdc) { return GetField(hdc, &DcState::rop2, 0); }

int WINAPI SetStretchBltMode(HDC hdc, int mode) {
  // Only modes from BLACKONWHITE to HALFTONE are accepted.
  return SetField(hdc, &DcState::stretchMode, mode, mode >= BLACKONWHITE && mode <= HALFTONE, 0);
}
int WINAPI GetStretchBltMode(HDC hdc) { return GetField(hdc, &DcState::stretchMode, 0); }

UINT WINAPI SetTextAlign(HDC hdc, UINT align) {
  // The failure value is GDI_ERROR taken as a UINT.
  return SetField(hdc, &DcState::textAlign, align, true, UINT{GDI_ERROR});
}
UINT WINAPI GetTextAlign(HDC hdc) { return GetField(hdc, &DcState::textAlign, UINT{GDI_ERROR}); }

int WINAPI SetMapMode(HDC hdc, int iMode) {
  // Only the text mapping mode exists here: one logical unit is one pixel.
  return FindDC(hdc) && iMode == MM_TEXT ? MM_TEXT : 0;
}
int WINAPI GetMapMode(HDC hdc) { return FindDC(hdc) ? MM_TEXT : 0; }

BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  return SetOrigin(hdc, &DcState::viewportOrg, x, y, false, lppt);
}
BOOL WINAPI OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  return SetOrigin(hdc, &DcState::viewportOrg, x, y, true, lppt);
}
BOOL WINAPI GetViewportOrgEx(HDC hdc, LPPOINT lppoint) {
  return GetOrigin(hdc, &DcState::viewportOrg, lppoint);
}
BOOL WINAPI SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  return SetOrigin(hdc, &DcState::windowOrg, x, y, false, lppt);
}
BOOL WINAPI OffsetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  return SetOrigin(hdc, &DcState::windowOrg, x, y, true, lppt);
}
BOOL WINAPI GetWindowOrgEx(HDC hdc, LPPOINT lppoint) {
  return GetOrigin(hdc, &DcState::windowOrg, lppoint);
}

BOOL WINAPI LPtoDP(HDC hdc, LPPOINT lppt, int c) {
  DeviceContext* dc = FindDC(hdc);
  // A null array is allowed only when there is nothing to convert. A count of zero or below
  // converts nothing and succeeds.
  if (!dc || (!lppt && c > 0)) return FALSE;
  for (int i = 0; i < c; ++i) lppt[i] = dc->ToDevice(lppt[i].x, lppt[i].y);
  return TRUE;
}
BOOL WINAPI DPtoLP(HDC hdc, LPPOINT lppt, int c) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc || (!lppt && c > 0)) return FALSE;
  for (int i = 0; i < c; ++i) lppt[i] = dc->ToLogical(lppt[i].x, lppt[i].y);
  return TRUE;
}

BOOL WINAPI GetCurrentPositionEx(HDC hdc, LPPOINT lppt) {
  // The current position is read through the same path as the origins.
  return GetOrigin(hdc, &DcState::position, lppt);
}
