// The helpers that reach a dialog's controls by id.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/user/control_support.h"
#include "platform/user/dialog.h"

using namespace platform;

// Returns 0 both when no control has the id and when the control itself answers 0.
LRESULT WINAPI SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(hDlg, nIDDlgItem);
  return control ? SendMessageA(control, Msg, wParam, lParam) : 0;
}

UINT WINAPI GetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPSTR lpString, int cchMax) {
  // The buffer is emptied first so a caller sees an empty string even when no control has the id.
  if (lpString && cchMax > 0) lpString[0] = '\0';
  HWND control = GetDlgItem(hDlg, nIDDlgItem);
  if (!control || !lpString || cchMax <= 0) return 0;
  return static_cast<UINT>(GetWindowTextA(control, lpString, cchMax));
}

BOOL WINAPI SetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPCSTR lpString) {
  HWND control = GetDlgItem(hDlg, nIDDlgItem);
  return control ? SetWindowTextA(control, lpString) : FALSE;
}

// Accepts only spaces, a minus when signed, digits and trailing spaces. "  -12 " signed gives -12,
// returned as 0xFFFFFFF4. "12a", an empty text or "-5" unsigned give 0 with the flag left FALSE.
UINT WINAPI GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned) {
  if (lpTranslated) *lpTranslated = FALSE;
  HWND control = GetDlgItem(hDlg, nIDDlgItem);
  if (!control) return 0;
  std::string text = WindowText(control);
  size_t i = 0, n = text.size();
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && text[i] == '-' && bSigned) {
    negative = true;
    ++i;
  }
  if (i >= n || text[i] < '0' || text[i] > '9') return 0;
  unsigned long long value = 0;
  for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
    // Checking inside the loop stops the value long before it could overflow 64 bits.
    if (value > 0xFFFFFFFFull) return 0;
  }
  while (i < n && text[i] == ' ') ++i;
  if (i != n) return 0;
  if (bSigned) {
    // Signed results must lie in -2147483648..2147483647.
    if (negative ? value > 0x80000000ull : value > 0x7FFFFFFFull) return 0;
    long long v = negative ? -static_cast<long long>(value) : static_cast<long long>(value);
    if (lpTranslated) *lpTranslated = TRUE;
    return static_cast<UINT>(static_cast<INT>(v));
  }
  if (lpTranslated) *lpTranslated = TRUE;
  return static_cast<UINT>(value);
}

BOOL WINAPI SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned) {
  // Sixteen bytes hold the longest text, "-2147483648", plus its terminator.
  char text[16];
  // Signed output reads the bits of uValue as an int, so 0xFFFFFFFF is written as -1.
  if (bSigned)
    std::snprintf(text, sizeof text, "%d", static_cast<int>(uValue));
  else
    std::snprintf(text, sizeof text, "%u", uValue);
  return SetDlgItemTextA(hDlg, nIDDlgItem, text);
}

BOOL WINAPI CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) {
  HWND control = GetDlgItem(hDlg, nIDButton);
  if (!control) return FALSE;
  SendMessageA(control, BM_SETCHECK, uCheck, 0);
  return TRUE;
}

UINT WINAPI IsDlgButtonChecked(HWND hDlg, int nIDButton) {
  HWND control = GetDlgItem(hDlg, nIDButton);
  return control ? static_cast<UINT>(SendMessageA(control, BM_GETCHECK, 0, 0)) : BST_UNCHECKED;
}

// Every child whose id lies in the inclusive range is set, whatever its class, and TRUE comes back
// even when none matched.
BOOL WINAPI CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
  if (!IsWindow(hDlg)) return FALSE;
  for (HWND c = GetWindow(hDlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    int id = GetDlgCtrlID(c);
    if (id < nIDFirstButton || id > nIDLastButton) continue;
    SendMessageA(c, BM_SETCHECK, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return TRUE;
}
