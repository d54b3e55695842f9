// The system palette of a 256-colour screen as Windows sets it up: ten static colours
// at each end, the entries between free for the applications' logical palettes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/display/screen.h"

namespace platform {

// Flags of system palette entries (kept in PaletteColor::flags).
constexpr uint8_t kSystemEntryStatic = 0x80;  // one of the twenty reserved colours
constexpr uint8_t kSystemEntryInUse = 0x40;   // taken by a realized logical palette

constexpr int kSystemPaletteSize = 256;
constexpr int kStaticColorsEachEnd = 10;
// System palette index of the desktop colour (dark cyan, 0,128,128).
constexpr uint8_t kDesktopIndex = 6;
constexpr uint32_t kDesktopRgb = 0x008080;

// The 256 entries of a fresh system palette: the static colours, the others black and free.
std::vector<PaletteColor> DefaultSystemPalette();
// The colour of a static entry i (0..19): entries 0-9 then 246-255.
PaletteColor StaticPaletteColor(int i);
// System palette index of static entry i (0..19).
inline int StaticIndex(int i) { return i < kStaticColorsEachEnd ? i : i + 236; }

// Whether an entry shows a colour: a static one, or one a realized palette took.
inline bool EntryUsable(const PaletteColor& c) { return (c.flags & (kSystemEntryStatic | kSystemEntryInUse)) != 0; }
// An entry's colour as 0x00RRGGBB.
inline uint32_t RgbOf(const PaletteColor& c) { return (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | c.blue; }
// The usable entry nearest to a colour (squared distance; the first of equals).
uint8_t NearestUsableEntry(const std::vector<PaletteColor>& system, int r, int g, int b);

}  // namespace platform
