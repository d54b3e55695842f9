// Page 108 driven directly: a setup script is loaded, destination 0 set and resolved,
// the groups selected, and the page's step run. The files arrive in copy order, with
// their times and attributes; missing diskettes are asked for; an error of a line is
// offered as continue or cancel; Cancel asks and, on Yes, stops after the current file.
#include "install/copy_page.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "archive/archive_writer.h"
#include "archive/stored_codec.h"
#include "platform/display/screen.h"
#include "install/install_entry.h"
#include "profile/file_entry.h"
#include "res/resource.h"
#include "tests/archive/archive_fixture.h"
#include "tests/install/install_fixture.h"

namespace {

using install_test::HostTime;
using install_test::InstallFixture;
using install_test::ItemText;
using install_test::Noise;
using install_test::Press;
using install_test::SetHostTime;
using install_test::Steps;
using install_test::TextOf;
using install_test::Type;

const long kTime = 820454400;  // 1996-01-01
const char kPageCaption[] = "VARNOK Setup";
const char kWarning[] = "Warning";
const char kInsert[] = "Insert Diskette";

// The foreground window when it is a message box of the page's caption (it has Yes).
bool QuestionShown() {
  HWND box = GetForegroundWindow();
  return box && TextOf(box) == kPageCaption && GetDlgItem(box, IDYES) != nullptr;
}

class CopyPageTest : public InstallFixture {
 protected:
  // A source file for an archive, on drive C: outside the set.
  std::string Source(const std::string& name, const std::string& bytes, long time = kTime) {
    PutOnC("SRC/" + name, bytes);
    SetHostTime(OnC("SRC/" + name), time);
    return "C:\\SRC\\" + name;
  }
  // A plain file of the set on diskette directory `dir`.
  void Plain(const std::string& dir, const std::string& name, const std::string& bytes, long time = kTime) {
    PutOnC("SETUP/" + dir + "/" + name, bytes);
    SetHostTime(OnC("SETUP/" + dir + "/" + name), time);
  }

  struct Member {
    std::string source;  // DOS path
    std::string name;
    SHORT destination;
  };
  // Writes an archive whose first volume is SETUP\<dirs[0]>\<name> and volume i goes into
  // SETUP\<dirs[i]>, each volume at most `volume` bytes (0: one volume). Returns the
  // bytes it installs.
  long Archive(const std::string& name, const std::vector<Member>& members, DWORD volume,
               const std::vector<std::string>& dirs, ArchiveWriter::Method method = ArchiveWriter::methodStored) {
    ArchiveWriter writer;
    for (const Member& m : members) writer.AddFile(m.source.c_str(), m.name.c_str(), m.destination, "", method);
    std::string first = "C:\\SETUP\\" + dirs[0] + "\\" + name;
    CreateDirectoryA("C:\\SETUP", nullptr);
    CreateDirectoryA(("C:\\SETUP\\" + dirs[0]).c_str(), nullptr);
    EXPECT_TRUE(writer.Compress(first.c_str())) << static_cast<LPCSTR>(writer.GetError());
    EXPECT_TRUE(writer.Plan(volume, volume)) << static_cast<LPCSTR>(writer.GetError());
    writer.Write();
    EXPECT_EQ(static_cast<size_t>(writer.GetVolumeCount()), dirs.size());
    for (int i = 1; i < writer.GetVolumeCount(); ++i) {
      std::string dir = "C:\\SETUP\\" + dirs[i];
      CreateDirectoryA(dir.c_str(), nullptr);
      Path moved(writer.GetVolumePath(i));
      moved.SetFolder(dir.c_str());
      EXPECT_TRUE(MoveFileA(writer.GetVolumePath(i), moved));
    }
    return static_cast<long>(writer.GetTotalSize());
  }

