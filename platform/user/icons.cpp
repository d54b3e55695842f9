// Icons and cursors: loading from a module's resources or from the system's own
// pictures, drawing through their masks, freeing.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/kernel/resource.h"
#include "platform/user/dialog.h"
#include "platform/user/dib_resource.h"
#include "platform/user/icon_store.h"
#include "platform/user/system_icons.h"

namespace platform {
namespace {

// One icon or cursor record, kept in the table under its handle. Its two bitmaps belong to the
// record, and width and height are the source size that DrawIconEx stretches from.
struct Icon {
  int width = 0;
  int height = 0;
  HBITMAP color = nullptr;  // screen format; black where the mask is transparent
  HBITMAP mask = nullptr;   // monochrome; 1 (white) = transparent
  bool shared = false;      // from LoadIconA / LoadCursorA: DestroyIcon leaves it
  bool cursor = false;
  // Used only for cursors; GetIconInfo reports the centre of an icon instead.
  POINT hotspot{0, 0};
};

// All icon state: records by handle, plus a cache that lets LoadIconA and LoadCursorA return one
// handle per module and name.
struct IconTable {
  std::map<HICON, Icon> icons;
  std::map<std::pair<HINSTANCE, std::string>, HICON> loaded;  // shared icons and cursors
  // Handles count up by 4 from this start and are never reused, so looking up a freed handle fails
  // instead of finding a newer icon.
  uintptr_t next = 0x7A0000;
};

IconTable& Table() {
  static IconTable table;
  return table;
}

// Stores a copy of the record under a fresh handle; from here on the table holds the bitmaps the
// record names.
HICON Add(const Icon& icon) {
  IconTable& t = Table();
  HICON handle = reinterpret_cast<HICON>(t.next);
  t.next += 4;
  t.icons[handle] = icon;
  return handle;
}

// The pointer points into the map and stays valid until that handle is erased, since std::map does
// not move other nodes on insert or erase.
Icon* Find(HICON handle) {
  auto it = Table().icons.find(handle);
  return it == Table().icons.end() ? nullptr : &it->second;
}

// The cache key of a resource name: "#n" for an ordinal, else the name in capitals.
std::string NameKey(LPCSTR name, const char* kind) {
  // The kind prefix keeps an icon and a cursor of the same name apart; e.g. ordinal 5 as a cursor
  // gives "C#5", and the name "app" as an icon gives "IAPP".
  std::string key = kind;
  if (IS_INTRESOURCE(name)) return key + "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name));
  // Upper-casing makes names that differ only in case share one cache entry.
  for (const char* p = name; *p; ++p) key += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  return key;
}

// Falls back to 8 bits when there is no screen DC or it reports no depth.
int ScreenBits() {
  HDC screen = GetDC(nullptr);
  int bits = screen ? GetDeviceCaps(screen, BITSPIXEL) : 8;
  if (screen) ReleaseDC(nullptr, screen);
  return bits > 0 ? bits : 8;
}

// Picks the image of a group icon directory that Windows would: the size nearest
// 32x32, then the most colours the screen can show. Returns its RT_ICON id, or 0.
WORD ChooseIconImage(const BYTE* dir, size_t size) {
  // A 6-byte header must hold reserved 0 and type 1, and its count of 14-byte entries is checked
  // against the size before any entry is read.
  if (size < 6 || (dir[0] | (dir[1] << 8)) != 0 || (dir[2] | (dir[3] << 8)) != 1) return 0;
  int count = dir[4] | (dir[5] << 8);
  if (size < 6 + static_cast<size_t>(count) * 14) return 0;
  int screenBits = ScreenBits();
  WORD best = 0;
  long bestScore = -1;
  for (int i = 0; i < count; ++i) {
    const BYTE* e = dir + 6 + i * 14;
    // A width or height byte of 0 stands for 256.
    int w = e[0] ? e[0] : 256, h = e[1] ? e[1] : 256;
    int colors = e[2];
    int bits = e[6] | (e[7] << 8);
    // With no bit count stored, the colour count decides: up to 2 colours give 1 bit, up to 16
    // give 4, and 0 or more give 8.
    if (bits == 0) bits = colors == 0 ? 8 : colors <= 2 ? 1 : colors <= 16 ? 4 : 8;
    WORD id = static_cast<WORD>(e[12] | (e[13] << 8));
    // Size outweighs depth: each pixel away from 32 costs 10000. On an 8-bit screen a 32x32 4-bit
    // image scores 1000000-0-4 = 999996 and a 16x16 8-bit one scores 1000000-320000-0 = 680000, so
    // the first wins.
    long sizeMiss = std::abs(w - 32) + std::abs(h - 32);
    // Depths above the screen's cost at least 1000, so any depth the screen can show beats them at
    // equal size. The comparison is strict, so ties keep the earlier entry.
    long depthMiss = bits <= screenBits ? screenBits - bits : 1000 + bits;
    long score = 1000000 - sizeMiss * 10000 - depthMiss;
    if (score > bestScore) {
      bestScore = score;
      best = id;
    }
  }
  return best;
}

// Finds the group directory, picks one image, parses it and builds screen-format colour and
// monochrome mask bitmaps. An absent group returns null without setting an error here; any later
// missing or malformed part sets ERROR_INVALID_DATA.
HICON LoadModuleIcon(HINSTANCE instance, LPCSTR name) {
  HRSRC group = FindResourceA(instance, name, RT_GROUP_ICON);
  if (!group) return nullptr;
  const BYTE* dir = static_cast<const BYTE*>(LockResource(LoadResource(instance, group)));
  WORD id = dir ? ChooseIconImage(dir, SizeofResource(instance, group)) : 0;
  HRSRC image = id ? FindResourceA(instance, MAKEINTRESOURCEA(id), RT_ICON) : nullptr;
  const void* bytes = image ? LockResource(LoadResource(instance, image)) : nullptr;
  ParsedDib dib;
  if (!bytes || !ParseDib(bytes, SizeofResource(instance, image), true, &dib)) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  Icon icon;
  icon.width = dib.width;
  icon.height = dib.height;
  icon.color = CreateScreenBitmap(dib);
  icon.mask = CreateMonochromeFromDibRows(dib.mask, dib.width, dib.height);
  // Both bitmaps are required; if only one was made, it is deleted before failing.
  if (!icon.color || !icon.mask) {
    if (icon.color) DeleteObject(icon.color);
    if (icon.mask) DeleteObject(icon.mask);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // Marked shared only on success, so LoadShared caches the handle and Free never deletes it.
  icon.shared = true;
  return Add(icon);
}

// Draws a built-in picture into kSystemIconSize-square buffers, wraps it as a new icon, then marks
// that icon shared and records its cursor kind and hotspot.
HICON MakeSystemImage(WORD id, bool cursor) {
  uint32_t rgb[kSystemIconSize * kSystemIconSize];
  bool transparent[kSystemIconSize * kSystemIconSize];
  POINT hotspot{0, 0};
  bool ok = cursor ? DrawSystemCursor(id, rgb, transparent, &hotspot) : DrawSystemIcon(id, rgb, transparent);
  if (!ok) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  HICON handle = CreateIconFromPixels(kSystemIconSize, kSystemIconSize, rgb, transparent);
  // If CreateIconFromPixels failed, Find(nullptr) finds nothing and the null handle is returned as
  // is.
  if (Icon* icon = Find(handle)) {
    icon->shared = true;
    icon->cursor = cursor;
    icon->hotspot = hotspot;
  }
  return handle;
}

// A shared icon or cursor: loaded once per module and name, then the same handle.
HICON LoadShared(HINSTANCE instance, LPCSTR name, bool cursor) {
  // A null name fails with ERROR_INVALID_PARAMETER and nothing is cached.
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto key = std::make_pair(instance, NameKey(name, cursor ? "C" : "I"));
  auto it = Table().loaded.find(key);
  // A cache hit returns the earlier handle without loading again. The key includes the module, so
  // built-in pictures (null instance) and module resources never collide.
  if (it != Table().loaded.end()) return it->second;
  HICON handle = nullptr;
  if (instance) {
    handle = cursor ? nullptr : LoadModuleIcon(instance, name);
    if (cursor) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  } else if (IS_INTRESOURCE(name)) {
    handle = MakeSystemImage(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name)), cursor);
  } else {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  }
  // Only successes are cached, so a failed load is tried again on the next call.
  if (handle) Table().loaded[key] = handle;
  return handle;
}

// Copies a bitmap at its own size: a 1-bit source stays monochrome, and any other becomes
// screen-compatible. The copy is a BitBlt between two memory DCs. Returns null for a null source
// or one GetObjectA cannot read.
HBITMAP CopyBitmap(HBITMAP source) {
  BITMAP bm{};
  if (!source || !GetObjectA(source, sizeof bm, &bm)) return nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP copy = bm.bmBitsPixel == 1 ? CreateBitmap(bm.bmWidth, bm.bmHeight, 1, 1, nullptr)
                                     : CreateCompatibleBitmap(screen, bm.bmWidth, bm.bmHeight);
  HDC from = CreateCompatibleDC(screen);
  HDC to = CreateCompatibleDC(screen);
  if (copy && from && to) {
    HGDIOBJ oldFrom = SelectObject(from, source);
    HGDIOBJ oldTo = SelectObject(to, copy);
    BitBlt(to, 0, 0, bm.bmWidth, bm.bmHeight, from, 0, 0, SRCCOPY);
    // The previous bitmaps are selected back before the DCs are deleted, so neither bitmap is left
    // selected into a deleted DC.
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
  }
  if (from) DeleteDC(from);
  if (to) DeleteDC(to);
  if (screen) ReleaseDC(nullptr, screen);
  return copy;
}

// Shared icons report success but are kept, because the load cache hands the same handle out
// again. Only private icons lose their bitmaps and table entry.
BOOL Free(HICON handle) {
  Icon* icon = Find(handle);
  if (!icon) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (icon->shared) return TRUE;
  DeleteObject(icon->color);
  DeleteObject(icon->mask);
  Table().icons.erase(handle);
  return TRUE;
}

}  // namespace

