// The home directory: where the product is installed, set when the user confirms the
// destination, read when the product is registered and started. Room is left beyond MAX_PATH
// for a folder name appended to it. The bin folder path is the home directory followed by
// "\bin", set at the same time; it is the working directory of every shortcut.
#pragma once

#include "platform/framework/framework.h"

extern char g_homeDirectory[MAX_PATH + 16];
extern char g_binDirectory[MAX_PATH + 16];

// The home directory rule on the text the user confirmed as destination:
// 1. a trailing backslash is removed and makes the choice explicit;
// 2. the text is made a full path (at most MAX_PATH characters) into g_homeDirectory;
// 3. a last component "VARNOK" (in any letter case) makes the choice explicit too;
// 4. a choice that is not explicit gets "\varnok" appended;
// 5. an explicit one gets "\varnok" appended only when it already holds a varnok folder.
// A drive's root (C:\ or C:) always gets "\varnok": the product is never installed into a
// root itself, and "C:" must not stand for the drive's current directory.
// Returns TRUE when the full path could be made; FALSE leaves g_homeDirectory unchanged.
BOOL DeriveHomeDirectory(const char* destinationText);

// `relative` joined to `folder` as one more path part: a backslash between them unless the
// folder ends in one (or is empty). C:\varnok and C:\varnok\ both give C:\varnok\bin.
CString JoinPath(const char* folder, const char* relative);
