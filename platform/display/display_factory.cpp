// Chooses the screen's backend.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/display/display_backend.h"

namespace platform {

std::unique_ptr<DisplayBackend> CreateDisplayBackend(int width, int height) {
  const char* choice = std::getenv("QUENDEL_DISPLAY");
  const char* display = std::getenv("DISPLAY");
  // Headless when QUENDEL_DISPLAY is exactly "headless" or DISPLAY is unset or empty; any other
  // QUENDEL_DISPLAY value leaves the choice to DISPLAY.
  if ((choice && std::strcmp(choice, "headless") == 0) || !display || !*display)
    return CreateHeadlessDisplay();
  std::string error;
  if (auto desktop = CreateX11Display(width, height, &error)) return desktop;
  // A desktop window that cannot be opened is reported with its reason, and the run goes on
  // headless.
  std::fprintf(stderr, "quendel: cannot show the screen on display \"%s\" (%s); running headless\n",
               display, error.c_str());
  return CreateHeadlessDisplay();
}

}  // namespace platform
