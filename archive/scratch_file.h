// Files written beside their real names and renamed into place once complete, so that a
// failure never leaves a half-written file under a real name.
#pragma once

#include "platform/framework/framework.h"

// A name beside `path` that nothing uses yet: "<path>.~<tag><n>".
CString FreeNameBeside(const CString& path, LPCSTR tag);
// Removes a file of ours, read-only or not; an empty path is left alone.
void RemoveFile(const CString& path);
