// The one boundary between the screen and the host: a backend shows the framebuffer and
// hands back input. The factory picks the backend from QUENDEL_DISPLAY and DISPLAY.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/screen.h"
#include "platform/display/surface.h"

namespace platform {

class DisplayBackend {
 public:
  virtual ~DisplayBackend() = default;
  virtual bool IsHeadless() const = 0;
  // Shows the framebuffer (8-bit pixels through `palette`, 32-bit ones as 0x00RRGGBB).
  virtual void Show(const Surface& framebuffer, const std::vector<PaletteColor>& palette) = 0;
  // Next input event, waiting up to timeoutMs (0: do not wait). False when none came.
  virtual bool PollEvent(InputEvent* event, int timeoutMs) = 0;
};

std::unique_ptr<DisplayBackend> CreateHeadlessDisplay();
// A desktop window of the screen's size; null with the reason in *error when the host
// display cannot be opened or offers no usable visual.
std::unique_ptr<DisplayBackend> CreateX11Display(int width, int height, std::string* error);

// Headless when QUENDEL_DISPLAY is "headless" or DISPLAY is unset; otherwise a desktop
// window, falling back to headless (with a message on stderr) when that cannot be had.
std::unique_ptr<DisplayBackend> CreateDisplayBackend(int width, int height);

}  // namespace platform
