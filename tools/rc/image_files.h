// Bitmap and icon files turned into resources: a .bmp becomes an RT_BITMAP (the file
// without its 14-byte BITMAPFILEHEADER); an .ico becomes one RT_ICON per image plus an
// RT_GROUP_ICON directory naming them by ordinal.
#pragma once

#include <string>
#include <vector>

#include "tools/rc/compiled_resource.h"

namespace rc {

// The RT_BITMAP data of the .bmp file at `path`. Throws Error at `where` when the file
// cannot be read or is not a well-formed .bmp (signature "BM", a known info header
// size, pixel data inside the file).
Bytes ReadBitmapFile(const std::string& path, const Location& where);

// Appends the icons of the .ico file at `path`: one RT_ICON per image, numbered from
// *next_icon_id on (which is advanced), then the RT_GROUP_ICON `group` listing them.
// Throws Error at `group.where` when the file cannot be read or is not a well-formed
// .ico (reserved 0, type 1, at least one image, every image inside the file).
void ReadIconFile(const std::string& path, const CompiledResource& group, uint16_t* next_icon_id,
                  std::vector<CompiledResource>* out);

}  // namespace rc
