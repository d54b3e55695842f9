/*
 * Turns the destination text the user confirmed into g_homeDirectory; JoinPath appends the product
 * folder name in every case that gets one.
 */
#include "system/home_directory.h"

#include "common/path.h"

char g_homeDirectory[MAX_PATH + 16];
char g_binDirectory[MAX_PATH + 16];

namespace {

const char kProductFolder[] = "varnok";

}  // namespace

BOOL DeriveHomeDirectory(const char* destinationText) {
  CString text = destinationText ? destinationText : "";
  BOOL explicitChoice = FALSE;
  if (!text.IsEmpty() && text[text.GetLength() - 1] == '\\') {
    text = text.Left(text.GetLength() - 1);
    explicitChoice = TRUE;
  }
  // "C:\" stripped to "C:" would name the drive's current directory: keep the root.
  if (text.GetLength() == 2 && text[1] == ':') text += '\\';
  char full[MAX_PATH];
  DWORD length = GetFullPathNameA(text, sizeof full, full, nullptr);
  // A zero length is failure, and a length of at least the buffer size is the size needed, so both
  // leave g_homeDirectory unchanged.
  if (length == 0 || length >= sizeof full) return FALSE;
  if (length == 3) {
    // A root is never the home directory itself: the product gets its folder there.
    lstrcpyA(g_homeDirectory, JoinPath(full, kProductFolder));
    return TRUE;
  }
  lstrcpyA(g_homeDirectory, full);

  CString path = full;
  int slash = path.ReverseFind('\\');
  CString last = slash < 0 ? path : path.Mid(slash + 1);
  if (last.CompareNoCase(kProductFolder) == 0) explicitChoice = TRUE;

  CString withFolder = JoinPath(full, kProductFolder);
  // Trace: "C:\Apps" gives C:\Apps plus the product folder; "C:\Apps\" keeps C:\Apps unless that
  // folder already holds a product folder.
  if (!explicitChoice) {
    lstrcpyA(g_homeDirectory, withFolder);
  } else {
    DWORD attributes = GetFileAttributesA(withFolder);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
      lstrcpyA(g_homeDirectory, withFolder);
  }
  return TRUE;
}

CString JoinPath(const char* folder, const char* relative) {
  CString joined = folder ? folder : "";
  if (!joined.IsEmpty() && joined[joined.GetLength() - 1] != '\\') joined += '\\';
  return joined + (relative ? relative : "");
}
