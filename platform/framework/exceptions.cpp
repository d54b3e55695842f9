/*
 * Turns error codes into the framework's exception causes and causes into user-readable texts, and
 * provides the methods and throw helpers of the exception classes. A Windows error code or errno
 * is mapped by a linear scan of kOsErrors or kErrnos to a CFileException cause, and each cause
 * indexes kFileCauseTexts or kArchiveCauseTexts, whose entries follow the order of the enums.
 * GetErrorMessage builds the text through DescribeCause and CopyErrorText, and ReportError hands
 * it to the handler installed with SetErrorReporter. Each helper throws a newly allocated
 * exception, except the memory one, which throws a single static object.
 */
#include "platform/framework/exceptions.h"

#include <cerrno>
#include <cstring>

#include "platform/kernel/errors.h"

namespace {

// The handler ReportError calls; it stays null until SetErrorReporter installs one, and while it
// is null ReportError shows nothing and returns 0.
platform::ErrorReporter g_reporter = nullptr;

struct CauseMapping {
  LONG code;
  int cause;
};

// Windows error codes, grouped by the cause that describes them to the user.
const CauseMapping kOsErrors[] = {
    {ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
    {ERROR_NO_MORE_FILES, CFileException::fileNotFound},
    {ERROR_OPEN_FAILED, CFileException::fileNotFound},
    {ERROR_PATH_NOT_FOUND, CFileException::badPath},
    {ERROR_INVALID_DRIVE, CFileException::badPath},
    {ERROR_NOT_SAME_DEVICE, CFileException::badPath},
    {ERROR_WRONG_DISK, CFileException::badPath},
    {ERROR_BAD_NETPATH, CFileException::badPath},
    {ERROR_DEV_NOT_EXIST, CFileException::badPath},
    {ERROR_INVALID_NAME, CFileException::badPath},
    {ERROR_BAD_PATHNAME, CFileException::badPath},
    {ERROR_FILENAME_EXCED_RANGE, CFileException::badPath},
    {ERROR_DIRECTORY, CFileException::badPath},
    {ERROR_TOO_MANY_OPEN_FILES, CFileException::tooManyOpenFiles},
    {ERROR_SHARING_BUFFER_EXCEEDED, CFileException::tooManyOpenFiles},
    {ERROR_ACCESS_DENIED, CFileException::accessDenied},
    {ERROR_INVALID_ACCESS, CFileException::accessDenied},
    {ERROR_WRITE_PROTECT, CFileException::accessDenied},
    {ERROR_FILE_EXISTS, CFileException::accessDenied},
    {ERROR_ALREADY_EXISTS, CFileException::accessDenied},
    {ERROR_INVALID_HANDLE, CFileException::invalidFile},
    {ERROR_BAD_FORMAT, CFileException::invalidFile},
    {ERROR_NOT_DOS_DISK, CFileException::invalidFile},
    {ERROR_CURRENT_DIRECTORY, CFileException::removeCurrentDir},
    {ERROR_CANNOT_MAKE, CFileException::directoryFull},
    {ERROR_SEEK, CFileException::badSeek},
    {ERROR_BAD_LENGTH, CFileException::badSeek},
    {ERROR_SECTOR_NOT_FOUND, CFileException::badSeek},
    {ERROR_NEGATIVE_SEEK, CFileException::badSeek},
    {ERROR_SEEK_ON_DEVICE, CFileException::badSeek},
    {ERROR_BAD_UNIT, CFileException::hardIO},
    {ERROR_NOT_READY, CFileException::hardIO},
    {ERROR_BAD_COMMAND, CFileException::hardIO},
    {ERROR_CRC, CFileException::hardIO},
    {ERROR_WRITE_FAULT, CFileException::hardIO},
    {ERROR_READ_FAULT, CFileException::hardIO},
    {ERROR_GEN_FAILURE, CFileException::hardIO},
    {ERROR_NET_WRITE_FAULT, CFileException::hardIO},
    {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
    {ERROR_LOCK_VIOLATION, CFileException::lockViolation},
    {ERROR_DRIVE_LOCKED, CFileException::lockViolation},
    {ERROR_NOT_LOCKED, CFileException::lockViolation},
    {ERROR_LOCK_FAILED, CFileException::lockViolation},
    {ERROR_HANDLE_DISK_FULL, CFileException::diskFull},
    {ERROR_DISK_FULL, CFileException::diskFull},
    {ERROR_HANDLE_EOF, CFileException::endOfFile},
};

// C library errno values of this host.
const CauseMapping kErrnos[] = {
    {ENOENT, CFileException::fileNotFound},
    {ENOTDIR, CFileException::badPath},
    {ENAMETOOLONG, CFileException::badPath},
    {EXDEV, CFileException::badPath},
    {ENODEV, CFileException::badPath},
    {ENXIO, CFileException::badPath},
    {EMFILE, CFileException::tooManyOpenFiles},
    {ENFILE, CFileException::tooManyOpenFiles},
    {EACCES, CFileException::accessDenied},
    {EPERM, CFileException::accessDenied},
    {EEXIST, CFileException::accessDenied},
    {EISDIR, CFileException::accessDenied},
    {EROFS, CFileException::accessDenied},
    {ENOTEMPTY, CFileException::accessDenied},
    {EBADF, CFileException::invalidFile},
    {EINVAL, CFileException::badSeek},
    {ESPIPE, CFileException::badSeek},
    {EIO, CFileException::hardIO},
    {EBUSY, CFileException::sharingViolation},
    {ETXTBSY, CFileException::sharingViolation},
    {EDEADLK, CFileException::lockViolation},
    {ENOLCK, CFileException::lockViolation},
    {ENOSPC, CFileException::diskFull},
    {EFBIG, CFileException::diskFull},
};

// Scans `table` from the start and returns the first entry whose code matches. A code missing from
// the table, such as ERROR_INVALID_PARAMETER, gives generic.
int FindCause(const CauseMapping* table, size_t count, LONG code) {
  for (size_t i = 0; i < count; ++i) {
    if (table[i].code == code) return table[i].cause;
  }
  return CFileException::generic;
}

// Indexed by the CFileException cause, so the entries must stay in the enum's order, from none
// (index 0) to endOfFile (index 14).
const char* const kFileCauseTexts[] = {
    "no error",
    "an unspecified error occurred",
    "the file was not found",
    "the path is invalid",
    "too many files are open",
    "access was denied",
    "the file handle is invalid",
    "the current directory cannot be removed",
    "the directory cannot hold more files",
    "the file pointer cannot be moved there",
    "a hardware error occurred",
    "the file is in use",
    "a region of the file is locked",
    "the disk is full",
    "the end of the file was reached",
};

// Indexed by the CArchiveException cause, in the enum's order from none (index 0) to badSchema
// (index 7).
const char* const kArchiveCauseTexts[] = {
    "no error",
    "an unspecified error occurred",
    "the archive can only be read",
    "the end of the archive was reached",
    "the archive can only be written",
    "the archive holds an invalid index",
    "the archive holds an object of an unexpected class",
    "the archive holds an object of an unknown version",
};

// Writes "<what>: <cause>." or "<cause>." into the caller's buffer.
void DescribeCause(LPSTR lpszError, UINT nMaxError, const CString& strFileName, LPCSTR cause) {
  // With no file name the cause starts the sentence, so its first letter is raised: "the disk is
  // full" becomes "The disk is full.", while the name "a.txt" gives "a.txt: the disk is full.".
  CString text;
  if (strFileName.IsEmpty()) {
    text.Format("%s.", cause);
    if (text[0] >= 'a' && text[0] <= 'z') text.SetAt(0, static_cast<char>(text[0] - 'a' + 'A'));
  } else {
    text.Format("%s: %s.", static_cast<LPCSTR>(strFileName), cause);
  }
  platform::CopyErrorText(lpszError, nMaxError, text);
}

}  // namespace

void platform::SetErrorReporter(ErrorReporter reporter) { g_reporter = reporter; }

// Copies as much of the text as fits and always ends it with a zero. With nMaxError 4 and "abcdef"
// it writes "abc" and the zero. A null text gives an empty string, and a null buffer or a size of
// 0 leaves everything untouched.
void platform::CopyErrorText(LPSTR lpszError, UINT nMaxError, LPCSTR text) {
  if (lpszError == nullptr || nMaxError == 0) return;
  size_t n = text == nullptr ? 0 : std::strlen(text);
  if (n > nMaxError - 1) n = nMaxError - 1;
  if (n > 0) std::memcpy(lpszError, text, n);
  lpszError[n] = '\0';
}

// ---- CException ---------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CException, CObject)

CException::CException() : m_bAutoDelete(TRUE) {}
CException::CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete) {}
CException::~CException() = default;

// Only exceptions made with a positive m_bAutoDelete free themselves. The static memory exception
// is built with FALSE, so a catcher that calls Delete on it leaves it alive for the next throw.
void CException::Delete() {
  if (m_bAutoDelete > 0) delete this;
}

// The base class has no text of its own: it writes an empty string and returns FALSE, so
// ReportError falls back to nMessageID.
BOOL CException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext) {
  if (pnHelpContext != nullptr) *pnHelpContext = 0;
  platform::CopyErrorText(lpszError, nMaxError, "");
  return FALSE;
}

