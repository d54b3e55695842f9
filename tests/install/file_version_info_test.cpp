// FileVersionInfo over the machine's files: what loads, the four parts of the version,
// and the order IsNewerThan gives.
#include "install/file_version_info.h"

#include <gtest/gtest.h>

#include "tests/install/install_fixture.h"
#include "tests/support/host_files.h"
#include "tests/support/temp_machine.h"

namespace {

using install_test::UnversionedDll;
using install_test::VersionedDll;

// The table covers a versioned DLL, one with large parts, an unversioned DLL, a text file and a
// missing file. The lower-case path shows that the lookup ignores case.
TEST(FileVersionInfo, LoadsTheVersionOfEachKindOfFile) {
  TempMachine machine;
  auto put = [&](const char* name, const std::string& bytes) {
    test_support::WriteHost(machine.DriveC() + "/V/" + name, bytes);
  };
  put("A.DLL", VersionedDll({4, 0, 1, 0}));
  put("WIDE.DLL", VersionedDll({65535, 1, 65534, 2}));
  put("BARE.DLL", UnversionedDll());
  put("TEXT.TXT", "not a program\r\n");
  struct Case {
    const char* path;
    bool loads;
    WORD version[4];
  } cases[] = {
      {"C:\\V\\A.DLL", true, {4, 0, 1, 0}},
      {"c:\\v\\a.dll", true, {4, 0, 1, 0}},
      {"C:\\V\\WIDE.DLL", true, {65535, 1, 65534, 2}},
      {"C:\\V\\BARE.DLL", false, {}},
      {"C:\\V\\TEXT.TXT", false, {}},
      {"C:\\V\\MISSING.DLL", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    FileVersionInfo info;
    EXPECT_EQ(info.Load(c.path), c.loads ? TRUE : FALSE);
    EXPECT_EQ(info.m_pData != nullptr, c.loads);
    // The parts are prefilled with 7 so that a failed GetVersion is seen to leave its outputs
    // alone.
    WORD v[4] = {7, 7, 7, 7};
    EXPECT_EQ(info.GetVersion(v[0], v[1], v[2], v[3]), c.loads ? TRUE : FALSE);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(v[i], c.loads ? c.version[i] : 7) << "part " << i;
  }
}

// A failed Load does not keep the version of the file loaded before it, so GetVersion fails
// afterwards.
TEST(FileVersionInfo, ALoadThatFailsDropsTheEarlierData) {
  TempMachine machine;
  test_support::WriteHost(machine.DriveC() + "/V/A.DLL", VersionedDll({1, 2, 3, 4}));
  FileVersionInfo info;
  ASSERT_TRUE(info.Load("C:\\V\\A.DLL"));
  EXPECT_FALSE(info.Load("C:\\V\\MISSING.DLL"));
  WORD v[4] = {};
  EXPECT_FALSE(info.GetVersion(v[0], v[1], v[2], v[3]));
}

// The parts are compared in order, and the first part that differs decides. Equal versions are not
// newer.
TEST(FileVersionInfo, NewerComparesMajorMinorBuildRevisionInTurn) {
  TempMachine machine;
  struct Case {
    pe::VersionNumber self;
    pe::VersionNumber other;
    bool newer;
  } cases[] = {
      {{4, 0, 1, 0}, {4, 0, 0, 1}, true},
      {{4, 0, 0, 1}, {4, 0, 1, 0}, false},
      {{4, 0, 0, 1}, {4, 0, 0, 1}, false},
      {{2, 0, 0, 0}, {1, 65535, 65535, 65535}, true},
      {{1, 65535, 65535, 65535}, {2, 0, 0, 0}, false},
      {{4, 1, 0, 0}, {4, 0, 65535, 65535}, true},
      {{4, 0, 0, 2}, {4, 0, 0, 1}, true},
      {{65535, 0, 0, 0}, {32767, 0, 0, 0}, true},  // unsigned parts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.self.ToString() + " against " + c.other.ToString());
    // Both files are rewritten for each case, so each pair of Loads reads that case's versions.
    test_support::WriteHost(machine.DriveC() + "/V/SELF.DLL", VersionedDll(c.self));
    test_support::WriteHost(machine.DriveC() + "/V/OTHER.DLL", VersionedDll(c.other));
    FileVersionInfo self, other;
    ASSERT_TRUE(self.Load("C:\\V\\SELF.DLL"));
    ASSERT_TRUE(other.Load("C:\\V\\OTHER.DLL"));
    EXPECT_EQ(self.IsNewerThan(other), c.newer ? TRUE : FALSE);
  }
}

}  // namespace
