/*
 * Gives every exception a title and an explanation from the string table. LoadExceptionMessages
 * turns a framework exception into a temporary family member, then LoadMessages empties the two
 * shared static strings and calls the class's FillMessages. That applies the first matching row of
 * the class's own table and, when a text is still empty or no row matched, the base table's
 * catch-all row. The texts stay in the statics for the dialog to read, so each call overwrites the
 * previous exception's texts.
 */
#include "errors/exceptions.h"

#include <iterator>

#include "res/resource.h"

// Shared by every exception. FillFromTable writes only into an empty string, so both must be
// emptied before each lookup, which LoadMessages does.
CString CXException::s_strErrorTitle;
CString CXException::s_strErrorText;

namespace {

// One row with cause -1, so it matches any cause; every member falls back to it.
const ErrorMessageEntry kBaseMessages[] = {
    {-1, IDS_ERR_UNKNOWN, IDS_ERR_UNKNOWN_TEXT},
};

const ErrorMessageEntry kMemoryMessages[] = {
    {-1, IDS_ERR_MEMORY, IDS_ERR_MEMORY_TEXT},
};

// The first match wins, so the catch-all -1 row must stay last, since rows after it would never be
// reached. For example, cause diskFull yields IDS_ERR_DISK_FULL and its text, while a cause listed
// nowhere, such as CFileException::generic, gets IDS_ERR_FILE.
const ErrorMessageEntry kFileMessages[] = {
    {CFileException::fileNotFound, IDS_ERR_FILE_NOT_FOUND, IDS_ERR_FILE_NOT_FOUND_TEXT},
    {CFileException::badPath, IDS_ERR_BAD_PATH, IDS_ERR_BAD_PATH_TEXT},
    {CFileException::tooManyOpenFiles, IDS_ERR_TOO_MANY_FILES, IDS_ERR_TOO_MANY_FILES_TEXT},
    {CFileException::accessDenied, IDS_ERR_ACCESS_DENIED, IDS_ERR_ACCESS_DENIED_TEXT},
    {CFileException::invalidFile, IDS_ERR_INVALID_FILE, IDS_ERR_FILE_TEXT},
    {CFileException::removeCurrentDir, IDS_ERR_REMOVE_CURRENT_DIR, IDS_ERR_FILE_TEXT},
    {CFileException::directoryFull, IDS_ERR_DIRECTORY_FULL, IDS_ERR_DIRECTORY_FULL_TEXT},
    {CFileException::badSeek, IDS_ERR_BAD_SEEK, IDS_ERR_FILE_TEXT},
    {CFileException::hardIO, IDS_ERR_HARDWARE, IDS_ERR_HARDWARE_TEXT},
    {CFileException::sharingViolation, IDS_ERR_SHARING, IDS_ERR_SHARING_TEXT},
    {CFileException::lockViolation, IDS_ERR_LOCKING, IDS_ERR_LOCKING_TEXT},
    {CFileException::diskFull, IDS_ERR_DISK_FULL, IDS_ERR_DISK_FULL_TEXT},
    {CFileException::endOfFile, IDS_ERR_END_OF_FILE, IDS_ERR_FILE_TEXT},
    {-1, IDS_ERR_FILE, IDS_ERR_FILE_TEXT},
};

const ErrorMessageEntry kArchiveMessages[] = {
    {-1, IDS_ERR_ARCHIVE, IDS_ERR_ARCHIVE_TEXT},
};

const ErrorMessageEntry kResourceMessages[] = {
    {-1, IDS_ERR_RESOURCE, IDS_ERR_RESOURCE_TEXT},
};

const ErrorMessageEntry kUserMessages[] = {
    {-1, IDS_ERR_CANCELLED, IDS_ERR_CANCELLED_TEXT},
};

const ErrorMessageEntry kNotSupportedMessages[] = {
    {-1, IDS_ERR_NOT_SUPPORTED, IDS_ERR_NOT_SUPPORTED_TEXT},
};

const ErrorMessageEntry kInstallProfileMessages[] = {
    {-1, IDS_ERR_SETUP_FILES, IDS_ERR_SETUP_FILES_TEXT},
};

// The order is the search order; cause 1 comes last.
const ErrorMessageEntry kMultiFileMessages[] = {
    {2, IDS_ERR_NOT_ARCHIVE, IDS_ERR_NOT_ARCHIVE_TEXT},
    {3, IDS_ERR_NO_ENTRY_HEADER, IDS_ERR_NO_ENTRY_HEADER_TEXT},
    {4, IDS_ERR_CORRUPT_TABLE, IDS_ERR_CORRUPT_TABLE_TEXT},
    {5, IDS_ERR_CRC_MISMATCH, IDS_ERR_CRC_MISMATCH_TEXT},
    {1, IDS_ERR_UNKNOWN_METHOD, IDS_ERR_UNKNOWN_METHOD_TEXT},
};

// There is no catch-all row here or in the multi-file table. Cause 0, or anything beyond the
// listed causes, matches nothing, so FillFromTable returns false and the base table supplies the
// unknown-error texts.
const ErrorMessageEntry kZLibMessages[] = {
    {1, IDS_ERR_ZLIB_UNKNOWN, IDS_ERR_ZLIB_TEXT},
    {2, IDS_ERR_ZLIB_STREAM, IDS_ERR_ZLIB_TEXT},
    {3, IDS_ERR_ZLIB_DATA, IDS_ERR_ZLIB_TEXT},
    {4, IDS_ERR_ZLIB_BUFFER, IDS_ERR_ZLIB_TEXT},
};

}  // namespace