// The class's own text comes first, then the string resource nMessageID when that is not 0, then a
// fixed sentence. A text longer than 511 characters is cut to fit the buffer.
int CException::ReportError(UINT nType, UINT nMessageID) {
  char text[512];
  CString message;
  if (GetErrorMessage(text, sizeof text))
    message = text;
  else if (nMessageID != 0)
    message.LoadString(nMessageID);
  if (message.IsEmpty()) message = "No error message is available.";
  return g_reporter != nullptr ? g_reporter(message, nType) : 0;
}

// ---- The simple exceptions ----------------------------------------------------------

IMPLEMENT_DYNAMIC(CSimpleException, CException)

CSimpleException::CSimpleException() = default;
CSimpleException::CSimpleException(BOOL bAutoDelete) : CException(bAutoDelete) {}
CSimpleException::~CSimpleException() = default;

// Always succeeds, with the fixed text the subclass returns from GetDefaultMessage.
BOOL CSimpleException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext) {
  if (pnHelpContext != nullptr) *pnHelpContext = 0;
  platform::CopyErrorText(lpszError, nMaxError, GetDefaultMessage());
  return TRUE;
}

// Gives a simple exception its runtime class information, a default constructor and destructor,
// and the fixed text its GetDefaultMessage returns.
#define QUENDEL_IMPLEMENT_SIMPLE_EXCEPTION(class_name, text) \
  IMPLEMENT_DYNAMIC(class_name, CSimpleException)            \
  class_name::class_name() = default;                        \
  class_name::~class_name() = default;                       \
  LPCSTR class_name::GetDefaultMessage() const { return text; }

