#pragma once

#include "archive/archive_reader.h"
#include "platform/framework/framework.h"

class ComponentGroup;

// One file line of the setup script: a plain file or the first volume of an archive,
// relative to the source directory. Being an archive reader, a line opens itself as a
// file or an archive when it is installed.
class FileEntry : public ArchiveReader {
 public:
  FileEntry();
  ~FileEntry() override;

  // The group's selected flag.
  BOOL IsSelected() const;
  // Bytes the line needs on a disk with this cluster size: with more than one file,
  // size + cluster x files / 2; otherwise the size rounded up to whole clusters (the size
  // itself for cluster size 0).
  LONG RequiredSpace(LONG clusterSize) const;

  CString m_strName;            // key: file name relative to the source directory
  LONG m_nKind = 0;             // field 1: 0 plain file, 1 archive
  LONG m_nSize = 0;             // field 0: uncompressed bytes
  LONG m_nFileCount = 0;        // field 2
  LONG m_nDiskette = 0;         // |field 3|; advanced at each volume change
  BOOL m_bContinues = 0;        // field 3 was negative
  LONG m_nDestination = 0;      // field 4: -1 = do not copy
  ComponentGroup* m_pGroup = nullptr;  // borrowed
};
