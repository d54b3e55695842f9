/*
 * Finds distribution files across diskettes: first the source directory, then a numbered sibling
 * directory, then the Insert Diskette dialog; the directory where the file is found becomes the
 * source.
 */
#include "install/ensure_source_file.h"

#include <cstdlib>

#include "app/setup_app.h"
#include "install/insert_disk_dialog.h"

BOOL SiblingDiskettePath(const Path& candidate, int disk, Path& sibling) {
  CString directory = candidate.GetDirectory();
  int length = directory.GetLength();
  if (length <= 2) return FALSE;
  // atoi of "01" is 1, so DISK01 for disk 3 gives DISK03; "00" or "ab" give 0 and the rule is
  // skipped.
  if (std::atoi(directory.Right(2)) == 0) return FALSE;
  CString number;
  number.Format("%02d", disk);
  sibling = candidate;
  sibling.SetDirectory(directory.Left(length - 2) + number);
  return TRUE;
}

BOOL EnsureSourceFile(SetupApp& app, LPCSTR name, int disk) {
  Path candidate(*app.m_pSourceDir);
  candidate.SetFileName(name);
  if (candidate.Exists()) return TRUE;

  Path sibling;
  if (SiblingDiskettePath(candidate, disk, sibling) && sibling.Exists()) {
    app.SetSourceDirectory(sibling.GetFolder());
    return TRUE;
  }

  InsertDiskDialog dialog(nullptr, candidate, disk);
  if (dialog.DoModal() != IDOK) return FALSE;
  app.SetSourceDirectory(dialog.m_strLocation);
  return TRUE;
}

BOOL LocateSourceFile(LPCSTR name, int disk, CString& path) {
  SetupApp* app = GetSetupApp();
  // The name is joined to the source directory only after EnsureSourceFile may have moved it.
  if (!app->EnsureSourceFile(name, disk)) return FALSE;
  Path file(*app->m_pSourceDir);
  file.SetFileName(name);
  path = file.GetPath();
  return TRUE;
}