QUENDEL_IMPLEMENT_SIMPLE_EXCEPTION(CMemoryException, "Out of memory.")
CMemoryException::CMemoryException(BOOL bAutoDelete) : CSimpleException(bAutoDelete) {}
QUENDEL_IMPLEMENT_SIMPLE_EXCEPTION(CNotSupportedException, "The operation is not supported.")
QUENDEL_IMPLEMENT_SIMPLE_EXCEPTION(CResourceException, "A resource could not be created or loaded.")
QUENDEL_IMPLEMENT_SIMPLE_EXCEPTION(CUserException, "The operation was cancelled.")
QUENDEL_IMPLEMENT_SIMPLE_EXCEPTION(CInvalidArgException, "An invalid argument was given.")

#undef QUENDEL_IMPLEMENT_SIMPLE_EXCEPTION

// ---- CArchiveException --------------------------------------------------------------

IMPLEMENT_DYNAMIC(CArchiveException, CException)

CArchiveException::CArchiveException(int cause, LPCSTR lpszArchiveName)
    : m_cause(cause), m_strFileName(lpszArchiveName) {}
CArchiveException::~CArchiveException() = default;

// A cause outside the table, negative or too large, is described as generic rather than read past
// the array.
BOOL CArchiveException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext) {
  if (pnHelpContext != nullptr) *pnHelpContext = 0;
  const int count = static_cast<int>(sizeof kArchiveCauseTexts / sizeof kArchiveCauseTexts[0]);
  DescribeCause(lpszError, nMaxError, m_strFileName,
                kArchiveCauseTexts[m_cause >= 0 && m_cause < count ? m_cause : generic]);
  return TRUE;
}

