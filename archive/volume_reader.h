// An archive reader that finds each further volume itself: beside the current volume, or
// else on the next diskette of a set copied into directories whose names end in the
// diskette number (DISK01, DISK02, ...). The tools and the tests read archives with it;
// the setup program changes volumes through its own file lines, which ask for diskettes.
#pragma once

#include "archive/archive_reader.h"

class VolumeReader : public ArchiveReader {
 public:
  VolumeReader();
  ~VolumeReader() override;

  // Closes the current volume. Without a continuation flag on the current entry returns
  // true (the short read stands). Otherwise opens the next volume, checks its archive
  // header and returns false. Throws CFileException fileNotFound (with the path looked
  // for) when there is no next volume, and as OpenRead and ReadHeader.
  BOOL OnEnd() override;

  // 1 for the first volume, counting up at each change.
  int GetVolume() const { return m_nVolume; }

 protected:
  // Where the volume named `name` that follows the current one lies, or "" when it
  // cannot be found.
  virtual CString FindNextVolume(const CString& name);

  int m_nVolume;
};
