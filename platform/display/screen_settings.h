// The screen's size and depth as the machine describes them ([screen] of machine.ini).
#pragma once

namespace platform {

struct ScreenSettings {
  int width = 800;
  int height = 600;
  int bits = 8;  // 8 or 32
};

// Reads width, height and bits from the machine's [screen] section. Missing or
// unusable values keep the defaults (800x600, 8 bits). Depths up to 8 bits are shown
// with a 256-colour palette, deeper ones as true colour (32 bits).
ScreenSettings ReadScreenSettings();

}  // namespace platform
