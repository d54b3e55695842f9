/*
 * Adds a read buffer and text-mode newline translation over CFile. Reads take bytes from m_buffer
 * between m_nBufPos and m_nBufEnd, refilled by CFile::Read; in text mode CR LF becomes LF on input
 * and LF becomes CR LF on output. Each write, seek or length change first drops the buffer,
 * seeking back over unread bytes so the file position matches what the caller consumed.
 */
#include "platform/framework/stdio_file.h"

#include <cstring>
#include <new>
#include <string>

IMPLEMENT_DYNAMIC(CStdioFile, CFile)

CStdioFile::CStdioFile() = default;

CStdioFile::CStdioFile(LPCSTR lpszFileName, UINT nOpenFlags) {
  CFileException e;
  if (!Open(lpszFileName, nOpenFlags, &e))
    AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CStdioFile::~CStdioFile() = default;

BOOL CStdioFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  m_nBufPos = m_nBufEnd = 0;
  // Text mode is the default unless typeBinary is given; both type flags are stripped before CFile
  // sees them.
  m_bTextMode = (nOpenFlags & typeBinary) ? FALSE : TRUE;
  return CFile::Open(lpszFileName, nOpenFlags & ~(typeText | typeBinary), pError);
}

BOOL CStdioFile::Refill() {
  UINT unread = Available();
  // Moves unread bytes to the front so new data is appended after them; a buffer already full of
  // unread bytes reads nothing and reports TRUE.
  if (unread > 0 && m_nBufPos > 0) std::memmove(m_buffer, m_buffer + m_nBufPos, unread);
  m_nBufPos = 0;
  m_nBufEnd = unread;
  if (unread == kBufferSize) return TRUE;
  UINT got = CFile::Read(m_buffer + unread, kBufferSize - unread);
  m_nBufEnd += got;
  return got > 0;
}

void CStdioFile::DropBuffer() {
  UINT unread = Available();
  m_nBufPos = m_nBufEnd = 0;
  if (unread > 0) CFile::Seek(-static_cast<LONG>(unread), current);
}

UINT CStdioFile::ReadChars(char* lpBuf, UINT nMax, bool bStopAtNewline) {
  UINT done = 0;
  while (done < nMax) {
    if (Available() == 0 && !Refill()) break;
    const BYTE* p = m_buffer + m_nBufPos;
    if (m_bTextMode && *p == '\r') {
      // A CR at the buffer's end needs one more byte to tell CR LF from a lone CR; if none comes,
      // the CR is passed through.
      if (Available() < 2) Refill();
      p = m_buffer + m_nBufPos;
      if (Available() >= 2 && p[1] == '\n') {
        m_nBufPos += 2;
        lpBuf[done++] = '\n';
        if (bStopAtNewline) break;
      } else {
        m_nBufPos += 1;
        lpBuf[done++] = '\r';
      }
      continue;
    }
    // Copy a run that holds no CR (text mode) and ends after a newline (lines).
    UINT run = Available() < nMax - done ? Available() : nMax - done;
    if (m_bTextMode) {
      const void* cr = std::memchr(p, '\r', run);
      if (cr != nullptr) run = static_cast<UINT>(static_cast<const BYTE*>(cr) - p);
    }
    bool newline = false;
    if (bStopAtNewline) {
      const void* lf = std::memchr(p, '\n', run);
      if (lf != nullptr) {
        run = static_cast<UINT>(static_cast<const BYTE*>(lf) - p) + 1;
        newline = true;
      }
    }
    std::memcpy(lpBuf + done, p, run);
    done += run;
    m_nBufPos += run;
    if (newline) break;
  }
  return done;
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount) {
  if (nCount == 0) return 0;
  if (lpBuf == nullptr) AfxThrowInvalidArgException();
  char* out = static_cast<char*>(lpBuf);
  if (m_bTextMode) return ReadChars(out, nCount, false);

  UINT done = Available() < nCount ? Available() : nCount;
  std::memcpy(out, m_buffer + m_nBufPos, done);
  m_nBufPos += done;
  // A remainder of at least a buffer's worth skips the buffer and reads straight from the file; a
  // smaller one refills it through ReadChars.
  if (done < nCount && nCount - done >= kBufferSize) {
    done += CFile::Read(out + done, nCount - done);
  } else if (done < nCount) {
    done += ReadChars(out + done, nCount - done, false);
  }
  return done;
}

void CStdioFile::Write(const void* lpBuf, UINT nCount) {
  if (nCount == 0) return;
  if (lpBuf == nullptr) AfxThrowInvalidArgException();
  DropBuffer();
  if (!m_bTextMode) {
    CFile::Write(lpBuf, nCount);
    return;
  }
  const char* text = static_cast<const char*>(lpBuf);
  std::string translated;
  platform::GuardAllocation([&] {
    translated.reserve(nCount + nCount / 16 + 2);
    for (UINT i = 0; i < nCount; ++i) {
      if (text[i] == '\n') translated.push_back('\r');
      translated.push_back(text[i]);
    }
  });
  CFile::Write(translated.data(), static_cast<UINT>(translated.size()));
}

LONG CStdioFile::Seek(LONG lOff, UINT nFrom) {
  DropBuffer();
  return CFile::Seek(lOff, nFrom);
}

// The file has already moved past the buffered bytes, so unread ones are subtracted; in text mode
// these are raw bytes, CR LF counting two.
DWORD CStdioFile::GetPosition() const { return CFile::GetPosition() - Available(); }

void CStdioFile::SetLength(DWORD dwNewLen) {
  DropBuffer();
  CFile::SetLength(dwNewLen);
}

void CStdioFile::Flush() {
  // Writes are never held back, so there is nothing to hand to the file.
}

void CStdioFile::Close() {
  m_nBufPos = m_nBufEnd = 0;
  CFile::Close();
}

void CStdioFile::Abort() {
  m_nBufPos = m_nBufEnd = 0;
  CFile::Abort();
}

LPSTR CStdioFile::ReadString(LPSTR lpsz, UINT nMax) {
  if (lpsz == nullptr) AfxThrowInvalidArgException();
  if (nMax == 0) return nullptr;
  // One byte is kept for the terminator; with nMax 1 nothing is read, an empty string is stored
  // and NULL returned.
  UINT n = nMax >= 2 ? ReadChars(lpsz, nMax - 1, true) : 0;
  lpsz[n] = '\0';
  return n == 0 ? nullptr : lpsz;
}

BOOL CStdioFile::ReadString(CString& rString) {
  rString.Empty();
  char chunk[256];
  bool any = false;
  for (;;) {
    UINT n = ReadChars(chunk, sizeof chunk, true);
    if (n == 0) break;
    any = true;
    // A chunk ends in LF only when ReadChars reached the line end; the LF is dropped. A full
    // 256-byte chunk without LF means the line continues.
    if (chunk[n - 1] == '\n') {
      rString += CString(chunk, static_cast<int>(n - 1));
      break;
    }
    rString += CString(chunk, static_cast<int>(n));
  }
  // An empty line still returns TRUE, since its LF was read; FALSE only at end of file.
  return any ? TRUE : FALSE;
}

void CStdioFile::WriteString(LPCSTR lpsz) {
  if (lpsz == nullptr) AfxThrowInvalidArgException();
  Write(lpsz, static_cast<UINT>(std::strlen(lpsz)));
}
