// The registry functions on a machine: data kept byte for byte, the buffer protocol, names
// without regard to case, handles, enumeration, deletion on both Windows versions, the fresh
// machine's keys, the hive files on disk, and damaged or concurrently written hives.
#include "platform/advapi/registry.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/advapi/regedit4.h"
#include "tests/support/host_files.h"
#include "tests/support/temp_machine.h"

namespace {

using test_support::ReadHost;
using test_support::WriteHost;

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Reads a whole value; the type goes to *type.
LONG Query(HKEY root, const char* path, const char* name, DWORD* type, std::vector<uint8_t>* data) {
  HKEY key = nullptr;
  if (LONG error = RegOpenKeyExA(root, path, 0, KEY_READ, &key)) return error;
  // The first query passes no buffer and asks only for the size. The second reads into a buffer of
  // exactly that size.
  DWORD size = 0;
  LONG error = RegQueryValueExA(key, name, nullptr, type, nullptr, &size);
  if (!error) {
    // Filling with 0xCC makes bytes the registry did not write visible. The resize keeps only the
    // size the second call reported.
    data->assign(size, 0xCC);
    error = RegQueryValueExA(key, name, nullptr, type, data->data(), &size);
    data->resize(size);
  }
  RegCloseKey(key);
  return error;
}

// RegCreateKeyExA creates any missing keys on the path and opens the key if it already exists, so
// Set works on a fresh or an existing path.
LONG Set(HKEY root, const char* path, const char* name, DWORD type, const std::vector<uint8_t>& data) {
  HKEY key = nullptr;
  if (LONG error = RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                                   nullptr)) {
    return error;
  }
  LONG error = RegSetValueExA(key, name, 0, type, data.data(), DWORD(data.size()));
  RegCloseKey(key);
  return error;
}

std::string Text(const std::vector<uint8_t>& data) { return std::string(data.begin(), data.end()); }

