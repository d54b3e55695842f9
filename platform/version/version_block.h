// The block structure of a version resource (VS_VERSIONINFO and its children): each block
// is wLength, wValueLength, wType, a zero-terminated UTF-16 key, padding to 32 bits, the
// value, padding, and the child blocks, each on a 32-bit boundary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

struct VersionBlock {
  size_t offset = 0;       // of the block, from the start of the data
  size_t length = 0;       // wLength
  uint32_t type = 0;       // wType: 1 text, 0 binary
  std::u16string key;
  size_t valueOffset = 0;  // of the value, from the start of the data
  size_t valueBytes = 0;   // the value's size in bytes, clipped to the block
  size_t childrenOffset = 0;
};

// Reads the block at offset, which must lie wholly within the first size bytes of data.
// Returns false for a block whose fields do not fit.
bool ParseVersionBlock(const uint8_t* data, size_t size, size_t offset, VersionBlock* block);

// Checks the root block: it fills data's first wLength bytes and is keyed "VS_VERSION_INFO".
// Returns its length, or 0 when the data is not a version resource.
size_t VersionRootLength(const uint8_t* data, size_t size);

// Finds the block named by a path such as "\" (the root), "\StringFileInfo\040904E4\FileVersion"
// or "\VarFileInfo\Translation"; key comparison ignores the case of ASCII letters.
// Returns false when a part of the path is missing.
bool FindVersionBlock(const uint8_t* data, size_t size, const char* path, VersionBlock* block);

// Calls visit for every block below the root, depth first.
void ForEachVersionBlock(const uint8_t* data, size_t size, const std::function<void(const VersionBlock&)>& visit);

}  // namespace platform