// ---- CFileException -----------------------------------------------------------------

IMPLEMENT_DYNAMIC(CFileException, CException)

CFileException::CFileException(int cause, LONG lOsError, LPCSTR lpszFileName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszFileName) {}
CFileException::~CFileException() = default;

// Sets the fields back to the defaults of a newly built exception: none, -1 and no name.
void CFileException::Reset() {
  m_cause = none;
  m_lOsError = -1;
  m_strFileName.Empty();
}

// Uses the same bounds check as the archive texts, so a cause set by hand to a value outside the
// enum reads as "an unspecified error occurred".
BOOL CFileException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext) {
  if (pnHelpContext != nullptr) *pnHelpContext = 0;
  const int count = static_cast<int>(sizeof kFileCauseTexts / sizeof kFileCauseTexts[0]);
  DescribeCause(lpszError, nMaxError, m_strFileName,
                kFileCauseTexts[m_cause >= 0 && m_cause < count ? m_cause : generic]);
  return TRUE;
}

// NO_ERROR is tested before the table scan because it appears in no table and would otherwise
// count as generic.
int CFileException::OsErrorToException(LONG lOsError) {
  if (lOsError == NO_ERROR) return none;
  return FindCause(kOsErrors, sizeof kOsErrors / sizeof kOsErrors[0], lOsError);
}

// errno 0 means no error and gives none; a value missing from kErrnos gives generic.
int CFileException::ErrnoToException(int nErrno) {
  if (nErrno == 0) return none;
  return FindCause(kErrnos, sizeof kErrnos / sizeof kErrnos[0], nErrno);
}

// m_lOsError keeps the raw code, so a catcher can still tell apart codes that share one cause,
// such as ERROR_DISK_FULL and ERROR_HANDLE_DISK_FULL.
void CFileException::ThrowOsError(LONG lOsError, LPCSTR lpszFileName) {
  throw new CFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

void CFileException::ThrowErrno(int nErrno, LPCSTR lpszFileName) {
  throw new CFileException(ErrnoToException(nErrno), nErrno, lpszFileName);
}

// ---- Throw helpers ------------------------------------------------------------------

void AfxThrowMemoryException() {
  // Allocating when memory is exhausted would fail again: throw the one that always exists.
  static CMemoryException s_memoryException(FALSE);
  // Throws a pointer to the static object, so each memory exception is the same one, with
  // m_bAutoDelete FALSE.
  throw &s_memoryException;
}

void AfxThrowNotSupportedException() { throw new CNotSupportedException; }
void AfxThrowResourceException() { throw new CResourceException; }
void AfxThrowUserException() { throw new CUserException; }
void AfxThrowInvalidArgException() { throw new CInvalidArgException; }

// The catcher owns the new exception and must release it with Delete.
void AfxThrowArchiveException(int cause, LPCSTR lpszArchiveName) {
  throw new CArchiveException(cause, lpszArchiveName);
}

void AfxThrowFileException(int cause, LONG lOsError, LPCSTR lpszFileName) {
  throw new CFileException(cause, lOsError, lpszFileName);
}
