// The framework's exceptions. They are allocated with new, thrown as pointers
// (`throw new CFileException(...)`, or through the AfxThrow helpers) and released by
// whoever catches them with Delete(), never with delete.
#pragma once

#include <new>
#include <stdexcept>

#include "platform/framework/cstring.h"
#include "platform/framework/object.h"

class CException : public CObject {
  DECLARE_DYNAMIC(CException)
 public:
  CException();
  explicit CException(BOOL bAutoDelete);
  ~CException() override;

  // Frees the exception when it was allocated for one throw (m_bAutoDelete); does
  // nothing for exceptions that live elsewhere, such as the one for memory exhaustion.
  void Delete();

  // Copies a text describing the error into lpszError (at most nMaxError characters
  // with the zero). Returns FALSE, with an empty text, when the class has none.
  virtual BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr);
  // Shows the error text through the handler set with platform::SetErrorReporter and
  // returns its result; without a handler shows nothing and returns 0.
  virtual int ReportError(UINT nType = 0, UINT nMessageID = 0);

  BOOL m_bAutoDelete;
};

namespace platform {
// The window side installs the message box that CException::ReportError uses.
using ErrorReporter = int (*)(LPCSTR lpszText, UINT nType);
void SetErrorReporter(ErrorReporter reporter);
// Copies `text` into a caller's buffer of nMaxError characters, cut to fit.
void CopyErrorText(LPSTR lpszError, UINT nMaxError, LPCSTR text);
}  // namespace platform

// The exceptions that carry nothing but their class.
class CSimpleException : public CException {
  DECLARE_DYNAMIC(CSimpleException)
 public:
  CSimpleException();
  explicit CSimpleException(BOOL bAutoDelete);
  ~CSimpleException() override;
  BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) override;

 protected:
  // The fixed text of the class.
  virtual LPCSTR GetDefaultMessage() const = 0;
};

class CMemoryException : public CSimpleException {
  DECLARE_DYNAMIC(CMemoryException)
 public:
  CMemoryException();
  explicit CMemoryException(BOOL bAutoDelete);
  ~CMemoryException() override;

 protected:
  LPCSTR GetDefaultMessage() const override;
};

class CNotSupportedException : public CSimpleException {
  DECLARE_DYNAMIC(CNotSupportedException)
 public:
  CNotSupportedException();
  ~CNotSupportedException() override;

 protected:
  LPCSTR GetDefaultMessage() const override;
};

class CResourceException : public CSimpleException {
  DECLARE_DYNAMIC(CResourceException)
 public:
  CResourceException();
  ~CResourceException() override;

 protected:
  LPCSTR GetDefaultMessage() const override;
};

// The operation was cancelled by the user, who has already been told.
class CUserException : public CSimpleException {
  DECLARE_DYNAMIC(CUserException)
 public:
  CUserException();
  ~CUserException() override;

 protected:
  LPCSTR GetDefaultMessage() const override;
};

// An argument outside what the function accepts: a position outside a string or
// array, a NULL list position, the head of an empty list.
class CInvalidArgException : public CSimpleException {
  DECLARE_DYNAMIC(CInvalidArgException)
 public:
  CInvalidArgException();
  ~CInvalidArgException() override;

 protected:
  LPCSTR GetDefaultMessage() const override;
};

class CArchiveException : public CException {
  DECLARE_DYNAMIC(CArchiveException)
 public:
  enum {
    none,
    generic,
    readOnly,
    endOfFile,
    writeOnly,
    badIndex,
    badClass,
    badSchema
  };

  explicit CArchiveException(int cause = none, LPCSTR lpszArchiveName = nullptr);
  ~CArchiveException() override;
  BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) override;

  int m_cause;
  CString m_strFileName;
};

class CFileException : public CException {
  DECLARE_DYNAMIC(CFileException)
 public:
  enum {
    none,
    generic,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile
  };

  explicit CFileException(int cause = none, LONG lOsError = -1, LPCSTR lpszFileName = nullptr);
  ~CFileException() override;

  // Clears the cause, the OS error and the file name, for reuse by CFile::Open.
  void Reset();

  BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) override;

  // The cause that stands for a Windows error code (GetLastError); generic for a code
  // without a closer cause, none for 0.
  static int OsErrorToException(LONG lOsError);
  // The cause that stands for a C library errno value; generic for an unknown one.
  static int ErrnoToException(int nErrno);

  // Throw a new CFileException with the mapped cause and the code as m_lOsError.
  [[noreturn]] static void ThrowOsError(LONG lOsError, LPCSTR lpszFileName = nullptr);
  [[noreturn]] static void ThrowErrno(int nErrno, LPCSTR lpszFileName = nullptr);

  int m_cause;
  LONG m_lOsError;  // the Windows error code or errno, -1 when there is none
  CString m_strFileName;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowResourceException();
[[noreturn]] void AfxThrowUserException();
[[noreturn]] void AfxThrowInvalidArgException();
[[noreturn]] void AfxThrowArchiveException(int cause, LPCSTR lpszArchiveName = nullptr);
[[noreturn]] void AfxThrowFileException(int cause, LONG lOsError = -1,
                                        LPCSTR lpszFileName = nullptr);

namespace platform {

// Runs `f`, turning the standard library's running out of memory (or of room in a
// container) into the framework's CMemoryException.
template <class F>
void GuardAllocation(F f) {
  try {
    f();
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  } catch (const std::length_error&) {
    AfxThrowMemoryException();
  }
}

}  // namespace platform
