// FindFirstFileA and its wildcards.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/kernel/wildcard.h"
#include "tests/support/host_files.h"
#include "tests/support/temp_machine.h"

using test_support::WriteHost;

namespace {

// The names a search delivers, in order, or "error N".
std::string Find(const char* pattern) {
  // Each call fills this struct, so the loop reads cFileName before the next FindNextFileA
  // overwrites it.
  WIN32_FIND_DATAA data;
  HANDLE h = FindFirstFileA(pattern, &data);
  // A failed first call shows as its last error, so a pattern that matches nothing reads "error 2"
  // rather than an empty string.
  if (h == INVALID_HANDLE_VALUE) return "error " + std::to_string(GetLastError());
  std::string names;
  // A successful FindFirstFileA already holds the first match, so the body runs once before the
  // first FindNextFileA.
  do {
    names += std::string(data.cFileName) + ";";
  } while (FindNextFileA(h, &data));
  // The loop must have ended because the list ran out, not because of some other failure.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  // Every successful search is closed with FindClose, which FindData below shows is the only call
  // that closes it.
  EXPECT_TRUE(FindClose(h));
  return names;
}

}  // namespace

TEST(Wildcard, DosRules) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"*", "ANY.THING", true},
      {"*.*", "NOEXT", true},
      {"*.TXT", "readme.txt", true},
      {"*.TXT", "A.B.TXT", true},
      {"*.TXT", "TXT", false},
      {"*.", "NOEXT", true},
      {"*.", "A.B", false},
      {"README.*", "README", true},
      {"README.*", "README.1ST", true},
      {"README.*", "READMEX", false},
      {"FILE?.TXT", "FILE.TXT", true},
      {"FILE?.TXT", "FILE1.TXT", true},
      {"FILE?.TXT", "FILE12.TXT", false},
      {"A?C", "ABC", true},
      {"A?C", "AC", false},
      {"??", "A", true},
      {"?", "AB", false},
      {"S*P.EXE", "SETUP.EXE", true},
      {"S*P.EXE", "SETUP.EX", false},
      {"*\xe9*", "CAF\xc9", true},
  };
  for (const Case& c : cases) {
    // Pattern and name are streamed on failure so that the broken case can be told apart.
    EXPECT_EQ(platform::MatchesPattern(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
  }
}

// Each expected string lists "." and ".." first, then the rest in case-insensitive order, as
// setup.ini before SUB and Start Menu before SYSTEM show.
TEST(FindFirstFile, Patterns) {
  TempMachine temp;
  for (const char* name : {"README", "README.TXT", "SETUP.EXE", "setup.ini", "A.B.TXT", "FILE.TXT",
                           "FILE1.TXT", "FILE12.TXT", "NOEXT", "Caf\xc3\xa9.txt"}) {
    // The host name Caf\xc3\xa9.txt comes back from the search as Caf\xe9.txt, one byte per
    // character, and can be searched for in upper case.
    WriteHost(temp.HostPath("drive_c/DIR/") + name, "x");
  }
  std::filesystem::create_directory(temp.HostPath("drive_c/DIR/SUB"));
  struct Case {
    const char* pattern;
    const char* names;
  } cases[] = {
      {"C:\\DIR\\*.TXT", "A.B.TXT;Caf\xe9.txt;FILE.TXT;FILE1.TXT;FILE12.TXT;README.TXT;"},
      {"c:\\dir\\*.", ".;..;NOEXT;README;SUB;"},
      {"C:\\DIR\\README.*", "README;README.TXT;"},
      {"C:\\DIR\\FILE?.TXT", "FILE.TXT;FILE1.TXT;"},
      {"C:\\DIR\\setup.*", "SETUP.EXE;setup.ini;"},
      {"C:\\DIR\\S*", "SETUP.EXE;setup.ini;SUB;"},
      {"C:\\DIR\\SUB\\*.*", ".;..;"},
      {"C:\\DIR\\setup.exe", "SETUP.EXE;"},
      {"C:\\DIR\\SUB", "SUB;"},
      {"C:\\DIR\\CAF\xc9.TXT", "Caf\xe9.txt;"},
      {"C:\\DIR\\NONE*", "error 2"},
      {"C:\\DIR\\NONE.TXT", "error 2"},
      {"C:\\NODIR\\*.*", "error 3"},
      {"C:\\DIR\\", "error 2"},
      {"C:\\", "error 2"},
      {"Q:\\*.*", "error 3"},
      {"C:\\DIR\\a|b", "error 123"},
      {"C:\\WINDOWS\\*.", ".;..;Start Menu;SYSTEM;TEMP;"},
  };
  // A bare directory name matches itself; a trailing backslash leaves no name and gives error 2; a
  // missing directory or drive gives error 3; '|' gives error 123.
  for (const Case& c : cases) EXPECT_EQ(Find(c.pattern), c.names) << c.pattern;

  // The root has no "." and "..".
  EXPECT_EQ(Find("C:\\*.*"), "DIR;WINDOWS;");

  // Once the current directory is set, both a pattern without a drive and the drive-relative
  // C:FILE1.* resolve inside C:\DIR.
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\DIR"));
  EXPECT_EQ(Find("*.EXE"), "SETUP.EXE;");
  EXPECT_EQ(Find("C:FILE1.*"), "FILE1.TXT;");
}

TEST(FindFirstFile, FindData) {
  TempMachine temp;
  WriteHost(temp.HostPath("drive_c/DATA.BIN"), std::string(1234, 'd'));
  // The search must report exactly these two stored attributes, with no archive bit added.
  SetFileAttributesA("C:\\DATA.BIN", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
  WIN32_FIND_DATAA data;
  HANDLE h = FindFirstFileA("C:\\DATA.*", &data);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.nFileSizeLow, 1234u);
  EXPECT_EQ(data.nFileSizeHigh, 0u);
  EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
  // A nonzero high word shows the write time was filled in from the host file.
  EXPECT_NE(data.ftLastWriteTime.dwHighDateTime, 0u);
  // A search handle is closed by FindClose, not CloseHandle, and the other way round.
  EXPECT_FALSE(CloseHandle(h));
  EXPECT_TRUE(FindClose(h));
  // A second FindClose on the same handle fails, since the first one released it.
  EXPECT_FALSE(FindClose(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  HANDLE file = CreateFileA("C:\\DATA.BIN", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  // A plain file handle is neither closed nor advanced by the search functions, and still closes
  // with CloseHandle.
  EXPECT_FALSE(FindClose(file));
  EXPECT_FALSE(FindNextFileA(file, &data));
  EXPECT_TRUE(CloseHandle(file));
}
