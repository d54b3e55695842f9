// Colours, modes and coordinate origins of a device context.
#include "platform/gdi/device_context.h"

using platform::DeviceContext;
using platform::FindDC;

namespace {

template <class T, class U>
T Exchange(T& field, U value) {
  T previous = field;
  field = static_cast<T>(value);
  return previous;
}

BOOL SetOrigin(HDC hdc, POINT platform::DcState::*field, int x, int y, bool relative, LPPOINT previous) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc) return FALSE;
  POINT& p = dc->state.*field;
  if (previous) *previous = p;
  p = relative ? POINT{p.x + x, p.y + y} : POINT{x, y};
  return TRUE;
}

BOOL GetOrigin(HDC hdc, POINT platform::DcState::*field, LPPOINT out) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc || !out) return FALSE;
  *out = dc->state.*field;
  return TRUE;
}

}  // namespace

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
  DeviceContext* dc = FindDC(hdc);
  return dc ? Exchange(dc->state.textColor, color) : CLR_INVALID;
}
COLORREF WINAPI GetTextColor(HDC hdc) {
  DeviceContext* dc = FindDC(hdc);
  return dc ? dc->state.textColor : CLR_INVALID;
}
COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color) {
  DeviceContext* dc = FindDC(hdc);
  return dc ? Exchange(dc->state.bkColor, color) : CLR_INVALID;
}
COLORREF WINAPI GetBkColor(HDC hdc) {
  DeviceContext* dc = FindDC(hdc);
  return dc ? dc->state.bkColor : CLR_INVALID;
}

int WINAPI SetBkMode(HDC hdc, int mode) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
  return Exchange(dc->state.bkMode, mode);
}
int WINAPI GetBkMode(HDC hdc) {
  DeviceContext* dc = FindDC(hdc);
  return dc ? dc->state.bkMode : 0;
}

int WINAPI SetROP2(HDC hdc, int rop2) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc || rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
  return Exchange(dc->state.rop2, rop2);
}
int WINAPI GetROP2(HDC hdc) {
  DeviceContext* dc = FindDC(hdc);
  return dc ? dc->state.rop2 : 0;
}

int WINAPI SetStretchBltMode(HDC hdc, int mode) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc || mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return Exchange(dc->state.stretchMode, mode);
}
int WINAPI GetStretchBltMode(HDC hdc) {
  DeviceContext* dc = FindDC(hdc);
  return dc ? dc->state.stretchMode : 0;
}

UINT WINAPI SetTextAlign(HDC hdc, UINT align) {
  DeviceContext* dc = FindDC(hdc);
  return dc ? Exchange(dc->state.textAlign, align) : GDI_ERROR;
}
UINT WINAPI GetTextAlign(HDC hdc) {
  DeviceContext* dc = FindDC(hdc);
  return dc ? dc->state.textAlign : GDI_ERROR;
}

int WINAPI SetMapMode(HDC hdc, int iMode) {
  // Only the text mapping mode exists here: one logical unit is one pixel.
  return FindDC(hdc) && iMode == MM_TEXT ? MM_TEXT : 0;
}
int WINAPI GetMapMode(HDC hdc) { return FindDC(hdc) ? MM_TEXT : 0; }

BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  return SetOrigin(hdc, &platform::DcState::viewportOrg, x, y, false, lppt);
}
BOOL WINAPI OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  return SetOrigin(hdc, &platform::DcState::viewportOrg, x, y, true, lppt);
}
BOOL WINAPI GetViewportOrgEx(HDC hdc, LPPOINT lppoint) {
  return GetOrigin(hdc, &platform::DcState::viewportOrg, lppoint);
}
BOOL WINAPI SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  return SetOrigin(hdc, &platform::DcState::windowOrg, x, y, false, lppt);
}
BOOL WINAPI OffsetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  return SetOrigin(hdc, &platform::DcState::windowOrg, x, y, true, lppt);
}
BOOL WINAPI GetWindowOrgEx(HDC hdc, LPPOINT lppoint) {
  return GetOrigin(hdc, &platform::DcState::windowOrg, lppoint);
}

BOOL WINAPI LPtoDP(HDC hdc, LPPOINT lppt, int c) {
  DeviceContext* dc = FindDC(hdc);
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
  return GetOrigin(hdc, &platform::DcState::position, lppt);
}
