// RegistryKey and RegistryValue: statuses, string reads of each type, and when a value is
// written back.
#include <gtest/gtest.h>

#include <string>

#include "system/registry_key.h"
#include "system/registry_value.h"
#include "tests/support/temp_machine.h"

namespace {

const char kKey[] = "SOFTWARE\\Telvaro\\Test";

// Stores exactly the given bytes with the given type and adds no zero, so values can be stored
// with or without a terminator.
void SetRaw(const char* name, DWORD type, const std::string& data) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, kKey, &key), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(data.data()), DWORD(data.size())),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

// Returns the raw bytes, including any stored zero, or a marker when the key or value cannot be
// read; the type goes out through the pointer.
std::string GetRaw(const char* name, DWORD* type) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &key)) return "<no key>";
  char data[256];
  DWORD size = sizeof data;
  LONG error = RegQueryValueExA(key, name, nullptr, type, reinterpret_cast<LPBYTE>(data), &size);
  RegCloseKey(key);
  return error ? "<no value>" : std::string(data, size);
}

// A failed Open leaves m_hKey null and Close still returns TRUE. Opening again closes the earlier
// handle, so closing it once more fails with ERROR_INVALID_HANDLE. A subkey beginning with a
// backslash is refused with ERROR_BAD_PATHNAME.
TEST(RegistryKey, OpenCreateAndClose) {
  TempMachine machine;
  RegistryKey key;
  EXPECT_FALSE(key.Open(HKEY_LOCAL_MACHINE, kKey, KEY_ALL_ACCESS));
  EXPECT_EQ(key.m_nLastError, ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key.m_hKey, nullptr);
  EXPECT_TRUE(key.Close());

  ASSERT_TRUE(key.Create(HKEY_LOCAL_MACHINE, kKey, nullptr, KEY_ALL_ACCESS));
  EXPECT_EQ(key.m_nLastError, ERROR_SUCCESS);
  HKEY first = key.m_hKey;
  ASSERT_TRUE(key.Open(HKEY_LOCAL_MACHINE, kKey, KEY_READ));  // the first handle is closed
  EXPECT_EQ(RegCloseKey(first), ERROR_INVALID_HANDLE);
  HKEY second = key.m_hKey;
  EXPECT_TRUE(key.Close());
  EXPECT_EQ(key.m_hKey, nullptr);
  EXPECT_EQ(RegCloseKey(second), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(key.Create(HKEY_LOCAL_MACHINE, "\\bad", nullptr, KEY_ALL_ACCESS));
  EXPECT_EQ(key.m_nLastError, ERROR_BAD_PATHNAME);

  HKEY kept = nullptr;
  {
    RegistryKey scoped;
    ASSERT_TRUE(scoped.Open(HKEY_LOCAL_MACHINE, kKey, KEY_READ));
    kept = scoped.m_hKey;
  }
  EXPECT_EQ(RegCloseKey(kept), ERROR_INVALID_HANDLE);  // the destructor closed it
}

TEST(RegistryKey, QueryStringReadsOnlyStrings) {
  TempMachine machine;
  // "text" is stored with its zero (10 bytes) and "no zero" without it (9 bytes); both read as
  // "C:\VARNOK". A string with an embedded zero reads up to the first zero.
  SetRaw("text", REG_SZ, std::string("C:\\VARNOK\0", 10));
  SetRaw("no zero", REG_SZ, "C:\\VARNOK");
  SetRaw("embedded zero", REG_SZ, std::string("ab\0cd\0", 6));
  SetRaw("empty", REG_SZ, "");
  SetRaw("dword", REG_DWORD, std::string("\x0a\0\0\0", 4));
  SetRaw("expand", REG_EXPAND_SZ, std::string("%windir%\0", 9));
  SetRaw("binary", REG_BINARY, "abc");
  struct Case {
    const char* name;
    BOOL result;
    LONG error;
    const char* value;  // the output afterwards (it starts as "before")
  } cases[] = {
      {"text", TRUE, ERROR_SUCCESS, "C:\\VARNOK"},
      {"no zero", TRUE, ERROR_SUCCESS, "C:\\VARNOK"},
      {"embedded zero", TRUE, ERROR_SUCCESS, "ab"},
      {"empty", TRUE, ERROR_SUCCESS, ""},
      {"dword", FALSE, 1804, "before"},
      {"expand", FALSE, 1804, "before"},
      {"binary", FALSE, 1804, "before"},
      {"missing", FALSE, ERROR_FILE_NOT_FOUND, "before"},
  };
  RegistryKey key;
  ASSERT_TRUE(key.Open(HKEY_LOCAL_MACHINE, kKey, KEY_ALL_ACCESS));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CString value = "before";
    // For any non-REG_SZ type or a missing value, QueryString returns FALSE, records the error,
    // and leaves the output string as "before".
    EXPECT_EQ(key.QueryString(c.name, value), c.result);
    EXPECT_EQ(key.m_nLastError, c.error);
    EXPECT_STREQ(value, c.value);
  }
  // SetString stores the terminating zero, so GetRaw sees 10 bytes with type REG_SZ.
  ASSERT_TRUE(key.SetString("written", "C:\\VARNOK"));
  DWORD type = 0;
  EXPECT_EQ(GetRaw("written", &type), std::string("C:\\VARNOK\0", 10));
  EXPECT_EQ(type, DWORD(REG_SZ));
}

