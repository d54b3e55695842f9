/*
 * Keeps one process-wide record of the dialog background and text colours with a solid brush of
 * the background. SetDialogColors fills the record only when that brush can be made.
 * ResetDialogColors frees the brush and zeroes the record, and the getters read it, reporting
 * unset, zero colours and no brush until a set succeeds.
 */
#include "platform/user/dialog_colors.h"

#include "platform/gdi/gdi.h"
#include "platform/user/dialog.h"

namespace platform {
namespace {

struct DialogColors {
  bool set = false;
  COLORREF background = 0;
  COLORREF text = 0;
  HBRUSH brush = nullptr;
};

DialogColors& Colors() {
  static DialogColors colors;
  return colors;
}

}  // namespace

void SetDialogColors(COLORREF background, COLORREF text) {
  DialogColors& c = Colors();
  HBRUSH brush = CreateSolidBrush(background);
  if (!brush) return;  // out of GDI objects: the old colours stay
  if (c.brush) DeleteObject(c.brush);
  c.brush = brush;
  c.background = background;
  c.text = text;
  c.set = true;
}

void ResetDialogColors() {
  DialogColors& c = Colors();
  if (c.brush) DeleteObject(c.brush);
  c = DialogColors{};
}

bool DialogColorsSet() { return Colors().set; }
COLORREF DialogBackgroundColor() { return Colors().background; }
COLORREF DialogTextColor() { return Colors().text; }
HBRUSH DialogBackgroundBrush() { return Colors().brush; }

}  // namespace platform
