// The copy page over distribution sets made by quendel-pack: diskette directories
// DISK01, DISK02, ... beside each other, an archive running on from one diskette into the
// next, plain files, a line not to be copied; and a diskette that is not where the set
// puts it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "install/copy_page.h"
#include "res/resource.h"
#include "tests/install/install_fixture.h"
#include "tests/support/host_files.h"

namespace {

using install_test::HostTime;
using install_test::InstallFixture;
using install_test::ItemText;
using install_test::Noise;
using install_test::Press;
using install_test::SetHostTime;
using install_test::Steps;
using install_test::Type;

namespace fs = std::filesystem;

// Base time for the product's files. Each file gets its own offset, so ExpectInstalled can tell
// from the time alone which source file an installed copy came from.
const long kTime = 830000000;

// SetUp runs before each test, so every test starts from a freshly packed two-diskette set under
// C:\SETUP.
class DistributionSetTest : public InstallFixture {
 protected:
  // The product's files on the host, with their times, and the layout naming them.
  void SetUp() override {
    InstallFixture::SetUp();
    m_files = m_machine->HostPath("product");
    // The 180000-byte program is larger than one diskette's capacity of 160000, so the archive has
    // to run on into the next diskette.
    Put("vozuduvi.exe", Noise(180000, 1), kTime + 1);   // does not fit one diskette's rest
    Put("varnok.dll", Noise(40000, 2), kTime + 2);
    Put("varnok.hlp", std::string(50000, 'h'), kTime + 3);
    Put("unused.dat", Noise(3000, 4), kTime + 4);
    Put("readme.txt", "Read me.\r\n", kTime + 5);
    Put("notes.txt", "Not copied.\r\n", kTime + 6);
    // Destinations 1 and 2 name bin and help under destination 0 (\VARNOK). notes.txt and
    // unused.dat have destination -1, so they are not copied. varnok.hlp comes first in the
    // archive, ahead of the entry that crosses the volume change; the cancel test relies on that
    // order.
    test_support::WriteHost(m_files + "/layout.ini",
                            "[set]\ncapacity = 160000\nprogram = none\nmethod = stored\n"
                            "[destinations]\n0 = \\VARNOK|-1|\n1 = bin|0|\n2 = help|0|\n"
                            "[groups]\nprogram = Program|The program|1|1|1\n"
                            "[group program]\n"
                            "file = readme.txt | 0 | README.TXT\n"
                            "file = notes.txt | -1 | NOTES.TXT\n"
                            "archive = varnok\n"
                            "[archive varnok]\nname = VARNOK.A01\n"
                            "file = varnok.hlp | 2 | VARNOK.HLP\n"
                            "file = vozuduvi.exe | 1 | VOZUDUVI.EXE\n"
                            "file = unused.dat | -1 | UNUSED.DAT\n"
                            "file = varnok.dll | 1 | VARNOK.DLL\n"
                            "[diskettes]\n1 = VARNOK Disk 1\n2 = VARNOK Disk 2\n");
    std::string pack = std::string(QUENDEL_BINARY_DIR) + "/bin/quendel-pack";
    // The packing tool runs without QUENDEL_MACHINE in its environment. Its output goes to
    // pack.log, which is printed if the exit status is not 0.
    std::string command = "env -u QUENDEL_MACHINE '" + pack + "' '" + m_files + "/layout.ini' '" +
                          OnC("SETUP") + "' > '" + m_files + "/pack.log' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << test_support::ReadHost(m_files + "/pack.log");
    // Exactly two diskettes must exist; otherwise no test here would cross a volume change.
    ASSERT_TRUE(HasOnC("SETUP/DISK02")) << "the set takes two diskettes";
    ASSERT_FALSE(HasOnC("SETUP/DISK03"));
  }

  // Writes the bytes on the host and then sets the file's modification time to `time`.
  void Put(const std::string& name, const std::string& bytes, long time) {
    test_support::WriteHost(m_files + "/" + name, bytes);
    SetHostTime(m_files + "/" + name, time);
  }
  std::string Product(const std::string& name) const { return test_support::ReadHost(m_files + "/" + name); }

