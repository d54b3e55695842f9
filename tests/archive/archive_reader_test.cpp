/*
 * Tests the archive reader on volumes built by the fixture, mostly by walking an archive as the
 * copy engine would. Each entry not marked -1 is extracted and then read back. How each walk ended
 * is reduced to a short string: "ok", "user", or an exception class with its numeric cause. Cases
 * cover truncated and damaged data, spanned volumes, entries passed over, unknown methods,
 * checksum mismatches, the 4096-byte progress hook, cancellation and a full disk. One VolumeReader
 * and one ArchiveEntry are reused across every NextEntry call in a walk.
 */
#include "archive/archive_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "archive/volume_reader.h"
#include "errors/exceptions.h"
#include "tests/archive/archive_fixture.h"

namespace archive_test {
namespace {

// What walking an archive gave: the entries extracted, in order, as "NAME=content", and
// how it ended: "ok", or the exception class and cause.
struct Walk {
  std::vector<std::string> entries;
  std::string end = "ok";
};

std::string Describe(CException* e) {
  // The first matching cast wins, and the cause is printed as a number, so expectations read like
  // "multi 5".
  if (auto* m = dynamic_cast<CMultiFileException*>(e)) return "multi " + std::to_string(m->m_cause);
  if (auto* z = dynamic_cast<CZLibException*>(e)) return "zlib " + std::to_string(z->m_cause);
  if (auto* f = dynamic_cast<CFileException*>(e)) return "file " + std::to_string(f->m_cause);
  if (dynamic_cast<CUserException*>(e)) return "user";
  return "other";
}

// How running `f` ended: "ok", or the exception as Describe gives it.
template <typename F>
std::string Outcome(F f) {
  try {
    f();
  } catch (CException* e) {
    std::string what = Describe(e);
    // The exception is caught by pointer and must be released with Delete once it is described.
    e->Delete();
    return what;
  }
  return "ok";
}

class ArchiveReaderTest : public ArchiveFixture {
 protected:
  // Writes the volumes as arc.a01, arc.a02, ... and extracts every entry whose
  // destination is not -1 into out/, as the copy engine walks a file line.
  Walk Extract(const std::vector<std::string>& volumes) {
    for (size_t i = 0; i < volumes.size(); ++i) {
      // The single-digit suffix is enough for the three volumes the tests use at most.
      Put("arc.a0" + std::to_string(i + 1), volumes[i]);
    }
    // Writing a placeholder makes the out/ directory exist before anything is extracted into it.
    Put("out/.keep", "");
    Walk walk;
    VolumeReader reader;
    ArchiveEntry entry(reader);
    try {
      reader.OpenArchive(DosPath("arc.a01").c_str());
      while (reader.NextEntry(entry, FALSE)) {
        // Skipped entries are never extracted, so NextEntry itself must pass over their data.
        if (entry.GetDestination() == -1) continue;
        std::string name = static_cast<LPCSTR>(entry.GetFileNamePart());
        entry.SetOutputPath(DosPath("out/" + name).c_str());
        reader.Extract(entry);
        walk.entries.push_back(name + "=" + Get("out/" + name));
      }
    } catch (CException* e) {
      walk.end = Describe(e);
      e->Delete();
    }
    return walk;
  }
};

TEST_F(ArchiveReaderTest, EdgeCases) {
  const std::string text = Text(10000, 1);
  const std::string deflated = ZlibStream(text);
  EntryBytes a = EntryBytes("A.TXT", "alpha");
  EntryBytes b = EntryBytes("B.TXT", "bravo");
  EntryBytes flipped = b;
  // The checksum is of "bravo" while the stored bytes read "brawo", so extraction succeeds but the
  // compare fails.
  flipped.crc = ArchiveCrc::Compute("bravo", 5);
  flipped.stored = "brawo";
  EntryBytes noCrc = EntryBytes("C.TXT", "charlie").Crc(0);
  EntryBytes deflate = EntryBytes("D.TXT", deflated).Plain(text).Method(4);
  // An empty stored part with method 4 and size 0 must give an empty file without any bytes for
  // the codec.
  EntryBytes emptyDeflate = EntryBytes("E.TXT", "").Method(4);
  EntryBytes truncated = deflate;
  // The size field still claims the whole stream while only half of it follows, with no further
  // volume.
  truncated.storedSize = deflated.size();
  truncated.stored = deflated.substr(0, deflated.size() / 2);
  EntryBytes storedShort = EntryBytes("S.TXT", "abc").StoredSize(100);
  // Both size fields at 0xFFFFFFFF with only 50 bytes present; the stored-method copy below must
  // fail as a short read rather than run on.
  EntryBytes absurd = EntryBytes("X.TXT", deflated.substr(0, 50)).Size(0xFFFFFFFF).StoredSize(0xFFFFFFFF).Method(4);
  EntryBytes absurdStored = absurd;
  absurdStored.method = 2;
  // Data across volumes: the header on volume 1, its data on volumes 1, 2 and 3.
  EntryBytes spanning = EntryBytes("SPAN.TXT", text).Continuation(1);
  // The stored size is all 10000 bytes of text: 100 on volume 1, 5000 on volume 2, and the
  // remaining 4900 on volume 3, where entry a follows.
  const std::string span1 = Header(spanning) + text.substr(0, 100);
  const std::string span2 = text.substr(100, 5000);
  const std::string span3 = text.substr(5100) + Entry(a);
  // The continuation flag is set although all five bytes fit in the volume, so the next header
  // must be read from that same volume.
  EntryBytes flagButEnds = a;
  flagButEnds.continuation = 1;

  struct Case {
    const char* what;
    std::vector<std::string> volumes;
    std::vector<std::string> entries;
    std::string end;
  };
  const Case cases[] = {
      {"empty archive", {Volume("")}, {}, "ok"},
      {"ends right after an entry's data", {Volume(Entry(a) + Entry(b))},
       {"A.TXT=alpha", "B.TXT=bravo"}, "ok"},
      {"trailing fragment under 346 bytes", {Volume(Entry(a) + std::string(345, 'z'))},
       {"A.TXT=alpha"}, "ok"},
      {"trailing fragment with the entry magic", {Volume(Entry(a) + Header(b).substr(0, 300))},
       {"A.TXT=alpha"}, "ok"},
      {"346 bytes without the entry magic", {Volume(Entry(a) + std::string(346, 'z'))},
       {"A.TXT=alpha"}, "multi 3"},
      {"volume shorter than 8 bytes", {"mflh\0\0"}, {}, "file 14"},
      {"volume of another magic", {Volume(Entry(a), "MFLH")}, {}, "multi 2"},
      {"checksum 0 is not compared", {Volume(Entry(noCrc))}, {"C.TXT=charlie"}, "ok"},
      {"one changed byte", {Volume(Entry(a) + Entry(flipped))}, {"A.TXT=alpha"}, "multi 5"},
      {"deflate entry", {Volume(Entry(deflate))}, {"D.TXT=" + text}, "ok"},
      {"empty deflate entry", {Volume(Entry(emptyDeflate) + Entry(a))},
       {"E.TXT=", "A.TXT=alpha"}, "ok"},
      {"deflate cut short by the last volume", {Volume(Entry(truncated))}, {}, "zlib 4"},
      {"stored data cut short by the last volume", {Volume(Entry(storedShort))}, {}, "file 14"},
      {"absurd deflate sizes", {Volume(Entry(absurd))}, {}, "zlib 4"},
      {"absurd stored sizes", {Volume(Entry(absurdStored))}, {}, "file 14"},
      {"entry across three volumes", {Volume(span1), Volume(span2), Volume(span3)},
       {"SPAN.TXT=" + text, "A.TXT=alpha"}, "ok"},
      {"continuation flag on data that ends with the volume", {Volume(Entry(flagButEnds))},
       {"A.TXT=alpha"}, "ok"},
      {"next volume missing", {Volume(span1)}, {}, "file 2"},
      {"next volume of another magic", {Volume(span1), Volume(span2, "mfXX")}, {}, "multi 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing out/ and all three volume names matters: a leftover arc.a02 from the spanning case
    // would otherwise satisfy "next volume missing".
    std::filesystem::remove_all(m_dir + "/out");
    for (int i = 1; i <= 3; ++i) std::filesystem::remove(HostPath("arc.a0" + std::to_string(i)));
    Walk walk = Extract(c.volumes);
    EXPECT_EQ(walk.entries, c.entries);
    EXPECT_EQ(walk.end, c.end);
  }
}

TEST_F(ArchiveReaderTest, UnknownMethodsRaiseCause1WithTheOutputCreatedEmpty) {
  // Method 2 stores and method 4 deflates, so every other value here must be refused.
  for (uint32_t method : {0u, 1u, 3u, 5u, 0xFFFFFFFFu}) {
    std::filesystem::remove_all(m_dir + "/out");
    EntryBytes e = EntryBytes("M.TXT", "data").Method(method);
    Walk walk = Extract({Volume(Entry(e))});
    EXPECT_EQ(walk.end, "multi 1") << method;
    // The output is created before the method is looked at, so it exists but stays empty.
    EXPECT_TRUE(Has("out/M.TXT")) << method;
    EXPECT_EQ(Get("out/M.TXT"), "") << method;
  }
}

TEST_F(ArchiveReaderTest, ChecksumMismatchComesAfterTheWholeFile) {
  std::string text = Text(20000, 2);
  // The checksum is taken explicitly before the byte is flipped. Left at -1, it would be computed
  // from the changed stored bytes and match.
  EntryBytes e = EntryBytes("F.TXT", text).Crc(ArchiveCrc::Compute(text.data(), text.size()));
  e.stored[12345] ^= 0x10;
  Walk walk = Extract({Volume(Entry(e))});
  EXPECT_EQ(walk.end, "multi 5");
  // The damaged bytes are written out in full before the mismatch is raised.
  EXPECT_EQ(Get("out/F.TXT"), e.stored);
}

// The two ways the reader could take data for a header: an entry passed over without
// being extracted, and an entry whose codec stops before its stored bytes are used up.
TEST_F(ArchiveReaderTest, GoesOnAtTheNextHeaderWhateverTheCodecLeft) {
  const std::string text = Text(9000, 3);
  const std::string deflated = ZlibStream(text);
  EntryBytes a = EntryBytes("A.TXT", "alpha");
  // Data that looks like an entry header, where the reader must not look for one.
  const std::string decoy = Entry(EntryBytes("DECOY.TXT", "!"));
  EntryBytes skipped = EntryBytes("SKIP.TXT", decoy).Destination(-1);
  // The zlib stream ends with the decoy still unread, so the reader must skip the rest of the
  // stored size.
  EntryBytes padded = EntryBytes("PAD.TXT", deflated + decoy).Plain(text).Method(4);
  // The size field of 100, with the checksum of the first 100 bytes, stops output there while
  // stored bytes remain.
  EntryBytes shortSize = EntryBytes("SHORT.TXT", deflated).Size(100).Crc(ArchiveCrc::Compute(text.data(), 100)).Method(4);
  // Skipped while its 9000 bytes run from 10 on volume 1 into volume 2.
  EntryBytes spanSkipped = EntryBytes("SPAN.TXT", text).Destination(-1).Continuation(1);
  struct Case {
    const char* what;
    std::vector<std::string> volumes;
    std::vector<std::string> entries;
  };
  const Case cases[] = {
      {"not installed, with data", {Volume(Entry(skipped) + Entry(a))}, {"A.TXT=alpha"}},
      {"stream ends before the stored bytes", {Volume(Entry(padded) + Entry(a))},
       {"PAD.TXT=" + text, "A.TXT=alpha"}},
      {"size reached before the stream ends", {Volume(Entry(shortSize) + Entry(a))},
       {"SHORT.TXT=" + text.substr(0, 100), "A.TXT=alpha"}},
      {"not installed, across volumes",
       {Volume(Header(spanSkipped) + text.substr(0, 10)), Volume(text.substr(10) + Entry(a))},
       {"A.TXT=alpha"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Walk walk = Extract(c.volumes);
    EXPECT_EQ(walk.entries, c.entries);
    EXPECT_EQ(walk.end, "ok");
  }
}

TEST_F(ArchiveReaderTest, ExtractAppliesTimeAndAttributes) {
  EntryBytes e = EntryBytes("RO.TXT", "read only").Attributes(0x21).Time(831340800);
  Walk walk = Extract({Volume(Entry(e))});
  ASSERT_EQ(walk.end, "ok");
  struct stat st;
  ASSERT_EQ(stat(HostPath("out/RO.TXT").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtim.tv_sec, 831340800);
  EXPECT_EQ(st.st_mode & S_IWUSR, 0u);
}

// The progress hook runs once per 4096 bytes of data read, across entries and volumes,
// and reads never run past a multiple of 4096.
TEST_F(ArchiveReaderTest, BoundaryHookEvery4096Bytes) {
  class CountingReader : public VolumeReader {
   public:
    // Runs at each 4096-byte boundary of data read. Every call checks that the count is then an
    // exact multiple.
    void OnBoundary() override {
      ++calls;
      EXPECT_EQ(m_nBytesRead % 4096, 0);
    }
    int calls = 0;
  };
  const std::string text = Text(30000, 4);
  // Its 10000 bytes are split 5000 per volume, so the byte count and boundaries run across the
  // volume change.
  EntryBytes first = EntryBytes("ONE.TXT", text.substr(0, 10000)).Continuation(1);
  EntryBytes second = EntryBytes("TWO.TXT", ZlibStream(text)).Plain(text).Method(4);
  Put("arc.a01", Volume(Header(first) + first.stored.substr(0, 5000)));
  Put("arc.a02", Volume(first.stored.substr(5000) + Entry(second)));
  Put("out/.keep", "");
  CountingReader reader;
  ArchiveEntry entry(reader);
  reader.OpenArchive(DosPath("arc.a01").c_str());
  while (reader.NextEntry(entry, FALSE)) {
    entry.SetOutputPath(DosPath("out/" + std::string(entry.GetName())).c_str());
    reader.Extract(entry);
  }
  const int data = static_cast<int>(first.stored.size() + second.stored.size());
  // Only data bytes are counted, not headers or volume headers, across both entries and both
  // volumes.
  EXPECT_EQ(reader.m_nBytesRead, data);
  // Integer division: a partial last block raises no call.
  EXPECT_EQ(reader.calls, data / 4096);
  // The reader ends on the second volume, where the last entry was.
  EXPECT_EQ(reader.GetVolume(), 2);
}

TEST_F(ArchiveReaderTest, TestComparesWithoutWriting) {
  const std::string text = Text(5000, 5);
  EntryBytes good = EntryBytes("G.TXT", ZlibStream(text)).Plain(text).Method(4);
  EntryBytes bad = EntryBytes("B.TXT", "bravo").Crc(1);
  Put("arc.a01", Volume(Entry(good) + Entry(bad)));
  VolumeReader reader;
  ArchiveEntry entry(reader);
  reader.OpenArchive(DosPath("arc.a01").c_str());
  ASSERT_TRUE(reader.NextEntry(entry, FALSE));
  // Test decodes without an output path and returns the checksum of the decoded bytes.
  EXPECT_EQ(reader.Test(entry), ArchiveCrc::Compute(text.data(), text.size()));
  ASSERT_TRUE(reader.NextEntry(entry, FALSE));
  EXPECT_EQ(Outcome([&] { reader.Test(entry); }), "multi 5");
  // After the failed entry the reader is at the end of the volume, so there is no further entry.
  EXPECT_FALSE(reader.NextEntry(entry, FALSE));
}

TEST_F(ArchiveReaderTest, SeekingNextEntryFollowsTheNextHeaderOffset) {
  EntryBytes a = EntryBytes("A.TXT", std::string(5000, 'a'));
  EntryBytes b = EntryBytes("B.TXT", "bravo");
  Put("arc.a01", Volume(Entry(a) + Entry(b)));
  ArchiveReader reader;
  ArchiveEntry entry(reader);
  reader.OpenArchive(DosPath("arc.a01").c_str());
  ASSERT_TRUE(reader.NextEntry(entry, TRUE));
  // 8 volume-header bytes, 346 header bytes and 5000 data bytes: 5354, the offset of B's header
  // from the start of the file.
  EXPECT_EQ(entry.m_nNextHeader, 8 + 346 + 5000);
  ASSERT_TRUE(reader.NextEntry(entry, TRUE));
  EXPECT_EQ(std::string(entry.GetName()), "B.TXT");
  EXPECT_FALSE(reader.NextEntry(entry, TRUE));
}

// Once the way to the next header has failed, the reader does not read on into what
// follows; a failure inside one entry's data does not stop it.
TEST_F(ArchiveReaderTest, StaysFailedAfterDamagedHeaders) {
  EntryBytes a = EntryBytes("A.TXT", "alpha");
  EntryBytes bad = EntryBytes("BAD.TXT", "bravo").Crc(1);
  // A damaged header of an empty entry, then a good entry where reading on would go.
  std::string damaged = Header(EntryBytes("EMPTY.TXT", ""));
  // Only the magic is damaged; because the entry is empty, entry a starts right after these 346
  // bytes.
  damaged[0] = 'X';
  Put("arc.a01", Volume(Entry(bad) + damaged + Entry(a)));
  VolumeReader reader;
  ArchiveEntry entry(reader);
  reader.OpenArchive(DosPath("arc.a01").c_str());
  std::vector<std::string> outcomes;
  for (int i = 0; i < 4; ++i) {
    outcomes.push_back(Outcome([&] {
      if (reader.NextEntry(entry, FALSE)) reader.Test(entry);
    }));
  }
  // The first failure lies within one entry's data and does not stop the reader. The header
  // failure repeats on each later call, even though a good entry follows.
  EXPECT_EQ(outcomes, (std::vector<std::string>{"multi 5", "multi 3", "multi 3", "multi 3"}));
  // Test on the stale entry also reports the header failure.
  EXPECT_EQ(Outcome([&] { reader.Test(entry); }), "multi 3");
  // Opening again starts afresh.
  reader.Close();
  reader.OpenArchive(DosPath("arc.a01").c_str());
  ArchiveEntry fresh(reader);
  EXPECT_TRUE(reader.NextEntry(fresh, FALSE));
}

// The copy page's cancel: Abort asked while data is read; the entry is still written
// whole, closed and given its time, and then the cancel is raised.
TEST_F(ArchiveReaderTest, AbortTakesEffectAfterTheWholeEntry) {
  class CancellingReader : public VolumeReader {
   public:
    // Asks to cancel at the first boundary, long before the 200000-byte entry is done.
    void OnBoundary() override { Abort(); }
  };
  const std::string text = Text(200000, 7);  // more than 4096 bytes even deflated
  for (uint32_t method : {2u, 4u}) {
    EntryBytes e = EntryBytes("C.TXT", method == 2 ? text : ZlibStream(text)).Plain(text)
                       .Method(method).Time(831340800);
    Put("arc.a01", Volume(Entry(e) + Entry(EntryBytes("NEXT.TXT", "next"))));
    Put("out/.keep", "");
    CancellingReader reader;
    ArchiveEntry entry(reader);
    reader.OpenArchive(DosPath("arc.a01").c_str());
    ASSERT_TRUE(reader.NextEntry(entry, FALSE));
    entry.SetOutputPath(DosPath("out/C.TXT").c_str());
    EXPECT_EQ(Outcome([&] { reader.Extract(entry); }), "user") << method;
    EXPECT_FALSE(entry.IsOpen());
    // The whole text is written despite the cancel, whether stored or deflated.
    EXPECT_EQ(Get("out/C.TXT"), text) << method;
    struct stat st;
    ASSERT_EQ(stat(HostPath("out/C.TXT").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 831340800);
    // The reader is where the next header is.
    ASSERT_TRUE(reader.NextEntry(entry, FALSE));
    EXPECT_EQ(std::string(entry.GetName()), "NEXT.TXT");
  }
}

// A full disk while extracting ends in the framework's disk-full exception with no
// system error code, as NamedFile reports it.
TEST_F(ArchiveReaderTest, FullDiskWhileExtracting) {
  // A small fixed drive D: extracting the 10000-byte entry onto it must fail with cause 13.
  m_machine->SetDrive('D', DRIVE_FIXED, "drive_d", 3000);
  Put("arc.a01", Volume(Entry(EntryBytes("BIG.TXT", Text(10000, 8)))));
  VolumeReader reader;
  ArchiveEntry entry(reader);
  reader.OpenArchive(DosPath("arc.a01").c_str());
  ASSERT_TRUE(reader.NextEntry(entry, FALSE));
  entry.SetOutputPath("D:\\BIG.TXT");
  LONG osError = 0;
  EXPECT_EQ(Outcome([&] {
              try {
                reader.Extract(entry);
              } catch (CFileException* e) {
                osError = e->m_lOsError;
                throw;
              }
            }),
            "file 13");
  EXPECT_EQ(osError, -1);
}

TEST_F(ArchiveReaderTest, HeaderFieldsAreReadAsWritten) {
  // Backslashed directories, a negative destination and a time using all 32 bits test that each
  // field is read back with its width and sign.
  EntryBytes e = EntryBytes("SUB\\DIR\\NAME.DLL", "x").Destination(-3).Attributes(0x0127).Time(0xFEDCBA98).Text("some text");
  Put("arc.a01", Volume(Entry(e)));
  ArchiveReader reader;
  ArchiveEntry entry(reader);
  reader.OpenArchive(DosPath("arc.a01").c_str());
  ASSERT_TRUE(reader.NextEntry(entry, FALSE));
  EXPECT_EQ(std::string(entry.GetName()), "SUB\\DIR\\NAME.DLL");
  // Only the part after the last backslash is returned.
  EXPECT_EQ(std::string(entry.GetFileNamePart()), "NAME.DLL");
  EXPECT_EQ(std::string(entry.GetText()), "some text");
  EXPECT_EQ(entry.GetDestination(), -3);
  EXPECT_EQ(entry.GetAttributes(), 0x0127);
  EXPECT_EQ(entry.GetTime(), 0xFEDCBA98u);
  // The size comes from the one stored byte, and the method is the default 2.
  EXPECT_EQ(entry.GetSize(), 1u);
  EXPECT_EQ(entry.GetMethod(), 2u);
}

}  // namespace
}  // namespace archive_test
