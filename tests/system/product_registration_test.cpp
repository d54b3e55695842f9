// The registry entries of the product, byte for byte: every key, value, type and length the
// registering step writes, the order the values are written in, and the writers' statuses.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "system/home_directory.h"
#include "system/product_registration.h"
#include "tests/support/host_files.h"
#include "tests/support/temp_machine.h"

namespace {

// One value as read back; data holds the raw bytes, so a string written with its terminating zero
// keeps it.
struct Value {
  std::string name;
  DWORD type;
  std::string data;
};

// The values of a key under HKEY_LOCAL_MACHINE, in their order.
std::vector<Value> ValuesOf(const char* subKey) {
  std::vector<Value> values;
  HKEY key = nullptr;
  // A key that does not open gives an empty list, which ExpectValues reports as a count mismatch.
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, subKey, 0, KEY_READ, &key)) return values;
  // Enumerates by index until RegEnumValueA fails, so values come in stored order; both sizes are
  // reset each pass because the call overwrites them.
  for (DWORD i = 0;; ++i) {
    char name[256];
    BYTE data[1024];
    DWORD nameSize = sizeof name, dataSize = sizeof data, type = 0;
    if (RegEnumValueA(key, i, name, &nameSize, nullptr, &type, data, &dataSize) != ERROR_SUCCESS) break;
    // Copied by the returned length, so trailing and embedded zeros are kept.
    values.push_back({name, type, std::string(reinterpret_cast<char*>(data), dataSize)});
  }
  RegCloseKey(key);
  return values;
}

void ExpectValues(const char* subKey, const std::vector<Value>& expected) {
  SCOPED_TRACE(subKey);
  std::vector<Value> actual = ValuesOf(subKey);
  // ASSERT stops the comparison when the counts differ, so the indexed loop below never runs past
  // the shorter vector.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(actual[i].name, expected[i].name);
    EXPECT_EQ(actual[i].type, expected[i].type);
    EXPECT_EQ(actual[i].data, expected[i].data);
  }
}

// Appends the terminating zero that a string written with its terminator carries in its data.
std::string Z(const char* text) { return std::string(text) + '\0'; }

TEST(ProductRegistration, WritesEveryValueOfTheTables) {
  TempMachine machine;
  std::strcpy(g_homeDirectory, "C:\\VARNOK");
  RegisterAppPath("C:\\VARNOK\\bin\\vozuduvi.exe");
  WriteUninstallEntry("C:\\VARNOK\\bin\\vozuduvi.exe -u -y", "VARNOK", "VARNOK");
  WriteProductKey("C:\\WINDOWS\\Start Menu\\Programs\\VARNOK");

  ExpectValues("Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\vozuduvi.exe",
               {{"", REG_SZ, Z("C:\\VARNOK\\bin\\vozuduvi.exe")}, {"Path", REG_SZ, Z("C:\\VARNOK\\bin")}});
  // The uninstall values are written as their objects are destroyed: UninstallString first.
  ExpectValues("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\VARNOK",
               {{"UninstallString", REG_SZ, Z("C:\\VARNOK\\bin\\vozuduvi.exe -u -y")},
                {"DisplayName", REG_SZ, Z("VARNOK")}});
  // These values have no terminator: HomeDir is nine bytes, as the hex(1) line below shows, and
  // the status is the four bytes 00 00 00 10.
  ExpectValues("SOFTWARE\\Telvaro\\VARNOK",
               {{"VarnokStatus", REG_BINARY, std::string("\0\0\0\x10", 4)},
                {"HomeDir", REG_SZ, "C:\\VARNOK"},
                {"GroupFolder", REG_SZ, "C:\\WINDOWS\\Start Menu\\Programs\\VARNOK"}});

  // As the registry file holds them.
  const std::string hive = test_support::ReadHost(machine.HostPath("system.reg"));
  // The hive stores a string without a terminator as hex(1) bytes, and one with a terminator as a
  // quoted string with doubled backslashes.
  EXPECT_NE(hive.find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Telvaro\\VARNOK]\r\n"
                      "\"VarnokStatus\"=hex:00,00,00,10\r\n"
                      "\"HomeDir\"=hex(1):43,3a,5c,56,41,52,4e,4f,4b\r\n"),
            std::string::npos);
  EXPECT_NE(hive.find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\vozuduvi.exe]\r\n"
                      "@=\"C:\\\\VARNOK\\\\bin\\\\vozuduvi.exe\"\r\n"
                      "\"Path\"=\"C:\\\\VARNOK\\\\bin\"\r\n"),
            std::string::npos);
}