SIZE IconSize(HICON handle) {
  Icon* icon = Find(handle);
  return icon ? SIZE{icon->width, icon->height} : SIZE{0, 0};
}

bool IsIconHandle(HICON handle) { return Find(handle) != nullptr; }

// The rgb and transparent buffers each hold width*height entries, row by row. The result is a
// private icon that DestroyIcon frees.
HICON CreateIconFromPixels(int width, int height, const uint32_t* rgb, const bool* transparent) {
  if (width <= 0 || height <= 0) return nullptr;
  // The header plus one colour slot is zero-filled, so every field not set below is 0.
  std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD), 0);
  BITMAPINFOHEADER& h = reinterpret_cast<BITMAPINFO*>(info.data())->bmiHeader;
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = width;
  h.biHeight = -height;  // rows top first
  h.biPlanes = 1;
  h.biBitCount = 32;
  h.biCompression = BI_RGB;
  std::vector<BYTE> pixels(static_cast<size_t>(width) * height * 4, 0);
  // Mask rows are padded to 16-bit words for CreateBitmap. Width 20 gives (20+15)/16*2 = 4 bytes
  // per row, and so does width 32.
  size_t maskStride = ((static_cast<size_t>(width) + 15) / 16) * 2;
  std::vector<BYTE> mask(maskStride * height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      size_t i = static_cast<size_t>(y) * width + x;
      // A transparent pixel sets its mask bit, most significant first (x=0 is 0x80 in byte 0, x=9
      // is 0x40 in byte 1). Its colour stays black, which the XOR draw needs.
      if (transparent[i]) {
        mask[maskStride * y + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
        continue;
      }
      // 0x00RRGGBB is split into the DIB's blue, green, red byte order, and the fourth byte stays
      // 0.
      pixels[i * 4 + 0] = static_cast<BYTE>(rgb[i] & 0xFF);
      pixels[i * 4 + 1] = static_cast<BYTE>((rgb[i] >> 8) & 0xFF);
      pixels[i * 4 + 2] = static_cast<BYTE>((rgb[i] >> 16) & 0xFF);
    }
  HDC screen = GetDC(nullptr);
  Icon icon;
  icon.width = width;
  icon.height = height;
  // Without a screen DC there is no colour bitmap, and the whole call returns null.
  icon.color = screen ? CreateDIBitmap(screen, &h, CBM_INIT, pixels.data(),
                                       reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS)
                      : nullptr;
  if (screen) ReleaseDC(nullptr, screen);
  icon.mask = CreateBitmap(width, height, 1, 1, mask.data());
  if (!icon.color || !icon.mask) {
    if (icon.color) DeleteObject(icon.color);
    if (icon.mask) DeleteObject(icon.mask);
    return nullptr;
  }
  return Add(icon);
}

}  // namespace platform

