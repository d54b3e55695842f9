// Output of the compiler: the 32-bit .RES file and the C++ source that embeds it.
#pragma once

#include <string>
#include <vector>

#include "tools/rc/compiled_resource.h"

namespace rc {

// The .RES bytes: the empty leading entry that marks a 32-bit resource file, then
// each resource as RESOURCEHEADER (DataSize, HeaderSize, TYPE, NAME, DataVersion,
// MemoryFlags, LanguageId, Version, Characteristics) and its data, every header and
// every data block starting on a DWORD boundary.
Bytes WriteResFile(const std::vector<CompiledResource>& resources);

// A C++ source holding `res` as a byte array and registering it, before main() runs,
// as the resources of the program's module:
// platform::RegisterModuleResources(GetModuleHandleA(NULL), data, size).
std::string WriteEmbeddingSource(const Bytes& res, const std::string& script_name);

}  // namespace rc
