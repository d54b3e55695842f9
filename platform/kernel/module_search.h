// Finding the file of a library or program by name, shared by LoadLibraryA (module.cpp) and
// CreateProcessA/WinExec (process.cpp).
#pragma once

#include <string>
#include <vector>

#include "platform/kernel/types.h"

namespace platform {

// The name with `extension` (".DLL", ".EXE") added when its file name has none; a name that
// ends in "." loses the dot and gets nothing.
std::string WithDefaultExtension(const std::string& name, const char* extension);

// Finds an existing file: a name with a drive or directory is taken as it is; a bare name is
// looked for in the program's directory, the current directory, the system directory and the
// Windows directory. Returns 0 with its full DOS path and host path, or the Windows error
// (ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, or a path error of DosToHost).
DWORD FindModuleFile(const std::string& name, std::string* dos, std::string* host);

// Splits a command line's arguments as the Microsoft C runtime does (blanks separate, quotes
// group, backslashes escape a quote only when they stand before one).
std::vector<std::string> SplitArguments(const std::string& text);

}  // namespace platform
