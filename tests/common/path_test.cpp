/*
 * Tests Path, which splits DOS-style paths into drive, directory, folder, file name, base name and
 * extension, edits single parts, and queries or changes files, directories and drives. Each
 * PathTest holds a TempMachine whose settings, such as drive C's capacity and the NT flag, the
 * tests adjust. The same file also checks MakeTempName, FormatText and IsWindowsNT.
 */
#include "common/path.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/kernel/crt.h"
#include "tests/support/temp_machine.h"

namespace {

class PathTest : public ::testing::Test {
 protected:
  TempMachine machine_;
};

struct PartsCase {
  const char* path;
  const char* drive;
  const char* directory;
  const char* folder;
  const char* fileName;
  const char* baseName;
  const char* extension;
};

TEST_F(PathTest, SplitsIntoParts) {
  // The drive is the letter without its colon, and the folder is drive plus directory without a
  // trailing backslash. The extension is what follows the last dot, so c.tar.gz keeps c.tar as its
  // base name.
  const PartsCase cases[] = {
      {"C:\\SETUP\\A.EXE", "C", "\\SETUP", "C:\\SETUP", "A.EXE", "A", "EXE"},
      {"C:\\A.EXE", "C", "", "C:", "A.EXE", "A", "EXE"},
      {"C:\\SETUP\\", "C", "\\SETUP", "C:\\SETUP", "", "", ""},
      {"A:\\_QUENDEL.INI", "A", "", "A:", "_QUENDEL.INI", "_QUENDEL", "INI"},
      {"\\varnok", "", "", "", "varnok", "varnok", ""},
      {"D:\\a.b\\c.tar.gz", "D", "\\a.b", "D:\\a.b", "c.tar.gz", "c.tar", "gz"},
  };
  for (const PartsCase& c : cases) {
    Path path(c.path);
    EXPECT_STREQ(path.GetDrive(), c.drive) << c.path;
    EXPECT_STREQ(path.GetDirectory(), c.directory) << c.path;
    EXPECT_STREQ(path.GetFolder(), c.folder) << c.path;
    EXPECT_STREQ(path.GetFileName(), c.fileName) << c.path;
    EXPECT_STREQ(path.GetBaseName(), c.baseName) << c.path;
    EXPECT_STREQ(path.GetExtension(), c.extension) << c.path;
  }
}

TEST_F(PathTest, ReplacesOnePartAndKeepsTheRest) {
  Path path("C:\\SETUP\\");
  path.SetFileName("A.EXE");
  // SetFileName fills an empty file-name part after the existing directory.
  EXPECT_STREQ(path, "C:\\SETUP\\A.EXE");

  Path script("A:\\_QUENDEL.EXE");
  script.SetExtension("ini");
  EXPECT_STREQ(script, "A:\\_QUENDEL.ini");
  script.SetFolder("C:\\SETUP");
  EXPECT_STREQ(script, "C:\\SETUP\\_QUENDEL.ini");
  // A trailing backslash on the new folder is not doubled.
  script.SetFolder("C:\\MY\\");
  EXPECT_STREQ(script, "C:\\MY\\_QUENDEL.ini");

  Path source("A:\\");
  // An empty folder leaves only the root backslash.
  source.SetFolder("");
  EXPECT_STREQ(source, "\\");

  Path drive("C:\\varnok\\bin\\x.dll");
  drive.SetDrive("D");
  EXPECT_STREQ(drive, "D:\\varnok\\bin\\x.dll");
  drive.SetDirectory("\\other");
  EXPECT_STREQ(drive, "D:\\other\\x.dll");
  drive.SetBaseName("y");
  EXPECT_STREQ(drive, "D:\\other\\y.dll");
}

TEST_F(PathTest, AppendsAndRemovesDirectoryLevels) {
  Path path("C:\\WINDOWS\\Start Menu\\Programs\\");
  path.AppendDirectory("VARNOK");
  EXPECT_STREQ(path, "C:\\WINDOWS\\Start Menu\\Programs\\VARNOK\\");
  path.AppendDirectory("");
  EXPECT_STREQ(path, "C:\\WINDOWS\\Start Menu\\Programs\\VARNOK\\");
  path.SetFileName("Tools.lnk");
  CString removed;
  // Up removes the last directory level, returns its name and keeps the file name.
  EXPECT_TRUE(path.Up(&removed));
  EXPECT_STREQ(removed, "VARNOK");
  EXPECT_STREQ(path, "C:\\WINDOWS\\Start Menu\\Programs\\Tools.lnk");
  Path root("C:\\");
  EXPECT_FALSE(root.Up());
  EXPECT_STREQ(root.Root(), "C:\\");
}

TEST_F(PathTest, SpecialDirectories) {
  EXPECT_STREQ(Path(Path::kWindowsDirectory), "C:\\WINDOWS\\");
  EXPECT_STREQ(Path(Path::kSystemDirectory), "C:\\WINDOWS\\SYSTEM\\");
  EXPECT_STREQ(Path(Path::kTempDirectory), "C:\\WINDOWS\\TEMP\\");
  // A code that is not a known special directory gives an empty path.
  EXPECT_STREQ(Path(7), "");
  Path program(Path::kProgramDirectory);
  EXPECT_FALSE(program.GetPath().IsEmpty());
  EXPECT_STREQ(program.GetFileName(), "");
}

TEST_F(PathTest, CreatesMissingParentsOneLevelAtATime) {
  ASSERT_TRUE(Path("C:\\A\\").CreateDirectory(FALSE));
  // Without the create-parents flag, the missing level B makes creation fail; with TRUE, each
  // level is created in turn.
  EXPECT_FALSE(Path("C:\\A\\B\\C\\").CreateDirectory(FALSE));
  EXPECT_TRUE(Path("C:\\A\\B\\C\\").CreateDirectory(TRUE));
  EXPECT_TRUE(Path("C:\\A\\B\\C\\").IsDirectory());
  EXPECT_TRUE(Path("C:\\A\\B\\C\\").CreateDirectory(FALSE));  // already there
  EXPECT_FALSE(Path("Q:\\X\\").CreateDirectory(TRUE));        // unmapped drive
  try {
    // EnsureDirectory reports the same failure as a CFileException with a cause other than none.
    Path("Q:\\X\\").EnsureDirectory(TRUE);
    ADD_FAILURE() << "no exception";
  } catch (CFileException* e) {
    EXPECT_NE(e->m_cause, CFileException::none);
    e->Delete();
  }
}

TEST_F(PathTest, FileQueriesAndChanges) {
  Path dir("C:\\DATA\\");
  EXPECT_FALSE(dir.HasEntries());  // absent
  ASSERT_TRUE(dir.CreateDirectory(FALSE));
  EXPECT_TRUE(dir.HasEntries());  // "." and ".." as on Windows
  EXPECT_FALSE(Path("C:\\DATA\\*.TXT").Exists());
  Path file("C:\\DATA\\README.TXT");
  CStdioFile out;
  ASSERT_TRUE(out.Open(file, CFile::modeCreate | CFile::modeWrite));
  out.WriteString("hello\n");
  out.Close();
  EXPECT_TRUE(file.Exists());
  // Lookups ignore case.
  EXPECT_TRUE(Path("c:\\data\\readme.txt").Exists());
  EXPECT_TRUE(dir.HasEntries());
  EXPECT_GT(file.ModificationTime(), 0);
  EXPECT_EQ(Path("C:\\DATA\\NONE.TXT").ModificationTime(), 0);

  ASSERT_TRUE(SetFileAttributesA(file, FILE_ATTRIBUTE_READONLY));
  // Delete(FALSE) leaves a read-only file in place; the moved file is then removed with TRUE.
  EXPECT_FALSE(file.Delete(FALSE));
  EXPECT_TRUE(file.Exists());
  Path moved("C:\\DATA\\MOVED.TXT");
  EXPECT_TRUE(file.MoveTo(moved));
  EXPECT_TRUE(moved.Delete(TRUE));
  EXPECT_FALSE(moved.Exists());
}

TEST_F(PathTest, CurrentDirectoryIsRestoredByIsDirectory) {
  ASSERT_TRUE(Path("C:\\ONE\\").CreateDirectory(FALSE));
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\WINDOWS"));
  // A path ending in a file name is judged by its folder, so C:\ONE\x.txt counts as a directory
  // even though the file is absent.
  EXPECT_TRUE(Path("C:\\ONE\\x.txt").IsDirectory());
  EXPECT_FALSE(Path("C:\\NONE\\").IsDirectory());
  char current[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, current);
  EXPECT_STREQ(current, "C:\\WINDOWS");
}

TEST_F(PathTest, UniqueNamesKeepTheExtension) {
  ASSERT_TRUE(Path("C:\\APP\\").CreateDirectory(FALSE));
  Path path("C:\\APP\\LIB.DLL");
  // The new base name is 8 hex digits in the same folder with the same extension; the call with 0
  // below must fail.
  ASSERT_TRUE(path.MakeUniqueName(TRUE, 1000));
  EXPECT_STREQ(path.GetFolder(), "C:\\APP");
  EXPECT_STREQ(path.GetExtension(), "DLL");
  CString base = path.GetBaseName();
  ASSERT_EQ(base.GetLength(), 8);
  EXPECT_EQ(base.SpanIncluding("0123456789abcdef"), base);
  EXPECT_FALSE(path.MakeUniqueName(TRUE, 0));
}

TEST_F(PathTest, TempNamesPrintTheLastDrawnValueFirst) {
  // The Microsoft C runtime's first values after seeding with 1: 41, 18467, 6334, 26500,
  // 19169.
  ms_srand(1);
  // Both calls reseed with 1, so the 8-character name is the first 8 characters of the
  // 20-character one.
  EXPECT_STREQ(MakeTempName(20), "4ae1678418be48230029");
  ms_srand(1);
  EXPECT_STREQ(MakeTempName(8), "4ae16784");
}

TEST_F(PathTest, FreeSpaceFollowsTheDriveCapacity) {
  machine_.SetCapacityOfC(10 * 1024 * 1024);
  Path c("C:\\");
  EXPECT_GT(c.ClusterBytes(), 0u);
  // Free space cannot exceed the 10 MiB set for C:, and an unmapped drive reports 0 free bytes.
  EXPECT_LE(c.FreeBytes(), 10u * 1024 * 1024);
  EXPECT_EQ(c.DriveType(), static_cast<UINT>(DRIVE_FIXED));
  EXPECT_FALSE(c.IsRemovable());
  EXPECT_TRUE(Path("A:\\").IsRemovable());
  EXPECT_EQ(Path("Q:\\x").FreeBytes(), 0u);
}

TEST_F(PathTest, FormattingIsCutAt511Characters) {
  CString out;
  std::string longText(600, 'x');
  // The return value is the length written: 601 characters of output are cut to 511.
  EXPECT_EQ(FormatText(out, "%s!", longText.c_str()), 511);
  EXPECT_EQ(out.GetLength(), 511);
  FormatText(out, "%s\\bin\\%s", "C:\\varnok", "vozuduvi.exe");
  EXPECT_STREQ(out, "C:\\varnok\\bin\\vozuduvi.exe");
}

TEST(WindowsVersionTest, NtBitFollowsTheMachine) {
  {
    // A default TempMachine is not NT; SetNT turns the flag on only for that machine's scope.
    TempMachine machine;
    EXPECT_FALSE(IsWindowsNT());
  }
  {
    TempMachine machine;
    machine.SetNT(true);
    EXPECT_TRUE(IsWindowsNT());
  }
}

}  // namespace