  // Checks that every file arrived byte for byte with its time.
  void ExpectInstalled() {
    struct Installed {
      const char* at;
      const char* from;
      long time;
    } installed[] = {
        {"VARNOK/README.TXT", "readme.txt", kTime + 5},
        {"VARNOK/bin/VOZUDUVI.EXE", "vozuduvi.exe", kTime + 1},
        {"VARNOK/bin/VARNOK.DLL", "varnok.dll", kTime + 2},
        {"VARNOK/help/VARNOK.HLP", "varnok.hlp", kTime + 3},
    };
    // SCOPED_TRACE tags each failure with the installed path it concerns.
    for (const Installed& f : installed) {
      SCOPED_TRACE(f.at);
      // Comparing inside EXPECT_TRUE keeps a mismatch from printing the large file contents.
      EXPECT_TRUE(GetOnC(f.at) == Product(f.from));
      EXPECT_EQ(HostTime(OnC(f.at)), f.time);
    }
    // The listings show that NOTES.TXT and UNUSED.DAT, both with destination -1, did not arrive.
    EXPECT_EQ(ListOnC("VARNOK"), "README.TXT;bin;help;");
    EXPECT_EQ(ListOnC("VARNOK/bin"), "VARNOK.DLL;VOZUDUVI.EXE;");
    EXPECT_EQ(ListOnC("VARNOK/help"), "VARNOK.HLP;");
  }

  std::string m_files;  // host directory of the product and the layout
};

TEST_F(DistributionSetTest, EveryFileArrivesAcrossTheDiskettes) {
  LoadScript("C:\\SETUP\\DISK01\\_QUENDEL.INI");
  // The copy page returns the id of the next page, which is IDD_REGISTERING on success.
  EXPECT_EQ(RunCopyPage(), IDD_REGISTERING);
  EXPECT_TRUE(m_app->m_bSuccess);
  ExpectInstalled();
  // After the copy crossed into the second diskette, the source directory stays on DISK02.
  EXPECT_EQ(std::string(m_app->m_pSourceDir->GetPath()), "C:\\SETUP\\DISK02\\");
  // No beep means the Insert Diskette dialog was never needed.
  EXPECT_TRUE(platform::RecordedBeeps().empty());
}

TEST_F(DistributionSetTest, AMovedDisketteIsAskedForByItsLabel) {
  // Renaming DISK02 defeats the sibling-directory rule. The copy must then ask for diskette 2 by
  // the label given in [diskettes].
  ASSERT_TRUE(MoveFileA("C:\\SETUP\\DISK02", "C:\\SETUP\\SECOND"));
  LoadScript("C:\\SETUP\\DISK01\\_QUENDEL.INI");
  std::string request;
  Steps steps;
  steps.Then([&] {
    if (install_test::ForegroundCaption() != "Insert Diskette") return false;
    request = ItemText(GetForegroundWindow(), IDC_MESSAGE);
    return Press("Insert Diskette", IDOK);  // not there: flashes and beeps
  });
  // The dialog is still open after the failed OK, so the moved directory is typed into its
  // location field.
  steps.Then([] { return Type("Insert Diskette", IDC_LOCATION, "C:\\SETUP\\SECOND"); });
  steps.Then([] { return Press("Insert Diskette", IDOK); });
  steps.Start();
  EXPECT_EQ(RunCopyPage(), IDD_REGISTERING);
  EXPECT_TRUE(steps.Done());
  EXPECT_EQ(request, "Please insert the diskette labelled 'VARNOK Disk 2' in drive C:");
  // The single beep comes from the first OK, pressed while the location did not hold the file.
  EXPECT_EQ(platform::RecordedBeeps(), std::vector<UINT>{MB_ICONASTERISK});
  ExpectInstalled();
  // The directory typed in the dialog becomes the source directory.
  EXPECT_EQ(std::string(m_app->m_pSourceDir->GetPath()), "C:\\SETUP\\SECOND\\");
}

TEST_F(DistributionSetTest, CancellingTheDisketteEndsOnTheIncompletePage) {
  ASSERT_TRUE(MoveFileA("C:\\SETUP\\DISK02", "C:\\SETUP\\SECOND"));
  LoadScript("C:\\SETUP\\DISK01\\_QUENDEL.INI");
  Steps steps;
  steps.Then([] { return Press("Insert Diskette", IDCANCEL); });
  steps.Start();
  // Cancelling the diskette request ends the copy on IDD_INCOMPLETE rather than IDD_REGISTERING.
  EXPECT_EQ(RunCopyPage(), IDD_INCOMPLETE);
  EXPECT_TRUE(steps.Done());
  EXPECT_FALSE(m_app->m_bSuccess);
  // What came before the volume change is there; the entry broken off left nothing.
  EXPECT_EQ(GetOnC("VARNOK/README.TXT"), Product("readme.txt"));
  EXPECT_EQ(GetOnC("VARNOK/help/VARNOK.HLP"), Product("varnok.hlp"));
  // bin stays empty: the program entry broken off at the volume change left nothing, and
  // varnok.dll after it was never reached.
  EXPECT_EQ(ListOnC("VARNOK/bin"), "");
}

}  // namespace
