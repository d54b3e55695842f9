// Which host font file stands for a Windows face name.
#pragma once

#include <string>

#include "platform/gdi/gdi.h"

namespace platform {

// The TrueType file for the font a LOGFONTA asks for: Arial, MS Sans Serif, System and
// the other sans-serif faces map to Liberation Sans (DejaVu Sans when it is missing),
// Times New Roman to Liberation Serif, Courier New to Liberation Mono, with the bold
// and italic files as asked. Returns "" when no font file is installed.
std::string FontFileFor(const LOGFONTA& log);
// Whether the face is drawn bold: a weight of FW_SEMIBOLD or more, or the System face.
bool FontIsBold(const LOGFONTA& log);

}  // namespace platform
