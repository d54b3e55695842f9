// quendel-arc as a user runs it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/host_files.h"
#include "tests/support/temp_machine.h"
#include "tests/tools/arc/tool_run.h"

namespace {

namespace fs = std::filesystem;
using test_support::HostExists;
using test_support::ReadHost;
using test_support::WriteHost;
using tool_test::Noise;
using tool_test::RunTool;
using tool_test::Words;

// One row of `list`: name -> the columns after it.
std::map<std::string, std::vector<std::string>> ListRows(const std::string& out) {
  // The first line is the heading. Rows are split on whitespace, so a text such as "hello world"
  // spreads over columns 11 and up. The summary line, whose first word is "entries,", and short
  // lines are skipped, and each row is keyed by its name in column 1.
  std::map<std::string, std::vector<std::string>> rows;
  std::istringstream in(out);
  std::string line;
  std::getline(in, line);  // the heading
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::vector<std::string> columns;
    for (std::string f; fields >> f;) columns.push_back(f);
    if (columns.size() >= 11 && columns[0] != "entries,") rows[columns[1]] = columns;
  }
  return rows;
}

class ArcToolTest : public ::testing::Test {
 protected:
  // Three sources with set modification times: 20000 bytes of words, 8000 bytes of noise, and an
  // empty file. sources_ keeps each file's content and time to compare with the extracted files.
  void SetUp() override {
    dir_ = machine_.HostPath("work");
    home_ = machine_.HostPath("home");
    fs::create_directories(dir_);
    Put("text.txt", Words(20000, 1), 846000000);
    Put("noise.bin", Noise(8000, 2), 846100000);
    Put("empty.dat", "", 846200000);
  }

  // The tool runs with HOME set to home_; it must not have made a .quendel folder there.
  void TearDown() override {
    // The tool kept to its own machine.
    EXPECT_FALSE(HostExists(home_ + "/.quendel"));
  }

  // utime sets both the access and the modification time; the extract check compares st_mtim with
  // the stored time.
  void Put(const std::string& name, const std::string& content, time_t time) {
    WriteHost(dir_ + "/" + name, content);
    struct utimbuf times = {time, time};
    utime((dir_ + "/" + name).c_str(), &times);
    sources_[name] = {content, time};
  }

  // Every run starts in dir_ with HOME=home_, so relative archive and file names refer to dir_.
  tool_test::RunResult Arc(const std::vector<std::string>& args) {
    return RunTool("quendel-arc", args, dir_, home_);
  }

  TempMachine machine_;
  std::string dir_, home_;
  std::map<std::string, std::pair<std::string, time_t>> sources_;
};

