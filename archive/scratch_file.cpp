/*
 * Probes sibling names for n = 0, 1, … until one is absent, and deletes files after clearing their
 * attributes.
 */
#include "archive/scratch_file.h"

#include "platform/windows.h"

CString FreeNameBeside(const CString& path, LPCSTR tag) {
  for (int n = 0;; ++n) {
    CString candidate;
    candidate.Format("%s.~%s%d", static_cast<LPCSTR>(path), tag, n);
    if (GetFileAttributesA(candidate) == INVALID_FILE_ATTRIBUTES) return candidate;
  }
}

void RemoveFile(const CString& path) {
  if (path.IsEmpty()) return;
  // Clearing read-only first lets DeleteFileA remove such a file.
  SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(path);
}
