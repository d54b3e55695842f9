// One file being installed: an archive entry (or a plain file dressed as one) that is
// extracted under a temporary name in its destination directory and then put in place,
// kept out, or left for the next start of Windows.
#pragma once

#include "archive/archive_entry.h"
#include "common/path.h"

class FileEntry;

class InstallEntry : public ArchiveEntry {
 public:
  // An entry delivered by `source`, whose next-header offset starts at its first entry.
  explicit InstallEntry(FileEntry& source);
  ~InstallEntry() override;

  // Installs the entry last read from the source (its header is this object's). Does
  // nothing for destination -1. Otherwise creates the destination directory, extracts the
  // data to a fresh temporary name beside the destination file, and puts it in place
  // (PutInPlace). A program item named like the file gets the destination path as its
  // target. Throws:
  //   CInstallProfileException cause 1  a destination number the table does not hold, or
  //                                     one without a path;
  //   CFileException directoryFull      all 1000 temporary names are taken;
  //   CFileException (mapped)           the directory cannot be created, the final rename
  //                                     fails;
  //   CUserException                    the copy was cancelled during this entry;
  //   and what ArchiveReader::Extract and MoveFileAtRestart throw.
  // When it throws after the temporary file was created, that file is removed: nothing
  // is left behind in the product's folders.
  void Install();

  // Whether the new file (the temporary one) is to replace `existing`: by version
  // resource when either has one (a versioned existing file is never replaced by an
  // unversioned one), else by modification time (later replaces; equal keeps).
  BOOL ShouldReplace(const Path& existing) const;

  Path m_destinationPath;  // destination directory + the entry's file name
  Path m_temporaryPath;    // the same directory, a fresh 8-hex-digit name, same extension
  FileEntry* m_pSource;    // borrowed: the reader the entry comes from

 private:
  // Sets the destination and temporary paths and the output path. Throws as Install.
  void PrepareDestination();
  // Moves the extracted file into place, or deletes it when the existing copy stays, or
  // schedules the replacement of a file in use for the next start of Windows (setting
  // the application's restart-needed flag). Throws a CFileException when the final
  // rename fails.
  void PutInPlace();
  // The existing copy the new file would replace: for destinations -2 and -3 the one in
  // the Windows directory, else the one in the System directory; for any other, the
  // destination path. False when there is none.
  BOOL FindExisting(Path& existing) const;
  // Closes the output file if it is open and deletes the temporary file.
  void DiscardTemporary();
};
