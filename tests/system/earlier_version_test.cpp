// An earlier installation in the home directory: its bin and document folders are renamed
// after the old version and the user is told each time.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "system/earlier_version.h"
#include "system/home_directory.h"
#include "tests/support/host_files.h"
#include "tests/support/setup_state.h"

namespace setup_test {
namespace {

using test_support::HostExists;
using test_support::ListHost;
using test_support::WriteHost;

// Makes C:\varnok the home directory, whose host folder is drive_c/varnok, and builds the
// automation answers for the rename messages.
class EarlierVersionTest : public SetupStateTest {
 protected:
  void SetUp() override {
    SetupStateTest::SetUp();
    lstrcpyA(g_homeDirectory, "C:\\varnok");
    std::filesystem::create_directories(Host(""));
  }
  // Maps a path relative to C:\varnok onto the host; an empty string gives the home folder itself,
  // with a trailing slash.
  std::string Host(const std::string& relative) { return machine_->DriveC() + "/varnok/" + relative; }
  // The message for one renamed folder, answered with OK.
  static std::string Told(const std::string& oldName, const std::string& newName) {
    // One message box per renamed folder: its old and new paths are each waited for, both followed
    // by three spaces, and then button 1 dismisses it.
    return "wait \"VARNOK Setup\" \"Old directory: C:\\varnok\\" + oldName + "   \"\n" +
           "wait \"VARNOK Setup\" \"Renamed as: C:\\varnok\\" + newName + "   \"\nclick 1\n";
  }
};

// Traces the naming: version 2.1.3 gives the digits 2013 and 1.10.2 gives 1102 (the middle part as
// two digits), a taken name gets the first free letter a, b and so on, a missing or unreadable
// version gives 0000, and document becomes doc plus the digits.
TEST_F(EarlierVersionTest, FoldersAreRenamedAfterTheOldVersion) {
  struct Case {
    const char* what;
    std::vector<std::string> folders;  // under the home directory, before
    const char* versionFile;           // bin\version.txt, or null for none
    std::string told;                  // the messages, in order
    const char* after;                 // the home directory's names afterwards
  } cases[] = {
      {"version 2.1.3", {"bin", "document"}, "VARNOK Version 2.1.3\r\n",
       Told("bin", "bin2013") + Told("document", "doc2013"), "bin2013;doc2013;"},
      {"bin2013 taken", {"bin", "bin2013"}, "VARNOK Version 2.1.3\r\n", Told("bin", "bin2013a"),
       "bin2013;bin2013a;"},
      {"bin2013 and bin2013a taken", {"bin", "bin2013", "bin2013a"}, "VARNOK Version 2.1.3\r\n",
       Told("bin", "bin2013b"), "bin2013;bin2013a;bin2013b;"},
      {"a version file without a version", {"bin"}, "nothing to see\r\n", Told("bin", "bin0000"), "bin0000;"},
      {"no version file", {"bin"}, nullptr, Told("bin", "bin0000"), "bin0000;"},
      {"only a document folder", {"document"}, nullptr, Told("document", "doc0000"), "doc0000;"},
      {"nothing earlier", {"other"}, nullptr, "", "other;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty home folder, so renamed folders from an earlier case do not
    // count as taken.
    std::filesystem::remove_all(Host(""));
    for (const std::string& folder : c.folders) std::filesystem::create_directories(Host(folder));
    if (c.versionFile) WriteHost(Host("bin/version.txt"), c.versionFile);
    // Cleared so that the check below proves HandleEarlierVersion sets it, even when there is no
    // bin folder at all.
    g_binDirectory[0] = '\0';
    // An empty expected-message string gives an empty script, so the last case expects no message
    // box to appear.
    WithScript(c.told, [] { HandleEarlierVersion(); });
    EXPECT_EQ(ListHost(Host("")), c.after);
    EXPECT_STREQ(g_binDirectory, "C:\\varnok\\bin") << "the bin folder path is set in every case";
  }
}

// With bin2013 and every letter from a to z taken, the search stops at z and still tells the user
// bin2013z, but the rename onto the existing folder fails.
TEST_F(EarlierVersionTest, WhenEveryLetterIsTakenTheLastNameIsUsedUntested) {
  std::filesystem::create_directories(Host("bin"));
  WriteHost(Host("bin/version.txt"), "VARNOK Version 2.1.3\r\n");
  std::filesystem::create_directories(Host("bin2013"));
  for (char letter = 'a'; letter <= 'z'; ++letter) std::filesystem::create_directories(Host(std::string("bin2013") + letter));
  WithScript(Told("bin", "bin2013z"), [] { HandleEarlierVersion(); });
  EXPECT_TRUE(HostExists(Host("bin/version.txt"))) << "the rename onto an existing folder fails and changes nothing";
}

// The document folder's digits come from bin\version.txt; since doc1102 exists it becomes
// doc1102a, while bin needs no letter.
TEST_F(EarlierVersionTest, TheDocumentFolderTakesTheVersionOfTheBinFolder) {
  std::filesystem::create_directories(Host("bin"));
  std::filesystem::create_directories(Host("document"));
  std::filesystem::create_directories(Host("doc1102"));
  // The text has no line break after the version, and the version must still be read.
  WriteHost(Host("bin/version.txt"), "Product Version 1.10.2");
  WithScript(Told("bin", "bin1102") + Told("document", "doc1102a"), [] { HandleEarlierVersion(); });
  EXPECT_EQ(ListHost(Host("")), "bin1102;doc1102;doc1102a;");
  EXPECT_TRUE(HostExists(Host("bin1102/version.txt")));
}

}  // namespace
}  // namespace setup_test