using namespace platform;

// Handles from LoadIconA and LoadCursorA are shared: the same module and name give the same handle
// every time.
HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) { return LoadShared(hInstance, lpIconName, false); }

HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName) {
  return LoadShared(hInstance, lpCursorName, true);
}

// Draws through a memory DC, applying the mask with AND and then the colour image with XOR. Both
// are stretched when the requested size differs from the icon's own.
BOOL WINAPI DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT istepIfAniCur,
                       HBRUSH hbrFlickerFreeDraw, UINT diFlags) {
  Icon* icon = Find(hIcon);
  if (!icon || !hdc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Flags with neither DI_MASK nor DI_IMAGE set, such as 0 or DI_DEFAULTSIZE alone, draw both.
  if (!(diFlags & DI_NORMAL)) diFlags |= DI_NORMAL;
  // A zero size means the system icon metric under DI_DEFAULTSIZE, else the icon's own size. E.g.
  // a 16x16 icon drawn with 0, 0 and no DI_DEFAULTSIZE uses BitBlt at 16x16.
  int cx = cxWidth ? cxWidth : (diFlags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CXICON) : icon->width;
  int cy = cyWidth ? cyWidth : (diFlags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CYICON) : icon->height;
  HDC memory = CreateCompatibleDC(hdc);
  if (!memory) return FALSE;
  // Monochrome to colour: 0 bits black, 1 bits white, so that AND keeps what the mask
  // leaves transparent and clears the rest for the picture to be XORed in.
  COLORREF oldText = SetTextColor(hdc, RGB(0, 0, 0));
  COLORREF oldBk = SetBkColor(hdc, RGB(255, 255, 255));
  auto blit = [&](HBITMAP bitmap, DWORD rop) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    if (cx == icon->width && cy == icon->height)
      BitBlt(hdc, xLeft, yTop, cx, cy, memory, 0, 0, rop);
    else
      StretchBlt(hdc, xLeft, yTop, cx, cy, memory, 0, 0, icon->width, icon->height, rop);
    // The memory DC's previous bitmap is put back, so the icon's bitmap is not selected when the
    // DC is deleted.
    SelectObject(memory, old);
  };
  // The AND/XOR pair applies only when both parts are drawn; a single part is copied as is, so
  // DI_MASK alone shows the mask in black and white.
  bool both = (diFlags & DI_NORMAL) == DI_NORMAL;
  if (diFlags & DI_MASK) blit(icon->mask, both ? SRCAND : SRCCOPY);
  if (diFlags & DI_IMAGE) blit(icon->color, both ? SRCINVERT : SRCCOPY);
  // Text and background colours are restored after both blits, so the caller's DC keeps its own.
  SetTextColor(hdc, oldText);
  SetBkColor(hdc, oldBk);
  DeleteDC(memory);
  return TRUE;
}

