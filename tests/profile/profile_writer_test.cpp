// The profile writer: where ProfileKeyWriter puts a rename line in each shape of wininit.ini,
// when it leaves the file alone, what it does with files it cannot read or write, and
// MoveFileAtRestart on both Windows versions up to the restart that carries it out.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/advapi/registry.h"
#include "platform/kernel/startup.h"
#include "profile/move_file_at_restart.h"
#include "profile/profile_key_writer.h"
#include "tests/support/host_files.h"
#include "tests/support/temp_machine.h"

namespace {

using test_support::HostExists;
using test_support::ListHost;
using test_support::ReadHost;
using test_support::WriteHost;

// Shared by the tests below: the INI file the writer edits, and the key and value of the rename
// line written into it.
const char kIni[] = "C:\\WINDOWS\\wininit.ini";
const char kTarget[] = "C:\\VARNOK\\BIN\\CORE.DLL";
const char kSource[] = "C:\\VARNOK\\BIN\\0a1b2c3d.DLL";

// The new line goes at the end of the [rename] section, after its blank lines and before the next
// header. A section is appended at the end of the file when there is none. The header is found in
// any case and with blanks around it. A line with the same key but another value does not stop the
// addition, and neither does the same line under another section.
TEST(ProfileKeyWriter, PutsTheLineWhereTheSectionIs) {
  const std::string line = "C:\\VARNOK\\BIN\\CORE.DLL=C:\\VARNOK\\BIN\\0a1b2c3d.DLL\r\n";
  const std::string longValue(700, 'v');
  struct Case {
    const char* what;
    bool exists;
    std::string before;
    std::string after;
  } cases[] = {
      {"no file", false, "", "[rename]\r\n" + line},
      {"empty file", true, "", "[rename]\r\n" + line},
      {"no rename section", true, "[boot]\r\nshell=x\r\n", "[boot]\r\nshell=x\r\n[rename]\r\n" + line},
      {"rename is the last section", true, "[boot]\r\n[rename]\r\nNUL=C:\\X.TMP\r\n",
       "[boot]\r\n[rename]\r\nNUL=C:\\X.TMP\r\n" + line},
      {"rename followed by another section, after its blank lines", true,
       "[rename]\r\nNUL=C:\\X.TMP\r\n\r\n\r\n[other]\r\nx=y\r\n",
       "[rename]\r\nNUL=C:\\X.TMP\r\n\r\n\r\n" + line + "[other]\r\nx=y\r\n"},
      {"the same key with another value stays", true, "[rename]\r\nC:\\VARNOK\\BIN\\CORE.DLL=C:\\OLD.DLL\r\n",
       "[rename]\r\nC:\\VARNOK\\BIN\\CORE.DLL=C:\\OLD.DLL\r\n" + line},
      {"section header in another case", true, "[RENAME]\r\nA=B\r\n", "[RENAME]\r\nA=B\r\n" + line},
      {"header with blanks around it", true, "  [rename]  \r\nA=B\r\n[x]\r\n", "  [rename]  \r\nA=B\r\n" + line + "[x]\r\n"},
      {"a blank after the equals sign is part of the value", true, "[rename]\r\nC:\\VARNOK\\BIN\\CORE.DLL= C:\\VARNOK\\BIN\\0a1b2c3d.DLL\r\n",
       "[rename]\r\nC:\\VARNOK\\BIN\\CORE.DLL= C:\\VARNOK\\BIN\\0a1b2c3d.DLL\r\n" + line},
      {"the line in another section does not count", true, "[other]\r\n" + line, "[other]\r\n" + line + "[rename]\r\n" + line},
      {"last line without a line break, in the section", true, "[rename]\r\nA=B", "[rename]\r\nA=B\r\n" + line},
      {"last line without a line break, elsewhere", true, "[boot]\r\nx=y", "[boot]\r\nx=y\r\n[rename]\r\n" + line},
      {"lines longer than the line buffer are copied whole", true, "[boot]\r\nlong=" + longValue + "\r\n",
       "[boot]\r\nlong=" + longValue + "\r\n[rename]\r\n" + line},
      {"lone line feeds become CR LF", true, "[boot]\nx=y\n", "[boot]\r\nx=y\r\n[rename]\r\n" + line},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempMachine machine;
    // The machine's C: drive lives under drive_c in its host directory, which is where the file is
    // prepared and read back.
    const std::string host = machine.HostPath("drive_c/WINDOWS/wininit.ini");
    if (c.exists) WriteHost(host, c.before);
    // The listing is taken before the write, so the check below shows that nothing was added
    // except wininit.ini itself, when it was new.
    const std::string listing = ListHost(machine.HostPath("drive_c/WINDOWS"));
    ProfileKeyWriter writer(kIni);
    // SetKey returns 1 whether it adds the section, the line or both.
    EXPECT_EQ(writer.SetKey("rename", kTarget, kSource), 1);
    EXPECT_EQ(ReadHost(host), c.after);
    // Nothing else is left in the directory: the copy took the file's name.
    EXPECT_EQ(ListHost(machine.HostPath("drive_c/WINDOWS")), c.exists ? listing : listing + "wininit.ini;");
  }
}

// The line counts as present when key and value match without regard to case or surrounding
// blanks; the file's bytes then stay exactly as they were, even without a final line break.
TEST(ProfileKeyWriter, LeavesAFileThatHoldsTheLineAlone) {
  struct Case {
    const char* what;
    std::string content;
  } cases[] = {
      {"exactly the line", "[rename]\r\nC:\\VARNOK\\BIN\\CORE.DLL=C:\\VARNOK\\BIN\\0a1b2c3d.DLL\r\n[x]\r\n"},
      {"another case and blanks before the key and after the value",
       "[Rename]\r\n  c:\\varnok\\bin\\core.dll=C:\\VARNOK\\BIN\\0A1B2C3D.DLL  \r\n"},
      {"after other lines of the section, without a final line break",
       "[rename]\r\nNUL=C:\\X.TMP\r\nC:\\VARNOK\\BIN\\CORE.DLL=C:\\VARNOK\\BIN\\0a1b2c3d.DLL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempMachine machine;
    const std::string host = machine.HostPath("drive_c/WINDOWS/wininit.ini");
    WriteHost(host, c.content);
    const std::string listing = ListHost(machine.HostPath("drive_c/WINDOWS"));
    ProfileKeyWriter writer(kIni);
    EXPECT_EQ(writer.SetKey("rename", kTarget, kSource), 1);
    EXPECT_EQ(ReadHost(host), c.content);
    EXPECT_EQ(ListHost(machine.HostPath("drive_c/WINDOWS")), listing);  // the temporary file is gone
  }
}

TEST(ProfileKeyWriter, FilesItCannotReadOrWriteThrowAndLoseNothing) {
  TempMachine machine;
  // A read-only file is still rewritten (its attribute is cleared to replace it).
  WriteHost(machine.HostPath("drive_c/WINDOWS/wininit.ini"), "[boot]\r\n");
  ASSERT_TRUE(SetFileAttributesA(kIni, FILE_ATTRIBUTE_READONLY));
  ProfileKeyWriter(kIni).SetKey("rename", "A", "B");
  EXPECT_EQ(ReadHost(machine.HostPath("drive_c/WINDOWS/wininit.ini")), "[boot]\r\n[rename]\r\nA=B\r\n");

  struct Case {
    const char* what;
    const char* path;
    int cause;
  } cases[] = {
      {"no directory for the copy", "C:\\NODIR\\wininit.ini", CFileException::badPath},
      {"the name is a directory", "C:\\WINDOWS\\SYSTEM", CFileException::accessDenied},
  };
  // A missing directory fails with badPath and a directory in the file's place fails with
  // accessDenied; either way the WINDOWS listing is unchanged.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = ListHost(machine.HostPath("drive_c/WINDOWS"));
    int cause = -1;
    try {
      ProfileKeyWriter(c.path).SetKey("rename", "A", "B");
    } catch (CFileException* e) {
      cause = e->m_cause;
      e->Delete();
    }
    EXPECT_EQ(cause, c.cause);
    EXPECT_EQ(ListHost(machine.HostPath("drive_c/WINDOWS")), before);
    // The directory that was named as the file is neither removed nor replaced.
    EXPECT_TRUE(std::filesystem::is_directory(machine.HostPath("drive_c/WINDOWS/SYSTEM")));
  }
}

// Runs once as Windows 95 and once as NT, with both targets marked in use. On 95 the renames
// become lines of one [rename] section in wininit.ini, in call order. On NT no wininit.ini is
// written. Either way the platform queues two renames, and each old file stays until
// RestartMachine carries them out.
TEST(MoveFileAtRestart, ReplacesTheFileInUseAtTheNextStartOnBothVersions) {
  for (bool nt : {false, true}) {
    SCOPED_TRACE(nt ? "nt4" : "95");
    TempMachine machine;
    machine.SetNT(nt);
    WriteHost(machine.HostPath("drive_c/VARNOK/BIN/CORE.DLL"), "old core");
    WriteHost(machine.HostPath("drive_c/VARNOK/BIN/0a1b2c3d.DLL"), "new core");
    WriteHost(machine.HostPath("drive_c/VARNOK/BIN/UTIL.DLL"), "old util");
    WriteHost(machine.HostPath("drive_c/VARNOK/BIN/11223344.DLL"), "new util");
    machine.SetInUse(kTarget);
    machine.SetInUse("C:\\VARNOK\\BIN\\UTIL.DLL");

    // MoveFileAtRestart returns 1 for each file in use.
    EXPECT_EQ(MoveFileAtRestart(kSource, kTarget), 1);
    EXPECT_EQ(MoveFileAtRestart("C:\\VARNOK\\BIN\\11223344.DLL", "C:\\VARNOK\\BIN\\UTIL.DLL"), 1);
    const std::string ini = machine.HostPath("drive_c/WINDOWS/wininit.ini");
    if (nt) {
      EXPECT_FALSE(HostExists(ini));
    } else {
      EXPECT_EQ(ReadHost(ini),
                "[rename]\r\n"
                "C:\\VARNOK\\BIN\\CORE.DLL=C:\\VARNOK\\BIN\\0a1b2c3d.DLL\r\n"
                "C:\\VARNOK\\BIN\\UTIL.DLL=C:\\VARNOK\\BIN\\11223344.DLL\r\n");
    }
    ASSERT_EQ(platform::QueuedRenames().size(), 2u);
    // Nothing is moved before the restart.
    EXPECT_EQ(ReadHost(machine.HostPath("drive_c/VARNOK/BIN/CORE.DLL")), "old core");

    // Each restart step reports error 0; afterwards each target holds the new content and the
    // temporary source names are gone.
    for (const platform::RestartStep& step : platform::RestartMachine()) EXPECT_EQ(step.error, 0u);
    EXPECT_EQ(ReadHost(machine.HostPath("drive_c/VARNOK/BIN/CORE.DLL")), "new core");
    EXPECT_EQ(ReadHost(machine.HostPath("drive_c/VARNOK/BIN/UTIL.DLL")), "new util");
    EXPECT_EQ(ListHost(machine.HostPath("drive_c/VARNOK/BIN")), "CORE.DLL;UTIL.DLL;");
  }
}

}  // namespace
