/*
 * Wraps a Win32 file HANDLE as CFile: Open turns flags into CreateFileA arguments and reports
 * failure through an optional CFileException, while the reading, writing, seeking and closing
 * methods throw CFileException built from GetLastError and m_strFileName. A handle is closed by
 * the destructor only when Open created it (m_bCloseOnDelete), so a handle passed to the
 * constructor stays open. The static GetStatus, SetStatus, Rename and Remove work on a name
 * without an open CFile.
 */
#include "platform/framework/file.h"

#include <cstring>

#include "platform/kernel/kernel.h"

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

IMPLEMENT_DYNAMIC(CFile, CObject)

namespace {

// The absolute form of a name, or an empty string when the kernel cannot make one.
CString FullPath(LPCSTR lpszFileName) {
  // GetFullPathNameA returns the length without the zero on success, the needed size when MAX_PATH
  // is too small, and 0 on failure. Only 1 to MAX_PATH-1 is kept, so both failure kinds release
  // the buffer as an empty string.
  CString path;
  DWORD n = GetFullPathNameA(lpszFileName, MAX_PATH, path.GetBuffer(MAX_PATH), nullptr);
  path.ReleaseBuffer(n > 0 && n < MAX_PATH ? static_cast<int>(n) : 0);
  return path;
}

void SetTime(CTime& time, const FILETIME& fileTime) { time = CTime(fileTime); }

}  // namespace

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}

// Attaches an existing handle without taking ownership: m_bCloseOnDelete stays FALSE, so
// destroying the CFile leaves the handle open.
CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

// Failure is reported into a local exception, whose fields are copied into a heap one that the
// caller must release with Delete.
CFile::CFile(LPCSTR lpszFileName, UINT nOpenFlags) : CFile() {
  CFileException e;
  if (!Open(lpszFileName, nOpenFlags, &e))
    AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CFile::~CFile() {
  if (m_hFile != hFileNull && m_bCloseOnDelete) CloseHandleOnly();
}

// Reset runs first so that no cause from an earlier call survives a successful open, and Abort
// drops any handle already held without throwing.
BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  if (pError != nullptr) pError->Reset();
  if (m_hFile != hFileNull) Abort();

  auto fail = [&](LONG lOsError) {
    if (pError != nullptr) {
      pError->m_lOsError = lOsError;
      pError->m_cause = CFileException::OsErrorToException(lOsError);
      pError->m_strFileName = lpszFileName;
    }
    return FALSE;
  };

  // A null or empty name fails as ERROR_PATH_NOT_FOUND, which the table maps to badPath.
  if (lpszFileName == nullptr || *lpszFileName == '\0') return fail(ERROR_PATH_NOT_FOUND);
  CString path = FullPath(lpszFileName);
  if (path.IsEmpty()) {
    // GetFullPathNameA can fail without setting an error, for example when the path does not fit
    // in MAX_PATH, so ERROR_BAD_PATHNAME stands in and still maps to badPath.
    DWORD error = GetLastError();
    return fail(error != NO_ERROR ? static_cast<LONG>(error) : ERROR_BAD_PATHNAME);
  }

  DWORD access;
  // The low two bits choose the access; the fourth combination fails with ERROR_INVALID_PARAMETER,
  // which no table entry names, so the cause becomes generic.
  switch (nOpenFlags & 3) {
    case modeRead: access = GENERIC_READ; break;
    case modeWrite: access = GENERIC_WRITE; break;
    case modeReadWrite: access = GENERIC_READ | GENERIC_WRITE; break;
    default: return fail(ERROR_INVALID_PARAMETER);
  }

  DWORD share;
  switch (nOpenFlags & 0x70) {
    case shareCompat:  // there is no compatibility mode: it is exclusive
    case shareExclusive: share = 0; break;
    case shareDenyWrite: share = FILE_SHARE_READ; break;
    case shareDenyRead: share = FILE_SHARE_WRITE; break;
    case shareDenyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: return fail(ERROR_INVALID_PARAMETER);
  }

  SECURITY_ATTRIBUTES security = {};
  security.nLength = sizeof security;
  security.bInheritHandle = (nOpenFlags & modeNoInherit) ? FALSE : TRUE;

  DWORD disposition = OPEN_EXISTING;
  // Without modeCreate the file must exist (OPEN_EXISTING). modeCreate alone creates or truncates
  // it (CREATE_ALWAYS), and with modeNoTruncate an existing file keeps its contents (OPEN_ALWAYS).
  if (nOpenFlags & modeCreate) disposition = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;

  // The name is opened as given, while the full path from FullPath is what the CFile keeps as its
  // name.
  HANDLE hFile = CreateFileA(lpszFileName, access, share, &security, disposition,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
  if (hFile == INVALID_HANDLE_VALUE) return fail(static_cast<LONG>(GetLastError()));

  m_hFile = hFile;
  m_bCloseOnDelete = TRUE;
  m_strFileName = path;
  return TRUE;
}

void CFile::ThrowLastError() const {
  CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
}

// Returns fewer bytes than nCount only at the end of the file. A failure after part of the data
// was read throws, and that part's count is lost.
UINT CFile::Read(void* lpBuf, UINT nCount) {
  if (nCount == 0) return 0;
  if (lpBuf == nullptr) AfxThrowInvalidArgException();
  UINT total = 0;
  // A read may deliver less than asked before the end; only 0 bytes means the end.
  while (total < nCount) {
    DWORD nRead = 0;
    if (!ReadFile(m_hFile, static_cast<BYTE*>(lpBuf) + total, nCount - total, &nRead, nullptr))
      ThrowLastError();
    if (nRead == 0) break;
    total += nRead;
  }
  return total;
}

// A write that reports success but stores fewer bytes than asked is treated as a full disk, with
// no OS error code.
void CFile::Write(const void* lpBuf, UINT nCount) {
  if (nCount == 0) return;
  if (lpBuf == nullptr) AfxThrowInvalidArgException();
  DWORD nWritten = 0;
  if (!WriteFile(m_hFile, lpBuf, nCount, &nWritten, nullptr)) ThrowLastError();
  if (nWritten != nCount) AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

// The failure value of SetFilePointer is also a valid position, so the error is cleared before the
// call and a failure is only reported when GetLastError is set afterwards.
LONG CFile::Seek(LONG lOff, UINT nFrom) {
  if (nFrom > end) AfxThrowInvalidArgException();
  SetLastError(NO_ERROR);
  DWORD position = SetFilePointer(m_hFile, lOff, nullptr, nFrom);
  if (position == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) ThrowLastError();
  return static_cast<LONG>(position);
}

DWORD CFile::GetPosition() const {
  SetLastError(NO_ERROR);
  DWORD position = SetFilePointer(m_hFile, 0, nullptr, FILE_CURRENT);
  if (position == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) ThrowLastError();
  return position;
}

DWORD CFile::GetLength() const {
  SetLastError(NO_ERROR);
  DWORD size = GetFileSize(m_hFile, nullptr);
  if (size == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) ThrowLastError();
  return size;
}

// Moves the file pointer to the new length and ends the file there, which shortens or extends it
// and leaves the pointer at dwNewLen.
void CFile::SetLength(DWORD dwNewLen) {
  Seek(static_cast<LONG>(dwNewLen), begin);
  if (!SetEndOfFile(m_hFile)) ThrowLastError();
}

void CFile::Flush() {
  if (m_hFile == hFileNull) return;
  if (!FlushFileBuffers(m_hFile)) ThrowLastError();
}

// The handle and the ownership flag are cleared even when CloseHandle fails, so a later close or
// the destructor never closes the same handle twice.
BOOL CFile::CloseHandleOnly() {
  BOOL ok = TRUE;
  if (m_hFile != hFileNull) ok = CloseHandle(m_hFile);
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
  return ok;
}

// The name is copied before it is cleared so that the exception for a failed close still names the
// file.
void CFile::Close() {
  CString name = m_strFileName;
  BOOL ok = CloseHandleOnly();
  m_strFileName.Empty();
  if (!ok) CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), name);
}

