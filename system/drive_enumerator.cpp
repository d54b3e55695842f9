/*
 * Each FindDrive call resumes after the last drive found, so repeated calls visit successive
 * matching drives from A to Z; the fixed-disk subclass only narrows the type test.
 */
#include "system/drive_enumerator.h"

namespace {

constexpr int kLastDrive = 25;

}  // namespace

DriveEnumerator::DriveEnumerator() : m_nDrive(-1) {}

DriveEnumerator::~DriveEnumerator() = default;

BOOL DriveEnumerator::FindDrive() { return FindDriveOfType(DRIVE_UNKNOWN, TRUE); }

char DriveEnumerator::GetDriveLetter() const { return static_cast<char>('A' + m_nDrive); }

BOOL DriveEnumerator::FindDriveOfType(UINT wanted, BOOL anyType) {
  for (int index = m_nDrive + 1; index <= kLastDrive; ++index) {
    char root[] = {static_cast<char>('a' + index), ':', '\\', '\0'};
    UINT type = GetDriveTypeA(root);
    if (type == DRIVE_UNKNOWN) continue;
    // With anyType any drive that has a root qualifies; otherwise only the exact type, such as
    // DRIVE_FIXED, does.
    if (anyType ? type != DRIVE_NO_ROOT_DIR : type == wanted) {
      m_nDrive = index;
      return TRUE;
    }
  }
  return FALSE;
}

BOOL FixedDriveEnumerator::FindDrive() { return FindDriveOfType(DRIVE_FIXED, FALSE); }
