// CWnd's functions that pass straight through to the window system.
#include "platform/framework/dc.h"
#include "platform/framework/win_app.h"
#include "platform/framework/window_state.h"
#include "platform/framework/wnd.h"

namespace {

// GetSafeOwner's window: the last active pop-up of the parent's (or else the main
// window's) top-level window; null when there is none.
HWND SafeOwner(CWnd* pParent) {
  // The starting window is the given parent when it has a handle, otherwise the application's main
  // window, otherwise none.
  HWND hWnd = pParent != nullptr ? pParent->m_hWnd : nullptr;
  if (hWnd == nullptr) {
    CWnd* pMain = AfxGetMainWnd();
    hWnd = pMain != nullptr ? pMain->m_hWnd : nullptr;
  }
  // A handle that no longer names a live window is treated like no window at all, so the caller
  // gets null and can fall back.
  if (hWnd == nullptr || !::IsWindow(hWnd)) return nullptr;
  // GA_ROOT climbs from a child to its top-level window; if that fails, the starting window itself
  // stands in.
  HWND top = ::GetAncestor(hWnd, GA_ROOT);
  if (top == nullptr) top = hWnd;
  // GetLastActivePopup returns the top-level window itself when it has no active pop-up, so a
  // result is found whenever a top-level window exists.
  return ::GetLastActivePopup(top);
}

// Maps a rectangle's two corners from one window's client coordinates (null: the
// screen's) to another's.
void MapRect(HWND from, HWND to, RECT* r) {
  // Only the two corners are mapped and the rectangle is rebuilt from them. Both corners move by
  // the same offset, so width and height are kept.
  POINT corners[2] = {{r->left, r->top}, {r->right, r->bottom}};
  ::MapWindowPoints(from, to, corners, 2);
  *r = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

}  // namespace

namespace platform {

// When no safe owner exists, the active window owns the modal window. That too may be null, giving
// an unowned window.
HWND ModalOwner(CWnd* pParent) {
  HWND owner = SafeOwner(pParent);
  return owner != nullptr ? owner : ::GetActiveWindow();
}

CString WindowText(HWND hWnd) {
  CString text;
  // GetBufferSetLength makes room for length characters plus the terminator. That is why length +
  // 1 is the count GetWindowTextA may write. For example, "Open" gives length 4 and a 5-byte
  // buffer.
  int length = ::GetWindowTextLengthA(hWnd);
  ::GetWindowTextA(hWnd, text.GetBufferSetLength(length), length + 1);
  // ReleaseBuffer takes the length from the terminator, so the string matches what was actually
  // copied even if the text got shorter between the two calls.
  text.ReleaseBuffer();
  return text;
}

}  // namespace platform

// ---- Messages ------------------------------------------------------------------------------

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessageA(m_hWnd, message, wParam, lParam);
}

// Children are visited in Z-order. With bDeep set, each child's own children follow right after
// it, depth first.
void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep) {
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    ::SendMessageA(child, message, wParam, lParam);
    // The message just sent may have destroyed the child, so recursion happens only while it is
    // still a window.
    if (bDeep && ::IsWindow(child)) CWnd::FromHandle(child)->SendMessageToDescendants(message, wParam, lParam, TRUE);
  }
}

// ---- Size and position ---------------------------------------------------------------------

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
  // A null insert-after window passes a null handle, which is HWND_TOP.
  return ::SetWindowPos(m_hWnd, pWndInsertAfter != nullptr ? pWndInsertAfter->m_hWnd : nullptr, x, y, cx, cy, nFlags);
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
  ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
  // The rectangle becomes an origin and a size: {10, 20, 110, 70} moves the window to (10, 20) at
  // 100 by 50.
  MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}

void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
void CWnd::ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
void CWnd::ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }

// A null window in MapRect stands for the screen, so these two map between this window's client
// area and the screen.
void CWnd::ClientToScreen(LPRECT lpRect) const { MapRect(m_hWnd, nullptr, lpRect); }
void CWnd::ScreenToClient(LPRECT lpRect) const { MapRect(nullptr, m_hWnd, lpRect); }

