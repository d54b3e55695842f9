// The real _QUENDEL.EXE copying distribution sets that quendel-pack builds, headless on a
// fresh machine, driven by QUENDEL_INPUT: diskettes asked for by label and by number, an
// error of a line answered with Continue and with Cancel, Cancel during the copy, and a
// file in use replaced at the next start of Windows.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/host_files.h"
#include "tests/support/noise.h"

namespace {

namespace fs = std::filesystem;

const std::string kBin = std::string(QUENDEL_BINARY_DIR) + "/bin";
const std::string kShots = std::string(QUENDEL_BINARY_DIR) + "/screenshots";

const char kWelcome[] = "VARNOK - The File Engine for Windows 95";
const char kIncomplete[] = "VARNOK has NOT been properly installed.";
const char kFinished[] = "Setup has finished installing VARNOK.";
const char kQuestion[] = "VARNOK  installation not complete. Do you really want to exit Setup?";
const long kTime = 830000000;

using test_support::Noise;

std::string Wait(const std::string& caption, const std::string& text = "") {
  return "wait \"" + caption + "\"" + (text.empty() ? "" : " \"" + text + "\"");
}

class CopyRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(std::string(QUENDEL_BINARY_DIR) + "/e2e");
    std::string pattern = std::string(QUENDEL_BINARY_DIR) + "/e2e/copy-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    fs::create_directories(root_ + "/product");
    fs::create_directories(kShots);
  }
  void TearDown() override {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (it->is_directory(ec)) chmod(it->path().c_str(), 0700);
    }
    fs::remove_all(root_, ec);
  }

  // A product file with a modification time.
  void Product(const std::string& name, const std::string& bytes, long time = kTime) {
    std::string path = root_ + "/product/" + name;
    test_support::WriteHost(path, bytes);
    fs::last_write_time(path, fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(time)));
  }
  std::string ProductBytes(const std::string& name) const { return test_support::ReadHost(root_ + "/product/" + name); }
  // A DLL with a version resource, made by quendel-mkpe.
  void VersionedProduct(const std::string& name, const std::string& version) {
    ASSERT_EQ(Shell("'" + kBin + "/quendel-mkpe' --file-version " + version + " '" + root_ + "/product/" + name + "'"), 0);
  }

  // Packs the set described by `layout` (the [set] section is given here) into set/, with
  // the program on diskette 1.
  void Pack(const std::string& layout, long capacity) {
    test_support::WriteHost(root_ + "/layout.ini", "[set]\ncapacity = " + std::to_string(capacity) +
                                                       "\nprogram = none\nmethod = stored\n" + layout);
    ASSERT_EQ(Shell("env -u QUENDEL_MACHINE '" + kBin + "/quendel-pack' '" + root_ + "/layout.ini' '" + root_ +
                    "/set' >'" + root_ + "/pack.txt' 2>&1"),
              0)
        << test_support::ReadHost(root_ + "/pack.txt");
    std::error_code ec;
    fs::create_hard_link(kBin + "/_QUENDEL.EXE", root_ + "/set/DISK01/_QUENDEL.EXE", ec);
    if (ec) fs::copy_file(kBin + "/_QUENDEL.EXE", root_ + "/set/DISK01/_QUENDEL.EXE");
  }

  std::string Environment() const {
    return "QUENDEL_MACHINE='" + root_ + "/machine' QUENDEL_DISPLAY=headless QUENDEL_TIMEOUT=120 ";
  }
  int Shell(const std::string& command) const { return std::system(command.c_str()); }
  // quendel-machine on the test's machine; its output.
  std::string Machine(const std::string& arguments) {
    std::string out = root_ + "/machine.txt";
    int status = Shell(Environment() + "'" + kBin + "/quendel-machine' " + arguments + " >'" + out + "' 2>&1");
    EXPECT_EQ(status, 0) << arguments << ": " << test_support::ReadHost(out);
    return test_support::ReadHost(out);
  }
  // The DOS name of a directory of the set, through the machine's Z: drive.
  std::string Dos(const std::string& relative) const {
    std::string dos = "Z:" + root_ + "/set/" + relative;
    for (char& c : dos) c = c == '/' ? '\\' : c;
    return dos;
  }

  // Runs the program from diskette 1 with `arguments` and the input steps; returns its
  // exit status.
  int Run(const std::string& arguments, const std::vector<std::string>& steps) {
    std::string input;
    for (const std::string& step : steps) input += step + "\n";
    test_support::WriteHost(root_ + "/input.txt", input);
    int status = Shell("cd '" + root_ + "/set/DISK01' && " + Environment() + "QUENDEL_INPUT='" + root_ +
                       "/input.txt' ./_QUENDEL.EXE " + arguments + " 2>'" + root_ + "/stderr.txt'");
    errors_ = test_support::ReadHost(root_ + "/stderr.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Steps from the welcome page to the copy page: the default directory, Typical, the
  // default group.
  static std::vector<std::string> ToCopyPage(std::vector<std::string> then) {
    std::vector<std::string> steps = {Wait(kWelcome), "click 1020", Wait("Select Directory"), "click 1020",
                                      Wait("VARNOK Setup", "TYPICAL"), "click 1020",
                                      Wait("Select Program Item Group"), "click 1020"};
    steps.insert(steps.end(), then.begin(), then.end());
    return steps;
  }

  std::string Installed(const std::string& relative) const {
    return test_support::ReadHost(root_ + "/machine/drive_c/VARNOK/" + relative);
  }
  bool IsInstalled(const std::string& relative) const {
    return test_support::HostExists(root_ + "/machine/drive_c/VARNOK/" + relative);
  }
  long InstalledTime(const std::string& relative) const {
    struct stat st {};
    if (stat((root_ + "/machine/drive_c/VARNOK/" + relative).c_str(), &st) != 0) return -1;
    return static_cast<long>(st.st_mtim.tv_sec);
  }
  std::string InstalledNames(const std::string& relative = "") const {
    return test_support::ListHost(root_ + "/machine/drive_c/VARNOK/" + relative);
  }

  std::string root_;
  std::string errors_;
};

// Three diskettes: diskette 1 is in drive A:, the others lie in directories the user
// names when asked: diskette 2 by its label, diskette 3 (without one) by its number.
TEST_F(CopyRunTest, TheDisketteDialogAsksByLabelAndByNumber) {
  Product("vozuduvi.exe", Noise(250000, 1), kTime + 1);
  Product("varnok.dll", Noise(120000, 2), kTime + 2);
  Product("readme.txt", "Read me.\r\n", kTime + 3);
  Pack("[destinations]\n0 = \\VARNOK|-1|\n1 = bin|0|\n"
       "[groups]\nmain = Program|The program|1|1|1\n"
       "[group main]\nfile = product/readme.txt | 0 | README.TXT\narchive = varnok\n"
       "[archive varnok]\nname = VARNOK.A01\n"
       "file = product/vozuduvi.exe | 1 | VOZUDUVI.EXE\nfile = product/varnok.dll | 1 | VARNOK.DLL\n"
       "[diskettes]\n1 = VARNOK Disk 1\n2 = VARNOK Disk 2\n",
       160000);
  ASSERT_TRUE(fs::exists(root_ + "/set/DISK03"));
  fs::rename(root_ + "/set/DISK03", root_ + "/set/THIRD");
  Machine("insert A: '" + root_ + "/set/DISK01'");
  int status = Run("", ToCopyPage({
      Wait("Insert Diskette", "Please insert the diskette labelled 'VARNOK Disk 2' in drive A:"),
      "screenshot " + kShots + "/e2e_insert_diskette.png",
      "click 119",
      "type 1001 " + Dos("DISK02"),
      "click 1",
      Wait("Insert Diskette", "Please insert diskette 3 in drive Z:"),
      "click 1",  // not there: the dialog flashes, beeps and stays
      Wait("Insert Diskette", "Please insert diskette 3 in drive Z:"),
      "click 119",
      "type 1001 " + Dos("THIRD"),
      "click 1",
      Wait("VARNOK Setup", kFinished),
      "click 1",
  }));
  EXPECT_EQ(status, 0) << errors_;
  EXPECT_EQ(InstalledNames(), "README.TXT;bin;");
  EXPECT_EQ(InstalledNames("bin"), "VARNOK.DLL;VOZUDUVI.EXE;");
  EXPECT_TRUE(Installed("bin/VOZUDUVI.EXE") == ProductBytes("vozuduvi.exe"));
  EXPECT_TRUE(Installed("bin/VARNOK.DLL") == ProductBytes("varnok.dll"));
  EXPECT_EQ(Installed("README.TXT"), "Read me.\r\n");
  EXPECT_EQ(InstalledTime("bin/VOZUDUVI.EXE"), kTime + 1);
  EXPECT_EQ(InstalledTime("bin/VARNOK.DLL"), kTime + 2);
  EXPECT_EQ(InstalledTime("README.TXT"), kTime + 3);
}

// Cancel in the dialog ends on the incomplete page and the run reports a failure.
TEST_F(CopyRunTest, CancelAtTheDisketteDialogEndsIncomplete) {
  Product("vozuduvi.exe", Noise(250000, 1));
  Pack("[destinations]\n0 = \\VARNOK|-1|\n1 = bin|0|\n"
       "[groups]\nmain = Program|The program|1|1|1\n"
       "[group main]\narchive = varnok\n"
       "[archive varnok]\nname = VARNOK.A01\nfile = product/vozuduvi.exe | 1 | VOZUDUVI.EXE\n",
       160000);
  fs::rename(root_ + "/set/DISK02", root_ + "/set/ELSEWHERE");
  Machine("install-status-library");
  int status = Run("", ToCopyPage({
      Wait("Insert Diskette", "Please insert diskette 2 in drive Z:"),
      "click 2",
      Wait("VARNOK Setup", kIncomplete),
      "click 1",
  }));
  EXPECT_EQ(status, 0) << errors_;
  EXPECT_EQ(InstalledNames("bin"), "") << "the entry broken off leaves nothing";
  EXPECT_NE(Machine("status").find("Install failed."), std::string::npos);
}

// A damaged archive line: the Warning dialog names it; Continue goes on with the next
// line, Cancel Operation ends on the incomplete page.
TEST_F(CopyRunTest, AnErrorOfALineIsContinuedOrCancelled) {
  Product("varnok.dll", Noise(30000, 3));
  Product("last.txt", "the last line");
  for (bool goOn : {true, false}) {
    SCOPED_TRACE(goOn ? "continue" : "cancel");
    std::error_code ec;
    fs::remove_all(root_ + "/set", ec);
    fs::remove_all(root_ + "/machine", ec);
    Pack("[destinations]\n0 = \\VARNOK|-1|\n"
         "[groups]\nmain = Program|The program|1|1|1\n"
         "[group main]\narchive = varnok\nfile = product/last.txt | 0 | LAST.TXT\n"
         "[archive varnok]\nname = VARNOK.A01\nfile = product/varnok.dll | 0 | VARNOK.DLL\n",
         1457664);
    // One byte of the stored data changed: the checksum no longer matches.
    std::string volume = test_support::ReadHost(root_ + "/set/DISK01/VARNOK.A01");
    volume[8 + 346 + 1000] ^= 0x40;
    test_support::WriteHost(root_ + "/set/DISK01/VARNOK.A01", volume);
    int status = Run("", ToCopyPage({
        Wait("Warning", "Cannot install files from 'VARNOK.A01':"),
        Wait("Warning", "Archive file damaged (CRC Mismatch)"),
        "screenshot " + kShots + "/e2e_copy_error.png",
        goOn ? "click 1" : "click 2",
        Wait("VARNOK Setup", goOn ? kFinished : kIncomplete),
        "click 1",
    }));
    EXPECT_EQ(status, 0) << errors_;
    EXPECT_EQ(InstalledNames(), goOn ? "LAST.TXT;" : "") << "no temporary file is left";
  }
}

// Cancel during the copy asks; No goes on to the end, Yes ends on the incomplete page
// after the file being copied, which is not put in place.
TEST_F(CopyRunTest, CancelDuringTheCopyAsks) {
  Product("small.txt", "small");
  Product("big.dat", Noise(12 << 20, 4));
  Pack("[destinations]\n0 = \\VARNOK|-1|\n"
       "[groups]\nmain = Program|The program|1|1|1\n"
       "[group main]\narchive = varnok\n"
       "[archive varnok]\nname = VARNOK.A01\n"
       "file = product/small.txt | 0 | SMALL.TXT\nfile = product/big.dat | 0 | BIG.DAT\n",
       64 << 20);
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    std::error_code ec;
    fs::remove_all(root_ + "/machine", ec);
    int status = Run("", ToCopyPage({
        Wait("VARNOK Setup", "Source File:"),
        "click 2",
        Wait("VARNOK Setup", kQuestion),
        yes ? "click 6" : "click 7",
        Wait("VARNOK Setup", yes ? kIncomplete : kFinished),
        "click 1",
    }));
    EXPECT_EQ(status, 0) << errors_;
    EXPECT_EQ(InstalledNames(), yes ? "SMALL.TXT;" : "BIG.DAT;SMALL.TXT;");
  }
}