// Existing values keep their order when overwritten, so DisplayName stays first; the old 11-byte
// and 12-byte values are replaced by the new terminated strings.
TEST(ProductRegistration, AnOlderUninstallEntryIsOverwritten) {
  TempMachine machine;
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\VARNOK", &key),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(key, "DisplayName", 0, REG_SZ, reinterpret_cast<const BYTE*>("VARNOK 1.0"), 11),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(key, "UninstallString", 0, REG_SZ, reinterpret_cast<const BYTE*>("D:\\OLD\\u.exe"), 12),
            ERROR_SUCCESS);
  RegCloseKey(key);
  WriteUninstallEntry("C:\\VARNOK\\bin\\vozuduvi.exe -u -y", "VARNOK", "VARNOK");
  ExpectValues("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\VARNOK",
               {{"DisplayName", REG_SZ, Z("VARNOK")},
                {"UninstallString", REG_SZ, Z("C:\\VARNOK\\bin\\vozuduvi.exe -u -y")}});
}

// A writer returns ERROR_SUCCESS for a key it can create and 1 for a subkey that begins with a
// backslash, the same for all three writers.
TEST(ProductRegistration, WritersReturnTheStatusOfTheWrite) {
  TempMachine machine;
  struct Case {
    const char* what;
    const char* subKey;
    LONG status;
  } cases[] = {
      {"new key", "SOFTWARE\\Telvaro\\W", ERROR_SUCCESS},
      {"key that cannot be created", "\\SOFTWARE\\Bad", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The string goes in without a terminator, so its data reads back as exactly "text".
    EXPECT_EQ(WriteRegistryString(HKEY_LOCAL_MACHINE, c.subKey, "s", "text"), c.status);
    EXPECT_EQ(WriteRegistryBinary(HKEY_LOCAL_MACHINE, c.subKey, "b", "\x01\x02", 2), c.status);
    // The DWORD writer stores REG_BINARY bytes in little-endian order: 0x11223344 reads back as 44
    // 33 22 11.
    EXPECT_EQ(WriteRegistryDword(HKEY_LOCAL_MACHINE, c.subKey, "d", 0x11223344), c.status);
  }
  ExpectValues("SOFTWARE\\Telvaro\\W", {{"s", REG_SZ, "text"},
                                        {"b", REG_BINARY, "\x01\x02"},
                                        {"d", REG_BINARY, "\x44\x33\x22\x11"}});
  // A value name the registry refuses gives the registry's status.
  EXPECT_EQ(WriteRegistryString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Telvaro\\W", std::string(300, 'n').c_str(), "x"),
            ERROR_INVALID_PARAMETER);

  // A damaged hive: nothing is written, and nothing thrown.
  test_support::WriteHost(machine.HostPath("system.reg"), "not a registry\r\n");
  testing::internal::CaptureStderr();
  std::strcpy(g_homeDirectory, "C:\\VARNOK");
  RegisterAppPath("C:\\VARNOK\\bin\\vozuduvi.exe");
  WriteUninstallEntry("x", "VARNOK", "VARNOK");
  WriteProductKey("C:\\G");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("system.reg:1:"), std::string::npos);
  // The damaged file is left byte for byte as it was, so none of the three writers saved anything.
  EXPECT_EQ(test_support::ReadHost(machine.HostPath("system.reg")), "not a registry\r\n");
}

}  // namespace
