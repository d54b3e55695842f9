/*
 * Checks the translation between DOS-style paths and host paths. DosToHost matches names against
 * existing host entries regardless of case, collapses separators, dots and trailing blanks, turns
 * code page 1252 names into UTF-8, and enforces Windows name and length rules. HostToDos maps host
 * paths back through the drive table. Relative paths depend on the per-drive current directories
 * that SetCurrentDirectoryA records. Errors come back as Windows error codes, and a failed
 * DosToHost must leave its output string untouched.
 */
#include "platform/kernel/dos_path.h"

#include <gtest/gtest.h>

#include "platform/kernel/host_file.h"
#include "platform/kernel/kernel.h"
#include "tests/support/host_files.h"
#include "tests/support/temp_machine.h"

using platform::CanonicalHostPath;
using platform::DosToHost;
using platform::HostToDos;
using test_support::WriteHost;

namespace {

// The host files get mixed-case names so the DOS lookups below can show that they match regardless
// of case.
class DosPath : public testing::Test {
 protected:
  void SetUp() override {
    WriteHost(temp_.HostPath("drive_c/Program Files/Varnok/Readme.txt"), "x");
    WriteHost(temp_.HostPath("drive_c/Caf\xc3\xa9/menu.txt"), "x");  // "Café" in UTF-8
    // Expected host paths are built on this string, because DosToHost's results for drive C are
    // compared against it plus a suffix. The empty suffix for the root means that path has no
    // trailing slash.
    c_ = CanonicalHostPath(temp_.DriveC());
  }
  TempMachine temp_;
  std::string c_;
};

}  // namespace

TEST_F(DosPath, MapsToHost) {
  struct Case {
    std::string dos;
    std::string host;  // below C:'s directory, or absolute
    const char* what;
  } cases[] = {
      {"C:\\", "", "root"},
      {"C:\\WINDOWS\\SYSTEM", "/WINDOWS/SYSTEM", "existing, same case"},
      {"c:\\windows\\system", "/WINDOWS/SYSTEM", "existing, other case"},
      {"C:/Windows/Temp", "/WINDOWS/TEMP", "forward slashes"},
      {"C:\\PROGRAM FILES\\VARNOK\\README.TXT", "/Program Files/Varnok/Readme.txt", "deep lookup"},
      {"C:\\WINDOWS\\NewDir\\File.Txt", "/WINDOWS/NewDir/File.Txt", "new components keep case"},
      {"C:\\windows\\.\\system\\..\\TEMP", "/WINDOWS/TEMP", "dot and dot-dot"},
      {"C:\\..\\..\\WINDOWS", "/WINDOWS", "dot-dot at the root"},
      {"C:\\WINDOWS\\Name. .", "/WINDOWS/Name", "trailing dots and blanks"},
      {"C:\\\\WINDOWS\\\\\\TEMP\\", "/WINDOWS/TEMP", "repeated separators"},
      {"C:\\Caf\xe9\\MENU.TXT", "/Caf\xc3\xa9/menu.txt", "1252 name to UTF-8"},
      {"C:\\CAF\xc9", "/Caf\xc3\xa9", "accented letters fold too"},
      {"C:\\Nouveau \xe9t\xe9", "/Nouveau \xc3\xa9t\xc3\xa9", "new 1252 name"},
  };
  // Components that exist take the host's spelling, while new ones keep the DOS spelling, as the
  // WINDOWS\NewDir case shows. Dot-dot stops at the drive root instead of leaving it.
  for (const Case& c : cases) {
    std::string host;
    ASSERT_EQ(DosToHost(c.dos.c_str(), &host), 0u) << c.what;
    EXPECT_EQ(host, c_ + c.host) << c.what;
  }
}

// Drive Z stands for the host root, so its results carry no C prefix. Dot-dot is resolved
// lexically: /usr/.. followed by etc gives /etc.
TEST_F(DosPath, ZIsTheHostRoot) {
  struct Case {
    const char* dos;
    const char* host;
  } cases[] = {{"Z:\\", "/"}, {"Z:\\usr", "/usr"}, {"z:/usr/../etc", "/etc"}};
  for (const Case& c : cases) {
    std::string host;
    ASSERT_EQ(DosToHost(c.dos, &host), 0u) << c.dos;
    EXPECT_EQ(host, c.host) << c.dos;
  }
}

