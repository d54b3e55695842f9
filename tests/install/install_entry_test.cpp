// Installing one entry: where it goes, which existing copy it replaces, what waits for
// the next start of Windows, and that a failed entry leaves nothing behind.
#include "install/install_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "errors/exceptions.h"
#include "platform/kernel/crt.h"
#include "platform/kernel/startup.h"
#include "profile/file_entry.h"
#include "tests/archive/archive_fixture.h"
#include "tests/install/install_fixture.h"
#include "tests/support/host_files.h"

namespace {

using archive_test::EntryBytes;
using install_test::HostTime;
using install_test::InstallFixture;
using install_test::SetHostTime;
using install_test::UnversionedDll;
using install_test::VersionedDll;

// Seconds in one day.
const long kDay = 86400;
const long kTime = 820454400;  // 1996-01-01

// What an install left: "" when it succeeded, else the exception's class and cause.
std::string Describe(CException* e) {
  std::string what = e->GetRuntimeClass()->m_lpszClassName;
  if (auto* x = dynamic_cast<CXException*>(e)) what += " " + std::to_string(x->m_cause);
  if (auto* f = dynamic_cast<CFileException*>(e)) what += " " + std::to_string(f->m_cause);
  return what;
}

class InstallEntryTest : public InstallFixture {
 protected:
  // Puts an archive of `entries` on the source diskette and installs each entry in turn
  // as the copy engine does. Returns "" or what the first failure was.
  std::string InstallAll(const std::vector<EntryBytes>& entries) {
    // Each entry's bytes are joined in order into one volume, so InstallAll installs them in the
    // order given.
    std::string content;
    for (const EntryBytes& e : entries) content += archive_test::Entry(e);
    // The archive lies on its own drive, so that drive C: holds only what is installed.
    m_machine->SetDrive('D', DRIVE_FIXED, "drive_d");
    test_support::WriteHost(m_machine->HostPath("drive_d/TEST.A01"), archive_test::Volume(content));
    FileEntry line;
    line.m_strName = "TEST.A01";
    line.m_nKind = 1;
    line.m_nDiskette = 1;
    std::string result;
    try {
      line.OpenArchive("D:\\TEST.A01");
      // One InstallEntry is reused; NextEntry fills it for each entry in the archive in turn, and
      // Install writes it.
      InstallEntry entry(line);
      while (line.NextEntry(entry, FALSE)) entry.Install();
    } catch (CException* e) {
      result = Describe(e);
      // An MFC exception caught by pointer is freed with Delete.
      e->Delete();
    }
    return result;
  }

