// A framework standard-I/O file that remembers the path it was opened with.
#pragma once

#include "platform/framework/framework.h"

class NamedFile : public CStdioFile {
 public:
  NamedFile();
  ~NamedFile() override;

  // Opens `path` for reading, others may open it too; `raw` chooses untranslated (binary)
  // rather than text mode. Opens through the framework's own open, so an override of Open
  // is not involved. Throws the CFileException the open filled in; on success records
  // the path. An open file is closed first.
  void OpenRead(LPCSTR path, BOOL raw);
  // Creates or truncates `path` for reading and writing. Failure and path as OpenRead.
  void Create(LPCSTR path, BOOL raw);

  // Writes all `count` bytes. A full disk is offered to OnDiskFull: true writes again,
  // false throws a CFileException diskFull with OS error -1. Other failures propagate.
  void Write(const void* buffer, UINT count) override;

  // True while the file handle is valid.
  virtual BOOL IsOpen() const;
  // The path given to the last successful open.
  virtual CString GetPath() const;
  // Reads exactly `count` bytes; fewer throw a CFileException endOfFile with OS error -1
  // and no file name.
  virtual void ReadExact(void* buffer, UINT count);
  // Asked when a write found the disk full; true to try again. Returns false.
  virtual BOOL OnDiskFull(CFileException* e);

 protected:
  void OpenWith(LPCSTR path, UINT flags);

  CString m_strPath;
};
