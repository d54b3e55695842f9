#include "profile/file_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "errors/exceptions.h"
#include "tests/archive/archive_fixture.h"

namespace archive_test {
namespace {

// What the locator is to answer for each diskette asked for.
enum class Answer { kOnDiskette, kCancel, kNotAnArchive, kMissing };

struct VolumeCase {
  const char* what;
  bool locator;                 // a locator is set at all
  std::vector<Answer> answers;  // for diskettes 2, 3, ...
  std::string content;          // what was extracted ("" when nothing)
  std::string calls;            // "name@disk;" for each question asked
  std::string end;              // "ok", or how the extraction failed
  int diskette;                 // the line's diskette number afterwards
};

std::string Describe(CException* e) {
  if (auto* m = dynamic_cast<CMultiFileException*>(e)) return "multi " + std::to_string(m->m_cause);
  if (auto* f = dynamic_cast<CFileException*>(e)) return "file " + std::to_string(f->m_cause);
  if (dynamic_cast<CUserException*>(e)) return "user";
  return "other";
}

class FileEntryVolumeTest : public ArchiveFixture, public ::testing::WithParamInterface<VolumeCase> {
 protected:
  static FileEntryVolumeTest* s_current;

  static BOOL Locate(LPCSTR name, int disk, CString& path) {
    FileEntryVolumeTest& self = *s_current;
    self.m_calls += std::string(name) + "@" + std::to_string(disk) + ";";
    size_t index = static_cast<size_t>(disk - 2);
    Answer answer = index < self.m_answers.size() ? self.m_answers[index] : Answer::kCancel;
    std::string dir = "DISK0" + std::to_string(disk) + "/";
    switch (answer) {
      case Answer::kOnDiskette: path = self.DosPath(dir + name).c_str(); return TRUE;
      case Answer::kCancel: return FALSE;
      case Answer::kNotAnArchive: path = self.DosPath("README.TXT").c_str(); return TRUE;
      case Answer::kMissing: path = self.DosPath(dir + "none.a0x").c_str(); return TRUE;
    }
    return FALSE;
  }

  void SetUp() override {
    ArchiveFixture::SetUp();
    s_current = this;
  }
  void TearDown() override {
    FileEntry::s_pfnLocateSource = nullptr;
    s_current = nullptr;
    ArchiveFixture::TearDown();
  }

  // Opens the first volume on diskette 1 and extracts its first entry to out/A.TXT;
  // `end` is "ok", or what the exception that ended it was.
  void ExtractFirst(FileEntry& line, std::string* end) {
    ArchiveEntry header(line);
    *end = "ok";
    try {
      line.OpenArchive(DosPath("DISK01/VARNOK.A01").c_str());
      ASSERT_TRUE(line.NextEntry(header, FALSE));
      header.SetOutputPath(DosPath("out/A.TXT").c_str());
      line.Extract(header);
    } catch (CException* e) {
      *end = Describe(e);
      e->Delete();
    }
  }

  std::vector<Answer> m_answers;
  std::string m_calls;
};

FileEntryVolumeTest* FileEntryVolumeTest::s_current = nullptr;

// "hello world!" stored over three diskettes: 5 bytes on the first, 5 on the second, 2 on
// the third, the entry marked as continuing.
TEST_P(FileEntryVolumeTest, ChangesVolumesThroughTheLocator) {
  const VolumeCase& c = GetParam();
  EntryBytes entry("A.TXT", "hello world!");
  entry.Continuation(1);
  std::string all = Entry(entry);
  size_t split = all.size() - 7;
  Put("DISK01/VARNOK.A01", Volume(all.substr(0, split)));
  Put("DISK02/varnok.a02", Volume(all.substr(split, 5)));
  Put("DISK03/varnok.a03", Volume(all.substr(split + 5)));
  Put("README.TXT", "not an archive volume");
  Put("out/.keep", "");
  m_answers = c.answers;
  if (c.locator) FileEntry::s_pfnLocateSource = &FileEntryVolumeTest::Locate;

  FileEntry line;
  line.m_nDiskette = 1;
  std::string end;
  ExtractFirst(line, &end);
  EXPECT_EQ(end, c.end) << c.what;
  EXPECT_EQ(m_calls, c.calls) << c.what;
  EXPECT_EQ(line.m_nDiskette, c.diskette) << c.what;
  if (c.end == "ok") {
    EXPECT_EQ(Get("out/A.TXT"), c.content) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileEntryVolumeTest,
    ::testing::Values(
        VolumeCase{"each volume on its diskette", true, {Answer::kOnDiskette, Answer::kOnDiskette},
                   "hello world!", "varnok.a02@2;varnok.a03@3;", "ok", 3},
        VolumeCase{"the user cancels the second diskette", true, {Answer::kCancel}, "",
                   "varnok.a02@2;", "user", 2},
        VolumeCase{"the user cancels the third diskette", true,
                   {Answer::kOnDiskette, Answer::kCancel}, "", "varnok.a02@2;varnok.a03@3;", "user", 3},
        VolumeCase{"no locator: the change is cancelled", false, {}, "", "", "user", 2},
        VolumeCase{"the located file is no archive volume", true, {Answer::kNotAnArchive}, "",
                   "varnok.a02@2;", "multi 2", 2},
        VolumeCase{"the located file does not exist", true, {Answer::kMissing}, "",
                   "varnok.a02@2;", "file 2", 2}));

// A short read in an entry that does not continue stands: no diskette is asked for.
TEST_F(FileEntryVolumeTest, EntryThatDoesNotContinueAsksForNothing) {
  EntryBytes entry("A.TXT", "hello world!");
  std::string all = Entry(entry);
  Put("DISK01/VARNOK.A01", Volume(all.substr(0, all.size() - 7)));
  Put("out/.keep", "");
  FileEntry::s_pfnLocateSource = &FileEntryVolumeTest::Locate;
  FileEntry line;
  line.m_nDiskette = 1;
  std::string end;
  ExtractFirst(line, &end);
  EXPECT_NE(end, "ok") << "the short entry fails";
  EXPECT_EQ(m_calls, "");
  EXPECT_EQ(line.m_nDiskette, 1);
}

}  // namespace
}  // namespace archive_test
