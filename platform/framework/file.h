// CFile: a binary file of the machine, reached through the kernel's file functions.
//
// Errors are thrown as CFileException* whose cause is mapped from GetLastError() and
// whose m_lOsError is that code; Open is the one member that reports failure by its
// return value instead.
#pragma once

#include "platform/framework/ctime.h"
#include "platform/framework/cstring.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/object.h"
#include "platform/kernel/types.h"

#ifndef _MAX_PATH
#define _MAX_PATH 260
#endif

// What CFile::GetStatus reports about a file.
struct CFileStatus {
  CTime m_ctime;           // creation time, 0 when unknown
  CTime m_mtime;           // last modification
  CTime m_atime;           // last access, 0 when unknown
  LONG m_size = 0;         // in bytes
  BYTE m_attribute = 0;    // CFile::Attribute bits
  BYTE m_padding = 0;
  char m_szFullName[_MAX_PATH] = {};  // the absolute path
};

class CFile : public CObject {
  DECLARE_DYNAMIC(CFile)
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,    // CStdioFile only
    typeBinary = 0x8000,  // CStdioFile only
  };

  enum Attribute : BYTE {
    normal = 0x00,
    readOnly = 0x01,
    hidden = 0x02,
    system = 0x04,
    volume = 0x08,
    directory = 0x10,
    archive = 0x20,
  };

  enum SeekPosition : UINT { begin = 0x0, current = 0x1, end = 0x2 };

  static const HANDLE hFileNull;

  CFile();
  // Takes over an open kernel handle; the file is not closed on destruction.
  explicit CFile(HANDLE hFile);
  // Opens, throwing CFileException* when the file cannot be opened.
  CFile(LPCSTR lpszFileName, UINT nOpenFlags);
  // Closes the file when this object opened it; errors are not reported.
  ~CFile() override;

  // Opens lpszFileName with the mode, share and create flags. Returns TRUE on success.
  // On failure returns FALSE and, when pError is given, fills it in (cause, OS error,
  // file name). A file already open in this object is closed first.
  virtual BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);

  // Reads up to nCount bytes; returns the number read, less only at the end of the file.
  virtual UINT Read(void* lpBuf, UINT nCount);
  // Writes all nCount bytes; a short write throws diskFull.
  virtual void Write(const void* lpBuf, UINT nCount);
  // Moves the file pointer; returns the new position from the start.
  virtual LONG Seek(LONG lOff, UINT nFrom);
  void SeekToBegin() { Seek(0, begin); }
  DWORD SeekToEnd() { return static_cast<DWORD>(Seek(0, end)); }
  virtual DWORD GetLength() const;
  // Truncates or extends the file; the position is left at the new end.
  virtual void SetLength(DWORD dwNewLen);
  virtual DWORD GetPosition() const;
  virtual void Flush();
  // Closes the file; throws when the kernel reports an error (the object is closed
  // either way).
  virtual void Close();
  // Closes the file, ignoring every error.
  virtual void Abort();
  // Not supported: throws CNotSupportedException*.
  virtual CFile* Duplicate() const;

  // The name with extension, without the folder; the name without extension; the
  // full path given to Open (made absolute).
  virtual CString GetFileName() const;
  virtual CString GetFileTitle() const;
  virtual CString GetFilePath() const;
  virtual void SetFilePath(LPCSTR lpszNewName);

  // Returns TRUE and fills rStatus for the open file; FALSE when it is not open or the
  // kernel cannot say.
  BOOL GetStatus(CFileStatus& rStatus) const;

  // Returns TRUE and fills rStatus for the named file; FALSE when it does not exist,
  // the name is invalid or holds wildcards.
  static BOOL GetStatus(LPCSTR lpszFileName, CFileStatus& rStatus);
  // Sets the attributes and the times of rStatus that are not 0 (a read-only file is
  // made writable for the times and read-only again afterwards). Throws CFileException*.
  static void SetStatus(LPCSTR lpszFileName, const CFileStatus& status);
  // Throw CFileException* on failure.
  static void Rename(LPCSTR lpszOldName, LPCSTR lpszNewName);
  static void Remove(LPCSTR lpszFileName);

  HANDLE m_hFile;
  BOOL m_bCloseOnDelete;
  CString m_strFileName;

 protected:
  // Throws the CFileException for GetLastError(), naming this file.
  [[noreturn]] void ThrowLastError() const;
  // Closes the handle; returns FALSE with GetLastError() set when the kernel fails.
  BOOL CloseHandleOnly();
};
