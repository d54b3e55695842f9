// A file that counts the bytes read and written through it, keeps the entry checksum of
// them, and calls hooks at fixed byte boundaries while reading and when data runs out.
#pragma once

#include "archive/archive_crc.h"
#include "archive/named_file.h"

class MultiFile : public NamedFile {
 public:
  MultiFile();
  ~MultiFile() override;

  // Resets the two at-open counters, then opens as the framework does. Returns the
  // framework's result (FALSE with `error` filled in on failure).
  BOOL Open(LPCSTR path, UINT flags, CFileException* error = nullptr) override;
  // Reads up to `count` bytes, splitting the read at each multiple of the boundary size
  // (calling OnBoundary there) and at the limit; a short read asks OnEnd whether to stop
  // (true) or to go on with a further file it has opened (false). Returns the bytes
  // delivered, which are added to the checksum. Throws what the framework read throws.
  UINT Read(void* buffer, UINT count) override;
  // Adds the bytes to the checksum, then writes them up to the limit. Writing past the
  // limit calls OnEnd and throws a CFileException diskFull. Throws what NamedFile::Write
  // throws.
  void Write(const void* buffer, UINT count) override;

  // Opens a further file for reading (untranslated); the counters run on. Throws as
  // OpenRead.
  virtual void Reopen(LPCSTR path);
  // Plain read: no counting, no checksum, no hooks. Returns the bytes read, fewer than
  // `count` only at the end of the file; 0 when the file is not open.
  virtual UINT RawRead(void* buffer, UINT count);
  // Plain write through NamedFile::Write: no counting, no checksum.
  virtual void RawWrite(const void* buffer, UINT count);
  // Called while reading each time the bytes read reach a multiple of the boundary size.
  virtual void OnBoundary();
  // Called when a read comes up short or the limit is reached: true stops, false means a
  // further file has been opened and reading goes on. Returns true.
  virtual BOOL OnEnd();

  LONG m_nBoundarySize;  // 0: no boundary hook
  LONG m_nLimit;         // most bytes to read or write
  LONG m_nBytesRead;     // through Read, since the object was made
  LONG m_nBytesWritten;  // through Write, since the object was made or created
  ArchiveCrc m_checksum;
  LONG m_nReadAtOpen;
  LONG m_nWrittenAtOpen;

 protected:
  // Counters run on modulo 2^32, never into signed overflow.
  static LONG AddCount(LONG counter, UINT n) {
    return static_cast<LONG>(static_cast<DWORD>(counter) + n);
  }
};
