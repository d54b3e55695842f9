// What the program knows about itself: its command line.
#pragma once

#include <string>

namespace platform {

// Sets the text GetCommandLineA returns (the program's start-up code passes its
// arguments here). Until it is set, the command line is built from the host's
// arguments: the module file name, then each argument, quoted when it has blanks.
void SetCommandLine(const std::string& command_line);

}  // namespace platform
