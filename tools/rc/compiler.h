// The resource compiler as a library: a script in, the compiled resources and the
// files they came from out. quendel-rc is a thin command line around it.
#pragma once

#include <string>
#include <vector>

#include "tools/rc/compiled_resource.h"

namespace rc {

struct CompileResult {
  std::vector<CompiledResource> resources;
  std::vector<std::string> dependencies;  // the script, its includes, bitmaps and icons
};

// Compiles the script at `path`, looking for included and named files beside the
// file that names them, then in include_dirs. Returns true and fills *result on
// success; returns false with "file:line: message" in *error at the first fault.
bool CompileScript(const std::string& path, const std::vector<std::string>& include_dirs,
                   CompileResult* result, std::string* error);

}  // namespace rc
