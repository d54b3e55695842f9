// The C runtime behaviour, with DOS paths.
#include "platform/kernel/crt.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/kernel.h"
#include "tests/support/host_files.h"
#include "tests/support/temp_machine.h"

using test_support::WriteHost;

TEST(Crt, SplitPath) {
  struct Case {
    const char* path;
    const char* drive;
    const char* dir;
    const char* fname;
    const char* ext;
  } cases[] = {
      {"C:\\SETUP\\A.EXE", "C:", "\\SETUP\\", "A", ".EXE"},
      {"C:\\SETUP\\", "C:", "\\SETUP\\", "", ""},
      {"C:\\", "C:", "\\", "", ""},
      {"C:FILE.TXT", "C:", "", "FILE", ".TXT"},
      {"\\DIR\\SUB\\NAME", "", "\\DIR\\SUB\\", "NAME", ""},
      {"NAME.TAR.GZ", "", "", "NAME.TAR", ".GZ"},
      {"C:\\DIR.D\\NAME", "C:", "\\DIR.D\\", "NAME", ""},
      {"D:/unix/style.c", "D:", "/unix/", "style", ".c"},
      {"C:\\A\\.cfg", "C:", "\\A\\", "", ".cfg"},
      {"", "", "", "", ""},
  };
  for (const Case& c : cases) {
    char drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
    // The extension starts at the last dot of the final component: "NAME.TAR.GZ" gives "NAME.TAR"
    // and ".GZ", the dot in "DIR.D" stays in the directory, and ".cfg" leaves the name empty.
    _splitpath(c.path, drive, dir, fname, ext);
    EXPECT_STREQ(drive, c.drive) << c.path;
    EXPECT_STREQ(dir, c.dir) << c.path;
    EXPECT_STREQ(fname, c.fname) << c.path;
    EXPECT_STREQ(ext, c.ext) << c.path;
  }
  char fname[_MAX_FNAME];
  // Null output pointers are skipped, so one part can be asked for alone.
  _splitpath("C:\\X\\ONLY.TXT", nullptr, nullptr, fname, nullptr);
  EXPECT_STREQ(fname, "ONLY");
}

TEST(Crt, MakePath) {
  struct Case {
    const char* drive;
    const char* dir;
    const char* fname;
    const char* ext;
    const char* path;
  } cases[] = {
      {"C", "\\SETUP", "A", "EXE", "C:\\SETUP\\A.EXE"},
      {"C:", "\\SETUP\\", "A", ".EXE", "C:\\SETUP\\A.EXE"},
      {"C", "\\", "", "", "C:\\"},
      {"", "DIR", "F", "", "DIR\\F"},
      {nullptr, nullptr, "F", "TXT", "F.TXT"},
      {"D", "/unix/", "f", "c", "D:/unix/f.c"},
      {"D", "", "f", nullptr, "D:f"},
  };
  for (const Case& c : cases) {
    char path[_MAX_PATH];
    // A colon follows a bare drive letter, a backslash follows a directory lacking a separator,
    // and a dot precedes a bare extension; null or empty parts add nothing.
    _makepath(path, c.drive, c.dir, c.fname, c.ext);
    EXPECT_STREQ(path, c.path);
  }
  // Split and made again, a path comes back the same.
  for (const char* p : {"C:\\SETUP\\A.EXE", "C:\\A\\B.C\\D", "E:\\X\\", "\\REL\\N.E"}) {
    char drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT], path[_MAX_PATH];
    _splitpath(p, drive, dir, fname, ext);
    _makepath(path, drive, dir, fname, ext);
    EXPECT_STREQ(path, p);
  }
}

