// Whether the selected files fit on the drive of a path; the user decides when not.
#pragma once

#include "platform/framework/framework.h"

// Compares FileList::RequiredSpace for the drive's cluster size (selected groups only)
// with the drive's free bytes (both 0 when the drive cannot be asked). Returns TRUE when
// they fit; otherwise shows "Insufficient Disk Space" and returns TRUE when the user
// chooses OK (install anyway), FALSE for Cancel.
BOOL CheckDiskSpace(LPCSTR path);
