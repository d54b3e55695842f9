// Whole installs: the real _QUENDEL.EXE run from diskette 1 of a distribution set that
// quendel-pack built, on a fresh machine, headless, unattended or driven by a script.
// Afterwards the registry as quendel-machine exports it, the links as lnkinfo reads them,
// the status report and the files on the disk.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/host_files.h"
#include "tests/support/lnkinfo.h"
#include "tests/support/noise.h"

namespace {

namespace fs = std::filesystem;
using test_support::HostExists;
using test_support::ListHost;
using test_support::ReadHost;
using test_support::WriteHost;

const std::string kBin = std::string(QUENDEL_BINARY_DIR) + "/bin";
const std::string kShots = std::string(QUENDEL_BINARY_DIR) + "/screenshots";
const char kWelcome[] = "VARNOK - The File Engine for Windows 95";

// A small product over three diskettes of 24 KB: the program group's items, a shared
// library in the system directory that may be in use, documents only a custom setup
// installs.
const char kLayout[] =
    "[set]\n"
    "capacity = 24576\n"
    "program = none\n"
    "method = stored\n"
    "[destinations]\n"
    "0 = \\varnok|-1|\n"
    "1 = bin|0|\n"
    "2 = document|0|\n"
    "[groups]\n"
    "engine = VARNOK for Windows 95|The program.|1|1|1\n"
    "tools = Utility programs|The tools.|0|1|1\n"
    "docs = Document files|The manual.|0|0|1\n"
    "[group engine]\n"
    "file = files/readme.txt | 0 | README.TXT\n"
    "archive = engine\n"
    "[group tools]\n"
    "archive = tools\n"
    "[group docs]\n"
    "archive = docs\n"
    "[archive engine]\n"
    "name = VARNOK.A01\n"
    "file = files/vozuduvi.exe | 1\n"
    "file = files/vzcore.dll | -3\n"
    "file = files/version.txt | 1\n"
    "[archive tools]\n"
    "name = TOOLS.A01\n"
    "file = files/vztools.exe | 1\n"
    "[archive docs]\n"
    "name = DOCS.A01\n"
    "file = files/manual.txt | 2\n"
    "[targets]\n"
    "vozuduvi.exe = 0|0|0|VARNOK|-r|bin|\n"
    "vztools.exe = 0|0|1|VARNOK Tools|-t \"a b\"||\n"
    "manual.txt = 0|0|0|VARNOK Manual|||\n"
    "[diskettes]\n"
    "1 = VARNOK Setup Disk 1\n"
    "2 = VARNOK Setup Disk 2\n"
    "3 = VARNOK Setup Disk 3\n";

using test_support::Noise;

class InstallRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(std::string(QUENDEL_BINARY_DIR) + "/e2e");
    std::string pattern = std::string(QUENDEL_BINARY_DIR) + "/e2e/install-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    fs::create_directories(kShots);
    MakeSet();
    ASSERT_EQ(Tool("init '" + root_ + "/machine'"), 0);
    ASSERT_EQ(Tool("install-status-library"), 0);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  void MakeSet() {
    const std::string files = root_ + "/product/files";
    WriteHost(files + "/readme.txt", "VARNOK\r\n");
    WriteHost(files + "/vozuduvi.exe", Noise(9000, 1));
    WriteHost(files + "/vzcore.dll", Noise(15000, 2));
    WriteHost(files + "/version.txt", "VARNOK Version 2.2.0\r\n");
    WriteHost(files + "/vztools.exe", Noise(12000, 3));
    WriteHost(files + "/manual.txt", Noise(20000, 4));
    WriteHost(root_ + "/product/layout.ini", kLayout);
    std::string command = "'" + kBin + "/quendel-pack' '" + root_ + "/product/layout.ini' '" + root_ + "/set' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_TRUE(HostExists(root_ + "/set/DISK03")) << "the set spans three diskettes";
    std::error_code ec;
    fs::create_hard_link(kBin + "/_QUENDEL.EXE", root_ + "/set/DISK01/_QUENDEL.EXE", ec);
    if (ec) fs::copy_file(kBin + "/_QUENDEL.EXE", root_ + "/set/DISK01/_QUENDEL.EXE");
  }