TEST(Crt, RandIsTheMicrosoftSequence) {
  // The first ten values after seeding 1 are fixed, so any other generator formula fails here.
  srand(1);
  int first[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
  for (int expected : first) EXPECT_EQ(rand(), expected);
  // The std:: names must drive the same state as the unqualified calls.
  std::srand(1);
  EXPECT_EQ(std::rand(), 41);
  srand(12345);
  int a = rand();
  srand(12345);
  EXPECT_EQ(rand(), a);
  // Every value stays within 0 to 0x7FFF.
  for (int i = 0; i < 1000; ++i) {
    int r = rand();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 0x7FFF);
  }
}

TEST(Crt, NumbersAndCase) {
  struct Case {
    long value;
    int radix;
    const char* text;
  } cases[] = {
      {0, 10, "0"}, {1234, 10, "1234"}, {-1234, 10, "-1234"}, {255, 16, "ff"},
      {-1, 16, "ffffffff"}, {5, 2, "101"}, {35, 36, "z"}, {-2147483647L - 1, 10, "-2147483648"},
  };
  for (const Case& c : cases) {
    char buffer[40];
    // Radix 10 prints a minus sign; other radices print the 32-bit two's complement as unsigned,
    // so -1 in hex is ffffffff; the most negative long converts without overflow.
    EXPECT_STREQ(_ltoa(c.value, buffer, c.radix), c.text);
    // _itoa must agree in every case, each value fitting in an int.
    EXPECT_STREQ(_itoa(static_cast<int>(c.value), buffer, c.radix), c.text);
  }
  char s[] = "MiXeD \xc9";
  EXPECT_STREQ(_strlwr(s), "mixed \xc9");  // the "C" locale leaves É alone
  // _strlwr worked in place, so _strupr gets the lowered buffer.
  EXPECT_STREQ(_strupr(s), "MIXED \xc9");
  EXPECT_EQ(_stricmp("Setup", "SETUP"), 0);
  EXPECT_LT(_stricmp("abc", "ABD"), 0);
  EXPECT_GT(_stricmp("b", "A"), 0);
  // '_' is 0x5F and 'a' 0x61; compared in upper case, 'A' at 0x41 would give the opposite sign.
  EXPECT_LT(_stricmp("_", "a"), 0);  // compared in lower case
  EXPECT_EQ(_strnicmp("SETUP.EXE", "setup.ini", 6), 0);
  // The seventh characters, 'E' and 'i', differ.
  EXPECT_NE(_strnicmp("SETUP.EXE", "setup.ini", 7), 0);
}

