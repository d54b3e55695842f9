// Damaged archives end in the family's exceptions: never a crash, a hang, or an entry
// delivered with wrong contents.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "archive/volume_reader.h"
#include "errors/exceptions.h"
#include "tests/archive/archive_fixture.h"

namespace archive_test {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  std::vector<std::string> entries;  // "NAME=checksum" of the entries that tested good
  std::string end = "ok";
};

// Tests every entry of the archive at `dos`, following its volumes.
Outcome TestAll(const std::string& dos) {
  Outcome outcome;
  VolumeReader reader;
  ArchiveEntry entry(reader);
  try {
    reader.OpenArchive(dos.c_str());
    while (reader.NextEntry(entry, FALSE)) {
      DWORD crc = reader.Test(entry);
      outcome.entries.push_back(std::string(entry.GetName()) + "=" + std::to_string(crc));
    }
  } catch (CMultiFileException* e) {
    outcome.end = "multi " + std::to_string(e->m_cause);
    e->Delete();
  } catch (CZLibException* e) {
    outcome.end = "zlib " + std::to_string(e->m_cause);
    e->Delete();
  } catch (CFileException* e) {
    outcome.end = "file " + std::to_string(e->m_cause);
    e->Delete();
  } catch (CException* e) {
    outcome.end = "other";
    e->Delete();
  }
  return outcome;
}

class MalformedTest : public ArchiveFixture {};

// The damaged inputs kept beside the tests, among them inputs that once troubled the
// fuzzer: each ends in the exception named by its file name's prefix.
TEST_F(MalformedTest, KeptInputs) {
  const fs::path folder = fs::path(QUENDEL_SOURCE_DIR) / "tests/archive/malformed";
  int seen = 0;
  for (const auto& item : fs::directory_iterator(folder)) {
    const std::string file = item.path().filename().string();
    if (item.path().extension() != ".arc") continue;
    std::ifstream in(item.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    Outcome outcome = TestAll(Put("in.a01", bytes.str()));
    // The expected end is written before the first '_': "zlib-4_cut-stream.arc".
    std::string expected = file.substr(0, file.find('_'));
    std::replace(expected.begin(), expected.end(), '-', ' ');
    EXPECT_EQ(outcome.end, expected) << file;
    ++seen;
  }
  EXPECT_GT(seen, 0);
}

// Every cut of a good two-volume archive: the entries delivered before the damage are
// the right ones, and the damage is reported.
TEST_F(MalformedTest, EveryTruncation) {
  const std::string text = Text(6000, 21);
  EntryBytes a = EntryBytes("A.TXT", ZlibStream(text)).Plain(text).Method(4);
  EntryBytes b = EntryBytes("B.TXT", text.substr(0, 3000)).Continuation(1);
  EntryBytes c = EntryBytes("C.TXT", "charlie");
  const std::string first = Volume(Entry(a) + Header(b) + b.stored.substr(0, 1000));
  const std::string second = Volume(b.stored.substr(1000) + Entry(c));
  Put("good.a01", first);
  Put("good.a02", second);
  const Outcome whole = TestAll(DosPath("good.a01"));
  ASSERT_EQ(whole.end, "ok");
  ASSERT_EQ(whole.entries.size(), 3u);
  for (int volume = 0; volume < 2; ++volume) {
    const std::string& bytes = volume == 0 ? first : second;
    for (size_t cut = 0; cut < bytes.size(); cut += (cut < 400 ? 1 : 37)) {
      fs::remove(HostPath("cut.a01"));
      fs::remove(HostPath("cut.a02"));
      Put("cut.a01", volume == 0 ? first.substr(0, cut) : first);
      if (volume == 1) Put("cut.a02", second.substr(0, cut));
      Outcome outcome = TestAll(DosPath("cut.a01"));
      SCOPED_TRACE("volume " + std::to_string(volume + 1) + " cut at " + std::to_string(cut));
      ASSERT_LE(outcome.entries.size(), whole.entries.size());
      for (size_t i = 0; i < outcome.entries.size(); ++i) {
        EXPECT_EQ(outcome.entries[i], whole.entries[i]);
      }
      // A cut after the last entry's header but inside its data, or before any entry
      // header was whole, may end the archive quietly; anything else is reported.
      if (outcome.end == "ok") {
        EXPECT_LT(outcome.entries.size(), 3u);
      }
    }
  }
}

// Random bytes after a good archive header, and random changes to a good archive.
TEST_F(MalformedTest, GarbageNeverCrashes) {
  std::mt19937 random(5);
  const std::string text = Text(3000, 22);
  EntryBytes a = EntryBytes("A.TXT", ZlibStream(text)).Plain(text).Method(4);
  EntryBytes b = EntryBytes("B.TXT", "bravo");
  const std::string good = Volume(Entry(a) + Entry(b));
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    if (round % 2) {
      bytes = Volume(std::string(random() % 2000, '\0'));
      for (size_t i = 8; i < bytes.size(); ++i) bytes[i] = static_cast<char>(random());
      if (bytes.size() > 20) bytes.replace(8, 4, "mfen");
    } else {
      bytes = good;
      for (int k = 0; k < 1 + round % 7; ++k) bytes[8 + random() % (bytes.size() - 8)] ^= 1 << (random() % 8);
    }
    Outcome outcome = TestAll(Put("g.a01", bytes));
    EXPECT_NE(outcome.end, "other") << "round " << round;
  }
}

}  // namespace
}  // namespace archive_test
