// Costs of dialogs and controls: creating the control gallery from its template, and
// painting the whole gallery (every control kind) up to the presented 800x600 screen.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/fresh_machine.h"
#include "platform/display/screen.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/machine.h"
#include "platform/user/dialog.h"
#include "platform/user/user.h"
#include "tests/platform/user/gallery.h"
#include "tests/platform/user/gallery_proc.h"

namespace {

HWND ShowGallery() {
  HWND dlg = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_GALLERY), nullptr,
                                quendel_test::GalleryProc, 0);
  platform::ProcessPendingMessages();
  return dlg;
}

// The gallery made from its template (every control created, filled and shown, the
// screen presented) and destroyed again.
void BM_CreateGallery(benchmark::State& state) {
  FreshMachine::UseScreen(8);
  for (auto _ : state) {
    HWND dlg = ShowGallery();
    if (!dlg) {
      state.SkipWithError("the gallery could not be created");
      break;
    }
    DestroyWindow(dlg);
  }
  platform::ResetWindowSystem();
}
BENCHMARK(BM_CreateGallery)->Unit(benchmark::kMicrosecond);

// Every control of the gallery painted again, and the screen presented.
void BM_RepaintGallery(benchmark::State& state) {
  FreshMachine::UseScreen(static_cast<int>(state.range(0)));
  HWND dlg = ShowGallery();
  if (!dlg) {
    state.SkipWithError("the gallery could not be created");
    return;
  }
  for (auto _ : state) {
    RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    platform::PresentScreen();
  }
  platform::ResetWindowSystem();
}
BENCHMARK(BM_RepaintGallery)->Arg(8)->Arg(32)->ArgName("bits")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunOnFreshMachine(argc, argv); }