// The constructor reads at once: a missing value gives the default text, and a null default gives
// "". The sixth argument decides whether the destructor writes a modified value.
TEST(RegistryValue, ReadsAtOnceAndWritesBackOnlyWhenAsked) {
  TempMachine machine;
  {
    RegistryValue missing(HKEY_LOCAL_MACHINE, kKey, "v", "fallback", TRUE, FALSE);
    EXPECT_STREQ(missing, "fallback");
    EXPECT_EQ(missing.m_nLastError, ERROR_FILE_NOT_FOUND);
    RegistryValue none(HKEY_LOCAL_MACHINE, kKey, "v", nullptr, TRUE, FALSE);
    EXPECT_STREQ(none, "");
  }
  struct Case {
    const char* what;
    BOOL writeOnDestroy;
    bool assign;
    const char* stored;  // null: nothing written
  } cases[] = {
      {"assigned, written on destroy", TRUE, true, "new"},
      {"assigned, not written", FALSE, true, nullptr},
      {"not assigned", TRUE, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh machine for each case, so a value written by an earlier case cannot be read as this
    // case's result.
    TempMachine fresh;
    {
      RegistryValue value(HKEY_LOCAL_MACHINE, kKey, "v", nullptr, TRUE, c.writeOnDestroy);
      if (c.assign) value = "new";
      // Only assignment sets m_bModified; a value that was never assigned is not written even when
      // writeOnDestroy is TRUE, so the key is never created and GetRaw reports "<no key>".
      EXPECT_EQ(value.m_bModified, c.assign ? TRUE : FALSE);
    }
    DWORD type = 0;
    EXPECT_EQ(GetRaw("v", &type), c.stored ? std::string(c.stored) + '\0' : std::string("<no key>"));
  }

  // After an explicit Write the destructor has nothing left to write.
  {
    // Write clears m_bModified, so the destructor leaves the value alone. The test shows this by
    // changing the stored value inside the scope and then reading "changed" afterwards.
    RegistryValue value(HKEY_LOCAL_MACHINE, kKey, "v", nullptr, FALSE, TRUE);
    value = "first";
    ASSERT_TRUE(value.Write());
    EXPECT_FALSE(value.m_bModified);
    SetRaw("v", REG_SZ, std::string("changed\0", 8));
  }
  RegistryValue after(HKEY_LOCAL_MACHINE, kKey, "v", nullptr, TRUE, FALSE);
  EXPECT_STREQ(after, "changed");
}

}  // namespace
