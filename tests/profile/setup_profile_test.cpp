/*
 * Loads install scripts written to C:\SETUP\_QUENDEL.INI into the destination table, group map,
 * program item map, file list and diskette array, each reading its own section of the same file.
 * The file list is loaded after the groups because each of its lines points to its group in that
 * map. Destination paths are filled in by ResolveDestinations once the root path is set. Script
 * faults surface as a thrown CInstallProfileException pointer whose m_cause is 0 for missing
 * destinations and 1 for unresolvable ones.
 */
#include "profile/setup_profile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "errors/exceptions.h"
#include "platform/kernel/dos_path.h"
#include "profile/file_entry.h"
#include "tests/support/temp_machine.h"

namespace {

constexpr const char* kScript = "C:\\SETUP\\_QUENDEL.INI";

class SetupProfileTest : public ::testing::Test {
 protected:
  void WriteScript(const std::string& text) {
    // Creating C:\SETUP may fail only because the directory already exists, as it does when a test
    // writes its script more than once.
    ASSERT_TRUE(CreateDirectoryA("C:\\SETUP", nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    std::string host;
    ASSERT_EQ(platform::DosToHost(kScript, &host), 0u);
    std::ofstream(host, std::ios::binary) << text;
  }

  // Runs `load` and returns the cause of the CInstallProfileException it raises, or -1.
  template <typename Load>
  static int ProfileFailure(Load load) {
    // Only CInstallProfileException is caught; a load that throws nothing gives -1.
    try {
      load();
    } catch (CInstallProfileException* e) {
      int cause = e->m_cause;
      e->Delete();
      return cause;
    }
    return -1;
  }

  TempMachine machine_;
};

TEST_F(SetupProfileTest, AScriptWithOnlyDestinationsLoads) {
  WriteScript("[destinations]\r\n0=\\varnok|-1|\r\n");
  DestinationTable destinations;
  ComponentGroupMap groups;
  ProgramItemMap items;
  FileList files;
  DisketteArray diskettes;
  destinations.Load(kScript);
  groups.Load(kScript);
  items.Load(kScript);
  files.Load(kScript, groups);
  diskettes.Load(kScript);
  // Four destinations: the script's 0 plus the built-in -2, -3 and -4 for the Windows, system and
  // temporary directories, the last with a trailing backslash. The other loaders find no section
  // and stay empty.
  EXPECT_EQ(destinations.GetCount(), 4);
  EXPECT_STREQ(destinations.GetName(0), "\\varnok");
  EXPECT_STREQ(destinations.GetPath(-2), "C:\\WINDOWS");
  EXPECT_STREQ(destinations.GetPath(-3), "C:\\WINDOWS\\SYSTEM");
  EXPECT_STREQ(destinations.GetPath(-4), "C:\\WINDOWS\\TEMP\\");
  EXPECT_EQ(groups.GetCount(), 0);
  EXPECT_EQ(items.GetCount(), 0);
  EXPECT_EQ(files.GetCount(), 0);
  EXPECT_EQ(diskettes.GetSize(), 0);
}

TEST_F(SetupProfileTest, MissingOrEmptyDestinationsRaiseCause0) {
  DestinationTable absent;
  EXPECT_EQ(ProfileFailure([&] { absent.Load(kScript); }), 0);  // no script at all
  // A header without lines counts as missing.
  WriteScript("[destinations]\r\n[groups]\r\ng=G|d|1|1|1\r\n");
  DestinationTable empty;
  EXPECT_EQ(ProfileFailure([&] { empty.Load(kScript); }), 0);
}

TEST_F(SetupProfileTest, DestinationsResolveFromTheirParentsWhateverTheOrder) {
  // Each line is name|parent|fixed path. A name with a parent is appended to the parent's resolved
  // path, so 2 becomes C:\varnok\bin\help even though it comes first. A fixed path is taken as it
  // is, and -2's line replaces the built-in Windows path. 9, with parent -1 and no path, stays
  // empty.
  WriteScript(
      "[destinations]\r\n2=help|1|\r\n1=bin|0|\r\n0=\\varnok|-1|\r\n7=|-1|D:\\fixed\r\n"
      "8=sub|7|\r\n9=|-1|\r\n-2=win|-1|E:\\W\r\n");
  DestinationTable destinations;
  destinations.Load(kScript);
  destinations.SetPath(0, "C:\\varnok");
  destinations.ResolveDestinations();
  const struct {
    SHORT number;
    const char* path;
  } cases[] = {{1, "C:\\varnok\\bin"}, {2, "C:\\varnok\\bin\\help"}, {7, "D:\\fixed"},
               {8, "D:\\fixed\\sub"},  {9, ""},                      {-2, "E:\\W"}};
  for (const auto& c : cases) EXPECT_STREQ(destinations.GetPath(c.number), c.path) << c.number;

  // A path once derived is never derived again.
  destinations.SetPath(0, "D:\\other");
  destinations.ResolveDestinations();
  EXPECT_STREQ(destinations.GetPath(1), "C:\\varnok\\bin");
}

TEST_F(SetupProfileTest, UnresolvableDestinationsRaiseCause1) {
  // Each script fails with cause 1: parent 9 is never defined, 5 and 6 are each other's parents,
  // and 0 is given no path by SetPath.
  const char* scripts[] = {
      "[destinations]\r\n0=\\v|-1|\r\n3=x|9|\r\n",             // missing parent
      "[destinations]\r\n0=\\v|-1|\r\n5=a|6|\r\n6=b|5|\r\n",   // cycle
      "[destinations]\r\n0=\\v|-1|\r\n4=c|0|\r\n",             // parent without a path
  };
  for (const char* script : scripts) {
    WriteScript(script);
    DestinationTable destinations;
    destinations.Load(kScript);
    EXPECT_EQ(ProfileFailure([&] { destinations.ResolveDestinations(); }), 1) << script;
  }
}

TEST_F(SetupProfileTest, FileLinesAreSortedByDisketteWithRunningOnLinesLast) {
  // The fourth field is the diskette and lines are ordered by it. ARC.001, whose -1 marks it as
  // running on, goes after the other diskette-1 lines and takes diskette 1 with m_bContinues set.
  WriteScript(
      "[destinations]\r\n0=\\v|-1|\r\n[groups]\r\nmain=Main|The main files|1|1|1\r\n"
      "[main]\r\nTWO.DAT=20|0|1|2|0|x\r\nARC.001=300|1|5|-1|-1|x\r\nONE.DAT=10|0|1|1|0|x\r\n"
      "ONE2.DAT=11|0|1|1|1\r\n");
  ComponentGroupMap groups;
  groups.Load(kScript);
  FileList files;
  files.Load(kScript, groups);
  std::vector<std::string> order;
  for (POSITION pos = files.GetHeadPosition(); pos;) {
    const FileEntry* line = static_cast<const FileEntry*>(files.GetNext(pos));
    order.push_back(static_cast<const char*>(line->m_strName));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"ONE.DAT", "ONE2.DAT", "ARC.001", "TWO.DAT"}));

