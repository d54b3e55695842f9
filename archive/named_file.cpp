/*
 * Implements opening, writing and exact reading for a standard-I/O file that records its path.
 * Every open goes through OpenWith, which closes any open file and rethrows the framework's
 * filled-in exception; Write retries while OnDiskFull agrees.
 */
#include "archive/named_file.h"

NamedFile::NamedFile() = default;

NamedFile::~NamedFile() = default;

void NamedFile::OpenWith(LPCSTR path, UINT flags) {
  // Closing first lets the same object be opened again on another path.
  if (IsOpen()) Close();
  CFileException error;
  if (!CStdioFile::Open(path, flags, &error)) {
    AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
  }
  // Set only after a successful open, so a failed open keeps the previous path even though the old
  // file was closed.
  m_strPath = path;
}

void NamedFile::OpenRead(LPCSTR path, BOOL raw) {
  OpenWith(path, CFile::modeRead | CFile::shareDenyNone |
                     (raw ? CFile::typeBinary : CFile::typeText));
}

void NamedFile::Create(LPCSTR path, BOOL raw) {
  OpenWith(path, CFile::modeCreate | CFile::modeReadWrite |
                     (raw ? CFile::typeBinary : CFile::typeText));
}

void NamedFile::Write(const void* buffer, UINT count) {
  for (;;) {
    try {
      CStdioFile::Write(buffer, count);
      return;
    } catch (CFileException* e) {
      // Only diskFull reaches the hook; other causes rethrow the same exception object.
      if (e->m_cause != CFileException::diskFull) throw;
      BOOL again = OnDiskFull(e);
      // Deleted once OnDiskFull returns, so the hook must not keep the pointer.
      e->Delete();
      if (!again) AfxThrowFileException(CFileException::diskFull, -1);
    }
  }
}

BOOL NamedFile::IsOpen() const { return m_hFile != CFile::hFileNull; }

CString NamedFile::GetPath() const { return m_strPath; }

void NamedFile::ReadExact(void* buffer, UINT count) {
  BYTE* out = static_cast<BYTE*>(buffer);
  UINT done = 0;
  while (done < count) {
    // Read is virtual, so on a MultiFile this goes through its counting read.
    UINT got = Read(out + done, count - done);
    if (got == 0) AfxThrowFileException(CFileException::endOfFile, -1);
    done += got;
  }
}

BOOL NamedFile::OnDiskFull(CFileException*) { return FALSE; }
