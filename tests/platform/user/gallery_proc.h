// The gallery dialog's procedure: fills the lists, edits and buttons with something to
// show and draws the owner-drawn button. Shared by the gallery test and its benchmark.
#pragma once

#include "platform/user/dialog.h"

namespace quendel_test {

INT_PTR CALLBACK GalleryProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace quendel_test