TEST(Registry, ValuesComeBackWithTheirTypeAndLength) {
  TempMachine machine;
  struct Case {
    const char* what;
    DWORD type;
    std::vector<uint8_t> data;
  } cases[] = {
      {"text with its zero", REG_SZ, Bytes(std::string("C:\\VARNOK\0", 10))},
      {"text without its zero", REG_SZ, Bytes("C:\\VARNOK")},
      {"empty", REG_SZ, {}},
      {"dword", REG_DWORD, {0x0a, 0, 0, 0}},
      {"binary status", REG_BINARY, {0, 0, 0, 0x10}},
      {"multi string", REG_MULTI_SZ, Bytes(std::string("a\0bc\0\0", 6))},
      {"expand string", REG_EXPAND_SZ, Bytes(std::string("%windir%\\x\0", 11))},
      {"large binary", REG_BINARY, std::vector<uint8_t>(5000, 0x5A)},
  };
  // The cases cover zero-length data, a 5000-byte value, and text both with and without its zero.
  // All must come back exactly as stored.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Set(HKEY_LOCAL_MACHINE, "SOFTWARE\\Telvaro\\VARNOK", c.what, c.type, c.data), ERROR_SUCCESS);
    DWORD type = 0;
    std::vector<uint8_t> data;
    ASSERT_EQ(Query(HKEY_LOCAL_MACHINE, "SOFTWARE\\Telvaro\\VARNOK", c.what, &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(data, c.data);
  }
  // The same from the file alone, as a new process would read it.
  platform::Machine::Reset();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DWORD type = 0;
    std::vector<uint8_t> data;
    ASSERT_EQ(Query(HKEY_LOCAL_MACHINE, "SOFTWARE\\Telvaro\\VARNOK", c.what, &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(data, c.data);
  }
}

TEST(Registry, QueryFollowsTheBufferProtocol) {
  TempMachine machine;
  ASSERT_EQ(Set(HKEY_CURRENT_USER, "Software\\Q", "v", REG_SZ, Bytes(std::string("hello\0", 6))), ERROR_SUCCESS);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Q", 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD type = 0, size = 0;
  EXPECT_EQ(RegQueryValueExA(key, "v", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  // The size counts the terminating zero: "hello" plus its zero is 6 bytes.
  EXPECT_EQ(size, 6u);
  EXPECT_EQ(type, DWORD(REG_SZ));

  char small[4] = {'#', '#', '#', '#'};
  size = sizeof small;
  // A buffer that is too small gives ERROR_MORE_DATA, and the size is set to the 6 bytes needed.
  EXPECT_EQ(RegQueryValueExA(key, "v", nullptr, &type, reinterpret_cast<LPBYTE>(small), &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 6u);

  char exact[6];
  size = sizeof exact;
  EXPECT_EQ(RegQueryValueExA(key, "v", nullptr, nullptr, reinterpret_cast<LPBYTE>(exact), &size), ERROR_SUCCESS);
  EXPECT_STREQ(exact, "hello");

  // A buffer passed with no size pointer is rejected.
  EXPECT_EQ(RegQueryValueExA(key, "v", nullptr, nullptr, reinterpret_cast<LPBYTE>(exact), nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegQueryValueExA(key, "missing", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
  // A null name means the default value, which this key does not have.
  EXPECT_EQ(RegQueryValueExA(key, nullptr, nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST(Registry, NamesCompareWithoutCaseAndKeepTheirCase) {
  TempMachine machine;
  ASSERT_EQ(Set(HKEY_LOCAL_MACHINE, "SOFTWARE\\Telvaro\\VARNOK", "HomeDir", REG_SZ, Bytes("C:\\A")), ERROR_SUCCESS);
  // The differently cased path and name reach the same key and value, and the data is replaced.
  ASSERT_EQ(Set(HKEY_LOCAL_MACHINE, "software\\TELVARO\\varnok", "HOMEDIR", REG_SZ, Bytes("C:\\B")), ERROR_SUCCESS);
  ASSERT_EQ(Set(HKEY_LOCAL_MACHINE, "SOFTWARE\\Caf\xe9", "x", REG_SZ, {}), ERROR_SUCCESS);
  DWORD type = 0;
  std::vector<uint8_t> data;
  ASSERT_EQ(Query(HKEY_LOCAL_MACHINE, "Software\\telvaro\\Varnok", "homedir", &type, &data), ERROR_SUCCESS);
  EXPECT_EQ(Text(data), "C:\\B");
  // "\xe9" against "\xc9" checks that case is ignored beyond ASCII letters too.
  EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, "SOFTWARE\\CAF\xc9", "X", &type, &data), ERROR_SUCCESS);

  const std::string file = ReadHost(machine.HostPath("system.reg"));
  // The file keeps the case used when the key was first created. "C:\B" has no trailing zero, so
  // it is written as hex(1).
  EXPECT_NE(file.find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Telvaro\\VARNOK]\r\n\"HomeDir\"=hex(1):43,3a,5c,42\r\n"),
            std::string::npos);
  EXPECT_EQ(file.find("TELVARO"), std::string::npos);
}

TEST(Registry, HandlesAreCheckedAndOutliveNothing) {
  TempMachine machine;
  HKEY key = nullptr, sub = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\H", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, DWORD(REG_CREATED_NEW_KEY));
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\H", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub,
                            &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, DWORD(REG_OPENED_EXISTING_KEY));
  // Opening the same key twice gives two distinct handles; closing one does not close the other.
  EXPECT_NE(key, sub);
  EXPECT_EQ(RegCloseKey(sub), ERROR_SUCCESS);
  // A second close, use of a closed handle and a made-up handle value all give
  // ERROR_INVALID_HANDLE.
  EXPECT_EQ(RegCloseKey(sub), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegSetValueExA(sub, "x", 0, REG_SZ, nullptr, 0), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(reinterpret_cast<HKEY>(uintptr_t(0x12345))), ERROR_INVALID_HANDLE);

  // A key deleted while open.
  ASSERT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\H"), ERROR_SUCCESS);
  // The deleted key's handle stays valid. Writing through it or opening relative to it reports
  // ERROR_KEY_DELETED, and it can still be closed.
  EXPECT_EQ(RegSetValueExA(key, "x", 0, REG_SZ, nullptr, 0), ERROR_KEY_DELETED);
  EXPECT_EQ(RegOpenKeyExA(key, "", 0, KEY_READ, &sub), ERROR_KEY_DELETED);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

  // A leading backslash or an empty component is a bad path. A single trailing backslash is
  // accepted.
  struct Case {
    const char* path;
    LONG error;
  } paths[] = {
      {"\\Software", ERROR_BAD_PATHNAME},
      {"Software\\\\Microsoft", ERROR_BAD_PATHNAME},
      {"Software\\Microsoft\\", ERROR_SUCCESS},
      {"Software\\Nowhere", ERROR_FILE_NOT_FOUND},
  };
  for (const Case& c : paths) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, c.path, 0, KEY_READ, &sub), c.error);
    if (c.error == ERROR_SUCCESS) RegCloseKey(sub);
  }
  // A 256-character value name is rejected, and so is a name containing CR LF.
  EXPECT_EQ(RegSetValueExA(HKEY_CURRENT_USER, std::string(256, 'n').c_str(), 0, REG_SZ, nullptr, 0),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegSetValueExA(HKEY_CURRENT_USER, "two\r\nlines", 0, REG_SZ, nullptr, 0), ERROR_INVALID_PARAMETER);
}

TEST(Registry, EnumerationListsKeysSortedAndValuesInOrder) {
  TempMachine machine;
  for (const char* k : {"Zeta", "alpha", "Beta"}) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, (std::string("Software\\E\\") + k).c_str(), &key), ERROR_SUCCESS);
    RegCloseKey(key);
  }
  for (const char* v : {"second", "first", ""}) {
    ASSERT_EQ(Set(HKEY_CURRENT_USER, "Software\\E", v, REG_DWORD, {1, 2, 3, 4}), ERROR_SUCCESS);
  }
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\E", 0, KEY_READ, &key), ERROR_SUCCESS);
  std::vector<std::string> keys;
  char name[64];
  for (DWORD i = 0;; ++i) {
    DWORD size = sizeof name;
    LONG error = RegEnumKeyExA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
    if (error == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(error, ERROR_SUCCESS);
    EXPECT_EQ(size, std::strlen(name));
    keys.push_back(name);
  }
  // Subkeys are sorted without regard to case, so "alpha" comes before "Beta" even though 'B'
  // sorts before 'a' in ASCII.
  EXPECT_EQ(keys, (std::vector<std::string>{"alpha", "Beta", "Zeta"}));
  DWORD tiny = 4;
  // 4 characters cannot hold "alpha" with its zero.
  EXPECT_EQ(RegEnumKeyExA(key, 0, name, &tiny, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);

  std::vector<std::string> values;
  for (DWORD i = 0;; ++i) {
    DWORD size = sizeof name, type = 0, dataSize = 0;
    LONG error = RegEnumValueA(key, i, name, &size, nullptr, &type, nullptr, &dataSize);
    if (error == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(error, ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_DWORD));
    EXPECT_EQ(dataSize, 4u);
    values.push_back(name);
  }
  // Values keep the order they were created in. "" is the default value, listed last because it
  // was set last.
  EXPECT_EQ(values, (std::vector<std::string>{"second", "first", ""}));

  DWORD subKeys = 0, maxSubKey = 0, valueCount = 0, maxValueName = 0, maxValue = 0;
  ASSERT_EQ(RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subKeys, &maxSubKey, nullptr, &valueCount,
                             &maxValueName, &maxValue, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subKeys, 3u);
  // The longest subkey name is "alpha" (5), the longest value name is "second" (6), and every
  // value holds 4 bytes.
  EXPECT_EQ(maxSubKey, 5u);
  EXPECT_EQ(valueCount, 3u);
  EXPECT_EQ(maxValueName, 6u);
  EXPECT_EQ(maxValue, 4u);
  RegCloseKey(key);
}

TEST(Registry, DeletingFollowsTheWindowsVersion) {
  struct Case {
    bool nt;
    LONG withSubkeys;
  } cases[] = {{false, ERROR_SUCCESS}, {true, ERROR_ACCESS_DENIED}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nt ? "nt4" : "95");
    TempMachine machine;
    machine.SetNT(c.nt);
    ASSERT_EQ(Set(HKEY_LOCAL_MACHINE, "SOFTWARE\\D\\Inner", "v", REG_SZ, {}), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\D"), c.withSubkeys);
    EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\D\\Inner"), c.nt ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\D"), c.nt ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\D", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(Set(HKEY_LOCAL_MACHINE, "SOFTWARE\\D", "v", REG_SZ, {}), ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\D", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(key, "v"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(key, "v"), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
  }
}

TEST(Registry, NtChecksTheAccessAHandleWasOpenedWith) {
  for (bool nt : {false, true}) {
    SCOPED_TRACE(nt ? "nt4" : "95");
    TempMachine machine;
    machine.SetNT(nt);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, &key), ERROR_SUCCESS);
    // On NT a handle opened only with KEY_READ cannot set values, and one opened with
    // KEY_SET_VALUE cannot query. 95 ignores the access a handle was opened with.
    EXPECT_EQ(RegSetValueExA(key, "v", 0, REG_SZ, nullptr, 0), nt ? ERROR_ACCESS_DENIED : ERROR_SUCCESS);
    RegCloseKey(key);
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
    DWORD size = 0;
    // On 95 "v" exists here because the set through the read-only handle above succeeded on this
    // same machine.
    EXPECT_EQ(RegQueryValueExA(key, "v", nullptr, nullptr, nullptr, &size),
              nt ? ERROR_ACCESS_DENIED : ERROR_SUCCESS);
    RegCloseKey(key);
  }
}