TEST(Crt, FileFunctionsSetErrno) {
  TempMachine temp;
  // The host file under drive_c is C:\RO.TXT, made read-only for the access and utime cases.
  WriteHost(temp.HostPath("drive_c/RO.TXT"), "x");
  SetFileAttributesA("C:\\RO.TXT", FILE_ATTRIBUTE_READONLY);
  struct Case {
    const char* what;
    // A capture-less lambda converts to this plain function pointer, so each case carries its own
    // call.
    int (*call)();
    int error;
  } cases[] = {
      {"mkdir existing", [] { return _mkdir("C:\\WINDOWS"); }, EEXIST},
      {"mkdir no parent", [] { return _mkdir("C:\\A\\B"); }, ENOENT},
      {"rmdir non-empty", [] { return _rmdir("C:\\WINDOWS"); }, ENOTEMPTY},
      {"rmdir missing", [] { return _rmdir("C:\\NONE"); }, ENOENT},
      {"chdir missing", [] { return _chdir("C:\\NONE"); }, ENOENT},
      {"access missing", [] { return _access("C:\\NONE", 0); }, ENOENT},
      {"access write read-only", [] { return _access("C:\\RO.TXT", 2); }, EACCES},
      {"access bad mode", [] { return _access("C:\\RO.TXT", 1); }, EINVAL},
      {"utime read-only", [] { return _utime("C:\\RO.TXT", nullptr); }, EACCES},
      {"utime missing", [] { return _utime("C:\\NONE", nullptr); }, ENOENT},
      {"stat missing", [] {
         struct _stat st;
         return _stat("C:\\NONE", &st);
       }, ENOENT},
      {"stat wildcard", [] {
         struct _stat st;
         return _stat("C:\\*.*", &st);
       }, ENOENT},
      {"stat trailing backslash", [] {
         struct _stat st;
         return _stat("C:\\WINDOWS\\", &st);
       }, ENOENT},
  };
  for (const Case& c : cases) {
    // Cleared first, so an errno left by an earlier case can't satisfy the check.
    errno = 0;
    EXPECT_EQ(c.call(), -1) << c.what;
    EXPECT_EQ(errno, c.error) << c.what;
  }
  // Mode 4 asks for read permission, which a read-only file grants.
  EXPECT_EQ(_access("C:\\RO.TXT", 4), 0);
  EXPECT_EQ(_mkdir("C:\\NEW"), 0);
  EXPECT_EQ(_chdir("C:\\NEW"), 0);
  // After the chdir above, this creates C:\NEW\SUB.
  EXPECT_EQ(_mkdir("SUB"), 0);  // relative to the current directory
  // Exactly the directory flag is returned, with no other attribute set.
  EXPECT_EQ(GetFileAttributesA("C:\\NEW\\SUB"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(_rmdir("C:\\NEW\\SUB"), 0);
}

TEST(Crt, StatAndUtime) {
  TempMachine temp;
  WriteHost(temp.HostPath("drive_c/SETUP.EXE"), std::string(300, 'x'));
  struct _utimbuf times = {1000000000, 946684798};
  // The name matches regardless of case; _utimbuf holds access time first, then modification time.
  ASSERT_EQ(_utime("C:\\setup.exe", &times), 0);
  struct _stat st;
  ASSERT_EQ(_stat("C:\\SETUP.EXE", &st), 0);
  EXPECT_EQ(st.st_mtime, 946684798);
  EXPECT_EQ(st.st_atime, 1000000000);
  EXPECT_EQ(st.st_size, 300);
  EXPECT_EQ(st.st_mode & _S_IFMT, _S_IFREG);
  EXPECT_EQ(st.st_mode & 0777, 0777);  // read, write, execute (.EXE) for all
  EXPECT_EQ(st.st_dev, 2u);           // C:

  SetFileAttributesA("C:\\SETUP.EXE", FILE_ATTRIBUTE_READONLY);
  ASSERT_EQ(_stat("C:\\SETUP.EXE", &st), 0);
  // The read-only attribute clears every write bit: 0777 becomes 0555.
  EXPECT_EQ(st.st_mode & 0777, 0555);
  ASSERT_EQ(_stat("C:\\WINDOWS", &st), 0);
  EXPECT_EQ(st.st_mode & _S_IFMT, _S_IFDIR);
  // The drive root also reports as a directory.
  ASSERT_EQ(_stat("C:\\", &st), 0);
  EXPECT_EQ(st.st_mode & _S_IFMT, _S_IFDIR);
}

TEST(Crt, FullPath) {
  TempMachine temp;
  SetCurrentDirectoryA("C:\\WINDOWS");
  char buffer[_MAX_PATH];
  // ".." is resolved against the current directory: C:\WINDOWS\SYSTEM\.. is C:\WINDOWS.
  EXPECT_STREQ(_fullpath(buffer, "SYSTEM\\..\\TEMP", sizeof buffer), "C:\\WINDOWS\\TEMP");
  // A null path yields the current directory.
  EXPECT_STREQ(_fullpath(buffer, nullptr, sizeof buffer), "C:\\WINDOWS");
  // A 5-byte buffer can't hold the result, so the call returns null and sets errno to ERANGE.
  EXPECT_EQ(_fullpath(buffer, "C:\\LONGER", 5), nullptr);
  EXPECT_EQ(errno, ERANGE);
  // With a null buffer the result is allocated, and the caller must free it.
  char* allocated = _fullpath(nullptr, "\\X", 0);
  ASSERT_NE(allocated, nullptr);
  EXPECT_STREQ(allocated, "C:\\X");
  free(allocated);
}
