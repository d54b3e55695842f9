/*
 * Turns .bmp and .ico files into resource data, reading each file whole and taking little-endian
 * fields from it by offset. A bitmap is checked and returned without its file header. An icon
 * file's directory is walked so that each image becomes its own resource under a fresh ordinal. A
 * group directory is then rebuilt that refers to those ordinals in place of file offsets.
 */
#include "tools/rc/image_files.h"

#include <fstream>
#include <sstream>

namespace rc {

namespace {

Bytes ReadWholeFile(const std::string& path, const Location& where) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error(where, "cannot open '" + path + "'");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw Error(where, "cannot read '" + path + "'");
  std::string s = text.str();
  return Bytes(s.begin(), s.end());
}

// Little-endian: the bytes 0x34, 0x12 at `at` give 0x1234. Callers check that both bytes lie
// inside `b`.
uint16_t GetWord(const Bytes& b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

uint32_t GetDword(const Bytes& b, size_t at) {
  return static_cast<uint32_t>(GetWord(b, at)) | (static_cast<uint32_t>(GetWord(b, at + 2)) << 16);
}

}  // namespace

Bytes ReadBitmapFile(const std::string& path, const Location& where) {
  Bytes file = ReadWholeFile(path, where);
  const std::string bad = "'" + path + "' is not a valid .bmp file: ";
  constexpr size_t kFileHeader = 14;
  // 26 bytes covers the file header and the smallest accepted info header, so the size dword read
  // next lies inside the file.
  if (file.size() < kFileHeader + 12 || file[0] != 'B' || file[1] != 'M')
    throw Error(where, bad + "no BM signature");
  uint32_t info_size = GetDword(file, kFileHeader);
  if (info_size != 12 && info_size != 40 && info_size != 52 && info_size != 56 &&
      info_size != 64 && info_size != 108 && info_size != 124)
    throw Error(where, bad + "unknown header size " + std::to_string(info_size));
  if (file.size() < kFileHeader + info_size) throw Error(where, bad + "header cut short");
  uint32_t bits_offset = GetDword(file, 10);
  // Pixel data must start after the headers and not past the end; an offset equal to the file size
  // is accepted.
  if (bits_offset < kFileHeader + info_size || bits_offset > file.size())
    throw Error(where, bad + "pixel data offset outside the file");
  return Bytes(file.begin() + kFileHeader, file.end());
}

void ReadIconFile(const std::string& path, const CompiledResource& group, uint16_t* next_icon_id,
                  std::vector<CompiledResource>* out) {
  const Location& where = group.where;
  Bytes file = ReadWholeFile(path, where);
  const std::string bad = "'" + path + "' is not a valid .ico file: ";
  if (file.size() < 6 || GetWord(file, 0) != 0 || GetWord(file, 2) != 1)
    throw Error(where, bad + "no icon directory");
  uint16_t count = GetWord(file, 4);
  if (count == 0) throw Error(where, bad + "no images");
  // Each directory entry takes 16 bytes after the 6-byte header, so two images need at least 38
  // bytes.
  if (file.size() < 6 + 16u * count) throw Error(where, bad + "directory cut short");

  ByteWriter dir;
  dir.Word(0);  // reserved
  dir.Word(1);  // type: icon
  dir.Word(count);
  for (uint16_t i = 0; i < count; ++i) {
    size_t e = 6 + 16u * i;
    uint32_t size = GetDword(file, e + 8);
    uint32_t offset = GetDword(file, e + 12);
    // Written as size > file.size() - offset so no sum can overflow; offset is checked first, so
    // the subtraction cannot go below zero.
    if (size == 0 || offset > file.size() || size > file.size() - offset)
      throw Error(where, bad + "image " + std::to_string(i + 1) + " lies outside the file");
    // A zero counter is refused, so ordinals stay within 1 to 65535 once the counter wraps past
    // 65535.
    if (*next_icon_id == 0) throw Error(where, "too many icon images");
    uint16_t planes = GetWord(file, e + 4);
    uint16_t bit_count = GetWord(file, e + 6);
    // Icon files often leave these zero; the group directory takes them from the image.
    if (size >= 16 && GetDword(file, offset) == 40) {
      if (planes == 0) planes = GetWord(file, offset + 12);
      if (bit_count == 0) bit_count = GetWord(file, offset + 14);
    }
    uint16_t id = (*next_icon_id)++;

    CompiledResource image;
    image.type = NameOrId::Ordinal(kRtIcon);
    image.name = NameOrId::Ordinal(id);
    image.language = group.language;
    image.memory_flags = kMemMoveable | kMemDiscardable;
    image.data.assign(file.begin() + offset, file.begin() + offset + size);
    image.where = where;
    out->push_back(std::move(image));

    // Each group entry copies the width, height and colour count from the file's directory but
    // ends with the two-byte ordinal where the file had an offset.
    dir.Byte(file[e]);      // width
    dir.Byte(file[e + 1]);  // height
    dir.Byte(file[e + 2]);  // colour count
    dir.Byte(0);            // reserved
    dir.Word(planes);
    dir.Word(bit_count);
    dir.Dword(size);
    dir.Word(id);
  }
  CompiledResource g = group;
  g.type = NameOrId::Ordinal(kRtGroupIcon);
  g.data = dir.Take();
  out->push_back(std::move(g));
}

}  // namespace rc
