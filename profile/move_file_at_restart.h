// Replacing a file that is in use at the next start of Windows.
#pragma once

#include "platform/windows.h"

// Schedules the file at `source` (the new copy, under its temporary name) to take the place
// of `target` (the file in use) when Windows next starts: through the platform's delayed move
// where it has one (Windows NT), else through a "target=source" line in the [rename] section
// of wininit.ini in the Windows directory (Windows 95). Returns 1 either way; the caller sets
// the restart-needed flag. A wininit.ini that cannot be rewritten throws the framework's file
// exception.
BOOL MoveFileAtRestart(const char* source, const char* target);