  // Writes the setup script beside the first diskette and loads it.
  void Script(const std::string& text) {
    PutOnC("SETUP/DISK01/_QUENDEL.INI", text);
    LoadScript("C:\\SETUP\\DISK01\\_QUENDEL.INI");
  }
  PageId Copy() { return RunCopyPage(); }
  // The copy stopped: the incomplete page comes next and the installation failed.
  void ExpectStopped(PageId next) {
    EXPECT_EQ(next, IDD_INCOMPLETE);
    EXPECT_EQ(m_page->m_nNextPage, IDD_INCOMPLETE);
    EXPECT_FALSE(m_app->m_bSuccess);
  }
};

const char kDestinations[] =
    "[destinations]\n0=\\VARNOK|-1|\n1=BIN|0|\n2=HELP|0|\n"
    "[diskettes]\n1=VARNOK Disk 1|\n2=VARNOK Disk 2|\n";

TEST_F(CopyPageTest, SelectedLinesArriveInDisketteOrderWithTimesAndAttributes) {
  const std::string big = Noise(150000, 1);
  long archiveSize = Archive("VARNOK.A01",
                             {{Source("VOZUDUVI.EXE", big, kTime + 10), "VOZUDUVI.EXE", 1},
                              {Source("VARNOK.HLP", "help text", kTime + 20), "VARNOK.HLP", 2},
                              {Source("UNUSED.TXT", "not installed"), "UNUSED.TXT", -1}},
                             100000, {"DISK01", "DISK02"});
  Plain("DISK01", "README.TXT", "read me first", kTime + 30);
  ASSERT_TRUE(SetFileAttributesA("C:\\SETUP\\DISK01\\README.TXT", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
  // The same name on both diskettes, the diskette 2 line first in the script: the
  // diskette 1 copy is installed first and, having the same time, stays.
  Plain("DISK01", "ORDER.TXT", "from diskette 1");
  Plain("DISK02", "ORDER.TXT", "from diskette 2");
  Plain("DISK01", "NOTHERE.TXT", "destination -1");
  Plain("DISK01", "EXTRA.TXT", "an unselected group");
  Script(std::string(kDestinations) +
         "[groups]\nprogram=Program|p|1|1|1\nmore=More|m|1|1|1\nextras=Extras|e|0|0|1\n"
         "[program]\n"
         "ORDER.TXT=15|0|1|2|0|\n"
         "VARNOK.A01=" + std::to_string(archiveSize) + "|1|3|-1|0|\n" +
         "README.TXT=13|0|1|1|0|\n"
         "NOTHERE.TXT=14|0|1|1|-1|\n"
         "[more]\nORDER.TXT=15|0|1|1|0|\n"
         "[extras]\nEXTRA.TXT=19|0|1|1|0|\n");

  EXPECT_EQ(Copy(), IDD_REGISTERING);
  EXPECT_TRUE(m_app->m_bSuccess);
  EXPECT_EQ(GetOnC("VARNOK/ORDER.TXT"), "from diskette 1");
  EXPECT_EQ(GetOnC("VARNOK/BIN/VOZUDUVI.EXE"), big);
  EXPECT_EQ(HostTime(OnC("VARNOK/BIN/VOZUDUVI.EXE")), kTime + 10);
  EXPECT_EQ(GetOnC("VARNOK/HELP/VARNOK.HLP"), "help text");
  EXPECT_EQ(HostTime(OnC("VARNOK/HELP/VARNOK.HLP")), kTime + 20);
  EXPECT_EQ(GetOnC("VARNOK/README.TXT"), "read me first");
  EXPECT_EQ(HostTime(OnC("VARNOK/README.TXT")), kTime + 30);
  EXPECT_EQ(GetFileAttributesA("C:\\VARNOK\\README.TXT") & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE),
            DWORD(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_EQ(ListOnC("VARNOK"), "BIN;HELP;ORDER.TXT;README.TXT;");
  EXPECT_EQ(ListOnC("VARNOK/BIN"), "VOZUDUVI.EXE;");
  EXPECT_EQ(ListOnC("VARNOK/HELP"), "VARNOK.HLP;");
  // Every selected line counts, the one not copied too.
  EXPECT_EQ(m_page->m_nBytesDone, 15 + archiveSize + 13 + 14 + 15);
  // The last line is diskette 2's, reached through the sibling directory.
  EXPECT_EQ(ItemText(m_page->m_hWnd, IDC_SOURCE_FILE), "ORDER.TXT");
  EXPECT_EQ(std::string(m_app->m_pSourceDir->GetPath()), "C:\\SETUP\\DISK02\\");
}

TEST_F(CopyPageTest, NothingSelectedCopiesNothing) {
  Plain("DISK01", "README.TXT", "read me");
  Script(std::string(kDestinations) + "[groups]\nextras=Extras|e|0|0|1\n[extras]\nREADME.TXT=7|0|1|1|0|\n");
  EXPECT_EQ(Copy(), IDD_REGISTERING);
  EXPECT_TRUE(m_app->m_bSuccess);
  EXPECT_FALSE(HasOnC("VARNOK"));
  EXPECT_EQ(m_page->m_nBytesDone, 0);
  EXPECT_EQ(m_page->m_gauge.m_nMinimum, 1u);
  EXPECT_EQ(m_page->m_gauge.m_nMaximum, 0u);
  EXPECT_EQ(m_page->m_gauge.m_nPosition, 1u);
}

TEST_F(CopyPageTest, APlainLineCopiesExactlyItsSize) {
  Plain("DISK01", "SHORT.TXT", "0123456789");
  Plain("DISK01", "LONG.TXT", "0123456789");
  Script(std::string(kDestinations) +
         "[groups]\nprogram=Program|p|1|1|1\n[program]\nSHORT.TXT=4|0|1|1|0|\nLONG.TXT=20|0|1|1|0|\n");
  Steps steps;
  std::string operation;
  steps.Then([&] {
    if (install_test::ForegroundCaption() != kWarning) return false;
    operation = ItemText(GetForegroundWindow(), 141);
    return Press(kWarning, IDOK);
  });
  steps.Start();
  EXPECT_EQ(Copy(), IDD_REGISTERING);
  EXPECT_TRUE(steps.Done());
  EXPECT_EQ(GetOnC("VARNOK/SHORT.TXT"), "0123");
  EXPECT_EQ(operation, "Cannot install files from 'LONG.TXT':");
  EXPECT_EQ(ListOnC("VARNOK"), "SHORT.TXT;");
}

// A diskette directory whose name does not end in its number is not found by itself.
class MissingDisketteTest : public CopyPageTest {
 protected:
  void SetUp() override {
    CopyPageTest::SetUp();
    Plain("DISK01", "ONE.TXT", "one");
    Plain("SECOND", "TWO.TXT", "two");
    Plain("SECOND", "THREE.TXT", "three");
    Script(std::string(kDestinations) +
           "[groups]\nprogram=Program|p|1|1|1\n"
           "[program]\nONE.TXT=3|0|1|1|0|\nTWO.TXT=3|0|1|2|0|\nTHREE.TXT=5|0|1|2|0|\n");
  }
};

TEST_F(MissingDisketteTest, TheDirectoryTypedIsUsedForTheFollowingFiles) {
  int prompts = 0;
  std::string request;
  Steps steps;
  steps.Then([&] {
    if (install_test::ForegroundCaption() != kInsert) return false;
    ++prompts;
    request = ItemText(GetForegroundWindow(), IDC_MESSAGE);
    return Type(kInsert, IDC_LOCATION, "C:\\SETUP\\SECOND");
  });
  steps.Then([] { return Press(kInsert, IDOK); });
  steps.Then([&] {
    // A second prompt would be a fault; count it and give up.
    if (install_test::ForegroundCaption() == kInsert) ++prompts, Press(kInsert, IDCANCEL);
    return true;
  });
  steps.Start();
  EXPECT_EQ(Copy(), IDD_REGISTERING);
  EXPECT_EQ(prompts, 1);
  EXPECT_EQ(request, "Please insert the diskette labelled 'VARNOK Disk 2' in drive C:");
  EXPECT_EQ(ListOnC("VARNOK"), "ONE.TXT;THREE.TXT;TWO.TXT;");
  EXPECT_TRUE(m_app->m_bSuccess);
}

TEST_F(MissingDisketteTest, CancelEndsOnTheIncompletePage) {
  Steps steps;
  steps.Then([] { return Press(kInsert, IDCANCEL); });
  steps.Start();
  ExpectStopped(Copy());
  EXPECT_TRUE(steps.Done());
  EXPECT_EQ(ListOnC("VARNOK"), "ONE.TXT;");
}

// Each kind of damage in the second of three lines, answered with Continue and with Cancel.
TEST_F(CopyPageTest, AnErrorOfALineIsOfferedAsContinueOrCancel) {
  std::string good = archive_test::Text(30000, 5);
  struct Case {
    const char* what;
    std::string volume;  // BAD.A01
    bool fullDisk;
    bool directory;      // BAD.A01 is a directory: found, not readable
  } cases[] = {
      {"checksum mismatch", archive_test::Volume(archive_test::Entry(
                                archive_test::EntryBytes("BAD.TXT", good).Destination(0).Crc(77))), false, false},
      {"damaged header", archive_test::Volume(archive_test::Entry(archive_test::EntryBytes("OK.TXT", "fine").Destination(0)) +
                                              std::string(346, 'x') + good), false, false},
      {"not an archive", "plain text, no archive header", false, false},
      {"full disk", archive_test::Volume(archive_test::Entry(archive_test::EntryBytes("BAD.TXT", good).Destination(0))),
       true, false},
      {"unreadable source", "", false, true},
  };
  for (const Case& c : cases) {
    for (bool goOn : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (goOn ? ", continue" : ", cancel"));
      TearDown();
      SetUp();
      Plain("DISK01", "FIRST.TXT", "first");
      Plain("DISK01", "LAST.TXT", "last");
      if (c.directory) {
        ASSERT_TRUE(CreateDirectoryA("C:\\SETUP\\DISK01\\BAD.A01", nullptr));
      } else {
        Plain("DISK01", "BAD.A01", c.volume);
      }
      Script(std::string(kDestinations) + "[groups]\nprogram=Program|p|1|1|1\n[program]\n" +
             "FIRST.TXT=5|0|1|1|0|\nBAD.A01=30000|1|1|1|0|\nLAST.TXT=4|0|1|1|0|\n");
      if (c.fullDisk) LeaveFreeOnC(20000);
      std::string operation;
      Steps steps;
      steps.Then([&] {
        if (install_test::ForegroundCaption() != kWarning) return false;
        operation = ItemText(GetForegroundWindow(), 141);
        return Press(kWarning, goOn ? IDOK : IDCANCEL);
      });
      steps.Start();
      PageId next = Copy();
      EXPECT_TRUE(steps.Done());
      EXPECT_EQ(operation, "Cannot install files from 'BAD.A01':");
      EXPECT_EQ(next, goOn ? IDD_REGISTERING : IDD_INCOMPLETE);
      EXPECT_EQ(m_app->m_bSuccess, goOn ? TRUE : FALSE);
      std::string expected = std::string(c.what) == "damaged header" ? "FIRST.TXT;OK.TXT;" : "FIRST.TXT;";
      if (goOn) expected = std::string(c.what) == "damaged header" ? "FIRST.TXT;LAST.TXT;OK.TXT;" : "FIRST.TXT;LAST.TXT;";
      EXPECT_EQ(ListOnC("VARNOK"), expected) << "no temporary file is left";
    }
  }
}

class CancelTest : public CopyPageTest {
 protected:
  void SetUp() override {
    CopyPageTest::SetUp();
    m_big = Noise(6 << 20, 9);
    long size = Archive("VARNOK.A01",
                        {{Source("SMALL.TXT", "small"), "SMALL.TXT", 0},
                         {Source("BIG.DAT", m_big), "BIG.DAT", 0},
                         {Source("AFTER.TXT", "after"), "AFTER.TXT", 0}},
                        0, {"DISK01"});
    Script(std::string(kDestinations) + "[groups]\nprogram=Program|p|1|1|1\n[program]\nVARNOK.A01=" +
           std::to_string(size) + "|1|3|1|0|\n");
  }
  // Presses Cancel on the page once the big file is being copied, then answers the
  // question with `answer`.
  void CancelDuringTheBigFile(Steps& steps, int answer) {
    steps.Then([this] {
      if (ItemText(m_page->m_hWnd, IDC_DESTINATION_FILE) != "C:\\VARNOK\\BIG.DAT") return false;
      // The page in the middle of the copy, as an artefact to look at.
      platform::PresentScreen();
      platform::Screen::Instance().SaveScreenshot(QUENDEL_BINARY_DIR "/tests/install/copy_page.png");
      m_page->PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                          reinterpret_cast<LPARAM>(m_page->GetDlgItem(IDCANCEL)->m_hWnd));
      return true;
    });
    steps.Then([answer] { return QuestionShown() && Press(kPageCaption, answer); });
    steps.Start();
  }
  std::string m_big;
};

TEST_F(CancelTest, AnsweredNoTheCopyGoesOn) {
  Steps steps;
  CancelDuringTheBigFile(steps, IDNO);
  EXPECT_EQ(Copy(), IDD_REGISTERING);
  EXPECT_TRUE(steps.Done());
  EXPECT_TRUE(m_app->m_bSuccess);
  EXPECT_FALSE(m_page->m_bCancelRequested);
  EXPECT_EQ(ListOnC("VARNOK"), "AFTER.TXT;BIG.DAT;SMALL.TXT;");
  EXPECT_EQ(GetOnC("VARNOK/BIG.DAT"), m_big);
}

TEST_F(CancelTest, AnsweredYesTheCopyEndsAfterTheCurrentFile) {
  Steps steps;
  CancelDuringTheBigFile(steps, IDYES);
  ExpectStopped(Copy());
  EXPECT_TRUE(steps.Done());
  // The file being written when Cancel came is not put in place, and its temporary copy
  // is gone; nothing after it was started.
  EXPECT_EQ(ListOnC("VARNOK"), "SMALL.TXT;");
}

TEST_F(CancelTest, TheGaugeAndTheDestinationFollowEvery4096Bytes) {
  EXPECT_EQ(Copy(), IDD_REGISTERING);
  const DWORD total = DWORD(5 + m_big.size() + 5);
  EXPECT_EQ(m_page->m_gauge.m_nMaximum, total);
  // The last multiple of 4096 source bytes falls 5 bytes before the end of BIG.DAT, so
  // AFTER.TXT, lying wholly after it, is never named. The gauge shows the bytes written
  // by then, which trail the bytes read by at most the codec's buffer.
  EXPECT_GT(m_page->m_gauge.m_nPosition, total - 5 - 5 - StoredCodec::kBufferSize - 4096);
  EXPECT_LE(m_page->m_gauge.m_nPosition, total - 5 - 5);
  EXPECT_EQ(ItemText(m_page->m_hWnd, IDC_DESTINATION_FILE), "C:\\VARNOK\\BIG.DAT");
  EXPECT_EQ(ItemText(m_page->m_hWnd, IDC_SOURCE_FILE), "VARNOK.A01");
}

}  // namespace
