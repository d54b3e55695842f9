/*
 * Tests the framework's runtime-class and exception layer. The runtime-class tests check that
 * IsKindOf walks the base-class chain, that class names are exact and that CreateObject works only
 * for classes with dynamic creation. The exception tests check exceptions thrown as heap pointers
 * and caught as CException*, and the mapping of Windows error codes and errno values to
 * CFileException causes. The last test covers the module's resource handle. Three classes of a
 * program are declared with the same macros, so the tests cover a program's own classes beside the
 * framework's. Including test_machine.h registers the temporary machine as a global environment
 * before any test runs. The reporter test and the resource-handle test put the global setting they
 * change back before they end.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/framework/framework.h"
#include "test_machine.h"

// Classes of a program using the runtime-class macros.
class CShape : public CObject {
  // DECLARE_DYNAMIC gives runtime-class information without dynamic creation, which is why
  // CreateObject on CShape is expected to return null.
  DECLARE_DYNAMIC(CShape)
 public:
  ~CShape() override = default;
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CCircle : public CShape {
  // DECLARE_DYNCREATE also adds dynamic creation, which needs the default constructor below.
  DECLARE_DYNCREATE(CCircle)
 public:
  CCircle() = default;
  ~CCircle() override = default;
  // The default of 5 lets the CreateObject test prove that the new object went through this
  // class's default constructor.
  int m_nRadius = 5;
};
IMPLEMENT_DYNCREATE(CCircle, CShape)

class CAppException : public CException {
  DECLARE_DYNAMIC(CAppException)
 public:
  // There is no default constructor, so this class can only use DECLARE_DYNAMIC and not DYNCREATE.
  explicit CAppException(int cause) : m_cause(cause) {}
  ~CAppException() override = default;
  int m_cause;
};
IMPLEMENT_DYNAMIC(CAppException, CException)

namespace {

// Each case pairs an object with a class. For example, circle against CShape is true because
// CCircle's base is CShape. Circle against CException is false because the chain CCircle, CShape,
// CObject never reaches it. A null class is expected to give false.
TEST(RuntimeClassTest, IsKindOfFollowsTheBaseChain) {
  CCircle circle;
  CFileException fileException;
  CMemoryException memoryException;
  CUserException userException;
  CStdioFile stdioFile;
  CMapWordToOb map;
  CPtrList list;
  CAppException appException(3);

  struct Case {
    const CObject* object;
    CRuntimeClass* cls;
    bool expected;
  };
  const Case cases[] = {
      {&circle, RUNTIME_CLASS(CCircle), true},
      {&circle, RUNTIME_CLASS(CShape), true},
      {&circle, RUNTIME_CLASS(CObject), true},
      {&circle, RUNTIME_CLASS(CException), false},
      {&fileException, RUNTIME_CLASS(CFileException), true},
      {&fileException, RUNTIME_CLASS(CException), true},
      {&fileException, RUNTIME_CLASS(CMemoryException), false},
      {&memoryException, RUNTIME_CLASS(CException), true},
      {&memoryException, RUNTIME_CLASS(CFileException), false},
      {&memoryException, RUNTIME_CLASS(CUserException), false},
      {&userException, RUNTIME_CLASS(CUserException), true},
      {&userException, RUNTIME_CLASS(CResourceException), false},
      {&stdioFile, RUNTIME_CLASS(CFile), true},
      {&stdioFile, RUNTIME_CLASS(CException), false},
      {&map, RUNTIME_CLASS(CObject), true},
      {&map, RUNTIME_CLASS(CMapWordToPtr), false},
      {&list, RUNTIME_CLASS(CPtrList), true},
      {&appException, RUNTIME_CLASS(CException), true},
      {&appException, RUNTIME_CLASS(CFileException), false},
      {&circle, nullptr, false},
  };
  // The message names both classes, so a failing case can be identified among the twenty.
  for (const Case& c : cases) {
    EXPECT_EQ(c.object->IsKindOf(c.cls) != FALSE, c.expected)
        << c.object->GetRuntimeClass()->m_lpszClassName << " of "
        << (c.cls ? c.cls->m_lpszClassName : "NULL");
  }
}

TEST(RuntimeClassTest, ClassNamesAreExact) {
  CFileException e;
  CStdioFile f;
  CMapStringToString m;
  CAppException a(0);
  EXPECT_STREQ(e.GetRuntimeClass()->m_lpszClassName, "CFileException");
  EXPECT_STREQ(f.GetRuntimeClass()->m_lpszClassName, "CStdioFile");
  EXPECT_STREQ(m.GetRuntimeClass()->m_lpszClassName, "CMapStringToString");
  EXPECT_STREQ(a.GetRuntimeClass()->m_lpszClassName, "CAppException");
  // The base pointer is the second argument of IMPLEMENT_DYNAMIC. CObject's null base is where the
  // walk of IsKindOf ends.
  EXPECT_EQ(RUNTIME_CLASS(CAppException)->m_pBaseClass, RUNTIME_CLASS(CException));
  EXPECT_EQ(RUNTIME_CLASS(CObject)->m_pBaseClass, nullptr);
}

TEST(RuntimeClassTest, CreateObjectOnlyForDynamicCreation) {
  // The caller owns the object that CreateObject returns, so it is deleted below.
  CObject* made = RUNTIME_CLASS(CCircle)->CreateObject();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetRuntimeClass(), RUNTIME_CLASS(CCircle));
  EXPECT_EQ(static_cast<CCircle*>(made)->m_nRadius, 5);
  delete made;
  // These classes declare no dynamic creation, so null is the expected answer and not a failure.
  EXPECT_EQ(RUNTIME_CLASS(CShape)->CreateObject(), nullptr);
  EXPECT_EQ(RUNTIME_CLASS(CObject)->CreateObject(), nullptr);
}

// Each raise function throws a pointer. Whatever is caught is released with Delete, never with
// delete, so the exception decides how it is freed.
TEST(ExceptionTest, ThrownAsPointersAndCaughtAsCException) {
  struct Case {
    const char* what;
    void (*raise)();
    CRuntimeClass* cls;
  };
  const Case cases[] = {
      {"memory", [] { AfxThrowMemoryException(); }, RUNTIME_CLASS(CMemoryException)},
      {"not supported", [] { AfxThrowNotSupportedException(); }, RUNTIME_CLASS(CNotSupportedException)},
      {"resource", [] { AfxThrowResourceException(); }, RUNTIME_CLASS(CResourceException)},
      {"user", [] { AfxThrowUserException(); }, RUNTIME_CLASS(CUserException)},
      {"archive", [] { AfxThrowArchiveException(CArchiveException::badIndex, "A.DAT"); },
       RUNTIME_CLASS(CArchiveException)},
      {"file", [] { AfxThrowFileException(CFileException::diskFull); }, RUNTIME_CLASS(CFileException)},
      {"program", [] { throw new CAppException(4); }, RUNTIME_CLASS(CAppException)},
  };
  for (const Case& c : cases) {
    CException* caught = nullptr;
    try {
      c.raise();
    } catch (CException* e) {
      caught = e;
    }
    // ASSERT ends the case before a null pointer can be used.
    ASSERT_NE(caught, nullptr) << c.what;
    EXPECT_EQ(caught->GetRuntimeClass(), c.cls) << c.what;
    caught->Delete();  // the leak checker sees a missing or a double release
  }
}

TEST(ExceptionTest, FileExceptionCarriesCauseOsErrorAndName) {
  try {
    // With only a cause given, the expected OS error is -1 and the file name empty.
    AfxThrowFileException(CFileException::endOfFile);
  } catch (CFileException* e) {
    EXPECT_EQ(e->m_cause, CFileException::endOfFile);
    EXPECT_EQ(e->m_lOsError, -1);
    EXPECT_TRUE(e->m_strFileName.IsEmpty());
    e->Delete();
  }
  try {
    // ThrowOsError is expected to map the code through OsErrorToException while keeping the raw
    // code and the file name.
    CFileException::ThrowOsError(ERROR_SHARING_VIOLATION, "C:\\X.DLL");
  } catch (CFileException* e) {
    EXPECT_EQ(e->m_cause, CFileException::sharingViolation);
    EXPECT_EQ(e->m_lOsError, ERROR_SHARING_VIOLATION);
    EXPECT_STREQ(e->m_strFileName, "C:\\X.DLL");
    char text[128];
    EXPECT_TRUE(e->GetErrorMessage(text, sizeof text));
    EXPECT_NE(std::strstr(text, "C:\\X.DLL"), nullptr) << text;
    // A 4-byte buffer holds 3 characters plus the terminator, so the message must be cut to a
    // length of 3.
    char tiny[4];
    e->GetErrorMessage(tiny, sizeof tiny);
    EXPECT_EQ(std::strlen(tiny), 3u);  // cut to the buffer
    e->Delete();
  }
  try {
    // ThrowErrno is expected to map through ErrnoToException, so ENOSPC gives diskFull while the
    // raw errno is kept.
    CFileException::ThrowErrno(ENOSPC);
  } catch (CFileException* e) {
    EXPECT_EQ(e->m_cause, CFileException::diskFull);
    EXPECT_EQ(e->m_lOsError, ENOSPC);
    e->Delete();
  }
}

TEST(ExceptionTest, MemoryExceptionNeedsNoAllocationAndSurvivesDelete) {
  CException* first = nullptr;
  CException* second = nullptr;
  try {
    AfxThrowMemoryException();
  } catch (CException* e) {
    first = e;
    e->Delete();
  }
  try {
    AfxThrowMemoryException();
  } catch (CException* e) {
    second = e;
    EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CMemoryException)));
    e->Delete();
  }
  // Equal pointers mean both throws handed out the same object, which is why Delete must not free
  // it.
  EXPECT_EQ(first, second);
}

TEST(ExceptionTest, DeleteHonoursAutoDelete) {
  // FALSE turns auto-delete off, so Delete has to leave the object alone. The base class is
  // expected to report no message and to empty the buffer.
  CException onStack(FALSE);
  onStack.Delete();  // must not free a stack object
  EXPECT_FALSE(onStack.m_bAutoDelete);
  char text[8] = "x";
  EXPECT_FALSE(onStack.GetErrorMessage(text, sizeof text));
  EXPECT_STREQ(text, "");
}

TEST(ExceptionTest, ReportErrorGoesThroughTheInstalledReporter) {
  // It is static because the lambda captures nothing (so it can convert to a function pointer) yet
  // has to store the text.
  static std::string shown;
  CUserException e;
  // Before any reporter is installed, ReportError returns 0.
  EXPECT_EQ(e.ReportError(), 0);  // no reporter: nothing shown
  platform::SetErrorReporter([](LPCSTR text, UINT) {
    shown = text;
    return 1;
  });
  EXPECT_EQ(e.ReportError(), 1);
  EXPECT_EQ(shown, "The operation was cancelled.");
  // The reporter is removed again so that later tests see none.
  platform::SetErrorReporter(nullptr);
}

// Several codes share one cause. Codes 0 and 99999 show the ends of the mapping: 0 gives none, and
// an unknown code such as 99999 or -1 falls to generic.
TEST(FileExceptionMappingTest, WindowsErrorCodes) {
  struct Case {
    LONG code;
    int cause;
  };
  const Case cases[] = {
      {0, CFileException::none},
      {ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
      {ERROR_PATH_NOT_FOUND, CFileException::badPath},
      {ERROR_INVALID_DRIVE, CFileException::badPath},
      {ERROR_INVALID_NAME, CFileException::badPath},
      {ERROR_FILENAME_EXCED_RANGE, CFileException::badPath},
      {ERROR_TOO_MANY_OPEN_FILES, CFileException::tooManyOpenFiles},
      {ERROR_ACCESS_DENIED, CFileException::accessDenied},
      {ERROR_WRITE_PROTECT, CFileException::accessDenied},
      {ERROR_ALREADY_EXISTS, CFileException::accessDenied},
      {ERROR_FILE_EXISTS, CFileException::accessDenied},
      {ERROR_INVALID_HANDLE, CFileException::invalidFile},
      {ERROR_CURRENT_DIRECTORY, CFileException::removeCurrentDir},
      {ERROR_CANNOT_MAKE, CFileException::directoryFull},
      {ERROR_SEEK, CFileException::badSeek},
      {131 /* ERROR_NEGATIVE_SEEK */, CFileException::badSeek},
      {ERROR_NOT_READY, CFileException::hardIO},
      {ERROR_READ_FAULT, CFileException::hardIO},
      {ERROR_GEN_FAILURE, CFileException::hardIO},
      {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
      {ERROR_LOCK_VIOLATION, CFileException::lockViolation},
      {ERROR_DISK_FULL, CFileException::diskFull},
      {ERROR_HANDLE_DISK_FULL, CFileException::diskFull},
      {ERROR_HANDLE_EOF, CFileException::endOfFile},
      {ERROR_INVALID_FUNCTION, CFileException::generic},
      {ERROR_NOT_ENOUGH_MEMORY, CFileException::generic},
      {99999, CFileException::generic},
      {-1, CFileException::generic},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CFileException::OsErrorToException(c.code), c.cause) << "error " << c.code;
}

