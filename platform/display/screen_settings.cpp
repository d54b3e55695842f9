#include "platform/display/screen_settings.h"

#include "platform/kernel/machine.h"

namespace platform {

ScreenSettings ReadScreenSettings() {
  ScreenSettings s;
  const Machine& machine = Machine::Current();
  if (machine.ScreenWidth() >= 64 && machine.ScreenWidth() <= 8192) s.width = machine.ScreenWidth();
  if (machine.ScreenHeight() >= 64 && machine.ScreenHeight() <= 8192) s.height = machine.ScreenHeight();
  // Palette screens of fewer colours are shown with 256; deeper ones as true colour.
  s.bits = machine.ScreenBits() > 8 ? 32 : 8;
  return s;
}

}  // namespace platform
