// Builds a distribution set from a checked layout.
#pragma once

#include <string>

#include "tools/pack/layout.h"

namespace pack {

// Builds the set of `layout` into the host directory `outdir` (which must not exist or
// be empty), through a temporary directory beside it. `defaultProgram` is the setup
// program taken when the layout names none (may not exist). Reports problems on
// standard error. Returns 0 when the set was built, 1 when it cannot be.
int BuildSet(const Layout& layout, const std::string& outdir, const std::string& defaultProgram);

}  // namespace pack
