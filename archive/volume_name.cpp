/*
 * Derives next-volume names and splits paths into directory and file-name parts.
 */
#include "archive/volume_name.h"

#include <cstring>

CString NextVolumeName(LPCSTR fileName) {
  CString name(fileName);
  if (name.IsEmpty()) return name;
  name.MakeLower();
  int last = name.GetLength() - 1;
  // Going through BYTE keeps the arithmetic unsigned; a final '9' becomes ':', which
  // IsVolumeNameCharacter rejects.
  name.SetAt(last, static_cast<char>(static_cast<BYTE>(name[last]) + 1));
  return name;
}

BOOL IsVolumeNameCharacter(BYTE c) {
  return c >= 0x20 && c != 0x7F && std::strchr("<>:\"/\\|?*. ", c) == nullptr;
}

static int AfterDirectory(LPCSTR path) {
  int cut = 0;
  for (int i = 0; path[i]; ++i) {
    // A colon counts only at index 1, as in "C:"; for "C:\A\B.A01" cut ends at 5, giving "C:\A\"
    // and "B.A01".
    if (path[i] == '\\' || path[i] == '/' || (path[i] == ':' && i == 1)) cut = i + 1;
  }
  return cut;
}

CString DirectoryPart(LPCSTR path) { return CString(path, AfterDirectory(path)); }

CString FileNamePart(LPCSTR path) { return CString(path + AfterDirectory(path)); }
