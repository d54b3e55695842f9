// Reaching a distribution file that may lie on another diskette.
//
// A diskette counts as present exactly when the file is found: first in the source
// directory, then in the sibling directory of a diskette set copied to disk (the
// directory whose name ends in the diskette number, C:\SETUP\DISK01 -> C:\SETUP\DISK03),
// else wherever the user points the Insert Diskette dialog. A directory found in either
// of the last two ways becomes the source directory for every later file.
#pragma once

#include "common/path.h"
#include "platform/windows.h"

class SetupApp;

// Makes sure `name` (relative to the source directory) of diskette `disk` is reachable
// from `app`'s source directory, moving it as described above. Returns true when the file
// is reachable, false when the user cancelled the dialog.
BOOL EnsureSourceFile(SetupApp& app, LPCSTR name, int disk);

// The way the volume change of a file line reaches the next volume (FileEntry's source
// locator): EnsureSourceFile of the running application, then `path` = the (possibly
// moved) source directory + `name`. Returns false when the user cancelled.
BOOL LocateSourceFile(LPCSTR name, int disk, CString& path);

// The sibling-directory rule: when the directory of `candidate` (without drive) is longer
// than two characters and its last two characters read as a non-zero decimal number,
// `sibling` becomes `candidate` with those two characters replaced by `disk` as "%02d".
// Returns false, leaving `sibling` unchanged, when the rule does not apply.
BOOL SiblingDiskettePath(const Path& candidate, int disk, Path& sibling);
