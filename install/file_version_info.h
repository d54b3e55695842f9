// The version resource of a file, as the platform's version functions deliver it.
#pragma once

#include "platform/windows.h"

class FileVersionInfo {
 public:
  FileVersionInfo();
  ~FileVersionInfo();
  FileVersionInfo(const FileVersionInfo&) = delete;
  FileVersionInfo& operator=(const FileVersionInfo&) = delete;

  // Reads the version information of the file at `path`, dropping any loaded before.
  // Returns false, and keeps no data, when the file has none (missing file, not a PE
  // file, no version resource) or it cannot be read; true when the data is loaded.
  BOOL Load(LPCSTR path);

  // The file version from the fixed file information: major and minor from its
  // most-significant word, build and revision from its least-significant word. Returns
  // false, leaving the outputs unchanged, when no data is loaded or it holds no fixed
  // file information.
  BOOL GetVersion(WORD& major, WORD& minor, WORD& build, WORD& revision) const;

  // True when this file version is greater than `other`'s, comparing major, minor, build
  // and revision in turn; equal versions are not newer. A side whose version cannot be
  // read counts as 0.0.0.0.
  BOOL IsNewerThan(const FileVersionInfo& other) const;

  BYTE* m_pData;  // owned; null when nothing is loaded
};