  // Index 2 after sorting is ARC.001, checked for kind 1, five files, 300 bytes, destination -1
  // and a pointer to its group in the map.
  const FileEntry* archive = static_cast<const FileEntry*>(files.GetAt(files.FindIndex(2)));
  EXPECT_EQ(archive->m_nDiskette, 1);
  EXPECT_TRUE(archive->m_bContinues);
  EXPECT_EQ(archive->m_nKind, 1);
  EXPECT_EQ(archive->m_nFileCount, 5);
  EXPECT_EQ(archive->m_nSize, 300);
  EXPECT_EQ(archive->m_nDestination, -1);
  EXPECT_EQ(archive->m_pGroup, groups.Find("main"));
  // A line that lacks its destination keeps the previous line's value.
  const FileEntry* last = static_cast<const FileEntry*>(files.GetAt(files.FindIndex(1)));
  EXPECT_EQ(last->m_nDestination, 1);
}

TEST_F(SetupProfileTest, RequiredSpaceCountsSelectedLinesByClusters) {
  WriteScript(
      "[destinations]\r\n0=\\v|-1|\r\n[groups]\r\na=A||1|1|1\r\nb=B||0|0|1\r\n"
      "[a]\r\nA.DAT=1000|0|1|1|0\r\nMANY.001=10000|1|4|1|0\r\n[b]\r\nB.DAT=1|0|1|1|0\r\n");
  ComponentGroupMap groups;
  groups.Load(kScript);
  FileList files;
  files.Load(kScript, groups);
  groups.Find("a")->m_bSelected = TRUE;
  // Cluster size 0 gives the plain sum of the selected lines, 1000 + 10000; group b is not
  // selected and adds nothing.
  EXPECT_EQ(files.RequiredSpace(0, FALSE), 11000);
  // 1000 rounded up to 4096; 10000 + 4096 * 4 / 2.
  EXPECT_EQ(files.RequiredSpace(4096, FALSE), 4096 + 10000 + 8192);
  // TRUE adds one more cluster to the total.
  EXPECT_EQ(files.RequiredSpace(4096, TRUE), 4096 + 10000 + 8192 + 4096);
  groups.Find("a")->m_bSelected = FALSE;
  // With nothing selected, no space is needed at any cluster size.
  EXPECT_EQ(files.RequiredSpace(512, FALSE), 0);
}

TEST_F(SetupProfileTest, GroupsItemsAndDiskettes) {
  // A group line is title|description|minimum|typical|custom list, and loading leaves both
  // selection flags false.
  WriteScript(
      "[destinations]\r\n0=\\v|-1|\r\n"
      "[groups]\r\ntools=Zeta tools|Handy tools|0|1|1\r\ndocs=Alpha docs|Reading|0|0|1\r\n"
      "[targets]\r\nVARNOK.EXE=2|0|1|VARNOK|-r|bin|\r\nreadme.txt=0|0|0|Read Me\r\n"
      "[diskettes]\r\n1=VARNOK Disk 1|x\r\n3=Disk 3\r\n");
  ComponentGroupMap groups;
  groups.Load(kScript);
  ASSERT_EQ(groups.GetCount(), 2);
  const ComponentGroup* tools = groups.Find("tools");
  ASSERT_TRUE(tools);
  EXPECT_STREQ(tools->m_strTitle, "Zeta tools");
  EXPECT_STREQ(tools->m_strDescription, "Handy tools");
  EXPECT_FALSE(tools->m_bInMinimum);
  EXPECT_TRUE(tools->m_bInTypical);
  EXPECT_TRUE(tools->m_bInCustomList);
  EXPECT_FALSE(tools->m_bSelected);
  EXPECT_FALSE(tools->m_bCheckMark);
  EXPECT_EQ(groups.Find("Tools"), nullptr);  // names are case-sensitive

  ProgramItemMap items;
  items.Load(kScript);
  // Item lookup ignores case while the stored name keeps the script's case; fields past the end of
  // the line read as empty.
  const ProgramItem* main = items.Lookup("varnok.exe");
  ASSERT_TRUE(main);
  EXPECT_STREQ(main->m_strName, "VARNOK.EXE");
  EXPECT_EQ(main->m_nIconIndex, 2);
  EXPECT_TRUE(main->m_bMinimized);
  EXPECT_STREQ(main->m_strTitle, "VARNOK");
  EXPECT_STREQ(main->m_strArguments, "-r");
  EXPECT_STREQ(main->m_strWorkingDir, "bin");
  EXPECT_STREQ(main->m_strTarget, "");
  EXPECT_EQ(items.Lookup("README.TXT"), items.Lookup("readme.txt"));
  EXPECT_STREQ(items.Lookup("README.TXT")->m_strArguments, "");

  DisketteArray diskettes;
  diskettes.Load(kScript);
  // A diskette label ends at the first '|'; numbers without a line, and -1, give nullptr.
  EXPECT_STREQ(diskettes.GetLabel(1), "VARNOK Disk 1");
  EXPECT_STREQ(diskettes.GetLabel(3), "Disk 3");
  EXPECT_EQ(diskettes.GetLabel(2), nullptr);
  EXPECT_EQ(diskettes.GetLabel(4), nullptr);
  EXPECT_EQ(diskettes.GetLabel(-1), nullptr);
}

}  // namespace
