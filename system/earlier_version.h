// An earlier installation in the home directory: its "bin" folder (and its "document"
// folder) is moved to a name made from the old version's number, and the user is told.
#pragma once

#include <string>

#include "platform/windows.h"

// Sets the bin folder path (g_binDirectory) to "<home>\bin" and renames an existing bin
// folder to "<home>\bin<code>" and a document folder to "<home>\doc<code>", where <code>
// is the version code of "<home>\bin\version.txt" in four lower-case hexadecimal digits
// (0000 when there is no such file or no version in it). A name already taken gets a
// letter a..z added; "z" is taken without a test. Each rename is followed by a message box
// naming both folders. Renaming failures are not reported.
void HandleEarlierVersion();

// The version code of a version file's text: the first of up to 100 attempts to read
// "<word> Version <x>.<y>.<z>" (hexadecimal numbers) from where the previous attempt
// stopped that yields all three numbers, as ((x & 0xF) << 12) | ((y & 0xFF) << 4) | (z & 0xF).
// 0 when no attempt does. "VARNOK Version 2.1.3" gives 0x2013.
WORD VersionCodeOf(const std::string& text);
