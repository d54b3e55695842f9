// quendel-pack as a user runs it, and the set it makes read as the installer reads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "archive/volume_reader.h"
#include "platform/kernel/dos_path.h"
#include "platform/windows.h"
#include "tests/support/host_files.h"
#include "tests/support/temp_machine.h"
#include "tests/tools/arc/tool_run.h"

namespace {

namespace fs = std::filesystem;
using test_support::HostExists;
using test_support::ReadHost;
using test_support::WriteHost;
using tool_test::Noise;
using tool_test::Words;

// Three diskettes of 20000 bytes. Diskette 1: 3000 bytes kept for the setup program,
// the script, README.TXT and the first volume of VARNOK.A01; diskette 2: the rest of it,
// HELP.TXT and the start of HELP.A01, which runs on into diskette 3. Noise does not
// shrink, so the placement does not hang on how well deflate does.
const char kLayout[] =
    "; a small set\n"
    "[set]\n"
    "capacity = 20000\n"
    "reserve = 3000\n"
    "program = files/setup.exe\n"
    "method = stored\n"
    "\n"
    "[destinations]\n"
    "0 = \\VARNOK|-1|\n"
    "1 = bin|0|\n"
    "2 = help|0|\n"
    "\n"
    "[groups]\n"
    "program = Program files|The VARNOK program|1|1|1\n"
    "help = Help|Manuals and examples|0|1|1\n"
    "\n"
    "[group program]\n"
    "file = files/readme.txt | 0 | README.TXT\n"
    "archive = program\n"
    "\n"
    "[group help]\n"
    "file = files/help.txt | 2 | HELP.TXT\n"
    "archive = help\n"
    "\n"
    "[archive program]\n"
    "name = VARNOK.A01\n"
    "file = files/vozuduvi.exe | 1\n"
    "file = files/varnok.dll | 1 | VARNOK.DLL | the library\n"
    "\n"
    "[archive help]\n"
    "name = HELP.A01\n"
    "method = best\n"
    "file = files/varnok.hlp | 2\n"
    "file = files/examples.txt | 2 | EXAMPLES.TXT | deflated\n"
    "\n"
    "[targets]\n"
    "vozuduvi.exe = 0|0|0|VARNOK|-r|bin|\n"
    "\n"
    "[diskettes]\n"
    "1 = VARNOK Disk 1\n"
    "3 = VARNOK Disk 3\n";

// Each test gets a fresh TempMachine; the work directory holds the sources under files/ and
// layout.ini, and the home directory is the one the tool runs with.
class PackToolTest : public ::testing::Test {
 protected:
  // The four Noise files stay at their size when packed, so the expected sizes follow from these
  // figures: the VARNOK archive holds 9000 + 12000 = 21000 bytes and HELP holds 15000 + 8000 =
  // 23000. Neither archive fits beside the other files on one 20000-byte diskette, so both must be
  // split.
  void SetUp() override {
    dir_ = machine_.HostPath("work");
    home_ = machine_.HostPath("home");
    Put("files/setup.exe", Noise(1000, 1));
    Put("files/readme.txt", Words(4000, 2));
    Put("files/vozuduvi.exe", Noise(9000, 3));
    Put("files/varnok.dll", Noise(12000, 4));
    Put("files/help.txt", Words(6000, 5));
    Put("files/varnok.hlp", Noise(15000, 6));
    Put("files/examples.txt", Words(8000, 7));
  }

  // Runs after every test, failing ones too, so no case may leave a .quendel directory in the home
  // it gave the tool.
  void TearDown() override { EXPECT_FALSE(HostExists(home_ + "/.quendel")); }

  // Keys the content by bare file name, so the read-back checks can look up a source from an entry
  // name; two sources with the same file name would share one key.
  void Put(const std::string& name, const std::string& content) {
    WriteHost(dir_ + "/" + name, content);
    sources_[fs::path(name).filename()] = content;
  }

  // Rewrites layout.ini on every call, so a test can pack several layouts one after another in the
  // same work directory; the output directory is relative to the work directory.
  tool_test::RunResult Pack(const std::string& layout, const std::string& outdir = "set") {
    WriteHost(dir_ + "/layout.ini", layout);
    return tool_test::RunTool("quendel-pack", {"layout.ini", outdir}, dir_, home_);
  }

  // The profile API and VolumeReader take DOS paths, so host paths under the work directory are
  // converted first.
  std::string Dos(const std::string& relative) { return platform::HostToDos(dir_ + "/" + relative); }

  // Reads one key the way the installer reads the script, through the profile API. The default
  // "(none)" is returned when a key is absent, which lets the table below check that a key was not
  // written; values are limited by the 256-byte buffer.
  std::string Profile(const std::string& section, const std::string& key) {
    char value[256];
    GetPrivateProfileStringA(section.c_str(), key.c_str(), "(none)", value, sizeof value,
                             Dos("set/DISK01/_QUENDEL.INI").c_str());
    return value;
  }