IMPLEMENT_DYNAMIC(CXException, CException)

CXException::CXException() : m_cause(0) {}
CXException::CXException(int cause) : m_cause(cause) {}
CXException::~CXException() = default;

void CXException::LoadMessages() {
  s_strErrorTitle.Empty();
  s_strErrorText.Empty();
  FillMessages();
}

BOOL CXException::FillMessages() {
  return FillFromTable(kBaseMessages, static_cast<int>(std::size(kBaseMessages)));
}

BOOL CXException::FillFromTable(const ErrorMessageEntry* table, int count) {
  for (int i = 0; i < count; ++i) {
    const ErrorMessageEntry& row = table[i];
    // Only the first row whose cause is -1 or equals m_cause is used. The loop returns on it, so a
    // later matching row is never tried even when this one left a text empty.
    if (row.cause != -1 && row.cause != m_cause) continue;
    if (s_strErrorTitle.IsEmpty()) s_strErrorTitle.LoadString(row.titleId);
    if (s_strErrorText.IsEmpty()) s_strErrorText.LoadString(row.textId);
    // False when either string is still empty after this row. That makes a member's FillMessages
    // go on to the base table, which fills only the empty one.
    return !s_strErrorTitle.IsEmpty() && !s_strErrorText.IsEmpty();
  }
  return FALSE;
}

// A member's own table first; whatever it leaves empty comes from the base table.
#define QUENDEL_MEMBER_MESSAGES(Class, table)                                      \
  BOOL Class::FillMessages() {                                                     \
    if (FillFromTable(table, static_cast<int>(std::size(table)))) return TRUE;     \
    return CXException::FillMessages();                                            \
  }

IMPLEMENT_DYNAMIC(CXMemoryException, CXException)
CXMemoryException::CXMemoryException() = default;
CXMemoryException::~CXMemoryException() = default;
QUENDEL_MEMBER_MESSAGES(CXMemoryException, kMemoryMessages)

IMPLEMENT_DYNAMIC(CXFileException, CXException)
CXFileException::CXFileException(const CFileException* e) : CXException(e ? e->m_cause : 0) {}
CXFileException::~CXFileException() = default;
QUENDEL_MEMBER_MESSAGES(CXFileException, kFileMessages)

