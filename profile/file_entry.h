#pragma once

#include "archive/archive_reader.h"
#include "platform/framework/framework.h"

class ComponentGroup;
class CopyPage;

// One file line of the setup script: a plain file or the first volume of an archive,
// relative to the source directory. Being an archive reader, a line opens itself as a
// file or an archive when it is installed.
class FileEntry : public ArchiveReader {
 public:
  FileEntry();
  ~FileEntry() override;

  // Where the file `name` of diskette `disk` is to be had: true with its full path in
  // `path`, false when the user cancelled. The program's disk prompt.
  typedef BOOL (*SourceLocator)(LPCSTR name, int disk, CString& path);
  // Set by the application object at start-up; null: volume changes cannot be made.
  static SourceLocator s_pfnLocateSource;

  // The volume change, called when a read comes up short. Closes the current volume; when
  // the current entry does not continue, returns true (the short read stands). Otherwise
  // the next volume is the current file name, lower-cased, with its last character
  // incremented, on the next diskette: asks s_pfnLocateSource for it, opens it and checks
  // its archive header, and returns false (reading goes on at offset 8 of the new volume).
  // Throws CUserException when the user cancelled (or no locator is set), the framework
  // file exception when the volume cannot be opened, and as ReadHeader when it is not an
  // archive volume.
  BOOL OnEnd() override;

  // The progress hook, every 4096 bytes read: while the installation goes on, tells the
  // copy page that is copying (if any).
  void OnBoundary() override;

  // Installs the line through `page`: makes sure its file is reachable (asking for the
  // diskette), then copies a plain file (kind 0; destination -1 is only counted as done)
  // or extracts every entry of an archive (kind 1); other kinds install nothing. A cancel
  // makes 116 the page's next page and clears the success flag; any other error is
  // offered to the user, who continues with the next line or stops (the success flag is
  // cleared). Raises nothing; the file is closed afterwards.
  void Install(CopyPage& page);
  // The open plain file installed as one stored entry of the line's size. Throws what
  // InstallEntry::Install throws, and a CFileException when the source has no status.
  void CopyPlainFile(CopyPage& page);
  // Installs every entry of the open archive in turn, pumping messages before each;
  // stops early when the success flag is cleared. Throws what reading the archive and
  // InstallEntry::Install throw.
  void ExtractAll(CopyPage& page);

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
