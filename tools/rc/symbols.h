// The names a script may use without defining them: window, dialog and control styles,
// dialog command ids, and the version-record flags, with the values Windows documents.
#pragma once

#include <cstdint>
#include <string>

namespace rc {

// Looks a built-in name up (case-sensitive, as in C). Returns false when unknown.
bool LookupBuiltinSymbol(const std::string& name, uint32_t* value);

// Headers of the Windows SDK that scripts include for these names; including them is
// accepted and does nothing, since the names are built in.
bool IsBuiltinHeader(const std::string& name);

}  // namespace rc