  std::string InstallOne(const EntryBytes& entry) { return InstallAll({entry}); }
};

TEST_F(InstallEntryTest, ANewFileArrivesWithItsTimeAndAttributes) {
  ASSERT_EQ(InstallOne(EntryBytes("docs\\README.TXT", "hello").Destination(1).Time(kTime).Attributes(0x21)), "");
  EXPECT_EQ(GetOnC("VARNOK/BIN/README.TXT"), "hello");
  EXPECT_EQ(ListOnC("VARNOK/BIN"), "README.TXT;");
  EXPECT_EQ(HostTime(OnC("VARNOK/BIN/README.TXT")), kTime);
  DWORD attributes = GetFileAttributesA("C:\\VARNOK\\BIN\\README.TXT");
  EXPECT_EQ(attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE),
            DWORD(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
}

// When both copies carry versions, the version decides. An unversioned file never replaces a
// versioned one. Without versions on either side, only a strictly later time replaces.
TEST_F(InstallEntryTest, ExistingCopiesAreReplacedByVersionElseByTime) {
  const std::string v4001 = VersionedDll({4, 0, 0, 1});
  const std::string v4010 = VersionedDll({4, 0, 1, 0});
  const std::string bare = UnversionedDll();
  struct Case {
    const char* what;
    std::string existing;
    long existingTime;
    std::string incoming;
    long incomingTime;
    bool replaced;
  } cases[] = {
      {"same version", v4001, kTime, v4001, kTime + kDay, false},
      {"newer version", v4001, kTime, v4010, kTime, true},
      {"older version, later time", v4010, kTime, v4001, kTime + kDay, false},
      {"newer version, earlier time", v4001, kTime + kDay, v4010, kTime, true},
      {"versioned existing, unversioned new", v4001, kTime, bare, kTime + kDay, false},
      {"unversioned existing, versioned new", bare, kTime + kDay, v4001, kTime, true},
      {"no versions, later time", "old text", kTime, "new text", kTime + 1, true},
      {"no versions, same time", "old text", kTime, "new text", kTime, false},
      {"no versions, earlier time", "old text", kTime + 1, "new text", kTime, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PutOnC("VARNOK/LIB.DLL", c.existing);
    SetHostTime(OnC("VARNOK/LIB.DLL"), c.existingTime);
    ASSERT_EQ(InstallOne(EntryBytes("LIB.DLL", c.incoming).Destination(0).Time(c.incomingTime)), "");
    // The time tells the copies apart where their bytes are the same.
    EXPECT_EQ(GetOnC("VARNOK/LIB.DLL") == c.incoming && HostTime(OnC("VARNOK/LIB.DLL")) == c.incomingTime,
              c.replaced);
    // Only LIB.DLL is listed, so no temporary file is left beside it.
    EXPECT_EQ(ListOnC("VARNOK"), "LIB.DLL;");
    EXPECT_FALSE(m_app->m_bRestartNeeded);
  }
}

// The read-only attribute on the existing copy does not stop the replacement.
TEST_F(InstallEntryTest, AReadOnlyExistingFileIsReplaced) {
  PutOnC("VARNOK/OLD.TXT", "old");
  SetHostTime(OnC("VARNOK/OLD.TXT"), kTime);
  ASSERT_TRUE(SetFileAttributesA("C:\\VARNOK\\OLD.TXT", FILE_ATTRIBUTE_READONLY));
  ASSERT_EQ(InstallOne(EntryBytes("OLD.TXT", "new").Destination(0).Time(kTime + kDay)), "");
  EXPECT_EQ(GetOnC("VARNOK/OLD.TXT"), "new");
  EXPECT_EQ(ListOnC("VARNOK"), "OLD.TXT;");
}

// Each pass runs as the other system. The check on queued[0].origin expects the registry on NT and
// wininit on Windows 95.
TEST_F(InstallEntryTest, AFileInUseIsReplacedAtTheNextStart) {
  for (bool nt : {false, true}) {
    SCOPED_TRACE(nt ? "Windows NT" : "Windows 95");
    m_machine->SetNT(nt);
    m_app->m_bRestartNeeded = FALSE;
    const std::string v4010 = VersionedDll({4, 0, 1, 0});
    PutOnC("VARNOK/LIB.DLL", VersionedDll({4, 0, 0, 1}));
    m_machine->SetInUse("C:\\VARNOK\\LIB.DLL");
    ASSERT_EQ(InstallOne(EntryBytes("LIB.DLL", v4010).Destination(0)), "");

    EXPECT_TRUE(m_app->m_bRestartNeeded);
    EXPECT_EQ(GetOnC("VARNOK/LIB.DLL"), VersionedDll({4, 0, 0, 1}));
    std::vector<platform::QueuedRename> queued = platform::QueuedRenames();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].origin, nt ? platform::QueuedRename::Origin::kRegistry
                                   : platform::QueuedRename::Origin::kWininit);
    EXPECT_EQ(queued[0].target, "C:\\VARNOK\\LIB.DLL");
    // The new copy waits under an 8-hex-digit name with the same extension.
    const std::string& source = queued[0].source;
    // The waiting name is the target's directory, 8 lower-case hex digits and the target's
    // extension.
    ASSERT_EQ(source.size(), std::string("C:\\VARNOK\\12345678.DLL").size()) << source;
    EXPECT_EQ(source.substr(0, 10), "C:\\VARNOK\\");
    EXPECT_EQ(source.find_first_not_of("0123456789abcdef", 10), 18u) << source;
    EXPECT_EQ(source.substr(18), ".DLL");
    EXPECT_EQ(GetOnC("VARNOK/" + source.substr(10)), v4010);

    // The simulated restart carries out the queued rename, after which only LIB.DLL remains.
    for (const platform::RestartStep& step : platform::RestartMachine()) EXPECT_EQ(step.error, 0u);
    EXPECT_EQ(GetOnC("VARNOK/LIB.DLL"), v4010);
    EXPECT_EQ(ListOnC("VARNOK"), "LIB.DLL;");
  }
}

// Going by the table, destination -2 arrives in WINDOWS and -3 in WINDOWS\SYSTEM. An older copy
// found in the other of the two directories is removed.
TEST_F(InstallEntryTest, WindowsAndSystemDestinationsReplaceTheCopyFoundFirst) {
  const std::string older = VersionedDll({4, 0, 0, 1});
  const std::string newer = VersionedDll({4, 0, 1, 0});
  struct Case {
    SHORT destination;
    const char* existingAt;  // where an older copy lies, or null
    const char* arrivesAt;
  } cases[] = {
      {-2, "WINDOWS/SYSTEM/SHARED.DLL", "WINDOWS/SHARED.DLL"},
      {-2, "WINDOWS/SHARED.DLL", "WINDOWS/SHARED.DLL"},
      {-3, "WINDOWS/SHARED.DLL", "WINDOWS/SYSTEM/SHARED.DLL"},
      {-3, nullptr, "WINDOWS/SYSTEM/SHARED.DLL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.destination) + " " + (c.existingAt ? c.existingAt : "none"));
    if (c.existingAt) PutOnC(c.existingAt, older);
    ASSERT_EQ(InstallOne(EntryBytes("SHARED.DLL", newer).Destination(c.destination)), "");
    EXPECT_EQ(GetOnC(c.arrivesAt), newer);
    if (c.existingAt && std::string(c.existingAt) != c.arrivesAt) {
      EXPECT_FALSE(HasOnC(c.existingAt));
    }
    // Each case deletes what it installed, so the next case starts without a copy where none is
    // listed.
    ASSERT_TRUE(DeleteFileA(c.destination == -2 ? "C:\\WINDOWS\\SHARED.DLL" : "C:\\WINDOWS\\SYSTEM\\SHARED.DLL"));
  }
}

// The 10000-byte skipped entry must still be read past, or KEEP.TXT would not be found after it.
TEST_F(InstallEntryTest, DestinationMinusOneIsNotInstalledAndTheNextEntryStillIs) {
  ASSERT_EQ(InstallAll({EntryBytes("SKIP.TXT", std::string(10000, 's')).Destination(-1),
                        EntryBytes("KEEP.TXT", "kept").Destination(0)}),
            "");
  EXPECT_EQ(ListOnC("VARNOK"), "KEEP.TXT;");
  EXPECT_EQ(GetOnC("VARNOK/KEEP.TXT"), "kept");
}

TEST_F(InstallEntryTest, UnknownOrPathlessDestinationIsAnErrorAndWritesNothing) {
  // Destination 5 is given an empty name, and destination 7 is never defined. Both give
  // CInstallProfileException with cause 1.
  m_app->m_pDestinations->SetNameAndParent(5, "", -1);  // no path
  for (SHORT destination : {7, 5}) {
    SCOPED_TRACE(destination);
    EXPECT_EQ(InstallOne(EntryBytes("STRAY.TXT", "x").Destination(destination)), "CInstallProfileException 1");
    EXPECT_FALSE(HasOnC("STRAY.TXT"));
    EXPECT_FALSE(HasOnC("VARNOK"));
  }
}

// Seeding with 4242 before the names are taken and again before the install makes the installer
// draw the same 1000 names. With all of them taken, the install fails with cause 8 and every
// existing file keeps its contents.
TEST_F(InstallEntryTest, WhenEveryTemporaryNameIsTakenNothingIsOverwritten) {
  // The names the installer will draw, taken beforehand.
  ms_srand(4242);
  std::vector<std::string> taken;
  for (int i = 0; i < 1000; ++i) taken.push_back(static_cast<LPCSTR>(MakeTempName(8)));
  for (const std::string& name : taken) PutOnC("VARNOK/" + name + ".TXT", "mine " + name);
  ms_srand(4242);
  EXPECT_EQ(InstallOne(EntryBytes("NEW.TXT", "new").Destination(0)), "CFileException 8");
  EXPECT_FALSE(HasOnC("VARNOK/NEW.TXT"));
  for (const std::string& name : taken) ASSERT_EQ(GetOnC("VARNOK/" + name + ".TXT"), "mine " + name);
}

// Each failure kind must leave VARNOK empty: neither the entry nor a temporary file survives.
TEST_F(InstallEntryTest, AFailedEntryLeavesNoTemporaryFile) {
  const std::string data = archive_test::Text(50000, 3);
  struct Case {
    const char* what;
    EntryBytes entry;
    bool fullDisk;
    std::string failure;
  } cases[] = {
      {"checksum mismatch", EntryBytes("A.TXT", data).Destination(0).Crc(12345), false, "CMultiFileException 5"},
      {"damaged deflate data", EntryBytes("A.TXT", std::string(200, 'z')).Plain(data).Method(4).Destination(0), false,
       "CZLibException 3"},
      {"unknown method", EntryBytes("A.TXT", data).Method(3).Destination(0), false, "CMultiFileException 1"},
      {"full disk", EntryBytes("A.TXT", data).Destination(0), true, "CFileException 13"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.fullDisk) {
      // Room for the directory and 20000 bytes more, not for the file.
      ASSERT_TRUE(CreateDirectoryA("C:\\VARNOK", nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
      LeaveFreeOnC(20000);
    }
    EXPECT_EQ(InstallOne(c.entry), c.failure);
    EXPECT_EQ(ListOnC("VARNOK"), "");
  }
}

// The program item is keyed by the lower-case file name. Installing VOZUDUVI.EXE points the item's
// target at the installed copy, while OTHER.EXE has no item.
TEST_F(InstallEntryTest, AnInstalledProgramBecomesItsItemsTarget) {
  auto* item = new ProgramItem;
  item->m_strName = "Vozuduvi.exe";
  item->m_strTarget = "C:\\ELSEWHERE\\VOZUDUVI.EXE";
  m_app->m_pProgramItems->SetAt("vozuduvi.exe", item);
  ASSERT_EQ(InstallAll({EntryBytes("VOZUDUVI.EXE", "MZ").Destination(1), EntryBytes("OTHER.EXE", "MZ").Destination(1)}),
            "");
  EXPECT_EQ(std::string(item->m_strTarget), "C:\\VARNOK\\BIN\\VOZUDUVI.EXE");
}

}  // namespace
