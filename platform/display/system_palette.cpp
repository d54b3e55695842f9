/*
 * Builds the default 256-entry system palette from twenty fixed colours and finds the usable entry
 * nearest to an RGB colour.
 */
#include "platform/display/system_palette.h"

namespace platform {
namespace {

constexpr uint8_t kStatic[20][3] = {
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

}  // namespace

// i must be 0..19; every static colour carries the static flag, which makes it usable.
PaletteColor StaticPaletteColor(int i) {
  return PaletteColor{kStatic[i][0], kStatic[i][1], kStatic[i][2], kSystemEntryStatic};
}

std::vector<PaletteColor> DefaultSystemPalette() {
  std::vector<PaletteColor> palette(kSystemPaletteSize);
  // Static entry i lands at StaticIndex(i): entries 0..9 stay put and 10..19 go to 246..255, while
  // the rest stay black with no flags.
  for (int i = 0; i < 2 * kStaticColorsEachEnd; ++i) palette[StaticIndex(i)] = StaticPaletteColor(i);
  return palette;
}

uint8_t NearestUsableEntry(const std::vector<PaletteColor>& system, int r, int g, int b) {
  int best = 0, bestDistance = 1 << 30;
  for (int i = 0; i < static_cast<int>(system.size()); ++i) {
    const PaletteColor& c = system[static_cast<size_t>(i)];
    if (!EntryUsable(c)) continue;
    int dr = c.red - r, dg = c.green - g, db = c.blue - b;
    int distance = dr * dr + dg * dg + db * db;
    // Strict less-than keeps the first of equal distances; with no usable entry at all the result
    // is 0.
    if (distance < bestDistance) bestDistance = distance, best = i;
  }
  return static_cast<uint8_t>(best);
}

}  // namespace platform
