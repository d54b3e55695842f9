/*
 * Exercises ArchiveWriter end to end in a fixture directory. Random file trees are added,
 * compressed, planned into volumes and written, then read back through VolumeReader. Each entry's
 * bytes, destination, text, modification time and read-only bit are compared with the source file.
 * Every test calls AddFile, Compress, Plan and Write in that order. Other tests check that stored
 * or deflated storage is chosen per file, that failed planning or compression leaves no volume
 * files, and that a new archive replaces an old file of the same name.
 */
#include "archive/archive_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "archive/volume_reader.h"
#include "errors/exceptions.h"
#include "tests/archive/archive_fixture.h"

namespace archive_test {
namespace {

namespace fs = std::filesystem;

class ArchiveWriterTest : public ArchiveFixture {
 protected:
  // One generated input file: its path under the fixture, its bytes, the time and read-only state
  // set on the host file, and the destination it is added with and later checked against.
  struct Source {
    std::string host;     // relative to the fixture's directory
    std::string content;
    time_t time;
    bool readOnly;
    short destination;
  };

  // A random tree of files under src/: names unique across the tree, since an entry
  // keeps only the file-name part.
  std::vector<Source> RandomTree(unsigned seed, int count, size_t largest) {
    // A fixed seed makes each tree reproducible, so a failing case can be rerun from the seed that
    // SCOPED_TRACE shows.
    std::mt19937 random(seed);
    std::vector<Source> files;
    for (int i = 0; i < count; ++i) {
      Source s;
      // The directory index 0..3 is also the entry's destination, so ReadBack can extract each
      // entry into out/d0 to out/d3.
      short dir = static_cast<short>(random() % 4);
      // The loop index in the name keeps names unique across all four directories.
      s.host = "src/d" + std::to_string(dir) + "/f" + std::to_string(i) + ".bin";
      // One file in five gets 0 to 2 bytes, to cover empty and tiny entries; the rest get 0 to
      // largest-1 bytes.
      size_t size = random() % 5 == 0 ? random() % 3 : random() % largest;
      // Half the files take text from Text; the rest fall through to the loop below and are filled
      // with random bytes.
      s.content = random() % 2 ? Text(size, seed * 100 + i) : std::string();
      if (s.content.empty()) {
        for (size_t k = 0; k < size; ++k) s.content += static_cast<char>(random());
      }
      // Times are whole seconds, so the read-back comparison with st_mtim.tv_sec can be exact.
      s.time = 820454400 + static_cast<time_t>(random() % 100000000);
      s.readOnly = random() % 4 == 0;
      s.destination = dir;
      Put(s.host, s.content);
      // The time is set after Put, because writing the file would otherwise leave its modification
      // time at the moment of writing.
      struct utimbuf times = {s.time, s.time};
      utime(HostPath(s.host).c_str(), &times);
      if (s.readOnly) chmod(HostPath(s.host).c_str(), 0444);
      files.push_back(s);
    }
    return files;
  }

  // Reads the archive back, extracting entry NAME of destination D into out/dD/NAME.
  // Returns what failed, or "".
  std::string ReadBack(const std::string& archive, const std::vector<Source>& files) {
    // Entries keep only the file name, so lookup goes by the name part of each host path; this
    // depends on RandomTree's unique names.
    std::map<std::string, const Source*> byName;
    for (const Source& s : files) byName[fs::path(s.host).filename()] = &s;
    // Earlier extractions are cleared, and an empty file is written into each of out/d0 to out/d3
    // so that those folders exist before Extract writes into them.
    fs::remove_all(HostPath("out"));
    for (int d = 0; d < 4; ++d) Put("out/d" + std::to_string(d) + "/.keep", "");
    VolumeReader reader;
    ArchiveEntry entry(reader);
    size_t seen = 0;
    try {
      // Only the first volume's name is given; any later volumes must be reached from it.
      reader.OpenArchive(DosPath(archive).c_str());
      while (reader.NextEntry(entry, FALSE)) {
        std::string name = static_cast<LPCSTR>(entry.GetName());
        auto it = byName.find(name);
        if (it == byName.end()) return "unexpected entry " + name;
        const Source& s = *it->second;
        if (entry.GetDestination() != s.destination) return "destination of " + name;
        // AddFile was given "text " plus the file name, so the entry must carry that same text
        // back.
        if (entry.GetText() != CString(("text " + name).c_str())) return "text of " + name;
        std::string out = "out/d" + std::to_string(s.destination) + "/" + name;
        entry.SetOutputPath(DosPath(out).c_str());
        reader.Extract(entry);
        if (Get(out) != s.content) return "content of " + name;
        struct stat st;
        stat(HostPath(out).c_str(), &st);
        if (st.st_mtim.tv_sec != s.time) return "time of " + name;
        // An entry counts as read-only when the owner-write bit is clear, which the 0444 mode set
        // by RandomTree guarantees.
        if (((st.st_mode & S_IWUSR) == 0) != s.readOnly) return "read-only of " + name;
        ++seen;
      }
    } catch (CException* e) {
      e->Delete();
      return "exception after " + std::to_string(seen) + " entries";
    }
    // Each added file must come back; an archive that ends early without an error still fails.
    return seen == files.size() ? "" : "only " + std::to_string(seen) + " entries";
  }