  TempMachine machine_;
  std::string dir_, home_;
  // Filled only by Put, so it holds exactly the seven sources SetUp writes.
  std::map<std::string, std::string> sources_;  // by file name
};

// Packs the sample layout, then checks placement, the script and every file's contents read back
// from the set.
TEST_F(PackToolTest, SmallLayoutAcrossThreeDiskettes) {
  auto result = Pack(kLayout);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(test_support::ListHost(dir_ + "/set"), "DISK01;DISK02;DISK03;");
  // Nothing of the build was left beside the set.
  EXPECT_EQ(test_support::ListHost(dir_), "files;layout.ini;set;");

  // For diskette 1, 2000 bytes are added to the sum: the 3000-byte reserve minus the 1000 bytes
  // setup.exe actually uses as _QUENDEL.EXE. Every diskette must then fit its 20000 bytes.
  for (int disk = 1; disk <= 3; ++disk) {
    uint64_t used = disk == 1 ? 3000 - 1000 : 0;  // the reserve beyond the program
    for (auto& item : fs::directory_iterator(dir_ + "/set/DISK0" + std::to_string(disk))) {
      used += item.file_size();
    }
    EXPECT_LE(used, 20000u) << disk;
    // Diskettes an archive runs on from are full, up to what an entry header leaves.
    if (disk < 3) {
      // Diskettes 1 and 2 are the ones VARNOK.A01 and HELP.A01 continue from, so they must be
      // filled to within 400 bytes of capacity.
      EXPECT_GE(used, 20000u - 400) << disk;
    }
  }
  // The continuation volumes varnok.a02 and help.a02 appear in lower case beside the upper-case
  // names the layout gave.
  EXPECT_EQ(test_support::ListHost(dir_ + "/set/DISK01"),
            "README.TXT;VARNOK.A01;_QUENDEL.EXE;_QUENDEL.INI;");
  EXPECT_EQ(test_support::ListHost(dir_ + "/set/DISK02"), "HELP.A01;HELP.TXT;varnok.a02;");
  EXPECT_EQ(test_support::ListHost(dir_ + "/set/DISK03"), "help.a02;");
  // The setup program is copied byte for byte under the name _QUENDEL.EXE.
  EXPECT_EQ(ReadHost(dir_ + "/set/DISK01/_QUENDEL.EXE"), sources_["setup.exe"]);

  // The script as the installer reads it.
  struct Line {
    const char* section;
    const char* key;
    const char* value;
  };
  // The archive sizes are the totals of their sources (9000 + 12000 and 15000 + 8000), not the
  // sizes of the volumes. Diskette 2 has no label in the layout, so it has no key, and the labels
  // that are given gain a trailing '|'.
  const Line lines[] = {
      {"destinations", "0", "\\VARNOK|-1|"},
      {"destinations", "2", "help|0|"},
      {"groups", "help", "Help|Manuals and examples|0|1|1"},
      {"program", "README.TXT", "4000|0|1|1|0|"},
      {"program", "VARNOK.A01", "21000|1|2|-1|1|"},
      {"help", "HELP.TXT", "6000|0|1|2|2|"},
      {"help", "HELP.A01", "23000|1|2|-2|2|"},
      {"targets", "vozuduvi.exe", "0|0|0|VARNOK|-r|bin|"},
      {"diskettes", "1", "VARNOK Disk 1|"},
      {"diskettes", "2", "(none)"},
      {"diskettes", "3", "VARNOK Disk 3|"},
  };
  for (const Line& l : lines) {
    EXPECT_EQ(Profile(l.section, l.key), l.value) << l.section << " " << l.key;
  }
  // Passes only when the first '\n' directly follows a '\r', so the script's first line must end
  // in CRLF.
  EXPECT_EQ(ReadHost(dir_ + "/set/DISK01/_QUENDEL.INI").find('\n'),
            ReadHost(dir_ + "/set/DISK01/_QUENDEL.INI").find('\r') + 1);

  // Every file back, following the diskettes from where its line says it starts.
  EXPECT_EQ(ReadHost(dir_ + "/set/DISK01/README.TXT"), sources_["readme.txt"]);
  // HELP.TXT is the plain file the layout places after the VARNOK volume that runs onto diskette
  // 2.
  EXPECT_EQ(ReadHost(dir_ + "/set/DISK02/HELP.TXT"), sources_["help.txt"]);
  // Holds the path of an archive's first volume, the entry names expected in order, and the volume
  // the reader should reach by the end.
  struct Archive {
    const char* first;
    std::vector<std::string> entries;
    int volumes;
  };
  // VARNOK.DLL and EXAMPLES.TXT carry the names the layout gives them; the other entries keep
  // their source file names.
  const Archive archives[] = {
      {"set/DISK01/VARNOK.A01", {"vozuduvi.exe", "VARNOK.DLL"}, 2},
      {"set/DISK02/HELP.A01", {"varnok.hlp", "EXAMPLES.TXT"}, 2},
  };
  fs::create_directories(dir_ + "/out");
  // Reads each archive from its first volume only; reaching volume 2 by the end shows the reader
  // followed the set onto the next diskette on its own.
  for (const Archive& a : archives) {
    VolumeReader reader;
    ArchiveEntry entry(reader);
    std::vector<std::string> names;
    try {
      reader.OpenArchive(Dos(a.first).c_str());
      while (reader.NextEntry(entry, FALSE)) {
        std::string name = static_cast<LPCSTR>(entry.GetName());
        names.push_back(name);
        entry.SetOutputPath(Dos("out/" + name).c_str());
        reader.Extract(entry);
        // Maps the two renamed entries back to the keys sources_ uses.
        std::string source = name == "VARNOK.DLL" ? "varnok.dll"
                             : name == "EXAMPLES.TXT" ? "examples.txt" : name;
        EXPECT_EQ(ReadHost(dir_ + "/out/" + name), sources_[source]) << name;
      }
    } catch (CException* e) {
      ADD_FAILURE() << a.first << " could not be read back";
      e->Delete();
    }
    EXPECT_EQ(names, a.entries) << a.first;
    EXPECT_EQ(reader.GetVolume(), a.volumes) << a.first;
  }
}

// A layout that cannot be built is reported, naming the file and line, and no set is
// written.
TEST_F(PackToolTest, LayoutsThatCannotBeBuilt) {
  // Each case is kLayout with one or two edits; replace changes only the first occurrence of
  // `from`.
  const std::string base = kLayout;
  auto replace = [&](const std::string& from, const std::string& to) {
    std::string s = base;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  struct Case {
    const char* what;
    std::string layout;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"missing files",
       replace("files/readme.txt", "files/gone.txt"),
       {"layout.ini:18: file not found:", "files/gone.txt"}},
      {"two missing files", replace("files/varnok.hlp", "files/x.hlp").replace(
                                base.find("files/help.txt"), 14, "files/y.txt"),
       {"layout.ini:33: file not found:", "layout.ini:22: file not found:"}},
      {"a plain file larger than a diskette", replace("capacity = 20000", "capacity = 5000"),
       {"layout.ini:22:", "is larger than a diskette"}},
      {"too few diskettes allowed", replace("method = stored\n", "method = stored\ndisks = 2\n"),
       {"needs more than 2 diskettes"}},
      {"volume names run out", replace("name = VARNOK.A01", "name = VARNOK.A0~"),
       {"more than its name"}},
      {"program larger than diskette 1", replace("reserve = 3000", "reserve = 30000"),
       {"do not fit diskette 1"}},
      {"unknown section", base + "[extras]\n", {"layout.ini:42: unknown section [extras]"}},
      {"archive named twice", replace("archive = help", "archive = program"),
       {"layout.ini:23: archive 'program' is named twice", "archive 'help' is in no group"}},
      {"a group named like a script section",
       replace("help = Help|", "targets = Help|").replace(base.find("[group help]") + 1, 10, "group targets"),
       {"group name 'targets' is taken"}},
      {"a name used twice in the set", replace("| 2 | HELP.TXT", "| 2 | README.TXT"),
       {"two files named README.TXT"}},
      {"bad destination", replace("| 2 | HELP.TXT", "| x | HELP.TXT"),
       {"layout.ini:22: bad destination number 'x'"}},
  };
  // Every case must exit with status 1, name each expected message on stderr, and leave the work
  // directory exactly as before: no set directory and nothing else written.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto result = Pack(c.layout);
    EXPECT_EQ(result.status, 1) << result.err;
    for (const std::string& m : c.messages) {
      EXPECT_NE(result.err.find(m), std::string::npos) << m << "\n" << result.err;
    }
    EXPECT_EQ(test_support::ListHost(dir_), "files;layout.ini;");
  }
}

TEST_F(PackToolTest, LeavesAnExistingDirectoryAlone) {
  WriteHost(dir_ + "/set/keep.txt", "mine");
  auto result = Pack(kLayout);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("exists and is not an empty directory"), std::string::npos);
  EXPECT_EQ(test_support::ListHost(dir_ + "/set"), "keep.txt;");
  EXPECT_EQ(ReadHost(dir_ + "/set/keep.txt"), "mine");
}

}  // namespace
