/*
 * Keeps every GDI object in one process-wide table keyed by a numeric handle, and builds the stock
 * pens, brushes, fonts, palette and default bitmap the first time they are needed. RegisterObject
 * takes ownership and hands out a handle. FindObject and DestroyObject look handles up and erase
 * them. GetStockObject and DefaultBitmap read the lazily built stock set, whose objects are marked
 * stock. The table and the stock set are heap objects that are never freed.
 */
#include "platform/gdi/gdi_objects.h"

#include <new>
#include <unordered_map>

#include "platform/display/system_palette.h"
#include "platform/gdi/font_instance.h"

namespace platform {
namespace {

struct HandleTable {
  std::unordered_map<uintptr_t, std::unique_ptr<GdiObject>> objects;
  // RegisterObject steps this by 4, so handles run 0x10000, 0x10004, 0x10008 and so on; values
  // only grow, so a destroyed handle is never reissued and FindObject stays null for it.
  uintptr_t next = 0x10000;
};

HandleTable& Table() {
  static HandleTable* table = new HandleTable();  // outlives every static that holds handles
  return *table;
}

HGDIOBJ MakeStock(std::unique_ptr<GdiObject> object) {
  // The stock flag is what RealizePalette, SetPaletteEntries and UnrealizeObject check before
  // touching a palette.
  object->stock = true;
  return RegisterObject(std::move(object));
}

HGDIOBJ StockBrush(COLORREF color, UINT style = BS_SOLID) {
  auto brush = std::make_unique<BrushObject>();
  brush->log.lbStyle = style;
  brush->log.lbColor = color;
  return MakeStock(std::move(brush));
}

HGDIOBJ StockPen(COLORREF color, UINT style = PS_SOLID) {
  auto pen = std::make_unique<PenObject>();
  pen->log.lopnStyle = style;
  pen->log.lopnWidth = POINT{1, 0};
  pen->log.lopnColor = color;
  return MakeStock(std::move(pen));
}

HGDIOBJ StockFont(const char* face, LONG height, LONG weight, BYTE pitchAndFamily) {
  auto font = std::make_unique<FontObject>();
  font->log.lfHeight = height;
  font->log.lfWeight = weight;
  font->log.lfCharSet = ANSI_CHARSET;
  font->log.lfPitchAndFamily = pitchAndFamily;
  // At most LF_FACESIZE - 1 characters are copied, and the rest of lfFaceName stays zero from the
  // value-initialised LOGFONTA, so the name is always terminated.
  for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) font->log.lfFaceName[i] = face[i];
  return MakeStock(std::move(font));
}

HGDIOBJ StockPalette() {
  auto palette = std::make_unique<PaletteObject>();
  for (int i = 0; i < 2 * kStaticColorsEachEnd; ++i) {
    PaletteColor c = StaticPaletteColor(i);
    palette->entries.push_back(PALETTEENTRY{c.red, c.green, c.blue, 0});
    // The mapping is filled here because RealizePalette returns early for stock palettes, so it is
    // never computed there.
    palette->systemIndex.push_back(static_cast<uint8_t>(StaticIndex(i)));
  }
  return MakeStock(std::move(palette));
}

struct StockObjects {
  // Indexed by the stock object constants; any index up to DEFAULT_GUI_FONT that the constructor
  // does not fill stays null, and GetStockObject returns that null.
  HGDIOBJ objects[DEFAULT_GUI_FONT + 1] = {};
  HGDIOBJ defaultBitmap = nullptr;
  StockObjects() {
    objects[WHITE_BRUSH] = StockBrush(RGB(255, 255, 255));
    objects[LTGRAY_BRUSH] = StockBrush(RGB(192, 192, 192));
    objects[GRAY_BRUSH] = StockBrush(RGB(128, 128, 128));
    objects[DKGRAY_BRUSH] = StockBrush(RGB(64, 64, 64));
    objects[BLACK_BRUSH] = StockBrush(RGB(0, 0, 0));
    objects[NULL_BRUSH] = StockBrush(0, BS_NULL);
    objects[WHITE_PEN] = StockPen(RGB(255, 255, 255));
    objects[BLACK_PEN] = StockPen(RGB(0, 0, 0));
    objects[NULL_PEN] = StockPen(0, PS_NULL);
    // The dialog font (8 points at 96 dpi) stands in for the screen's bitmap fonts.
    objects[OEM_FIXED_FONT] = StockFont("Courier New", -11, FW_NORMAL, FIXED_PITCH | FF_MODERN);
    objects[ANSI_FIXED_FONT] = StockFont("Courier New", -11, FW_NORMAL, FIXED_PITCH | FF_MODERN);
    objects[ANSI_VAR_FONT] = StockFont("MS Sans Serif", -11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
    objects[SYSTEM_FONT] = StockFont("System", -11, FW_BOLD, VARIABLE_PITCH | FF_SWISS);
    objects[DEVICE_DEFAULT_FONT] = StockFont("System", -11, FW_BOLD, VARIABLE_PITCH | FF_SWISS);
    objects[DEFAULT_PALETTE] = StockPalette();
    objects[SYSTEM_FIXED_FONT] = StockFont("Courier New", -11, FW_BOLD, FIXED_PITCH | FF_MODERN);
    objects[DEFAULT_GUI_FONT] = StockFont("MS Sans Serif", -11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
    auto bitmap = std::make_unique<BitmapObject>();
    AllocateSurface(&bitmap->surface, 1, 1, 1);
    defaultBitmap = MakeStock(std::move(bitmap));
  }
};

StockObjects& Stock() {
  static StockObjects* stock = new StockObjects();
  return *stock;
}

}  // namespace

HGDIOBJ RegisterObject(std::unique_ptr<GdiObject> object) {
  HandleTable& table = Table();
  uintptr_t value = table.next;
  table.next += 4;
  object->handle = reinterpret_cast<HGDIOBJ>(value);
  // The handle is copied first because the move below leaves object empty.
  HGDIOBJ handle = object->handle;
  try {
    table.objects.emplace(value, std::move(object));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return handle;
}

GdiObject* FindObject(HGDIOBJ handle) {
  if (!handle) return nullptr;
  Stock();  // stock handles exist before any lookup
  auto& objects = Table().objects;
  auto it = objects.find(reinterpret_cast<uintptr_t>(handle));
  return it == objects.end() ? nullptr : it->second.get();
}

// Erasing destroys the object through its unique_ptr; an unknown handle is ignored.
void DestroyObject(HGDIOBJ handle) { Table().objects.erase(reinterpret_cast<uintptr_t>(handle)); }

HBITMAP DefaultBitmap() { return static_cast<HBITMAP>(Stock().defaultBitmap); }

bool AllocateSurface(Surface* surface, int width, int height, int bitsPerPixel) {
  constexpr int kMaxSide = 16384;
  // Each side must be 1 to 16384, so a 32-bit surface holds at most 16384 * 16384 * 4 bytes of
  // pixels, about 1 GiB.
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
  try {
    surface->Resize(width, height, bitsPerPixel);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace platform

HGDIOBJ WINAPI GetStockObject(int i) {
  // The stock set is built on the first in-range call.
  if (i < 0 || i > DEFAULT_GUI_FONT) return nullptr;
  return platform::Stock().objects[i];
}

BOOL WINAPI GdiFlush() { return TRUE; }
