/*
 * Wraps a framework stdio file for the archive code. It counts bytes read and written across every
 * file opened through it and keeps a running checksum. Reads and writes stop at a byte limit.
 * Reads are cut at every multiple of the boundary size, where OnBoundary is called. When a read
 * comes up short, OnEnd is called; a subclass may open a further file there and return FALSE so
 * the read goes on.
 */
#include "archive/multi_file.h"

#include <algorithm>
#include <cstdint>

MultiFile::MultiFile()
    : m_nBoundarySize(0),
      m_nLimit(0x7FFFFFFF),
      m_nBytesRead(0),
      m_nBytesWritten(0),
      m_nReadAtOpen(0),
      m_nWrittenAtOpen(0) {}

MultiFile::~MultiFile() = default;

BOOL MultiFile::Open(LPCSTR path, UINT flags, CFileException* error) {
  // The open-time counters are reset before any earlier file is closed.
  m_nReadAtOpen = 0;
  m_nWrittenAtOpen = 0;
  if (IsOpen()) Close();
  if (!CStdioFile::Open(path, flags, error)) return FALSE;
  m_strPath = path;
  return TRUE;
}

UINT MultiFile::Read(void* buffer, UINT count) {
  BYTE* out = static_cast<BYTE*>(buffer);
  UINT done = 0;
  while (done < count) {
    // Example: limit 1000 with 900 bytes read allows at most 100 more, whatever the count asked.
    int64_t beforeLimit = std::max<int64_t>(0, int64_t{m_nLimit} - m_nBytesRead);
    UINT n = static_cast<UINT>(std::min<int64_t>(count - done, beforeLimit));
    if (m_nBoundarySize > 0) {
      DWORD size = static_cast<DWORD>(m_nBoundarySize);
      // Example: boundary 4096 with 4000 bytes read caps this piece at 96, so the piece ends
      // exactly on the boundary.
      n = std::min<UINT>(n, size - static_cast<DWORD>(m_nBytesRead) % size);
    }
    UINT got = (n > 0 && IsOpen()) ? CStdioFile::Read(out + done, n) : 0;
    done += got;
    m_nBytesRead = AddCount(m_nBytesRead, got);
    // Once the limit is reached, OnEnd is called and reading stops, whatever its result.
    if (beforeLimit - got <= 0) {
      // Nothing more may be read, whatever a further file would hold.
      OnEnd();
      break;
    }
    if (got > 0 && m_nBoundarySize > 0 &&
        static_cast<DWORD>(m_nBytesRead) % static_cast<DWORD>(m_nBoundarySize) == 0) {
      OnBoundary();
    }
    // The base OnEnd returns TRUE, which ends the read; a subclass that opened another file
    // returns FALSE, and the loop reads on from it.
    if (got < n && OnEnd()) break;
  }
  // The checksum covers exactly the bytes returned, across every file they came from.
  m_checksum.Update(buffer, done);
  return done;
}

void MultiFile::Write(const void* buffer, UINT count) {
  // The checksum covers the whole count before any of it is written, including bytes that the
  // limit then refuses.
  m_checksum.Update(buffer, count);
  const BYTE* in = static_cast<const BYTE*>(buffer);
  while (count > 0) {
    int64_t beforeLimit = std::max<int64_t>(0, int64_t{m_nLimit} - m_nBytesWritten);
    // At the limit, OnEnd is called, then diskFull is thrown with the file's path.
    if (beforeLimit == 0) {
      OnEnd();
      AfxThrowFileException(CFileException::diskFull, -1, m_strPath);
    }
    UINT n = static_cast<UINT>(std::min<int64_t>(count, beforeLimit));
    NamedFile::Write(in, n);
    m_nBytesWritten = AddCount(m_nBytesWritten, n);
    in += n;
    count -= n;
  }
}

void MultiFile::Reopen(LPCSTR path) { OpenRead(path, TRUE); }

// Reads bypass the limit, the counters, the checksum and the callbacks, and repeat until the count
// is reached or a read returns 0.
UINT MultiFile::RawRead(void* buffer, UINT count) {
  BYTE* out = static_cast<BYTE*>(buffer);
  UINT done = 0;
  while (done < count && IsOpen()) {
    UINT got = CStdioFile::Read(out + done, count - done);
    if (got == 0) break;
    done += got;
  }
  return done;
}

void MultiFile::RawWrite(const void* buffer, UINT count) { NamedFile::Write(buffer, count); }

void MultiFile::OnBoundary() {}

BOOL MultiFile::OnEnd() { return TRUE; }
