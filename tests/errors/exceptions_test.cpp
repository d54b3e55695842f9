/*
 * Checks the exception family without any dialog. LoadMessages fills the static s_strErrorTitle
 * and s_strErrorText shared by every CXException, so each check reads them straight after the call
 * whose result it wants. ConvertException turns framework exceptions into new CX objects that
 * leave the original to its owner. Exceptions are thrown and caught as pointers and released with
 * Delete.
 */
#include "errors/exceptions.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Deletes a framework exception the way the program does.
struct ExceptionDeleter {
  // Unlike the deleter in the dialog tests, this one accepts null.
  void operator()(CException* e) const {
    if (e) e->Delete();
  }
};
using ExceptionPtr = std::unique_ptr<CException, ExceptionDeleter>;

CString Loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// textId is the resource whose text the explanation must equal; title is the expected literal.
struct MessageCase {
  const char* what;
  CXException* exception;
  const char* className;
  const char* title;
  UINT textId;
};

// A cause without texts of its own takes the base's title and text. Multi-file causes 0 and 6 and
// zlib cause 9 match the base case, while multi-file 1 and 5 and zlib 4 each get their own. Both
// profile causes share one pair.
TEST(ExceptionFamilyTest, MostSpecificTextsWinAndTheBaseFillsTheRest) {
  const MessageCase cases[] = {
      {"multi-file cause 0", new CMultiFileException(0), "CMultiFileException",
       "An unkown error occured.", 24577},
      {"multi-file cause 6", new CMultiFileException(6), "CMultiFileException",
       "An unkown error occured.", 24577},
      {"multi-file cause 1", new CMultiFileException(1), "CMultiFileException",
       "Unknown compression method.", 27649},
      {"multi-file cause 5", new CMultiFileException(5), "CMultiFileException",
       "Archive file damaged (CRC Mismatch)", 27657},
      {"zlib cause 4", new CZLibException(4), "CZLibException",
       "Archive file damaged (buffer error).", 27659},
      {"zlib cause 9", new CZLibException(9), "CZLibException", "An unkown error occured.",
       24577},
      {"profile cause 0", new CInstallProfileException(0), "CInstallProfileException",
       "Incomplete set of setup files.", 13},
      {"profile cause 1", new CInstallProfileException(1), "CInstallProfileException",
       "Incomplete set of setup files.", 13},
      {"base", new CXException(1), "CXException", "An unkown error occured.", 24577},
  };
  for (const MessageCase& c : cases) {
    ExceptionPtr owner(c.exception);
    // The static texts are overwritten by every call, so each case checks them before the next one
    // loads.
    c.exception->LoadMessages();
    EXPECT_STREQ(c.exception->GetRuntimeClass()->m_lpszClassName, c.className) << c.what;
    EXPECT_STREQ(CXException::s_strErrorTitle, c.title) << c.what;
    EXPECT_STREQ(CXException::s_strErrorText, Loaded(c.textId)) << c.what;
    EXPECT_TRUE(c.exception->IsKindOf(RUNTIME_CLASS(CXException))) << c.what;
  }
}

// The converted cause is the framework's own: fileNotFound gives 2, diskFull 13, endOfFile 14 and
// badIndex stays badIndex. Memory, user, resource and not-supported exceptions get 0, and a bare
// CException becomes CXException with cause 1.
TEST(ExceptionFamilyTest, FrameworkExceptionsAreConverted) {
  struct Case {
    CException* original;
    const char* className;
    int cause;
    const char* title;
    UINT textId;
  };
  const Case cases[] = {
      {new CFileException(CFileException::fileNotFound), "CXFileException", 2, "File not found.",
       24591},
      {new CFileException(CFileException::generic), "CXFileException", 1, "File Error.", 24581},
      {new CFileException(CFileException::diskFull), "CXFileException", 13, "Disk full", 24610},
      {new CFileException(CFileException::endOfFile), "CXFileException", 14, "End of file.",
       24581},
      {new CMemoryException, "CXMemoryException", 0, "Not enough memory available.", 24579},
      {new CUserException, "CXUserException", 0, "Operation cancelled.", 24587},
      {new CResourceException, "CXResourceException", 0, "Resource Error.", 24585},
      {new CNotSupportedException, "CXNotSupportedException", 0,
       "This operation is not supported.", 24589},
      {new CArchiveException(CArchiveException::badIndex), "CXArchiveException",
       CArchiveException::badIndex, "Archive Error", 24583},
      {new CException, "CXException", 1, "An unkown error occured.", 24577},
  };
  for (const Case& c : cases) {
    ExceptionPtr original(c.original);
    // The converted object is separate from the original: it goes through a plain unique_ptr while
    // the original stays with its ExceptionPtr.
    std::unique_ptr<CXException> converted(ConvertException(c.original));
    ASSERT_TRUE(converted);
    EXPECT_STREQ(converted->GetRuntimeClass()->m_lpszClassName, c.className);
    EXPECT_EQ(converted->m_cause, c.cause) << c.className;
    converted->LoadMessages();
    EXPECT_STREQ(CXException::s_strErrorTitle, c.title) << c.className;
    EXPECT_STREQ(CXException::s_strErrorText, Loaded(c.textId)) << c.className;
  }
}

// The second LoadMessages replaces both texts, leaving nothing of the CRC mismatch loaded first.
TEST(ExceptionFamilyTest, ReportingAgainStartsFromEmptyTexts) {
  CMultiFileException crc(5);
  crc.LoadMessages();
  CZLibException data(3);
  data.LoadMessages();
  EXPECT_STREQ(CXException::s_strErrorTitle, "Archive file damaged (data error).");
  EXPECT_STREQ(CXException::s_strErrorText, Loaded(27659));
}

// Catching as CException* takes ownership of the thrown pointer. The cause is read through a cast
// only after IsKindOf has confirmed the class.
TEST(ExceptionFamilyTest, ThrownAsPointersAndCaughtAsFrameworkExceptions) {
  try {
    throw new CMultiFileException(3);
  } catch (CException* e) {
    ExceptionPtr owner(e);
    ASSERT_TRUE(e->IsKindOf(RUNTIME_CLASS(CMultiFileException)));
    EXPECT_EQ(static_cast<CXException*>(e)->m_cause, 3);
  }
}

// The resource texts are compared exactly as stored, spelling and the placement of \r and \n
// included.
TEST(ExceptionFamilyTest, ExplanationsKeepTheirLineBreaksAndTypos) {
  EXPECT_STREQ(Loaded(24593), "The path specfied for accessing a file is invalid. ");
  CString text = Loaded(13);
  EXPECT_EQ(text.Find("The _QUENDEL.INI file is missing or damaged. Possible causes:\r\n\r\n"), 0);
  EXPECT_NE(Loaded(24604).Find("Possible causes\r:\n- incompatible"), -1);
  EXPECT_NE(Loaded(27657).Find("(CRC Mismacth)"), -1);
}

}  // namespace