TEST(Registry, PredefinedKeysMapOntoTheTwoHives) {
  TempMachine machine;
  // HKEY_CLASSES_ROOT is SOFTWARE\Classes under HKEY_LOCAL_MACHINE, as the query below checks.
  ASSERT_EQ(Set(HKEY_CLASSES_ROOT, ".vzd", "", REG_SZ, Bytes(std::string("Varnok.Document\0", 16))), ERROR_SUCCESS);
  DWORD type = 0;
  std::vector<uint8_t> data;
  ASSERT_EQ(Query(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\.vzd", nullptr, &type, &data), ERROR_SUCCESS);
  EXPECT_EQ(Text(data), std::string("Varnok.Document\0", 16));

  ASSERT_EQ(Set(HKEY_USERS, ".DEFAULT\\Software\\U", "v", REG_DWORD, {7, 0, 0, 0}), ERROR_SUCCESS);
  // HKEY_CURRENT_USER is HKEY_USERS\.DEFAULT, and HKEY_USERS holds no other key.
  ASSERT_EQ(Query(HKEY_CURRENT_USER, "Software\\U", "v", &type, &data), ERROR_SUCCESS);
  EXPECT_EQ(data, (std::vector<uint8_t>{7, 0, 0, 0}));
  char name[16];
  EXPECT_EQ(RegEnumKeyA(HKEY_USERS, 0, name, sizeof name), ERROR_SUCCESS);
  EXPECT_STREQ(name, ".DEFAULT");
  EXPECT_EQ(RegEnumKeyA(HKEY_USERS, 1, name, sizeof name), ERROR_NO_MORE_ITEMS);
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_USERS, "S-1-5-21", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

TEST(Registry, AFreshMachineHasTheKeysProgramsRead) {
  for (bool nt : {false, true}) {
    SCOPED_TRACE(nt ? "nt4" : "95");
    TempMachine machine;
    machine.SetNT(nt);
    struct Case {
      HKEY root;
      const char* key;
      const char* value;
      const char* text;
    } cases[] = {
        {HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Programs",
         "C:\\WINDOWS\\Start Menu\\Programs"},
        {HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Start Menu",
         "C:\\WINDOWS\\Start Menu"},
        {HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Desktop",
         "C:\\WINDOWS\\Desktop"},
        {HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir", "C:\\Program Files"},
        {HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "SystemRoot", "C:\\WINDOWS"},
        {HKEY_LOCAL_MACHINE,
         nt ? "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion" : "SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
         nt ? "CurrentVersion" : "VersionNumber", nt ? "4.0" : "4.00.950"},
    };
    // These values must exist on a fresh machine without any Set. Only the version value differs
    // between NT and 95.
    for (const Case& c : cases) {
      SCOPED_TRACE(c.value);
      DWORD type = 0;
      std::vector<uint8_t> data;
      ASSERT_EQ(Query(c.root, c.key, c.value, &type, &data), ERROR_SUCCESS);
      EXPECT_EQ(type, DWORD(REG_SZ));
      EXPECT_EQ(Text(data), std::string(c.text) + '\0');
    }
    // Both hive files exist from the start and begin with the REGEDIT4 header and a blank line.
    EXPECT_EQ(ReadHost(machine.HostPath("user.reg")).compare(0, 12, "REGEDIT4\r\n\r\n"), 0);
    EXPECT_EQ(ReadHost(machine.HostPath("system.reg")).compare(0, 12, "REGEDIT4\r\n\r\n"), 0);
  }
}

TEST(Registry, AnotherProgramsChangeToTheFileIsSeen) {
  TempMachine machine;
  ASSERT_EQ(Set(HKEY_CURRENT_USER, "Software\\X", "v", REG_SZ, Bytes(std::string("old\0", 4))), ERROR_SUCCESS);
  const std::string path = machine.HostPath("user.reg");
  // The hive file is replaced directly, and the next query returns the new data without any reset.
  WriteHost(path, "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\X]\r\n\"v\"=\"newer\"\r\n\r\n");
  DWORD type = 0;
  std::vector<uint8_t> data;
  ASSERT_EQ(Query(HKEY_CURRENT_USER, "Software\\X", "v", &type, &data), ERROR_SUCCESS);
  EXPECT_EQ(Text(data), std::string("newer\0", 6));
}

TEST(Registry, ADamagedHiveIsReportedOnceAndLeftAlone) {
  TempMachine machine;
  const std::string path = machine.HostPath("system.reg");
  const std::string damaged = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\r\n\"ok\"=\"1\"\r\n\"bad\"=dword:zz\r\n";
  WriteHost(path, damaged);
  testing::internal::CaptureStderr();
  HKEY key = nullptr;
  // Both opening and creating under the damaged hive give ERROR_BADDB.
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, &key), ERROR_BADDB);
  EXPECT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\New", &key), ERROR_BADDB);
  std::string message = testing::internal::GetCapturedStderr();
  EXPECT_NE(message.find(path + ":5:"), std::string::npos) << message;
  EXPECT_EQ(message.find("damaged"), message.rfind("damaged")) << "reported once: " << message;
  // The damaged file is not rewritten.
  EXPECT_EQ(ReadHost(path), damaged);
  // HKEY_CURRENT_USER lives in its own file and still works.
  EXPECT_EQ(Set(HKEY_CURRENT_USER, "Software\\Y", "v", REG_SZ, {}), ERROR_SUCCESS);

  // Once the file parses again, the same hive works without a reset.
  WriteHost(path, "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\r\n\"ok\"=\"1\"\r\n");
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, &key), ERROR_SUCCESS);
  RegCloseKey(key);
}

