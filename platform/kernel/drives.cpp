// Drives: types, free space, and the Windows directories.
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>

#include "platform/kernel/dos_path.h"
#include "platform/kernel/file_rules.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/machine.h"

using platform::Fail;

namespace {

// The drive letter of a root path ("C:\", "C:", or null for the current drive), or 0.
char RootLetter(LPCSTR root) {
  std::string path = root ? root : platform::CurrentDosDirectory().substr(0, 3);
  if (path.size() < 2 || path.size() > 3 || path[1] != ':' ||
      (path.size() == 3 && path[2] != '\\' && path[2] != '/'))
    return 0;
  char letter = static_cast<char>(toupper(static_cast<unsigned char>(path[0])));
  return letter >= 'A' && letter <= 'Z' ? letter : 0;
}

}  // namespace

UINT WINAPI GetDriveTypeA(LPCSTR lpRootPathName) {
  char letter = RootLetter(lpRootPathName);
  const platform::Drive* drive = letter ? platform::Machine::Current().FindDrive(letter) : nullptr;
  return drive ? drive->type : DRIVE_NO_ROOT_DIR;
}

DWORD WINAPI GetLogicalDrives() {
  DWORD mask = 0;
  for (const platform::Drive& drive : platform::Machine::Current().Drives())
    mask |= 1u << (drive.letter - 'A');
  return mask;
}

// Free space the Windows 95 way: 32-bit counts, at most 2 GB reported. Clusters are
// 512-byte sectors, one per cluster on removable drives, eight elsewhere.
BOOL WINAPI GetDiskFreeSpaceA(LPCSTR lpRootPathName, LPDWORD lpSectorsPerCluster,
                              LPDWORD lpBytesPerSector, LPDWORD lpNumberOfFreeClusters,
                              LPDWORD lpTotalNumberOfClusters) {
  char letter = RootLetter(lpRootPathName);
  if (!letter) return Fail(ERROR_INVALID_NAME, FALSE);
  platform::Machine& machine = platform::Machine::Current();
  const platform::Drive* drive = machine.FindDrive(letter);
  if (!drive) return Fail(ERROR_INVALID_DRIVE, FALSE);
  struct stat st;
  if (stat(drive->root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return Fail(ERROR_NOT_READY, FALSE);

  uint64_t total, free;
  if (drive->capacity) {
    total = drive->capacity;
    uint64_t use = machine.DriveUse(letter);
    free = use < total ? total - use : 0;
  } else {
    struct statvfs vfs;
    if (statvfs(drive->root.c_str(), &vfs) != 0) return Fail(ERROR_NOT_READY, FALSE);
    total = static_cast<uint64_t>(vfs.f_blocks) * vfs.f_frsize;
    free = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  }
  const DWORD bytes_per_sector = 512;
  const DWORD sectors = drive->type == DRIVE_REMOVABLE ? 1 : 8;
  const uint64_t cluster = uint64_t{bytes_per_sector} * sectors;
  const uint64_t max_clusters = 0x7FFFFFFFull / cluster;
  if (lpSectorsPerCluster) *lpSectorsPerCluster = sectors;
  if (lpBytesPerSector) *lpBytesPerSector = bytes_per_sector;
  if (lpNumberOfFreeClusters)
    *lpNumberOfFreeClusters = static_cast<DWORD>(std::min(free / cluster, max_clusters));
  if (lpTotalNumberOfClusters)
    *lpTotalNumberOfClusters = static_cast<DWORD>(std::min(total / cluster, max_clusters));
  return TRUE;
}

// The Windows directory is C:\WINDOWS on every machine; the temporary directory is
// its TEMP folder (the environment's TMP and TEMP belong to the host, not the machine).
UINT WINAPI GetWindowsDirectoryA(LPSTR lpBuffer, UINT uSize) {
  return platform::CopyOut("C:\\WINDOWS", lpBuffer, uSize);
}

UINT WINAPI GetSystemDirectoryA(LPSTR lpBuffer, UINT uSize) {
  return platform::CopyOut("C:\\WINDOWS\\SYSTEM", lpBuffer, uSize);
}

DWORD WINAPI GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer) {
  return platform::CopyOut("C:\\WINDOWS\\TEMP\\", lpBuffer, nBufferLength);
}
