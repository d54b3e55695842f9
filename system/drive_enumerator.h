// Walks the drive letters A to Z looking for drives of one type.
#pragma once

#include "platform/windows.h"

class DriveEnumerator {
 public:
  // Starts before A (index -1).
  DriveEnumerator();
  virtual ~DriveEnumerator();
  // Advances to the next drive after the current index whose type is the wanted one.
  // Returns TRUE and keeps its index; FALSE leaves the index unchanged. The base wants
  // any drive whose type can be determined.
  virtual BOOL FindDrive();
  // 'A' plus the index.
  char GetDriveLetter() const;

  int m_nDrive;  // 0 is A, 25 is Z, -1 before A

 protected:
  // The next index after the current one whose drive type (of "x:\" with the lower-case
  // letter) satisfies `wanted`; drives of type 0 (undeterminable) are passed over.
  BOOL FindDriveOfType(UINT wanted, BOOL anyType);
};

class FixedDriveEnumerator : public DriveEnumerator {
 public:
  // The next fixed disk (DRIVE_FIXED).
  BOOL FindDrive() override;
};
