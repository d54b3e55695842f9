// Moving files, shared with MoveFileExA.
#pragma once

#include "platform/kernel/types.h"

namespace platform {

// Moves (renames) a file or directory as MoveFileExA does without the delayed form:
// MOVEFILE_REPLACE_EXISTING lets a file replace an existing file, MOVEFILE_COPY_ALLOWED
// lets a file move to another drive by copy and delete. Attributes go with the file.
// Returns TRUE, or FALSE with the last error:
//   ERROR_FILE_NOT_FOUND / ERROR_PATH_NOT_FOUND  no source, or no target directory
//   ERROR_ALREADY_EXISTS       the target exists (without REPLACE_EXISTING)
//   ERROR_ACCESS_DENIED        the target to replace is read-only or a directory
//   ERROR_SHARING_VIOLATION    the source or the target to replace is in use or open
//   ERROR_NOT_SAME_DEVICE      another drive, for a directory or without COPY_ALLOWED
//   ERROR_DISK_FULL            the target drive has no room (nothing is changed)
//   any error of DosToHost for a bad name
BOOL MoveFileWithFlags(LPCSTR from, LPCSTR to, DWORD flags);

}  // namespace platform