IMPLEMENT_DYNAMIC(CXArchiveException, CXException)
CXArchiveException::CXArchiveException(const CArchiveException* e)
    : CXException(e ? e->m_cause : 0) {}
CXArchiveException::~CXArchiveException() = default;
QUENDEL_MEMBER_MESSAGES(CXArchiveException, kArchiveMessages)

IMPLEMENT_DYNAMIC(CXResourceException, CXException)
CXResourceException::CXResourceException() = default;
CXResourceException::~CXResourceException() = default;
QUENDEL_MEMBER_MESSAGES(CXResourceException, kResourceMessages)

IMPLEMENT_DYNAMIC(CXUserException, CXException)
CXUserException::CXUserException() = default;
CXUserException::~CXUserException() = default;
QUENDEL_MEMBER_MESSAGES(CXUserException, kUserMessages)

IMPLEMENT_DYNAMIC(CXNotSupportedException, CXException)
CXNotSupportedException::CXNotSupportedException() = default;
CXNotSupportedException::~CXNotSupportedException() = default;
QUENDEL_MEMBER_MESSAGES(CXNotSupportedException, kNotSupportedMessages)

IMPLEMENT_DYNAMIC(CInstallProfileException, CXException)
CInstallProfileException::CInstallProfileException(int cause) : CXException(cause) {}
CInstallProfileException::~CInstallProfileException() = default;
QUENDEL_MEMBER_MESSAGES(CInstallProfileException, kInstallProfileMessages)

IMPLEMENT_DYNAMIC(CMultiFileException, CXException)
CMultiFileException::CMultiFileException(int cause) : CXException(cause) {}
CMultiFileException::~CMultiFileException() = default;
QUENDEL_MEMBER_MESSAGES(CMultiFileException, kMultiFileMessages)

IMPLEMENT_DYNAMIC(CZLibException, CXException)
CZLibException::CZLibException(int cause) : CXException(cause) {}
CZLibException::~CZLibException() = default;
QUENDEL_MEMBER_MESSAGES(CZLibException, kZLibMessages)

CXException* ConvertException(CException* e) {
  // Checked in this order, and the first kind that matches wins. Only file and archive exceptions
  // carry their cause across; the others start at cause 0 and use their single catch-all row.
  if (e->IsKindOf(RUNTIME_CLASS(CMemoryException))) return new CXMemoryException;
  if (e->IsKindOf(RUNTIME_CLASS(CFileException)))
    return new CXFileException(static_cast<CFileException*>(e));
  if (e->IsKindOf(RUNTIME_CLASS(CArchiveException)))
    return new CXArchiveException(static_cast<CArchiveException*>(e));
  if (e->IsKindOf(RUNTIME_CLASS(CNotSupportedException))) return new CXNotSupportedException;
  if (e->IsKindOf(RUNTIME_CLASS(CResourceException))) return new CXResourceException;
  if (e->IsKindOf(RUNTIME_CLASS(CUserException))) return new CXUserException;
  // Any other kind becomes a plain family member with cause 1. The base table's catch-all row
  // turns it into the unknown-error texts, and the caller sees the class name CXException.
  return new CXException(1);
}

void LoadExceptionMessages(CException* e, int* cause, LPCSTR* className) {
  // A family member is used as it is; only a framework exception is converted, and `converted`
  // marks the copy this function owns.
  CXException* converted = e->IsKindOf(RUNTIME_CLASS(CXException)) ? nullptr : ConvertException(e);
  CXException* error = converted != nullptr ? converted : static_cast<CXException*>(e);
  error->LoadMessages();
  *cause = error->m_cause;
  *className = error->GetRuntimeClass()->m_lpszClassName;
  // Deleted only after the cause and class name have been read; the shared strings keep their
  // texts.
  if (converted != nullptr) converted->Delete();
}