// Zero sizes with DI_NORMAL: the icon's own size, mask then image.
BOOL WINAPI DrawIcon(HDC hDC, int X, int Y, HICON hIcon) {
  return DrawIconEx(hDC, X, Y, hIcon, 0, 0, 0, nullptr, DI_NORMAL);
}

// Both calls use the same freeing, so either works on an icon or a cursor; shared handles are kept
// and still return TRUE.
BOOL WINAPI DestroyIcon(HICON hIcon) { return Free(hIcon); }
BOOL WINAPI DestroyCursor(HCURSOR hCursor) { return Free(hCursor); }

// Hands out copies of both bitmaps for the caller to own, while the icon keeps its own. An icon
// reports its centre as the hotspot, e.g. (16, 16) for 32x32.
BOOL WINAPI GetIconInfo(HICON hIcon, PICONINFO piconinfo) {
  Icon* icon = Find(hIcon);
  if (!icon || !piconinfo) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  piconinfo->fIcon = !icon->cursor;
  piconinfo->xHotspot = icon->cursor ? static_cast<DWORD>(icon->hotspot.x) : static_cast<DWORD>(icon->width / 2);
  piconinfo->yHotspot = icon->cursor ? static_cast<DWORD>(icon->hotspot.y) : static_cast<DWORD>(icon->height / 2);
  piconinfo->hbmMask = CopyBitmap(icon->mask);
  piconinfo->hbmColor = CopyBitmap(icon->color);
  return piconinfo->hbmMask && piconinfo->hbmColor;
}

// Copies the caller's bitmaps, so the caller keeps the ones it passed. The size comes from the
// colour bitmap alone.
HICON WINAPI CreateIconIndirect(PICONINFO piconinfo) {
  BITMAP bm{};
  if (!piconinfo || !piconinfo->hbmColor || !piconinfo->hbmMask ||
      !GetObjectA(piconinfo->hbmColor, sizeof bm, &bm)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Icon icon;
  icon.width = bm.bmWidth;
  icon.height = bm.bmHeight;
  icon.color = CopyBitmap(piconinfo->hbmColor);
  icon.mask = CopyBitmap(piconinfo->hbmMask);
  icon.cursor = !piconinfo->fIcon;
  icon.hotspot = POINT{static_cast<LONG>(piconinfo->xHotspot), static_cast<LONG>(piconinfo->yHotspot)};
  if (!icon.color || !icon.mask) {
    if (icon.color) DeleteObject(icon.color);
    if (icon.mask) DeleteObject(icon.mask);
    return nullptr;
  }
  return Add(icon);
}
