// The version record: VS_VERSIONINFO with its VS_FIXEDFILEINFO and a tree of blocks
// (StringFileInfo, VarFileInfo) and values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/rc/byte_writer.h"
#include "tools/rc/error.h"

namespace rc {

struct VersionNode {
  std::u16string key;
  bool is_block = false;
  bool is_text = false;        // a VALUE of strings
  std::u16string text;         // its text, without terminator
  Bytes binary;                // a VALUE of numbers: WORDs, or DWORDs for L numbers
  std::vector<VersionNode> children;
};

struct VersionInfo {
  uint32_t file_version_ms = 0, file_version_ls = 0;
  uint32_t product_version_ms = 0, product_version_ls = 0;
  uint32_t file_flags_mask = 0, file_flags = 0;
  uint32_t file_os = 0, file_type = 0, file_subtype = 0;
  std::vector<VersionNode> children;
};

// The VS_VERSIONINFO bytes. Each structure starts on a DWORD boundary; its wLength
// counts its header, value and children up to the end of the last of them.
// wValueLength is in characters (terminator included) for text values, in bytes
// otherwise. Throws Error at `where` when a structure would exceed 65535 bytes.
Bytes SerializeVersionInfo(const VersionInfo& info, const Location& where);

}  // namespace rc