TEST_F(DosPath, BadPathsFailWithWindowsErrors) {
  std::string at_limit = "C:\\" + std::string(255, 'a');  // 258 characters
  // A single 256-character component already puts the total past the limit before the trailing \b
  // is added.
  std::string too_long = "C:\\" + std::string(256, 'a') + "\\b";
  struct Case {
    std::string dos;
    DWORD error;
    const char* what;
  } cases[] = {
      {"", ERROR_PATH_NOT_FOUND, "empty"},
      {"Q:\\X", ERROR_PATH_NOT_FOUND, "unmapped drive"},
      {"1:\\X", ERROR_INVALID_NAME, "not a drive letter"},
      {"\\\\server\\share\\x", ERROR_BAD_NETPATH, "network path"},
      {"C:\\a<b", ERROR_INVALID_NAME, "<"},
      {"C:\\a>b", ERROR_INVALID_NAME, ">"},
      {"C:\\a:b", ERROR_INVALID_NAME, "colon"},
      {"C:\\a\"b", ERROR_INVALID_NAME, "quote"},
      {"C:\\a|b", ERROR_INVALID_NAME, "bar"},
      {"C:\\a?b", ERROR_INVALID_NAME, "question mark"},
      {"C:\\dir*\\x", ERROR_INVALID_NAME, "star in a directory"},
      {"C:\\a\x01z", ERROR_INVALID_NAME, "control character"},
      {"C:\\a\tz", ERROR_INVALID_NAME, "tab"},
      {too_long, ERROR_FILENAME_EXCED_RANGE, "260 characters"},
      {"C:\\" + std::string(300, 'x') + "\\..\\y", ERROR_FILENAME_EXCED_RANGE, "long before .."},
  };
  for (const Case& c : cases) {
    // The output is preset so that each case also shows a failure writes nothing into it.
    std::string host = "unchanged";
    EXPECT_EQ(DosToHost(c.dos.c_str(), &host), c.error) << c.what;
    EXPECT_EQ(host, "unchanged") << c.what;
  }
  std::string host;
  // Only the total length is limited: 258 and 259 characters pass and 260 fails, which leaves room
  // for a terminating NUL within MAX_PATH. The "long before .." case shows the raw length is
  // checked before dot-dot could shorten it.
  EXPECT_EQ(DosToHost(at_limit.c_str(), &host), 0u);
  EXPECT_EQ(DosToHost((at_limit + "b").c_str(), &host), 0u);  // 259 characters
  EXPECT_EQ(DosToHost((at_limit + "bc").c_str(), &host),
            static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));  // 260
  // A null path is reported the same way as an empty one.
  EXPECT_EQ(DosToHost(nullptr, &host), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(DosPath, MissingDriveDirectoryIsNotReady) {
  temp_.SetDrive('B', DRIVE_REMOVABLE, "drive_b");
  // B stays mapped but its host directory is gone, which gives ERROR_NOT_READY rather than a path
  // error.
  std::filesystem::remove(temp_.HostPath("drive_b"));
  std::string host;
  EXPECT_EQ(DosToHost("B:\\SETUP.EXE", &host), static_cast<DWORD>(ERROR_NOT_READY));
}

TEST_F(DosPath, HostToDos) {
  std::string machine = CanonicalHostPath(temp_.Directory());
  // Drive A is backed by the machine directory's drive_a subdirectory, so this file has an A:
  // name.
  WriteHost(temp_.HostPath("drive_a/_QUENDEL.EXE"), "MZ");
  struct Case {
    std::string host;
    std::string dos;
  } cases[] = {
      {c_, "C:\\"},
      {c_ + "/WINDOWS/SYSTEM", "C:\\WINDOWS\\SYSTEM"},
      {c_ + "/WINDOWS/./TEMP/", "C:\\WINDOWS\\TEMP"},
      {machine + "/drive_a/_QUENDEL.EXE", "A:\\_QUENDEL.EXE"},
      {c_ + "/Caf\xc3\xa9", "C:\\Caf\xe9"},
      {c_ + "/\xe6\x97\xa5\xe6\x9c\xac", "C:\\??"},  // no 1252 characters
      {machine + "/other", "Z:" + std::string(machine) + "\\other"},
      {"/", "Z:\\"},
      {"/usr/bin", "Z:\\usr\\bin"},
  };
  // Expected strings that embed the machine directory contain host slashes, so every '/' becomes a
  // backslash before the comparison. A host path inside the machine directory but under no drive
  // falls to Z with its full host path.
  for (Case& c : cases) {
    for (char& ch : c.dos) {
      if (ch == '/') ch = '\\';
    }
    EXPECT_EQ(HostToDos(c.host), c.dos) << c.host;
  }
}

TEST_F(DosPath, HostOutsideEveryDriveHasNoDosName) {
  ASSERT_TRUE(temp_.Get().RemoveDrive('Z'));
  // With Z removed, no drive covers /usr/bin, so HostToDos gives an empty string and Z: paths fail
  // as unmapped.
  EXPECT_EQ(HostToDos("/usr/bin"), "");
  std::string host;
  EXPECT_EQ(DosToHost("Z:\\usr", &host), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(DosPath, RelativePathsUseCurrentDirectories) {
  temp_.SetDrive('D', DRIVE_FIXED, "drive_d");
  std::filesystem::create_directories(temp_.HostPath("drive_d/SUB"));
  // D's current directory is set first. Setting C's afterwards leaves D's in place, which the
  // D:X.TXT and d: cases rely on. Only the drive letter of "c:\windows" is upper-cased, as the
  // expected results show.
  ASSERT_TRUE(SetCurrentDirectoryA("D:\\SUB"));
  ASSERT_TRUE(SetCurrentDirectoryA("c:\\windows"));
  struct Case {
    const char* in;
    const char* full;
  } cases[] = {
      {"SYSTEM", "C:\\windows\\SYSTEM"},
      {".\\a\\..\\b.txt", "C:\\windows\\b.txt"},
      {"..", "C:\\"},
      {"\\AUTOEXEC.BAT", "C:\\AUTOEXEC.BAT"},
      {"D:X.TXT", "D:\\SUB\\X.TXT"},
      {"d:", "D:\\SUB"},
      {"E:Y", "E:\\Y"},
      {"C:TEMP\\", "C:\\windows\\TEMP\\"},
  };
  // E has had no current directory set, so "E:Y" resolves from E's root. "C:TEMP\" keeps its
  // trailing separator.
  for (const Case& c : cases) {
    char buffer[MAX_PATH];
    char* file_part = nullptr;
    DWORD n = GetFullPathNameA(c.in, sizeof buffer, buffer, &file_part);
    EXPECT_EQ(std::string(buffer), c.full) << c.in;
    // The returned count excludes the terminating NUL.
    EXPECT_EQ(n, strlen(c.full)) << c.in;
  }
  std::string host;
  // DosToHost resolves a relative name against the same current directory and then matches the
  // host's spelling.
  ASSERT_EQ(DosToHost("system", &host), 0u);
  EXPECT_EQ(host, c_ + "/WINDOWS/SYSTEM");
}

TEST_F(DosPath, CurrentDirectoryBuffers) {
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\WINDOWS\\SYSTEM\\"));
  char small[5];
  // A 5-byte buffer is too small, so the call returns the size needed including the NUL: 17 + 1 =
  // 18. The trailing backslash passed to SetCurrentDirectoryA is not kept.
  EXPECT_EQ(GetCurrentDirectoryA(sizeof small, small), strlen("C:\\WINDOWS\\SYSTEM") + 1);
  char buffer[MAX_PATH];
  EXPECT_EQ(GetCurrentDirectoryA(sizeof buffer, buffer), strlen("C:\\WINDOWS\\SYSTEM"));
  EXPECT_STREQ(buffer, "C:\\WINDOWS\\SYSTEM");

  char* file_part = nullptr;
  GetFullPathNameA("C:\\A\\B.TXT", sizeof buffer, buffer, &file_part);
  // file_part points at the last component. A path ending in a separator has none, so file_part
  // comes back null.
  EXPECT_STREQ(file_part, "B.TXT");
  GetFullPathNameA("C:\\A\\", sizeof buffer, buffer, &file_part);
  EXPECT_EQ(file_part, nullptr);

  struct Case {
    const char* dir;
    DWORD error;
  } failures[] = {
      {"C:\\NOWHERE", ERROR_FILE_NOT_FOUND},
      {"C:\\NOWHERE\\DEEPER", ERROR_PATH_NOT_FOUND},
      {"Q:\\", ERROR_INVALID_DRIVE},
      {"C:\\WINDOWS\\a|b", ERROR_INVALID_NAME},
  };
  WriteHost(temp_.HostPath("drive_c/FILE.TXT"), "x");
  for (const Case& c : failures) {
    // Clearing the last error first shows that each failure sets its own code. A missing final
    // directory gives ERROR_FILE_NOT_FOUND, while a missing intermediate one gives
    // ERROR_PATH_NOT_FOUND.
    SetLastError(0);
    EXPECT_FALSE(SetCurrentDirectoryA(c.dir)) << c.dir;
    EXPECT_EQ(GetLastError(), c.error) << c.dir;
  }
  // Naming a file rather than a directory fails with ERROR_DIRECTORY.
  EXPECT_FALSE(SetCurrentDirectoryA("C:\\FILE.TXT"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
  // None of the failed calls moved the current directory.
  GetCurrentDirectoryA(sizeof buffer, buffer);
  EXPECT_STREQ(buffer, "C:\\WINDOWS\\SYSTEM");
}
