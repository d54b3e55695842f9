// Names of the volumes of an archive: the next volume's file name is the current one's,
// lower-cased, with its last character incremented by one ("VARNOK.A01" -> "varnok.a02").
#pragma once

#include "platform/framework/framework.h"

// The file name of the volume after `fileName` (a name without directory). Empty when
// `fileName` is empty.
CString NextVolumeName(LPCSTR fileName);
// True when `c` may end a file name on the machine (not a control character, none of
// < > : " / \ | ? *, not a dot or blank).
BOOL IsVolumeNameCharacter(BYTE c);
// The directory part of `path` with its trailing backslash ("" when there is none), and
// the file-name part after it.
CString DirectoryPart(LPCSTR path);
CString FileNamePart(LPCSTR path);
