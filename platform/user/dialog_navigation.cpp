/*
 * Orders a dialog's controls for keyboard navigation and answers GetNextDlgTabItem and
 * GetNextDlgGroupItem. CollectTabOrder flattens the dialog's children in z-order into a tab list,
 * and GroupOf cuts a WS_GROUP run out of one window's siblings. NextInCycle walks either list with
 * wrap-around under a filter: tab stops that are visible and enabled up to the dialog, or, for
 * groups, just visible and enabled ones. The radio helpers build on GroupOf to find or clear the
 * checked button of a group.
 */
#include "platform/user/dialog_navigation.h"

#include <algorithm>

#include "platform/user/control_support.h"
#include "platform/user/dialog.h"

namespace platform {
namespace {

// Depth-first: a WS_EX_CONTROLPARENT child's own children are spliced in at its place, so the
// control parent itself never appears in the list.
void CollectTabOrder(HWND parent, std::vector<HWND>* out) {
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (GetWindowLongA(c, GWL_EXSTYLE) & WS_EX_CONTROLPARENT)
      CollectTabOrder(c, out);
    else
      out->push_back(c);
  }
}

// The control is asked through WM_GETDLGCODE rather than by class name, so any control reporting
// DLGC_RADIOBUTTON counts as a radio button.
bool IsRadio(HWND hwnd) {
  return (SendMessageA(hwnd, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0;
}

// The next control from `from` (exclusive) in `list`, forwards or backwards with
// wrap-around, that satisfies `ok`; null when none does. A `from` not in the list
// starts before the first (forwards) or after the last (backwards) element.
template <class Pred>
HWND NextInCycle(const std::vector<HWND>& list, HWND from, bool backwards, Pred ok) {
  int n = static_cast<int>(list.size());
  if (n == 0) return nullptr;
  auto it = std::find(list.begin(), list.end(), from);
  // With n = 4 and `from` not listed, forwards starts at -1 so step 1 reaches index 0; backwards
  // starts at 4 so step 1 reaches index 3.
  int start = it == list.end() ? (backwards ? n : -1) : static_cast<int>(it - list.begin());
  for (int step = 1; step <= n; ++step) {
    int i = backwards ? start - step : start + step;
    // Also wraps negative indices: start 0 going backwards gives -1, and ((-1 % 4) + 4) % 4 = 3.
    i = ((i % n) + n) % n;
    // `from` itself is skipped, so a lone qualifying control yields null rather than itself.
    if (list[i] != from && ok(list[i])) return list[i];
  }
  return nullptr;
}

}  // namespace

std::vector<HWND> DialogControlsInTabOrder(HWND dialog) {
  std::vector<HWND> out;
  if (dialog) CollectTabOrder(dialog, &out);
  return out;
}

// Only each window's WS_VISIBLE bit is read. The walk stops after the first window without
// WS_CHILD, so a top-level ancestor ends the check as if `stop` were reached.
bool VisibleUpTo(HWND control, HWND stop) {
  for (HWND w = control; w && w != stop; w = GetParent(w)) {
    if (!(GetWindowLongA(w, GWL_STYLE) & WS_VISIBLE)) return false;
    if (!(GetWindowLongA(w, GWL_STYLE) & WS_CHILD)) break;
  }
  return true;
}

bool EnabledUpTo(HWND control, HWND stop) {
  for (HWND w = control; w && w != stop; w = GetParent(w)) {
    if (!IsWindowEnabled(w)) return false;
    if (!(GetWindowLongA(w, GWL_STYLE) & WS_CHILD)) break;
  }
  return true;
}

std::vector<HWND> GroupOf(HWND control) {
  std::vector<HWND> siblings;
  HWND parent = GetParent(control);
  // A parentless or top-level window forms a group of its own.
  if (!parent || !(GetWindowLongA(control, GWL_STYLE) & WS_CHILD)) return {control};
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) siblings.push_back(c);
  auto at = std::find(siblings.begin(), siblings.end(), control);
  if (at == siblings.end()) return {control};
  auto first = at;
  while (first != siblings.begin() && !(GetWindowLongA(*first, GWL_STYLE) & WS_GROUP)) --first;
  auto last = at + 1;
  while (last != siblings.end() && !(GetWindowLongA(*last, GWL_STYLE) & WS_GROUP)) ++last;
  return std::vector<HWND>(first, last);
}

HWND PreferCheckedRadio(HWND control) {
  if (!control || !IsRadio(control) || SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED)
    return control;
  for (HWND c : GroupOf(control)) {
    // VisibleUpTo(c, GetParent(c)) checks only c's own WS_VISIBLE bit.
    if (c != control && VisibleUpTo(c, GetParent(c)) && IsWindowEnabled(c) && IsRadio(c) &&
        SendMessageA(c, BM_GETCHECK, 0, 0) == BST_CHECKED)
      return c;
  }
  return control;
}

void UncheckOtherRadios(HWND button) {
  for (HWND c : GroupOf(button)) {
    if (c == button || !IsRadio(c)) continue;
    // Indeterminate buttons are cleared too; buttons already unchecked get no message.
    if (SendMessageA(c, BM_GETCHECK, 0, 0) != BST_UNCHECKED) SendMessageA(c, BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

}  // namespace platform

using namespace platform;

// A null or unlisted hCtl starts the walk at the list's edge, so (hDlg, null, FALSE) gives the
// first tab stop. When nothing qualifies, hCtl itself comes back, which may be null.
HWND WINAPI GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  std::vector<HWND> list = DialogControlsInTabOrder(hDlg);
  HWND next = NextInCycle(list, hCtl, bPrevious != FALSE, [hDlg](HWND c) {
    return (GetWindowLongA(c, GWL_STYLE) & WS_TABSTOP) && VisibleUpTo(c, hDlg) && EnabledUpTo(c, hDlg);
  });
  return next ? next : hCtl;
}

HWND WINAPI GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  if (!hCtl) {
    // With no current control, the first control in tab order is returned unfiltered.
    std::vector<HWND> list = DialogControlsInTabOrder(hDlg);
    return list.empty() ? nullptr : list.front();
  }
  std::vector<HWND> group = GroupOf(hCtl);
  // The group holds only direct siblings, so unlike the tab order it does not enter control
  // parents.
  HWND next = NextInCycle(group, hCtl, bPrevious != FALSE,
                          [hDlg](HWND c) { return VisibleUpTo(c, hDlg) && EnabledUpTo(c, hDlg); });
  return next ? next : hCtl;
}
