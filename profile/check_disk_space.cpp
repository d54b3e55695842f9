/*
 * Asks the shared file list for the selected lines' estimate at the drive's cluster size, and
 * involves the user only when that exceeds the free bytes.
 */
#include "profile/check_disk_space.h"

#include "app/setup_app.h"
#include "common/path.h"
#include "profile/file_list.h"
#include "system/disk_space_dialog.h"

BOOL CheckDiskSpace(LPCSTR path) {
  Path drive(path);
  LONG cluster = static_cast<LONG>(drive.ClusterBytes());
  LONG available = static_cast<LONG>(drive.FreeBytes());
  LONG required = GetSetupApp()->m_pFiles->RequiredSpace(cluster, FALSE);
  if (required <= available) return TRUE;
  DiskSpaceDialog dialog(path, required, available);
  return dialog.DoModal() == IDOK;
}
