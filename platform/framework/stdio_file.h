// CStdioFile: a CFile read through a buffer, in binary or text mode.
//
// Text mode (the default, or typeText) turns CR LF into LF when reading and LF into
// CR LF when writing; a CR that is not followed by LF is kept. Positions (Seek,
// GetPosition) are byte offsets in the file in both modes. Reads go through a 4 KB
// buffer; a binary read of at least that size goes straight to the file. Writes go
// straight to the file, so a full disk is reported by the write that meets it.
#pragma once

#include "platform/framework/file.h"

class CStdioFile : public CFile {
  DECLARE_DYNAMIC(CStdioFile)
 public:
  CStdioFile();
  // Opens, throwing CFileException* when the file cannot be opened.
  CStdioFile(LPCSTR lpszFileName, UINT nOpenFlags);
  ~CStdioFile() override;

  // As CFile::Open; typeBinary selects binary mode, anything else text mode.
  BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;

  UINT Read(void* lpBuf, UINT nCount) override;
  void Write(const void* lpBuf, UINT nCount) override;
  LONG Seek(LONG lOff, UINT nFrom) override;
  DWORD GetPosition() const override;
  void SetLength(DWORD dwNewLen) override;
  void Flush() override;
  void Close() override;
  void Abort() override;

  // Reads one line, or its first nMax - 1 characters when it is longer (the rest comes
  // with the next call), into lpsz with a terminating zero. The newline is kept.
  // Returns lpsz, or NULL at the end of the file (and for nMax below 2). Throws
  // CFileException* on a read error.
  virtual LPSTR ReadString(LPSTR lpsz, UINT nMax);
  // Reads one whole line into rString, without its newline. Returns FALSE at the end of
  // the file, when nothing was read.
  virtual BOOL ReadString(CString& rString);
  // Writes the text (newlines translated in text mode).
  virtual void WriteString(LPCSTR lpsz);

  BOOL IsTextMode() const { return m_bTextMode; }

 private:
  static constexpr UINT kBufferSize = 4096;

  UINT Available() const { return m_nBufEnd - m_nBufPos; }
  // Reads more of the file behind the unread bytes. Returns FALSE at the end of the file.
  BOOL Refill();
  // Gives the unread bytes back to the file, so that its position is the logical one.
  void DropBuffer();
  // Copies characters up to nMax (translated in text mode), stopping after a newline
  // when bStopAtNewline. Returns the number copied, 0 at the end of the file.
  UINT ReadChars(char* lpBuf, UINT nMax, bool bStopAtNewline);

  BOOL m_bTextMode = TRUE;
  BYTE m_buffer[kBufferSize];
  UINT m_nBufPos = 0;  // next unread byte
  UINT m_nBufEnd = 0;  // end of the bytes read from the file
};
