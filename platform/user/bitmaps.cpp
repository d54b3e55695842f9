// Bitmaps from a module's resources, and LoadImageA over bitmaps, icons and cursors.
#include "platform/kernel/kernel.h"
#include "platform/kernel/resource.h"
#include "platform/user/dialog.h"
#include "platform/user/dib_resource.h"

using namespace platform;

// Finds the named RT_BITMAP resource, parses its bytes as a DIB and builds a screen bitmap from
// it. Each failure returns null with its own last-error code: invalid parameter for a null name,
// invalid data for a resource that cannot be locked or parsed, and not enough memory when the
// bitmap cannot be created.
HBITMAP WINAPI LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName) {
  if (!lpBitmapName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HRSRC res = FindResourceA(hInstance, lpBitmapName, RT_BITMAP);
  if (!res) return nullptr;  // FindResourceA set the reason
  const void* bytes = LockResource(LoadResource(hInstance, res));
  ParsedDib dib;
  if (!bytes || !ParseDib(bytes, SizeofResource(hInstance, res), false, &dib)) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  HBITMAP bitmap = CreateScreenBitmap(dib);
  if (!bitmap) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return bitmap;
}

// Only loading from resources is handled. The cx and cy arguments and every fuLoad flag other than
// LR_LOADFROMFILE are ignored. Each image type goes to its own loader, which sets any error
// itself.
HANDLE WINAPI LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad) {
  if (fuLoad & LR_LOADFROMFILE) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  switch (type) {
    case IMAGE_BITMAP:
      return LoadBitmapA(hInst, name);
    case IMAGE_ICON:
      return LoadIconA(hInst, name);
    case IMAGE_CURSOR:
      return LoadCursorA(hInst, name);
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}