// Like the Windows table, 0 maps to none, and an errno with no entry, such as EINTR or -5, maps to
// generic.
TEST(FileExceptionMappingTest, ErrnoValues) {
  struct Case {
    int code;
    int cause;
  };
  const Case cases[] = {
      {0, CFileException::none},
      {ENOENT, CFileException::fileNotFound},
      {ENOTDIR, CFileException::badPath},
      {ENAMETOOLONG, CFileException::badPath},
      {EMFILE, CFileException::tooManyOpenFiles},
      {EACCES, CFileException::accessDenied},
      {EEXIST, CFileException::accessDenied},
      {EROFS, CFileException::accessDenied},
      {EBADF, CFileException::invalidFile},
      {ESPIPE, CFileException::badSeek},
      {EIO, CFileException::hardIO},
      {EDEADLK, CFileException::lockViolation},
      {ENOSPC, CFileException::diskFull},
      {EINTR, CFileException::generic},
      {-5, CFileException::generic},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CFileException::ErrnoToException(c.code), c.cause) << "errno " << c.code;
}

TEST(ModuleStateTest, ResourceHandleDefaultsToTheProgram) {
  EXPECT_EQ(AfxGetInstanceHandle(), GetModuleHandleA(nullptr));
  EXPECT_EQ(AfxGetResourceHandle(), AfxGetInstanceHandle());
  // This handle is only stored and compared back here.
  HINSTANCE other = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x51230000));
  AfxSetResourceHandle(other);
  EXPECT_EQ(AfxGetResourceHandle(), other);
  // Setting null makes the resource handle fall back to the instance handle.
  AfxSetResourceHandle(nullptr);
  EXPECT_EQ(AfxGetResourceHandle(), AfxGetInstanceHandle());
}

}  // namespace
