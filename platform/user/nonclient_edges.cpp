/*
 * Adds a one-pixel sunken edge inside a window's non-client area. WM_NCCALCSIZE shrinks the client
 * rectangle that DefWindowProcA computed, and WM_NCPAINT draws the edge over the default frame.
 */
#include "platform/user/nonclient_edges.h"

#include "platform/user/control_support.h"

namespace platform {

bool HandleSunkenEdge(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, bool enabled, LRESULT* result) {
  if (!enabled) return false;
  if (msg == WM_NCCALCSIZE) {
    *result = DefWindowProcA(hwnd, msg, wp, lp);
    // When wp is nonzero, lParam points to NCCALCSIZE_PARAMS, whose first rectangle is the
    // proposed client area; otherwise lParam is the rectangle itself.
    RECT* rc = wp ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lp)->rgrc[0] : reinterpret_cast<RECT*>(lp);
    if (rc->right - rc->left >= 2 && rc->bottom - rc->top >= 2) InflateRect(rc, -1, -1);
    return true;
  }
  if (msg == WM_NCPAINT) {
    *result = DefWindowProcA(hwnd, msg, wp, lp);
    WindowDC dc(hwnd, true);
    if (!dc) return true;
    RECT window{};
    GetWindowRect(hwnd, &window);
    RECT r{0, 0, window.right - window.left, window.bottom - window.top};
    if (WindowStyle(hwnd) & WS_BORDER) InflateRect(&r, -1, -1);
    DrawEdge(dc.get(), &r, BDR_SUNKENOUTER, BF_RECT);
    return true;
  }
  return false;
}

}  // namespace platform
