// Logical palettes and their realization into the system palette of a 256-colour screen.
//
// A foreground realization gives the free system entries (the 236 between the static
// colours) to the palette afresh: each logical entry that exactly matches a colour
// already there (a static colour, or an entry placed earlier in the same realization)
// shares it, unless it asks for its own entry (PC_RESERVED, PC_NOCOLLAPSE); the others
// take the free entries in order, and once they run out map to the nearest colour.
// A background realization keeps what is there and only takes entries still free.
#include <new>

#include "platform/display/screen.h"
#include "platform/display/system_palette.h"
#include "platform/gdi/device.h"
#include "platform/gdi/drawing.h"

namespace platform {
namespace {

// Scans the whole system palette, static colours included, and returns the lowest usable index
// with the same red, green and blue, or -1; the logical entry's flags play no part.
int ExactMatch(const std::vector<PaletteColor>& system, const PALETTEENTRY& e) {
  for (int i = 0; i < kSystemPaletteSize; ++i) {
    const PaletteColor& c = system[static_cast<size_t>(i)];
    if (EntryUsable(c) && c.red == e.peRed && c.green == e.peGreen && c.blue == e.peBlue) return i;
  }
  return -1;
}

// Only the middle entries are candidates, so the static colours at both ends are never handed out;
// returns the lowest unusable index, or -1.
int FreeEntry(const std::vector<PaletteColor>& system) {
  for (int i = kStaticColorsEachEnd; i < kSystemPaletteSize - kStaticColorsEachEnd; ++i)
    if (!EntryUsable(system[static_cast<size_t>(i)])) return i;
  return -1;
}

UINT Realize(PaletteObject& palette, bool background) {
  std::vector<PaletteColor>& system = Screen::Instance().SystemPalette();
  // The change count at the end compares against this copy.
  std::vector<PaletteColor> before = system;
  // A foreground realization releases every middle entry first, so colours left by other palettes
  // can be replaced; static entries keep their flags.
  if (!background)
    for (int i = kStaticColorsEachEnd; i < kSystemPaletteSize - kStaticColorsEachEnd; ++i)
      system[static_cast<size_t>(i)].flags = 0;
  palette.systemIndex.assign(palette.entries.size(), 0);
  for (size_t i = 0; i < palette.entries.size(); ++i) {
    const PALETTEENTRY& e = palette.entries[i];
    if (e.peFlags & PC_EXPLICIT) {
      palette.systemIndex[i] = e.peRed;  // the low byte of the entry names a system entry
      continue;
    }
    // Reserved and no-collapse entries skip sharing, so two equal entries with these flags take
    // two free entries, while two equal plain entries share one, the second finding the first's
    // slot through ExactMatch.
    int index = (e.peFlags & (PC_RESERVED | PC_NOCOLLAPSE)) ? -1 : ExactMatch(system, e);
    if (index < 0) {
      index = FreeEntry(system);
      if (index >= 0) {
        system[static_cast<size_t>(index)] = PaletteColor{e.peRed, e.peGreen, e.peBlue, kSystemEntryInUse};
      } else {
        // Once the free entries run out, the colour is approximated and no system entry is
        // written.
        index = NearestSystemIndex(e.peRed, e.peGreen, e.peBlue);
      }
    }
    palette.systemIndex[i] = static_cast<uint8_t>(index);
  }
  UINT changed = 0;
  for (int i = 0; i < kSystemPaletteSize; ++i) {
    const PaletteColor &a = before[static_cast<size_t>(i)], &b = system[static_cast<size_t>(i)];
    // An entry counts when it switches between usable and unusable, or stays usable with another
    // colour; realizing one palette twice in the foreground refills the same slots in the same
    // order, so the second call counts 0 unless something else changed the system palette in
    // between.
    if (EntryUsable(a) != EntryUsable(b) || (EntryUsable(b) && (a.red != b.red || a.green != b.green || a.blue != b.blue))) ++changed;
  }
  if (changed) Screen::Instance().PaletteChanged();
  return changed;
}

}  // namespace
}  // namespace platform

using namespace platform;

HPALETTE WINAPI CreatePalette(const LOGPALETTE* plpal) {
  // Version 0x300 is required and 1 to 1024 entries are accepted; the entries are copied, and
  // systemIndex stays empty until the palette is realized.
  if (!plpal || plpal->palVersion != 0x300 || plpal->palNumEntries == 0 || plpal->palNumEntries > 1024) return nullptr;
  return static_cast<HPALETTE>(CreateObject<PaletteObject>([&](PaletteObject& palette) {
    palette.entries.assign(plpal->palPalEntry, plpal->palPalEntry + plpal->palNumEntries);
    return true;
  }));
}

HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE hPal, BOOL bForceBkgd) {
  DeviceContext* dc = FindDC(hdc);
  // On a bad device context or palette nothing changes and null is returned; otherwise the
  // previous palette is returned, which may itself be null.
  if (!dc || !FindPalette(hPal)) return nullptr;
  HPALETTE previous = dc->state.palette;
  dc->state.palette = hPal;
  dc->state.paletteBackground = bForceBkgd != FALSE;
  return previous;
}

namespace platform {
namespace {
// There is one process-wide handler; each SetPaletteChangedHandler call replaces it, and null
// turns notification off.
PaletteChangedHandler g_paletteChanged = nullptr;
}  // namespace

void SetPaletteChangedHandler(PaletteChangedHandler handler) { g_paletteChanged = handler; }
}  // namespace platform

UINT WINAPI RealizePalette(HDC hdc) {
  DeviceContext* dc = FindDC(hdc);
  PaletteObject* palette = dc ? dc->Palette() : nullptr;
  if (!palette) return GDI_ERROR;
  // Without a palette screen, or for a stock palette, nothing is realized and 0 is returned.
  if (!ScreenHasPalette() || palette->stock) return 0;
  UINT changed = Realize(*palette, dc->state.paletteBackground);
  // The handler runs only after Realize has already told the screen.
  if (changed && platform::g_paletteChanged) platform::g_paletteChanged(dc->window);
  return changed;
}

UINT WINAPI GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, LPPALETTEENTRY pPalEntries) {
  PaletteObject* palette = FindPalette(hpal);
  if (!palette) return 0;
  UINT count = static_cast<UINT>(palette->entries.size());
  // A null buffer asks only for the entry count.
  if (!pPalEntries) return count;
  if (iStart >= count) return 0;
  // Copies at most what remains after iStart, so 16 entries with iStart 10 and cEntries 20 gives
  // 6; the check above keeps count - iStart from wrapping.
  UINT n = cEntries < count - iStart ? cEntries : count - iStart;
  for (UINT i = 0; i < n; ++i) pPalEntries[i] = palette->entries[iStart + i];
  return n;
}

UINT WINAPI SetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, const PALETTEENTRY* pPalEntries) {
  PaletteObject* palette = FindPalette(hpal);
  if (!palette || palette->stock || !pPalEntries) return 0;
  UINT count = static_cast<UINT>(palette->entries.size());
  if (iStart >= count) return 0;
  UINT n = cEntries < count - iStart ? cEntries : count - iStart;
  for (UINT i = 0; i < n; ++i) palette->entries[iStart + i] = pPalEntries[i];
  // The old mapping no longer fits the new colours, so it is dropped.
  palette->systemIndex.clear();
  return n;
}

UINT WINAPI GetSystemPaletteEntries(HDC hdc, UINT iStart, UINT cEntries, LPPALETTEENTRY pPalEntries) {
  if (!FindDC(hdc) || !ScreenHasPalette()) return 0;
  const std::vector<PaletteColor>& system = Screen::Instance().SystemPalette();
  if (!pPalEntries) return kSystemPaletteSize;
  if (iStart >= kSystemPaletteSize) return 0;
  UINT n = cEntries < kSystemPaletteSize - iStart ? cEntries : kSystemPaletteSize - iStart;
  for (UINT i = 0; i < n; ++i) {
    const PaletteColor& c = system[iStart + i];
    // System entry flags are not reported; every returned peFlags is 0.
    pPalEntries[i] = PALETTEENTRY{c.red, c.green, c.blue, 0};
  }
  return n;
}

UINT WINAPI GetNearestPaletteIndex(HPALETTE h, COLORREF color) {
  PaletteObject* palette = FindPalette(h);
  if (!palette || palette->entries.empty()) return CLR_INVALID;
  return NearestPaletteEntry(*palette, GetRValue(color), GetGValue(color), GetBValue(color));
}

COLORREF WINAPI GetNearestColor(HDC hdc, COLORREF crColor) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc) return CLR_INVALID;
  // Converting to a device pixel and back gives the colour the device context would actually draw.
  return PixelToColor(ColorPixel(*dc, crColor), dc->BitsPerPixel());
}

BOOL WINAPI UnrealizeObject(HGDIOBJ h) {
  GdiObject* object = FindObject(h);
  if (!object) return FALSE;
  // Other object types succeed without change, and a stock palette keeps its fixed mapping.
  if (object->type == OBJ_PAL && !object->stock) static_cast<PaletteObject*>(object)->systemIndex.clear();
  return TRUE;
}
