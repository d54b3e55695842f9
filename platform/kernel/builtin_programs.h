// Programs the machine provides itself, with no file on its disk: starting one through
// CreateProcessA or WinExec runs its starter inside the calling process instead of
// looking for a file to run. The shell library provides Program Manager this way.
#pragma once

#include <string>

#include "platform/kernel/types.h"

namespace platform {

// Starts the program (or finds it running) with the command line's arguments. Returns 0
// when it runs afterwards, else the Windows error that CreateProcessA reports.
using BuiltinProgramStarter = DWORD (*)(const std::string& arguments);

// Registers `fileName` (a file name such as "PROGMAN.EXE", compared without regard to
// case). A later registration of the same name replaces the earlier one.
void RegisterBuiltinProgram(const std::string& fileName, BuiltinProgramStarter start);

// The starter of a command line's program: its name without a directory, or in the
// Windows directory, with ".EXE" when it has no extension. Null when none is registered.
BuiltinProgramStarter FindBuiltinProgram(const std::string& programName);

}  // namespace platform