void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const {
  ::MapWindowPoints(m_hWnd, pwndTo != nullptr ? pwndTo->m_hWnd : nullptr, lpPoint, nCount);
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const {
  MapRect(m_hWnd, pwndTo != nullptr ? pwndTo->m_hWnd : nullptr, lpRect);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
  bool child = (GetStyle() & WS_CHILD) != 0;
  HWND hParent = child ? ::GetParent(m_hWnd) : nullptr;
  // The window is centred over the alternate owner if one is given, else over its parent for a
  // child window, else over its owner.
  HWND hCenter = pAlternateOwner != nullptr ? pAlternateOwner->m_hWnd
                 : child                    ? hParent
                                            : ::GetWindow(m_hWnd, GW_OWNER);
  // The area the window must stay in, and the one it is centred over, in the
  // coordinates of its parent's client area (the screen for a top-level window).
  RECT area{};
  // A child stays inside its parent's client area. A top-level window stays inside the work area,
  // or the whole screen if the work area cannot be read.
  if (child) {
    ::GetClientRect(hParent, &area);
  } else if (!::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0)) {
    area = RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  }
  CRect over(area);
  // The centre window is used only when it is visible and not minimised. Centring over the parent
  // keeps `over` as the parent's client area, which is already in the right coordinates.
  if (hCenter != nullptr && hCenter != hParent && ::IsWindowVisible(hCenter) && !::IsIconic(hCenter)) {
    ::GetWindowRect(hCenter, &over);
    // GetWindowRect gives screen coordinates, and a child's position must be given in its parent's
    // client coordinates.
    if (child) MapRect(nullptr, hParent, &over);
  }
  CRect window;
  ::GetWindowRect(m_hWnd, &window);
  // Example: work area {0, 0, 1920, 1040} and an 800 by 600 window with no usable centre window
  // give x = 560 and y = 220.
  int x = over.left + (over.Width() - window.Width()) / 2;
  int y = over.top + (over.Height() - window.Height()) / 2;
  // Clamping to the right and bottom edges comes first, then to the left and top edges. A window
  // larger than the area therefore ends up pinned at its left or top edge. For example, with an
  // owner at left 1700 and width 400, x starts at 1500; because 1500 + 800 > 1920, x becomes 1120.
  if (x + window.Width() > area.right) x = area.right - window.Width();
  if (x < area.left) x = area.left;
  if (y + window.Height() > area.bottom) y = area.bottom - window.Height();
  if (y < area.top) y = area.top;
  ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- State ------------------------------------------------------------------------------------

BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }
DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE)); }

namespace {

BOOL ModifyLong(HWND hWnd, int nIndex, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  DWORD style = static_cast<DWORD>(::GetWindowLongA(hWnd, nIndex));
  // Bits are removed before they are added, so a bit named in both masks ends up set.
  DWORD changed = (style & ~dwRemove) | dwAdd;
  // When nothing changes, the window is left untouched and FALSE is returned. For example, style
  // 0x5 with remove 0x1 and add 0x1 is unchanged.
  if (changed == style) return FALSE;
  ::SetWindowLongA(hWnd, nIndex, static_cast<LONG>(changed));
  // The extra flags, such as SWP_FRAMECHANGED, make the system apply the new style. The fixed
  // flags keep the window's position, size, Z-order and activation as they were.
  if (nFlags != 0)
    ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
  return TRUE;
}

}  // namespace

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyLong(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyLong(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

// ---- Text ------------------------------------------------------------------------------------------

void CWnd::SetWindowText(LPCSTR lpszString) { ::SetWindowTextA(m_hWnd, lpszString); }

int CWnd::GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const {
  return ::GetWindowTextA(m_hWnd, lpszStringBuf, nMaxCount);
}

// The whole text is read, whatever its length, through WindowText.
void CWnd::GetWindowText(CString& rString) const { rString = platform::WindowText(m_hWnd); }

int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }

// A null font sends a null handle; bRedraw travels as the message's lParam.
void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
  ::SendMessageA(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(pFont != nullptr ? pFont->m_hObject : nullptr), bRedraw);
}

CFont* CWnd::GetFont() const {
  return CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)));
}

// ---- Painting ------------------------------------------------------------------------------------

void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
void CWnd::ValidateRect(LPCRECT lpRect) { ::ValidateRect(m_hWnd, lpRect); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags) {
  return ::RedrawWindow(m_hWnd, lpRectUpdate, prgnUpdate != nullptr ? static_cast<HRGN>(prgnUpdate->m_hObject) : nullptr,
                        flags);
}

CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
// A DC from GetDC or GetWindowDC is returned to the window system here. Passing null does nothing
// and returns 0.
int CWnd::ReleaseDC(CDC* pDC) { return pDC != nullptr ? ::ReleaseDC(m_hWnd, pDC->m_hDC) : 0; }
BOOL CWnd::FlashWindow(BOOL bInvert) { return ::FlashWindow(m_hWnd, bInvert); }

