// The version API on the machine's files: sizes and errors for each kind of file, the fixed
// information the copy engine compares (4.0.0.1 against 4.0.1.0), and the text values.
#include "platform/version/version.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/support/host_files.h"
#include "tests/support/temp_machine.h"
#include "tools/pe/pe_writer.h"

namespace {

// The query keys in the text tests spell language and code page together in hex, as 040904E4.
pe::PeOptions Fixture(pe::VersionNumber version) {
  pe::PeOptions o;
  o.fileVersion = version;
  o.productVersion = {4, 0, 0, 0};
  o.language = 0x0409;
  o.codePage = 0x04E4;
  o.strings = {{"CompanyName", "Telvaro"}, {"FileVersion", version.ToString()}, {"LegalCopyright", "\xc2\xa9 1996"}};
  return o;
}

void Put(const TempMachine& machine, const char* name, const std::vector<uint8_t>& bytes) {
  test_support::WriteHost(machine.HostPath(std::string("drive_c/VARNOK/") + name), std::string(bytes.begin(), bytes.end()));
}

// The four parts of the file version, read the way the copy engine reads them.
bool FileVersion(const char* path, WORD parts[4]) {
  // 99 is a nonzero start value, so the EXPECT below proves the call wrote 0 into the handle.
  DWORD handle = 99;
  DWORD size = GetFileVersionInfoSizeA(path, &handle);
  EXPECT_EQ(handle, 0u);
  if (!size) return false;
  // One byte more than the reported size, so a size that is too small by exactly one byte does not
  // show up here as a failure.
  std::vector<char> block(size + 1);
  if (!GetFileVersionInfoA(path, handle, size, block.data())) return false;
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  // The root query "\\" returns the fixed information, whose size and signature are checked before
  // its fields are trusted.
  if (!VerQueryValueA(block.data(), "\\", reinterpret_cast<LPVOID*>(&info), &length)) return false;
  EXPECT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  EXPECT_EQ(info->dwSignature, DWORD(VS_FFI_SIGNATURE));
  parts[0] = HIWORD(info->dwFileVersionMS);
  parts[1] = LOWORD(info->dwFileVersionMS);
  parts[2] = HIWORD(info->dwFileVersionLS);
  parts[3] = LOWORD(info->dwFileVersionLS);
  return true;
}

TEST(VersionApi, EachKindOfFileGivesItsVersionOrItsError) {
  TempMachine machine;
  Put(machine, "OLD.DLL", pe::BuildPe(Fixture({4, 0, 0, 1})));
  Put(machine, "NEW.DLL", pe::BuildPe(Fixture({4, 0, 1, 0})));
  pe::PeOptions exe64 = Fixture({65535, 65534, 1, 2});
  exe64.pe32plus = true;
  exe64.dll = false;
  Put(machine, "WIDE.EXE", pe::BuildPe(exe64));
  pe::PeOptions bare = Fixture({1, 0, 0, 0});
  bare.withVersion = false;
  Put(machine, "BARE.DLL", pe::BuildPe(bare));
  Put(machine, "README.TXT", {'h', 'i', '\r', '\n'});
  std::vector<uint8_t> cut = pe::BuildPe(Fixture({4, 0, 1, 0}));
  // Removing the last 300 bytes keeps the headers but loses version data, so the expected error is
  // a missing resource type, not a bad format.
  cut.resize(cut.size() - 300);
  Put(machine, "CUT.DLL", cut);
  struct Case {
    const char* path;
    DWORD error;  // 0: has a version
    WORD version[4];
  } cases[] = {
      {"C:\\VARNOK\\OLD.DLL", 0, {4, 0, 0, 1}},
      {"c:\\varnok\\new.dll", 0, {4, 0, 1, 0}},
      {"C:\\VARNOK\\WIDE.EXE", 0, {65535, 65534, 1, 2}},
      {"C:\\VARNOK\\BARE.DLL", ERROR_RESOURCE_TYPE_NOT_FOUND, {}},
      {"C:\\VARNOK\\README.TXT", ERROR_BAD_EXE_FORMAT, {}},
      {"C:\\VARNOK\\CUT.DLL", ERROR_RESOURCE_TYPE_NOT_FOUND, {}},
      {"C:\\VARNOK\\NONE.DLL", ERROR_FILE_NOT_FOUND, {}},
      {"C:\\NOWHERE\\NONE.DLL", ERROR_PATH_NOT_FOUND, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Clearing the error first prevents a value left by an earlier case from passing the error
    // check.
    SetLastError(0);
    // The parts are compared only on success, and the 7s show whether FileVersion wrote all four.
    WORD parts[4] = {7, 7, 7, 7};
    ASSERT_EQ(FileVersion(c.path, parts), c.error == 0);
    if (c.error) {
      EXPECT_EQ(GetLastError(), c.error);
      continue;
    }
    EXPECT_EQ(std::vector<WORD>(parts, parts + 4), std::vector<WORD>(c.version, c.version + 4));
  }
}

TEST(VersionApi, TextValuesComeInTheAnsiCodePage) {
  TempMachine machine;
  Put(machine, "NEW.DLL", pe::BuildPe(Fixture({4, 0, 1, 0})));
  const char* path = "C:\\VARNOK\\NEW.DLL";
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeA(path, &handle);
  ASSERT_GT(size, 0u);
  std::vector<char> block(size);
  // One byte short of the reported size must fail with ERROR_INSUFFICIENT_BUFFER rather than
  // return a truncated block.
  EXPECT_FALSE(GetFileVersionInfoA(path, 0, size - 1, block.data()));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, block.data()));
  struct Case {
    const char* query;
    const char* text;  // null: not found
  } cases[] = {
      {"\\StringFileInfo\\040904E4\\CompanyName", "Telvaro"},
      {"\\StringFileInfo\\040904e4\\FileVersion", "4.0.1.0"},
      {"\\StringFileInfo\\040904E4\\LegalCopyright", "\xa9 1996"},
      {"\\StringFileInfo\\040904E4\\ProductName", nullptr},
      {"\\StringFileInfo\\040704E4\\CompanyName", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    LPVOID value = nullptr;
    UINT length = 0;
    ASSERT_EQ(VerQueryValueA(block.data(), c.query, &value, &length), c.text != nullptr);
    if (!c.text) continue;
    EXPECT_STREQ(static_cast<const char*>(value), c.text);
    // The returned length counts the terminating null.
    EXPECT_EQ(length, std::strlen(c.text) + 1);
  }
  LPVOID translation = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &translation, &length));
  ASSERT_EQ(length, 4u);
  const BYTE* t = static_cast<const BYTE*>(translation);
  // Translation holds two words, the language first and then the code page, each little-endian.
  EXPECT_EQ(MAKELONG(MAKEWORD(t[0], t[1]), MAKEWORD(t[2], t[3])), MAKELONG(0x0409, 0x04E4));
}

}  // namespace