// A shared DLL in the System directory, in use: the new copy waits under its temporary
// name, the restart page ends the run, and the next start of Windows puts it in place;
// on Windows 95 through wininit.ini, on Windows NT through the pending operations.
TEST_F(CopyRunTest, AFileInUseIsReplacedAtTheNextStart) {
  VersionedProduct("new.dll", "4.0.1.0");
  VersionedProduct("old.dll", "4.0.0.1");
  Pack("[destinations]\n0 = \\VARNOK|-1|\n"
       "[groups]\nmain = Program|The program|1|1|1\n"
       "[group main]\narchive = varnok\n"
       "[archive varnok]\nname = VARNOK.A01\nfile = product/new.dll | -3 | VARNOK.DLL\n",
       1457664);
  const std::string system = root_ + "/machine/drive_c/WINDOWS/SYSTEM/";
  for (const char* version : {"95", "nt4"}) {
    SCOPED_TRACE(version);
    std::error_code ec;
    fs::remove_all(root_ + "/machine", ec);
    Machine("set machine version " + std::string(version));
    test_support::WriteHost(system + "VARNOK.DLL", ProductBytes("old.dll"));
    Machine("use 'C:\\WINDOWS\\SYSTEM\\VARNOK.DLL'");
    int status = Run("/B", {});
    EXPECT_EQ(status, 0) << errors_;
    EXPECT_EQ(test_support::ReadHost(system + "VARNOK.DLL"), ProductBytes("old.dll"));
    // The new copy: an 8-hex-digit name with the same extension.
    std::string waiting;
    for (const auto& f : fs::directory_iterator(system)) {
      std::string name = f.path().filename();
      if (name != "VARNOK.DLL" && name.size() == 12 && name.substr(8) == ".DLL") waiting = name;
    }
    ASSERT_EQ(waiting.find_first_not_of("0123456789abcdef"), 8u) << waiting;
    EXPECT_EQ(test_support::ReadHost(system + waiting), ProductBytes("new.dll"));
    std::string renames = Machine("renames");
    EXPECT_NE(renames.find(waiting), std::string::npos) << renames;
    std::string wininit = test_support::ReadHost(root_ + "/machine/drive_c/WINDOWS/wininit.ini");
    if (std::string(version) == "95") {
      EXPECT_NE(wininit.find("[rename]"), std::string::npos) << wininit;
      EXPECT_NE(wininit.find("C:\\WINDOWS\\SYSTEM\\VARNOK.DLL=C:\\WINDOWS\\SYSTEM\\" + waiting), std::string::npos)
          << wininit;
    } else {
      EXPECT_EQ(wininit.find(waiting), std::string::npos) << "NT queues it in the registry";
    }
    Machine("reboot");
    EXPECT_EQ(test_support::ReadHost(system + "VARNOK.DLL"), ProductBytes("new.dll"));
    EXPECT_FALSE(test_support::HostExists(system + waiting));
  }
}

}  // namespace