// ---- Relatives ---------------------------------------------------------------------------------

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

CWnd* CWnd::SetParent(CWnd* pWndNewParent) {
  return FromHandle(::SetParent(m_hWnd, pWndNewParent != nullptr ? pWndNewParent->m_hWnd : nullptr));
}

CWnd* CWnd::GetOwner() const {
  HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
  // With no owner, the parent is reported as the owner.
  return FromHandle(owner != nullptr ? owner : ::GetParent(m_hWnd));
}

CWnd* CWnd::GetTopLevelParent() const {
  // An object without a window has no top-level parent, so it returns null before asking the
  // window system.
  if (m_hWnd == nullptr) return nullptr;
  return FromHandle(::GetAncestor(m_hWnd, GA_ROOT));
}

CWnd* CWnd::GetWindow(UINT nCmd) const { return FromHandle(::GetWindow(m_hWnd, nCmd)); }
CWnd* CWnd::GetTopWindow() const { return FromHandle(::GetTopWindow(m_hWnd)); }
CWnd* CWnd::GetNextWindow(UINT nFlag) const { return FromHandle(::GetNextWindow(m_hWnd, nFlag)); }
CWnd* CWnd::GetLastActivePopup() const { return FromHandle(::GetLastActivePopup(m_hWnd)); }
// A null window is never a child.
BOOL CWnd::IsChild(const CWnd* pWnd) const { return pWnd != nullptr && ::IsChild(m_hWnd, pWnd->m_hWnd); }

CWnd* CWnd::GetSafeOwner(CWnd* pParent) {
  HWND owner = SafeOwner(pParent);
  // Null when SafeOwner found nothing, without calling FromHandle.
  return owner != nullptr ? FromHandle(owner) : nullptr;
}

// ---- Dialog items -----------------------------------------------------------------------------

CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
void CWnd::GetDlgItem(int nID, HWND* phWnd) const { *phWnd = ::GetDlgItem(m_hWnd, nID); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
void CWnd::SetDlgItemText(int nID, LPCSTR lpszString) { ::SetDlgItemTextA(m_hWnd, nID, lpszString); }

int CWnd::GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const {
  return static_cast<int>(::GetDlgItemTextA(m_hWnd, nID, lpStr, nMaxCount));
}

int CWnd::GetDlgItemText(int nID, CString& rString) const {
  HWND hItem = ::GetDlgItem(m_hWnd, nID);
  // A missing item yields an empty string and 0 rather than an error.
  if (hItem == nullptr) {
    rString.Empty();
    return 0;
  }
  rString = platform::WindowText(hItem);
  // The result is the length of the text read, matching the character count the buffer overload
  // returns.
  return rString.GetLength();
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) { ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned); }

UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
  // When lpTrans is given, it receives whether the item's text could be read as a number.
  return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendDlgItemMessageA(m_hWnd, nID, message, wParam, lParam);
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) { ::CheckDlgButton(m_hWnd, nIDButton, nCheck); }
UINT CWnd::IsDlgButtonChecked(int nIDButton) const { return ::IsDlgButtonChecked(m_hWnd, nIDButton); }

void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
  ::CheckRadioButton(m_hWnd, nIDFirstButton, nIDLastButton, nIDCheckButton);
}

int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) {
  // Ids are tried from first to last inclusive, and ids with no item are skipped. For example,
  // buttons 100 to 102 with 101 checked return 101; when none is checked, 0 is returned.
  for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
    if (::GetDlgItem(m_hWnd, id) != nullptr && ::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED) return id;
  return 0;
}

// ---- Focus, activation, input --------------------------------------------------------------------

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
CWnd* CWnd::GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
void CWnd::BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }
CWnd* CWnd::GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }

CWnd* CWnd::FindWindow(LPCSTR lpszClassName, LPCSTR lpszWindowName) {
  return FromHandle(::FindWindowA(lpszClassName, lpszWindowName));
}

// ---- Timers and message boxes ---------------------------------------------------------------------

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
  // With a null lpfnTimer, the timer's WM_TIMER messages go to this window's procedure; otherwise
  // the callback is called. A zero return means the timer was not created.
  return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }

int CWnd::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType) {
  // This window owns the message box, which is modal to it while shown.
  return ::MessageBoxA(m_hWnd, lpszText, lpszCaption, nType);
}