  // Volume files in the fixture's directory whose names start with `stem`.
  std::vector<std::string> Volumes(const std::string& stem) {
    std::vector<std::string> names;
    for (auto& item : fs::directory_iterator(m_dir)) {
      std::string name = item.path().filename();
      // rfind with position 0 is a prefix test. It is case-sensitive, so "set" and "SET" volumes
      // are gathered separately.
      if (name.rfind(stem, 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(ArchiveWriterTest, RandomTreesRoundTripAcrossVolumeSizes) {
  // A volume name counts volumes with its last character: ".a" allows 27 (a to z and
  // '{'), ".01" nine.
  struct Case {
    unsigned seed;
    int files;
    size_t largest;
    DWORD volumeSize;  // 0: one volume
    ArchiveWriter::Method method;
    const char* name;
  };
  const Case cases[] = {
      {1, 12, 20000, 0, ArchiveWriter::methodDeflate, "set.a01"},
      {2, 12, 20000, 0, ArchiveWriter::methodStored, "set.a01"},
      {3, 6, 3000, 1000, ArchiveWriter::methodDeflate, "SET.A"},
      {4, 12, 20000, 8000, ArchiveWriter::methodBest, "set.a01"},
      {5, 10, 10000, 12345, ArchiveWriter::methodStored, "set.p"},
      {6, 5, 2000, 700, ArchiveWriter::methodStored, "set.a"},
      {7, 12, 20000, 30000, ArchiveWriter::methodDeflate, "set.a01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("seed " + std::to_string(c.seed));
    // Each case starts from an empty src tree with no leftover volumes under either spelling of
    // the stem, so the count check below sees only this case's output.
    fs::remove_all(HostPath("src"));
    for (const std::string& v : Volumes("set")) fs::remove(HostPath(v));
    for (const std::string& v : Volumes("SET")) fs::remove(HostPath(v));
    std::vector<Source> files = RandomTree(c.seed, c.files, c.largest);
    ArchiveWriter writer;
    for (const Source& s : files) {
      std::string name = fs::path(s.host).filename();
      writer.AddFile(DosPath(s.host).c_str(), nullptr, s.destination, ("text " + name).c_str(),
                     c.method);
    }
    ASSERT_TRUE(writer.Compress(DosPath(c.name).c_str())) << writer.GetError();
    // The same limit serves both the first and the later volumes; 0 means no limit.
    ASSERT_TRUE(writer.Plan(c.volumeSize, c.volumeSize)) << writer.GetError();
    writer.Write();
    std::vector<std::string> volumes = Volumes("set");
    for (const std::string& v : Volumes("SET")) volumes.push_back(v);
    // Every volume file on disk must be one the writer reports, and no more.
    ASSERT_EQ(volumes.size(), static_cast<size_t>(writer.GetVolumeCount()));
    if (c.volumeSize) {
      // Each limited case must need at least three volumes, so a middle volume that is neither
      // first nor last gets written and read.
      EXPECT_GT(volumes.size(), 2u);
    }
    std::string expected = c.name;
    // Later names are the previous name in lower case with its last character raised by one: SET.A
    // gives SET.A, set.b, set.c, and set.a01 gives set.a01, set.a02.
    for (size_t k = 0; k < volumes.size(); ++k) {
      if (k > 0) {
        for (char& ch : expected) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        ++expected.back();
      }
      ASSERT_TRUE(Has(expected)) << expected;
      std::string bytes = Get(expected);
      // Every volume, not only the first, starts with the same four-byte signature.
      EXPECT_EQ(bytes.substr(0, 4), "mflh");
      EXPECT_EQ(bytes.size(), writer.GetVolumeSize(static_cast<int>(k)));
      if (c.volumeSize) {
        EXPECT_LE(bytes.size(), c.volumeSize);
      }
    }
    EXPECT_EQ(ReadBack(c.name, files), "");
  }
}

TEST_F(ArchiveWriterTest, MethodChosenPerFile) {
  std::string noise;
  std::mt19937 random(3);
  // 5000 random bytes, which deflate cannot be expected to shrink.
  for (int i = 0; i < 5000; ++i) noise += static_cast<char>(random());
  struct Case {
    const char* what;
    std::string content;
    ArchiveWriter::Method method;
    // The method code the entry must record: 4 where the stored size must shrink and 2 where it
    // must equal the original, as the checks below treat them.
    DWORD expected;
  };
  const Case cases[] = {
      {"text deflated", Text(20000, 1), ArchiveWriter::methodDeflate, 4},
      {"text best", Text(20000, 1), ArchiveWriter::methodBest, 4},
      {"text asked stored", Text(20000, 1), ArchiveWriter::methodStored, 2},
      {"noise stays stored", noise, ArchiveWriter::methodDeflate, 2},
      {"empty file stored", "", ArchiveWriter::methodDeflate, 2},
  };
  ArchiveWriter writer;
  int i = 0;
  for (const Case& c : cases) {
    std::string name = "m" + std::to_string(i++) + ".bin";
    // Put's return value is used directly as the path to add, in the same way the other tests use
    // DosPath.
    writer.AddFile(Put(name, c.content).c_str(), nullptr, 0, "", c.method);
  }
  ASSERT_TRUE(writer.Compress(DosPath("methods.arc").c_str()));
  ASSERT_TRUE(writer.Plan(0, 0));
  writer.Write();
  i = 0;
  for (const Case& c : cases) {
    // Entries are indexed in AddFile order, so entry i belongs to case i.
    const ArchiveEntry& entry = writer.GetEntry(i++);
    EXPECT_EQ(entry.GetMethod(), c.expected) << c.what;
    EXPECT_EQ(entry.GetSize(), c.content.size()) << c.what;
    // Noise and the empty file were asked to deflate, yet they must be recorded as stored at their
    // exact size.
    if (c.expected == 2) {
      EXPECT_EQ(entry.GetStoredSize(), c.content.size()) << c.what;
    } else {
      EXPECT_LT(entry.GetStoredSize(), c.content.size()) << c.what;
    }
  }
  // The best method must do no worse than plain deflate on the same text.
  EXPECT_LE(writer.GetEntry(1).GetStoredSize(), writer.GetEntry(0).GetStoredSize());
}

// A failure leaves nothing under a volume's name and no temporary file.
TEST_F(ArchiveWriterTest, FailuresLeaveNothingBehind) {
  const std::string text = Text(20000, 9);
  Put("in.txt", text);
  {
    // Volumes named up to .a09, then ':' would follow.
    ArchiveWriter writer;
    writer.AddFile(DosPath("in.txt").c_str(), nullptr, 0, "", ArchiveWriter::methodStored);
    ASSERT_TRUE(writer.Compress(DosPath("big.a08").c_str()));
    // 20000 stored bytes in 1000-byte volumes need far more volumes than the names .a08 and .a09
    // allow, so Plan must fail and mention volumes in its error.
    EXPECT_FALSE(writer.Plan(1000, 1000));
    EXPECT_NE(std::string(writer.GetError()).find("volumes"), std::string::npos);
  }
  // Compress succeeded before Plan failed, yet no big* file may remain.
  EXPECT_EQ(Volumes("big"), std::vector<std::string>{});
  {
    ArchiveWriter writer;
    writer.AddFile(DosPath("missing.txt").c_str(), nullptr, 0, "", ArchiveWriter::methodDeflate);
    int cause = 0;
    // A missing input makes Compress throw a CFileException; if nothing is thrown, cause stays 0
    // and the check fails.
    try {
      writer.Compress(DosPath("gone.a01").c_str());
    } catch (CFileException* e) {
      cause = e->m_cause;
      e->Delete();
    }
    EXPECT_EQ(cause, CFileException::fileNotFound);
  }
  EXPECT_EQ(Volumes("gone"), std::vector<std::string>{});
  {
    ArchiveWriter writer;
    // A 260-character entry name makes Compress return false without throwing.
    writer.AddFile(DosPath("in.txt").c_str(), std::string(260, 'n').c_str(), 0, "",
                   ArchiveWriter::methodStored);
    EXPECT_FALSE(writer.Compress(DosPath("long.a01").c_str()));
  }
  EXPECT_EQ(Volumes("long"), std::vector<std::string>{});
}

// An archive written over an older one of the same name replaces it whole.
TEST_F(ArchiveWriterTest, ReplacesAnExistingArchive) {
  // The old file is not an archive, so a good read below shows it was replaced from its first
  // byte.
  Put("old.a01", "not an archive at all");
  const std::string text = Text(3000, 10);
  Put("in.txt", text);
  ArchiveWriter writer;
  writer.AddFile(DosPath("in.txt").c_str(), "IN.TXT", 0, "", ArchiveWriter::methodDeflate);
  ASSERT_TRUE(writer.Compress(DosPath("old.a01").c_str()));
  ASSERT_TRUE(writer.Plan(0, 0));
  writer.Write();
  EXPECT_EQ(Volumes("old"), std::vector<std::string>{"old.a01"});
  VolumeReader reader;
  ArchiveEntry entry(reader);
  reader.OpenArchive(DosPath("old.a01").c_str());
  ASSERT_TRUE(reader.NextEntry(entry, FALSE));
  // The second AddFile argument sets the stored name, IN.TXT rather than in.txt.
  EXPECT_EQ(std::string(entry.GetName()), "IN.TXT");
  // Test returns the entry's checksum, which must equal ArchiveCrc over the original bytes.
  EXPECT_EQ(reader.Test(entry), ArchiveCrc::Compute(text.data(), text.size()));
}

}  // namespace
}  // namespace archive_test