  std::string Environment() const {
    return "QUENDEL_MACHINE='" + root_ + "/machine' QUENDEL_DISPLAY=headless QUENDEL_TIMEOUT=60 ";
  }
  // quendel-machine ARGS on the test's machine; its output goes to `out` when given.
  int Tool(const std::string& args, std::string* out = nullptr) {
    std::string command = Environment() + "'" + kBin + "/quendel-machine' " + args + " >'" + root_ + "/tool.txt'";
    int status = std::system(command.c_str());
    if (out) *out = ReadHost(root_ + "/tool.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Runs the setup program from diskette 1 with `arguments` and the input steps.
  int Run(const std::string& arguments, const std::vector<std::string>& steps) {
    std::string input;
    for (const std::string& step : steps) input += step + "\n";
    WriteHost(root_ + "/input.txt", input);
    std::string command = "cd '" + root_ + "/set/DISK01' && " + Environment() + "QUENDEL_INPUT='" + root_ +
                          "/input.txt' ./_QUENDEL.EXE " + arguments + " 2>'" + root_ + "/stderr.txt'";
    int status = std::system(command.c_str());
    errors_ = ReadHost(root_ + "/stderr.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Export(const std::string& key) {
    std::string out;
    EXPECT_EQ(Tool("reg export '" + key + "'", &out), 0) << key;
    return out;
  }
  std::string Host(const std::string& relative) const { return root_ + "/machine/" + relative; }
  std::string Status() const { return ReadHost(Host("drive_c/WINDOWS/vozuduvi.MIF")); }
  static std::string Shot(const std::string& name) { return "screenshot " + kShots + "/" + name + ".png"; }
  static std::string Hex(const std::string& text) {
    std::string out;
    char byte[4];
    for (unsigned char c : text) {
      snprintf(byte, sizeof byte, "%02x", c);
      out += (out.empty() ? "" : ",") + std::string(byte);
    }
    return out;
  }

  // The registry entries of an installation into `home` with links in `groupFolder`.
  void ExpectRegistered(const std::string& home, const std::string& groupFolder) {
    std::string escapedHome, escapedBin;
    for (char c : home) escapedHome += c == '\\' ? std::string("\\\\") : std::string(1, c);
    escapedBin = escapedHome + "\\\\bin";
    EXPECT_EQ(Export("HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\vozuduvi.exe"),
              "REGEDIT4\r\n\r\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\vozuduvi.exe]\r\n"
              "@=\"" + escapedBin + "\\\\vozuduvi.exe\"\r\n"
              "\"Path\"=\"" + escapedBin + "\"\r\n\r\n");
    EXPECT_EQ(Export("HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\VARNOK"),
              "REGEDIT4\r\n\r\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\VARNOK]\r\n"
              "\"UninstallString\"=\"" + escapedBin + "\\\\vozuduvi.exe -u -y\"\r\n"
              "\"DisplayName\"=\"VARNOK\"\r\n\r\n");
    // The product key's texts are REG_SZ without their terminating zero: hex(1).
    std::string product = Export("HKEY_LOCAL_MACHINE\\SOFTWARE\\Telvaro\\VARNOK");
    std::string expected = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Telvaro\\VARNOK]\r\n"
                           "\"VarnokStatus\"=hex:00,00,00,10\r\n"
                           "\"HomeDir\"=hex(1):" + Hex(home) + "\r\n"
                           "\"GroupFolder\"=hex(1):" + Hex(groupFolder) + "\r\n\r\n";
    std::string unwrapped;
    for (size_t i = 0; i < product.size(); ++i) {
      if (product.compare(i, 5, "\\\r\n  ") == 0) {
        i += 4;  // a long value continues on the next line
        continue;
      }
      unwrapped += product[i];
    }
    EXPECT_EQ(unwrapped, expected);
  }
  // A link as lnkinfo reads it.
  void ExpectLink(const std::string& hostPath, const std::string& target, const std::string& directory,
                  const std::string& arguments, const std::string& title) {
    SCOPED_TRACE(hostPath);
    test_support::LnkInfo info = test_support::ReadWithLnkinfo(hostPath);
    ASSERT_TRUE(info.ran) << info.output;
    EXPECT_EQ(info.fields["Local path"], target);
    EXPECT_EQ(info.fields["Working directory"], directory);
    EXPECT_EQ(info.fields.count("Command line arguments") ? info.fields["Command line arguments"] : "", arguments);
    EXPECT_EQ(info.fields["Description"], title);
  }
  void ExpectSucceeded() {
    std::string report = Status();
    EXPECT_NE(report.find("VALUE = \"Successful installation.\""), std::string::npos) << report;
  }

  std::string root_;
  std::string errors_;
};

const char kPrograms[] = "drive_c/WINDOWS/Start Menu/Programs";

// Unattended: Typical, no group name (the page's edit stays empty), links straight into
// the Programs folder.
TEST_F(InstallRunTest, BatchInstallsTypicalWithLinksStraightInPrograms) {
  ASSERT_EQ(Run("/B", {}), 0) << errors_;
  EXPECT_EQ(ListHost(Host("drive_c/varnok")), "README.TXT;bin;");
  EXPECT_EQ(ListHost(Host("drive_c/varnok/bin")), "version.txt;vozuduvi.exe;vztools.exe;");
  EXPECT_EQ(ReadHost(Host("drive_c/varnok/bin/vztools.exe")), Noise(12000, 3));
  EXPECT_EQ(ReadHost(Host("drive_c/WINDOWS/SYSTEM/vzcore.dll")), Noise(15000, 2));
  ExpectRegistered("C:\\varnok", "C:\\WINDOWS\\Start Menu\\Programs");
  EXPECT_EQ(ListHost(Host(kPrograms)), "VARNOK Tools.lnk;VARNOK.lnk;") << "the manual was not installed";
  ExpectLink(Host(std::string(kPrograms) + "/VARNOK.lnk"), "C:\\varnok\\bin\\vozuduvi.exe", "C:\\varnok\\bin", "-r",
             "VARNOK");
  ExpectLink(Host(std::string(kPrograms) + "/VARNOK Tools.lnk"), "C:\\varnok\\bin\\vztools.exe", "C:\\varnok\\bin",
             "-t \"a b\"", "VARNOK Tools");
  ExpectSucceeded();
}

// By hand: another directory typed, Custom with one group unchecked, an existing group
// picked from the list, and the restart page after a file that was in use.
TEST_F(InstallRunTest, ScriptedInstallWithAnInUseFileEndsOnTheRestartPage) {
  fs::create_directories(Host(std::string(kPrograms) + "/Accessories"));
  fs::create_directories(Host(std::string(kPrograms) + "/Games"));
  fs::create_directories(Host("drive_d"));
  ASSERT_EQ(Tool("set drives D 'fixed, drive_d'"), 0);
  // An older copy of the shared library, held in use.
  const std::string shared = Host("drive_c/WINDOWS/SYSTEM/vzcore.dll");
  WriteHost(shared, "the old library");
  fs::last_write_time(shared, fs::last_write_time(shared) - std::chrono::hours(24 * 400));
  ASSERT_EQ(Tool("use 'C:\\WINDOWS\\SYSTEM\\vzcore.dll'"), 0);
  int status = Run("", {
      "wait \"" + std::string(kWelcome) + "\"",
      "click 1020",
      "wait \"Select Directory\"",
      "type 1001 D:\\Apps",
      Shot("install_destination_typed"),
      "click 1020",
      "wait \"VARNOK Setup\" \"Choose the type of installation\"",
      "click 1021",
      "wait \"VARNOK Setup\" \"Description:\"",
      "select 1018 \"Utility programs\"",
      "key SPACE",
      Shot("install_components_unchecked"),
      "click 1020",
      "wait \"Select Program Item Group\"",
      "select 1007 Accessories",
      Shot("install_existing_group"),
      "click 1020",
      "wait \"VARNOK\" \"you will need to restart your computer\"",
      Shot("install_restart"),
      "click 1036",
  });
  ASSERT_EQ(status, 0) << errors_;
  EXPECT_EQ(ListHost(Host("drive_d/Apps/varnok")), "README.TXT;bin;document;");
  EXPECT_EQ(ListHost(Host("drive_d/Apps/varnok/bin")).find("vztools.exe"), std::string::npos) << "unchecked";
  EXPECT_TRUE(HostExists(Host("drive_d/Apps/varnok/document/manual.txt")));
  EXPECT_EQ(ReadHost(shared), "the old library") << "replaced at the restart";
  std::string renames;
  EXPECT_EQ(Tool("renames", &renames), 0);
  EXPECT_NE(renames.find("-> C:\\WINDOWS\\SYSTEM\\vzcore.dll"), std::string::npos) << renames;
  ExpectRegistered("D:\\Apps\\varnok", "C:\\WINDOWS\\Start Menu\\Programs\\Accessories");
  EXPECT_EQ(ListHost(Host(std::string(kPrograms) + "/Accessories")), "VARNOK Manual.lnk;VARNOK.lnk;");
  ExpectLink(Host(std::string(kPrograms) + "/Accessories/VARNOK Manual.lnk"),
             "D:\\Apps\\varnok\\document\\manual.txt", "D:\\Apps\\varnok\\bin", "", "VARNOK Manual");
  ExpectSucceeded();
  ASSERT_EQ(Tool("reboot"), 0);
  EXPECT_EQ(ReadHost(shared), Noise(15000, 2));
}

// By hand to the finish page, whose Exit ends the run; the group keeps its default name.
TEST_F(InstallRunTest, ScriptedTypicalInstallEndsOnTheFinishPage) {
  int status = Run("", {
      "wait \"" + std::string(kWelcome) + "\"",
      "click 1020",
      "wait \"Select Directory\" \"C:\\varnok\\\"",
      "click 1020",
      "wait \"VARNOK Setup\" \"Choose the type of installation\"",
      "click 1020",
      "wait \"Select Program Item Group\"",
      "click 1020",
      "wait \"VARNOK Setup\" \"Setup has finished installing VARNOK\"",
      Shot("install_finish"),
      "click 1",
  });
  ASSERT_EQ(status, 0) << errors_;
  EXPECT_EQ(ListHost(Host(std::string(kPrograms) + "/VARNOK")), "VARNOK Tools.lnk;VARNOK.lnk;");
  ExpectRegistered("C:\\varnok", "C:\\WINDOWS\\Start Menu\\Programs\\VARNOK");
  ExpectSucceeded();
}

// A drive too small by the estimate: the dialog; Cancel stays on the page, OK goes on and
// the files, far smaller than the estimate of their clusters, fit after all.
TEST_F(InstallRunTest, TheDiskSpaceDialogLetsTheUserChoose) {
  fs::create_directories(Host("drive_d"));
  // The estimate rounds each file up to clusters of 4096 bytes: 46,550 bytes for a
  // Typical setup, where the files themselves take 36,030.
  ASSERT_EQ(Tool("set drives D 'fixed, drive_d, 45000'"), 0);
  int status = Run("", {
      "wait \"" + std::string(kWelcome) + "\"",
      "click 1020",
      "wait \"Select Directory\"",
      "type 1001 D:\\",
      "click 1020",
      "wait \"VARNOK Setup\" \"Choose the type of installation\"",
      "click 1020",
      "wait \"Insufficient Disk Space\" \"available on drive D to install VARNOK.\"",
      Shot("install_disk_space"),
      "click 2",
      "wait \"VARNOK Setup\" \"Choose the type of installation\"",
      "click 1020",
      "wait \"Insufficient Disk Space\"",
      "click 1",
      "wait \"Select Program Item Group\"",
      "click 1020",
      "wait \"VARNOK Setup\" \"Setup has finished installing VARNOK\"",
      "click 1",
  });
  ASSERT_EQ(status, 0) << errors_;
  EXPECT_EQ(ReadHost(Host("drive_d/varnok/bin/vztools.exe")), Noise(12000, 3));
  ExpectSucceeded();
}

// An earlier installation: its bin folder (version 2.1.3) and document folder are renamed
// and the user is told; the new files go into a fresh bin folder. A second install into the
// same directory then renames the first one's bin folder after its version, 2.2.0.
TEST_F(InstallRunTest, EarlierInstallationsAreRenamedAfterTheirVersion) {
  WriteHost(Host("drive_c/varnok/bin/version.txt"), "VARNOK Version 2.1.3\r\n");
  WriteHost(Host("drive_c/varnok/bin/old.exe"), "old");
  WriteHost(Host("drive_c/varnok/document/old.txt"), "old");
  ASSERT_EQ(Run("/B", {
                          "wait \"VARNOK Setup\" \"Old directory: C:\\varnok\\bin   \"",
                          "wait \"VARNOK Setup\" \"Renamed as: C:\\varnok\\bin2013   \"",
                          Shot("install_earlier_version"),
                          "click 1",
                          "wait \"VARNOK Setup\" \"Renamed as: C:\\varnok\\doc2013   \"",
                          "click 1",
                      }),
            0)
      << errors_;
  EXPECT_EQ(ListHost(Host("drive_c/varnok")), "README.TXT;bin;bin2013;doc2013;");
  EXPECT_EQ(ListHost(Host("drive_c/varnok/bin2013")), "old.exe;version.txt;");
  EXPECT_TRUE(HostExists(Host("drive_c/varnok/bin/vozuduvi.exe")));

  ASSERT_EQ(Run("/B", {
                          "wait \"VARNOK Setup\" \"Renamed as: C:\\varnok\\bin2020   \"",
                          "click 1",
                      }),
            0)
      << errors_;
  EXPECT_EQ(ListHost(Host("drive_c/varnok")), "README.TXT;bin;bin2013;bin2020;doc2013;");
  EXPECT_EQ(ListHost(Host("drive_c/varnok/bin")), "version.txt;vozuduvi.exe;vztools.exe;");
  ExpectRegistered("C:\\varnok", "C:\\WINDOWS\\Start Menu\\Programs");
  EXPECT_EQ(ListHost(Host(kPrograms)), "VARNOK Tools.lnk;VARNOK.lnk;") << "the links replaced, not doubled";
  ExpectSucceeded();
}

}  // namespace
