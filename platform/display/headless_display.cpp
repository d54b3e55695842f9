// The screen kept in memory only: nothing is shown and no input ever arrives.
#include "platform/display/display_backend.h"

namespace platform {
namespace {

class HeadlessDisplay final : public DisplayBackend {
 public:
  bool IsHeadless() const override { return true; }
  void Show(const Surface&, const std::vector<PaletteColor>&) override {}
  bool PollEvent(InputEvent*, int) override { return false; }
};

}  // namespace

std::unique_ptr<DisplayBackend> CreateHeadlessDisplay() {
  return std::make_unique<HeadlessDisplay>();
}

}  // namespace platform
