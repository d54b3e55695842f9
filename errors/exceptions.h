// The setup program's exception family.
//
// Every failure that aborts an operation travels as a heap-allocated member of this
// family (or a framework exception), thrown as a pointer and caught as CException*.
// Each member finds, for its cause code, a short title and a longer explanation in
// the string table; the error dialog shows them.
#pragma once

#include "platform/framework/framework.h"

// One row of a class's message table: the cause it matches (-1 matches any cause), the
// string id of the title and the string id of the explanation.
struct ErrorMessageEntry {
  int cause;
  UINT titleId;
  UINT textId;
};

class CXException : public CException {
  DECLARE_DYNAMIC(CXException)

 public:
  CXException();
  explicit CXException(int cause);
  ~CXException() override;

  // Fills s_strErrorTitle and s_strErrorText for this exception: empties both, then asks
  // the exception's own class through FillMessages().
  virtual void LoadMessages();
  // The per-class step of LoadMessages(): true when this class's row filled both texts.
  virtual BOOL FillMessages();

  int m_cause;

  // Title and explanation of the exception about to be shown.
  static CString s_strErrorTitle;
  static CString s_strErrorText;

 protected:
  // Applies the first row of `table` that matches m_cause, filling only what is still
  // empty. Returns true when a row matched and both texts are now filled.
  BOOL FillFromTable(const ErrorMessageEntry* table, int count);
};

// The members converted from framework exceptions.
class CXMemoryException : public CXException {
  DECLARE_DYNAMIC(CXMemoryException)
 public:
  CXMemoryException();
  ~CXMemoryException() override;
  BOOL FillMessages() override;
};

class CXFileException : public CXException {
  DECLARE_DYNAMIC(CXFileException)
 public:
  // Copies the cause of the framework file exception it stands for.
  explicit CXFileException(const CFileException* e);
  ~CXFileException() override;
  BOOL FillMessages() override;
};

class CXArchiveException : public CXException {
  DECLARE_DYNAMIC(CXArchiveException)
 public:
  explicit CXArchiveException(const CArchiveException* e);
  ~CXArchiveException() override;
  BOOL FillMessages() override;
};

class CXResourceException : public CXException {
  DECLARE_DYNAMIC(CXResourceException)
 public:
  CXResourceException();
  ~CXResourceException() override;
  BOOL FillMessages() override;
};

class CXUserException : public CXException {
  DECLARE_DYNAMIC(CXUserException)
 public:
  CXUserException();
  ~CXUserException() override;
  BOOL FillMessages() override;
};

class CXNotSupportedException : public CXException {
  DECLARE_DYNAMIC(CXNotSupportedException)
 public:
  CXNotSupportedException();
  ~CXNotSupportedException() override;
  BOOL FillMessages() override;
};

// Raised by the setup script loader: cause 0 (no destinations) or 1 (destinations that
// cannot be resolved); both give the same texts.
class CInstallProfileException : public CXException {
  DECLARE_DYNAMIC(CInstallProfileException)
 public:
  explicit CInstallProfileException(int cause);
  ~CInstallProfileException() override;
  BOOL FillMessages() override;
};

// Raised by the archive reader: 1 unknown compression method, 2 not an archive file,
// 3 missing entry header, 4 corrupt table, 5 CRC mismatch.
class CMultiFileException : public CXException {
  DECLARE_DYNAMIC(CMultiFileException)
 public:
  explicit CMultiFileException(int cause);
  ~CMultiFileException() override;
  BOOL FillMessages() override;
};

// Raised by the compression streams: 1 unknown error, 2 stream error, 3 data error,
// 4 buffer error.
class CZLibException : public CXException {
  DECLARE_DYNAMIC(CZLibException)
 public:
  explicit CZLibException(int cause);
  ~CZLibException() override;
  BOOL FillMessages() override;
};

// Returns a newly allocated family member standing for the framework exception `e`
// (the caller deletes it); `e` itself is neither changed nor deleted.
CXException* ConvertException(CException* e);
// Fills the shared title and explanation for any exception `e` (through a converted copy
// when it is not of the family, deleted again) and gives the family member's cause and
// class name; `e` itself is neither changed nor deleted.
void LoadExceptionMessages(CException* e, int* cause, LPCSTR* className);