// Any failure to close is ignored, which lets Open and error paths call it without throwing.
void CFile::Abort() {
  CloseHandleOnly();
  m_strFileName.Empty();
}

CFile* CFile::Duplicate() const { AfxThrowNotSupportedException(); }

// Keeps what follows the last '\\', '/' or ':'; "C:\dir\a.txt" gives "a.txt", and "C:a.txt" gives
// "a.txt".
CString CFile::GetFileName() const {
  int n = m_strFileName.GetLength();
  int start = n;
  while (start > 0 && m_strFileName[start - 1] != '\\' && m_strFileName[start - 1] != '/' &&
         m_strFileName[start - 1] != ':')
    --start;
  return m_strFileName.Mid(start);
}

CString CFile::GetFileTitle() const {
  CString name = GetFileName();
  int dot = name.ReverseFind('.');
  // The dot must come after the first character: "a.b.txt" gives "a.b", and ".profile" is kept
  // whole.
  return dot > 0 ? name.Left(dot) : name;
}

CString CFile::GetFilePath() const { return m_strFileName; }

void CFile::SetFilePath(LPCSTR lpszNewName) { m_strFileName = lpszNewName; }

// rStatus is cleared and given the name before any check, so it holds the name even when FALSE is
// returned for a closed or failing file. Attributes are read only when the file has a name.
BOOL CFile::GetStatus(CFileStatus& rStatus) const {
  rStatus = CFileStatus();
  lstrcpynA(rStatus.m_szFullName, m_strFileName, _MAX_PATH);
  if (m_hFile == hFileNull) return FALSE;

  FILETIME created, accessed, modified;
  if (!GetFileTime(m_hFile, &created, &accessed, &modified)) return FALSE;
  SetLastError(NO_ERROR);
  DWORD size = GetFileSize(m_hFile, nullptr);
  if (size == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return FALSE;
  rStatus.m_size = static_cast<LONG>(size);
  if (!m_strFileName.IsEmpty()) {
    DWORD attributes = GetFileAttributesA(m_strFileName);
    if (attributes == INVALID_FILE_ATTRIBUTES) return FALSE;
    rStatus.m_attribute = static_cast<BYTE>(attributes);
  }
  SetTime(rStatus.m_ctime, created);
  SetTime(rStatus.m_atime, accessed);
  SetTime(rStatus.m_mtime, modified);
  return TRUE;
}

BOOL CFile::GetStatus(LPCSTR lpszFileName, CFileStatus& rStatus) {
  rStatus = CFileStatus();
  // Names with wildcards are refused because FindFirstFileA would match them against other files.
  if (lpszFileName == nullptr || *lpszFileName == '\0' || std::strpbrk(lpszFileName, "*?"))
    return FALSE;
  CString path = FullPath(lpszFileName);
  if (path.IsEmpty()) return FALSE;
  lstrcpynA(rStatus.m_szFullName, path, _MAX_PATH);

  WIN32_FIND_DATAA data;
  HANDLE hFind = FindFirstFileA(lpszFileName, &data);
  if (hFind == INVALID_HANDLE_VALUE) return FALSE;
  FindClose(hFind);

  rStatus.m_attribute = static_cast<BYTE>(data.dwFileAttributes);
  // Only the low 32 bits of the size are kept.
  rStatus.m_size = static_cast<LONG>(data.nFileSizeLow);
  SetTime(rStatus.m_ctime, data.ftCreationTime);
  SetTime(rStatus.m_atime, data.ftLastAccessTime);
  SetTime(rStatus.m_mtime, data.ftLastWriteTime);
  return TRUE;
}

// Order matters for read-only files. When the attributes change on a read-only file they are
// applied before the times; when read-only stays, it is lifted around SetFileTime and put back.
// Other attribute changes come last, so a file just made read-only does not block the new times.
void CFile::SetStatus(LPCSTR lpszFileName, const CFileStatus& status) {
  DWORD current = GetFileAttributesA(lpszFileName);
  if (current == INVALID_FILE_ATTRIBUTES)
    CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszFileName);
  bool changeAttributes = status.m_attribute != static_cast<BYTE>(current);

  // A read-only file cannot take new times: lift the protection first when it goes.
  if (changeAttributes && (current & readOnly)) {
    if (!SetFileAttributesA(lpszFileName, status.m_attribute))
      CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszFileName);
  }

  // A zero modification time leaves all three times alone; the access and creation times are only
  // set when nonzero and convertible, and a null pointer leaves that time unchanged.
  if (status.m_mtime.GetTime() != 0) {
    FILETIME modified, accessed, created;
    if (!status.m_mtime.GetAsFileTime(modified))
      AfxThrowFileException(CFileException::generic, ERROR_INVALID_PARAMETER, lpszFileName);
    const FILETIME* pAccessed = nullptr;
    const FILETIME* pCreated = nullptr;
    if (status.m_atime.GetTime() != 0 && status.m_atime.GetAsFileTime(accessed)) pAccessed = &accessed;
    if (status.m_ctime.GetTime() != 0 && status.m_ctime.GetAsFileTime(created)) pCreated = &created;

    bool wasReadOnly = (current & readOnly) && !changeAttributes;
    if (wasReadOnly && !SetFileAttributesA(lpszFileName, current & ~FILE_ATTRIBUTE_READONLY))
      CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszFileName);

    HANDLE hFile = CreateFileA(lpszFileName, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD error = NO_ERROR;
    if (hFile == INVALID_HANDLE_VALUE) {
      error = GetLastError();
    } else {
      if (!SetFileTime(hFile, pCreated, pAccessed, &modified)) error = GetLastError();
      // The first failure is kept, so a SetFileTime error is not hidden by a later CloseHandle
      // error.
      if (!CloseHandle(hFile) && error == NO_ERROR) error = GetLastError();
    }
    // The read-only attribute is put back before any throw, and the result of putting it back is
    // not checked.
    if (wasReadOnly) SetFileAttributesA(lpszFileName, current);
    if (error != NO_ERROR) CFileException::ThrowOsError(static_cast<LONG>(error), lpszFileName);
  }

  if (changeAttributes && !(current & readOnly)) {
    if (!SetFileAttributesA(lpszFileName, status.m_attribute))
      CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszFileName);
  }
}

// A failure names the old file in the exception.
void CFile::Rename(LPCSTR lpszOldName, LPCSTR lpszNewName) {
  if (!MoveFileA(lpszOldName, lpszNewName))
    CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszOldName);
}

void CFile::Remove(LPCSTR lpszFileName) {
  if (!DeleteFileA(lpszFileName))
    CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszFileName);
}