// A writer killed at any moment leaves a whole hive: the old one or the new one.
TEST(Registry, AKilledWriterNeverLeavesAHalfWrittenHive) {
  TempMachine machine;
  ASSERT_EQ(Set(HKEY_LOCAL_MACHINE, "SOFTWARE\\Crash", "seed", REG_BINARY, std::vector<uint8_t>(20000, 1)),
            ERROR_SUCCESS);
  const std::string path = machine.HostPath("system.reg");
  // The fixed seed makes the kill delays the same on every run.
  std::mt19937 random(7);
  for (int round = 0; round < 12; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child writes values of 20000 bytes or more under seven names in an endless loop. It
    // never returns, so only the SIGKILL ends it.
    if (child == 0) {
      for (int i = 0;; ++i) {
        std::vector<uint8_t> data(20000 + i % 1000, uint8_t(i));
        Set(HKEY_LOCAL_MACHINE, "SOFTWARE\\Crash", ("v" + std::to_string(i % 7)).c_str(), REG_BINARY, data);
      }
    }
    // The writer is killed after a random 2 to 30 ms, at an unpredictable point in its writing.
    usleep(std::uniform_int_distribution<useconds_t>(2000, 30000)(random));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    platform::RegistryNode root("");
    platform::Regedit4Error error;
    // After every kill the hive must still parse and still hold the value set before any child
    // ran.
    ASSERT_TRUE(platform::ParseRegedit4(ReadHost(path), "HKEY_LOCAL_MACHINE", &root, &error))
        << "round " << round << ", line " << error.line << ": " << error.message;
    ASSERT_NE(root.Find("SOFTWARE")->Find("Crash")->FindValue("seed"), nullptr);
  }
  // This process's own change goes on top of what the killed writer saved, not over it.
  platform::RegistryNode before("");
  platform::Regedit4Error error;
  ASSERT_TRUE(platform::ParseRegedit4(ReadHost(path), "HKEY_LOCAL_MACHINE", &before, &error));
  const size_t written = before.Find("SOFTWARE")->Find("Crash")->Values().size();
  // More than one value shows that at least one child's write reached the file. The count after
  // this process's Set must be exactly one higher.
  ASSERT_GT(written, 1u);
  ASSERT_EQ(Set(HKEY_LOCAL_MACHINE, "SOFTWARE\\Crash", "last", REG_SZ, {}), ERROR_SUCCESS);
  platform::RegistryNode after("");
  ASSERT_TRUE(platform::ParseRegedit4(ReadHost(path), "HKEY_LOCAL_MACHINE", &after, &error));
  EXPECT_EQ(after.Find("SOFTWARE")->Find("Crash")->Values().size(), written + 1);
}

}  // namespace