TEST_F(ArcToolTest, CreateListTestExtract) {
  struct Case {
    const char* what;
    std::vector<std::string> options;  // before the files
    bool volumes;                      // more than one volume expected
  };
  const Case cases[] = {
      {"one deflate volume", {}, false},
      {"stored volumes", {"--method", "stored", "--volume-size", "5000"}, true},
      {"best, small first volume", {"--method", "best", "--volume-size", "3000",
                                    "--first-volume-size", "1000"}, true},
  };
  // Volumes and the out folder left by the previous case are removed first; a leftover set.a02
  // would otherwise pass the volume check for a case that did not split.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (auto& item : fs::directory_iterator(dir_)) {
      if (item.path().filename().string().rfind("set.", 0) == 0) fs::remove(item.path());
    }
    fs::remove_all(dir_ + "/out");
    std::vector<std::string> args = {"create"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    // Options come before the file they apply to: --dest 2 and --text go to text.txt, while --dest
    // -1 and --name RENAMED.BIN go to noise.bin.
    args.insert(args.end(), {"set.a01", "--dest", "2", "--text", "hello world", "text.txt",
                             "--dest", "-1", "--name", "RENAMED.BIN", "noise.bin", "empty.dat"});
    auto created = Arc(args);
    ASSERT_EQ(created.status, 0) << created.err;
    // A second volume file exists only when the archive was split.
    EXPECT_EQ(HostExists(dir_ + "/set.a02"), c.volumes);

    auto listed = Arc({"list", "set.a01"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    auto rows = ListRows(listed.out);
    ASSERT_EQ(rows.size(), 3u) << listed.out;
    // Columns: volume, name, date, time, size, stored, method, CRC, destination,
    // attributes, continuation, text...
    EXPECT_EQ(rows["text.txt"][4], "20000");
    EXPECT_EQ(rows["text.txt"][8], "2");
    EXPECT_EQ(rows["text.txt"][11] + " " + rows["text.txt"][12], "hello world");
    EXPECT_EQ(rows["RENAMED.BIN"][6], "stored");  // noise does not shrink
    EXPECT_EQ(rows["RENAMED.BIN"][8], "-1");
    // Column 5 is the stored size, which is 0 for the empty file.
    EXPECT_EQ(rows["empty.dat"][5], "0");
    EXPECT_EQ(rows["text.txt"][2] + " " + rows["text.txt"][3], "1996-10-22 16:00:00");
    bool anyContinues = false;
    // Column 10 says "yes" when an entry continues into another volume, and that happens only in
    // the split cases.
    for (auto& [name, row] : rows) anyContinues = anyContinues || row[10] == "yes";
    EXPECT_EQ(anyContinues, c.volumes);

    auto tested = Arc({"test", "set.a01"});
    EXPECT_EQ(tested.status, 0) << tested.err;
    EXPECT_NE(tested.out.find("3 entries, all checksums match"), std::string::npos);

    fs::create_directories(dir_ + "/out");
    auto extracted = Arc({"extract", "-C", "out", "set.a01"});
    ASSERT_EQ(extracted.status, 0) << extracted.err;
    // Entries come out under their archive names. RENAMED.BIN must hold noise.bin's bytes, and
    // each file must get its source's modification time back.
    const std::map<std::string, std::string> names = {
        {"text.txt", "text.txt"}, {"RENAMED.BIN", "noise.bin"}, {"empty.dat", "empty.dat"}};
    for (const auto& [entry, source] : names) {
      std::string path = dir_ + "/out/" + entry;
      EXPECT_EQ(ReadHost(path), sources_[source].first) << entry;
      struct stat st;
      ASSERT_EQ(stat(path.c_str(), &st), 0) << entry;
      EXPECT_EQ(st.st_mtim.tv_sec, sources_[source].second) << entry;
    }
    // Only the three entries are extracted; nothing else appears in out.
    EXPECT_EQ(test_support::ListHost(dir_ + "/out"), "RENAMED.BIN;empty.dat;text.txt;");
  }
}

// A damaged entry is reported by name with the family's texts; the other entries are
// still tested and extracted, and no damaged file is left under its name.
TEST_F(ArcToolTest, DamagedEntry) {
  Put("second.txt", Words(3000, 3), 846300000);
  // The stored method keeps text.txt's bytes as they are in the archive, so flipping the low bit
  // of one byte inside them changes that entry's CRC.
  ASSERT_EQ(Arc({"create", "--method", "stored", "bad.arc", "text.txt", "second.txt"}).status, 0);
  std::string bytes = ReadHost(dir_ + "/bad.arc");
  bytes[8 + 346 + 100] ^= 0x01;  // inside text.txt's data
  WriteHost(dir_ + "/bad.arc", bytes);

  auto tested = Arc({"test", "bad.arc"});
  // Both test and extract exit with 1 when an entry is damaged. The message names the archive, the
  // volume and the entry, and the undamaged second.txt is not mentioned.
  EXPECT_EQ(tested.status, 1);
  EXPECT_NE(tested.err.find("bad.arc, volume 1, entry text.txt: Archive file damaged (CRC Mismatch)"),
            std::string::npos)
      << tested.err;
  EXPECT_NE(tested.err.find("appears damaged (CRC Mismacth). Possible causes:"), std::string::npos);
  EXPECT_EQ(tested.err.find("second.txt"), std::string::npos);

  fs::create_directories(dir_ + "/out");
  auto extracted = Arc({"extract", "-C", "out", "bad.arc"});
  EXPECT_EQ(extracted.status, 1);
  // Only second.txt is extracted; no file named text.txt is left behind.
  EXPECT_EQ(test_support::ListHost(dir_ + "/out"), "second.txt;");
  EXPECT_EQ(ReadHost(dir_ + "/out/second.txt"), sources_["second.txt"].first);
}

// Usage errors exit with 2 and failures during the work exit with 1. For each case, mustNotExist
// names an archive that must not have been created.
TEST_F(ArcToolTest, Errors) {
  WriteHost(dir_ + "/garbage.arc", "this is not an archive");
  ASSERT_EQ(Arc({"create", "good.arc", "text.txt"}).status, 0);
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
    const char* mustNotExist;
  };
  const Case cases[] = {
      {{}, 2, "no command given", nullptr},
      {{"frob"}, 2, "unknown command 'frob'", nullptr},
      {{"create", "x.arc"}, 2, "needs an archive and at least one file", "x.arc"},
      {{"create", "--method", "zip", "x.arc", "text.txt"}, 2, "bad value for --method", "x.arc"},
      {{"create", "--dest", "40000", "x.arc", "text.txt"}, 2, "bad value for --dest", "x.arc"},
      {{"create", "--text", std::string(40, 't'), "x.arc", "text.txt"}, 2, "bad value for --text",
       "x.arc"},
      {{"create", "x.arc", "text.txt", "missing.txt"}, 1, "missing.txt: not a file", "x.arc"},
      {{"create", "--volume-size", "300", "x.arc", "text.txt"}, 1, "too small", "x.arc"},
      {{"create", "--volume-size", "1000", "x.a08", "text.txt"}, 1, "more than its name", "x.a08"},
      {{"list", "missing.arc"}, 1, "File not found.", nullptr},
      {{"test", "garbage.arc"}, 1, "File is not an archive file.", nullptr},
      {{"test", "good.arc", "more.arc"}, 2, "takes one archive", nullptr},
      {{"extract", "-C", "nowhere", "good.arc"}, 1, "nowhere: not a directory", nullptr},
  };
  for (const Case& c : cases) {
    std::string what;
    // The arguments are joined into one string so a failing case can be recognised in the
    // messages.
    for (const std::string& a : c.args) what += a + " ";
    auto result = Arc(c.args);
    EXPECT_EQ(result.status, c.status) << what << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << what << result.err;
    if (c.mustNotExist) {
      EXPECT_FALSE(HostExists(dir_ + "/" + c.mustNotExist)) << what;
    }
  }
  // Nothing half-made was left in the working directory.
  EXPECT_EQ(test_support::ListHost(dir_), "empty.dat;garbage.arc;good.arc;noise.bin;text.txt;");
}

}  // namespace
