// The status library: absent on a fresh machine, installed by quendel-machine, found by
// LoadLibraryA's search, and writing its report with every argument.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/kernel/kernel.h"
#include "platform/kernel/machine.h"
#include "tests/support/host_files.h"
#include "tests/support/temp_machine.h"
#include "tests/tools/machine/tool_runner.h"

namespace {

using test_support::ReadHost;
using test_support::WriteHost;

// The entry point's signature: report file name, manufacturer, product, version, locale, serial,
// message and a success flag.
typedef BOOL(WINAPI* InstallStatusMIFProc)(LPCSTR, LPCSTR, LPCSTR, LPCSTR, LPCSTR, LPCSTR, LPCSTR, BOOL);

// The built library, copied into machine directories by the tests or installed by the tool.
const std::string kLibrary = std::string(QUENDEL_BINARY_DIR) + "/bin/ismif32.dll";

// The VALUE line of the attribute with this NAME in a MIF text.
std::string AttributeValue(const std::string& mif, const std::string& name) {
  // Finds the attribute's NAME line, then the first VALUE after it; 8 skips "VALUE = ", and the
  // value ends at the CRLF. An absent name returns a placeholder that names it, so a failed check
  // shows which attribute was missing.
  size_t at = mif.find("NAME = \"" + name + "\"");
  if (at == std::string::npos) return "<no attribute " + name + ">";
  at = mif.find("VALUE = ", at);
  size_t end = mif.find("\r\n", at);
  return mif.substr(at + 8, end - at - 8);
}

// Loads the library the program's way, calls it with the arguments in the entry point's order.
BOOL Report(LPCSTR file, LPCSTR manufacturer, LPCSTR product, LPCSTR version, LPCSTR locale, LPCSTR serial,
            LPCSTR message, BOOL status) {
  // Loaded by bare name, so the machine's library search decides which file is used.
  HMODULE library = LoadLibraryA("ismif32.dll");
  EXPECT_NE(library, nullptr) << GetLastError();
  if (!library) return FALSE;
  auto entry = reinterpret_cast<InstallStatusMIFProc>(
      reinterpret_cast<void*>(GetProcAddress(library, "InstallStatusMIF")));
  EXPECT_NE(entry, nullptr);
  BOOL result = entry ? entry(file, manufacturer, product, version, locale, serial, message, status) : FALSE;
  // Freeing after each report means every Report call loads the library again.
  EXPECT_TRUE(FreeLibrary(library));
  return result;
}

TEST(StatusLibrary, AFreshMachineHasNone) {
  TempMachine machine;
  SetLastError(0);
  EXPECT_EQ(LoadLibraryA("ismif32.dll"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
}

TEST(StatusLibrary, WritesItsReportWithEveryArgument) {
  TempMachine machine;
  ToolResult installed = RunTool({"install-status-library"});
  ASSERT_EQ(installed.status, 0) << installed.err;
  // The tool installs the library into the system directory and prints its DOS path.
  EXPECT_EQ(installed.out, "C:\\WINDOWS\\SYSTEM\\ismif32.dll\n");

  struct Case {
    const char* what;
    const char* manufacturer;
    const char* product;
    const char* serial;
    const char* message;
    BOOL status;
    const char* statusText;
  } cases[] = {
      {"success", "", "VARNOK", nullptr, "Successful installation.", TRUE, "\"Success\""},
      {"failure", "Telvaro", "VARNOK \"Pro\"", "12-345", "Install failed.", FALSE, "\"Failed\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The report goes to the Windows directory as the given name plus .MIF; a null serial and an
    // empty manufacturer are both written as empty quotes.
    ASSERT_EQ(Report("varnokcc", c.manufacturer, c.product, "1.0", "ENU", c.serial, c.message, c.status), 1);
    const std::string mif = ReadHost(machine.HostPath("drive_c/WINDOWS/varnokcc.MIF"));
    EXPECT_NE(mif.find("varnokcc.MIF"), std::string::npos);
    EXPECT_EQ(AttributeValue(mif, "Manufacturer"), "\"" + std::string(c.manufacturer) + "\"");
    std::string product = c.product;
    // Puts a backslash before each quote; the quote then sits at q + 1, so the search resumes at q
    // + 2, turning a"b into a\"b.
    for (size_t q = product.find('"'); q != std::string::npos; q = product.find('"', q + 2)) product.insert(q, "\\");
    EXPECT_EQ(AttributeValue(mif, "Product"), "\"" + product + "\"");
    EXPECT_EQ(AttributeValue(mif, "Version"), "\"1.0\"");
    EXPECT_EQ(AttributeValue(mif, "Locale"), "\"ENU\"");
    EXPECT_EQ(AttributeValue(mif, "Serial Number"), "\"" + std::string(c.serial ? c.serial : "") + "\"");
    EXPECT_EQ(AttributeValue(mif, "Description"), "\"" + std::string(c.message) + "\"");
    EXPECT_EQ(AttributeValue(mif, "Status"), c.statusText);

    ToolResult status = RunTool({"status"});
    EXPECT_EQ(status.status, 0) << status.err;
    // status prints the report's DOS path, then its text unchanged.
    EXPECT_EQ(status.out, "C:\\WINDOWS\\varnokcc.MIF\n" + mif);
  }
  // A name that would put the report elsewhere writes nothing.
  for (const char* name : {"", "..\\varnokcc", "C:varnokcc", "sub/varnokcc"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Report(name, "", "VARNOK", "1.0", "ENU", nullptr, "x", TRUE), 0);
  }
  // The whole of drive_c is listed, so a report written anywhere on it would be found.
  EXPECT_EQ(test_support::ListHost(machine.HostPath("drive_c")).find("varnokcc.MIF"), std::string::npos);
}

// Each case uses a fresh machine whose program directory is C:\SETUP and current directory
// C:\WORK; a file of the name that is no library stops the search with ERROR_BAD_EXE_FORMAT, which
// shows which directory is searched first.
TEST(LoadLibrary, SearchesTheProgramCurrentSystemAndWindowsDirectories) {
  struct Case {
    const char* what;
    const char* good;  // a host directory (below drive_c) holding the real library, or null
    const char* bad;   // one holding a file of that name that is no library, or null
    DWORD error;       // 0: loads
  } cases[] = {
      {"program directory before the system directory", "WINDOWS/SYSTEM", "SETUP", ERROR_BAD_EXE_FORMAT},
      {"current directory before the system directory", "WINDOWS/SYSTEM", "WORK", ERROR_BAD_EXE_FORMAT},
      {"system directory before the Windows directory", "WINDOWS", "WINDOWS/SYSTEM", ERROR_BAD_EXE_FORMAT},
      {"current directory found first", "WORK", "WINDOWS/SYSTEM", 0},
      {"Windows directory last", "WINDOWS", nullptr, 0},
      {"nowhere", nullptr, nullptr, ERROR_MOD_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempMachine machine;
    std::filesystem::create_directories(machine.HostPath("drive_c/SETUP"));
    std::filesystem::create_directories(machine.HostPath("drive_c/WORK"));
    platform::SetModuleFileNameOverride("C:\\SETUP\\_QUENDEL.EXE");
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\WORK"));
    // The good copy is named in upper case and the bad one in lower case, and both match
    // ISMIF32.DLL.
    if (c.good) std::filesystem::copy_file(kLibrary, machine.HostPath(std::string("drive_c/") + c.good + "/ISMIF32.DLL"));
    if (c.bad) WriteHost(machine.HostPath(std::string("drive_c/") + c.bad + "/ismif32.dll"), "MZ not for this host");
    SetLastError(0);
    HMODULE library = LoadLibraryA("ISMIF32.DLL");
    EXPECT_EQ(library != nullptr, c.error == 0);
    if (library) {
      EXPECT_TRUE(FreeLibrary(library));
    } else {
      EXPECT_EQ(GetLastError(), c.error);
    }
    // Clearing the override keeps the next case and later tests from seeing C:\SETUP as the
    // program directory.
    platform::SetModuleFileNameOverride("");
  }
}

TEST(LoadLibrary, NamesProceduresAndHandles) {
  TempMachine machine;
  std::filesystem::copy_file(kLibrary, machine.HostPath("drive_c/WINDOWS/SYSTEM/ismif32.dll"));
  struct Case {
    const char* name;
    DWORD error;
  } names[] = {
      {"ismif32", 0},                              // ".DLL" added
      {"ISMIF32.DLL", 0},                          // any case
      {"C:\\WINDOWS\\SYSTEM\\ismif32.dll", 0},     // a full path
      {"ismif32.", ERROR_MOD_NOT_FOUND},           // no extension, and none added
      {"C:\\WINDOWS\\ismif32.dll", ERROR_MOD_NOT_FOUND},
      {"Q:\\ismif32.dll", ERROR_MOD_NOT_FOUND},
  };
  for (const Case& c : names) {
    SCOPED_TRACE(c.name);
    SetLastError(0);
    HMODULE library = LoadLibraryA(c.name);
    EXPECT_EQ(library != nullptr, c.error == 0);
    if (library) FreeLibrary(library);
    if (c.error) {
      EXPECT_EQ(GetLastError(), c.error);
    }
  }

  // Loading the same name twice gives one handle with a count of two, so after one FreeLibrary the
  // second handle still works.
  HMODULE first = LoadLibraryA("ismif32.dll");
  HMODULE second = LoadLibraryA("ismif32.dll");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);  // one module, counted twice
  EXPECT_EQ(GetProcAddress(first, "InstallStatusMIFX"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PROC_NOT_FOUND));
  // MAKEINTRESOURCEA(1) asks by ordinal, and ordinal 1 is not exported either.
  EXPECT_EQ(GetProcAddress(first, MAKEINTRESOURCEA(1)), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PROC_NOT_FOUND));
  // Only the entry point is exported, not the library's own copy of the platform.
  EXPECT_EQ(GetProcAddress(first, "GetWindowsDirectoryA"), nullptr);
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_NE(GetProcAddress(second, "InstallStatusMIF"), nullptr);
  EXPECT_TRUE(FreeLibrary(second));
  // The count has reached zero, so a third FreeLibrary and any later GetProcAddress on the handle
  // fail with ERROR_INVALID_HANDLE.
  EXPECT_FALSE(FreeLibrary(second));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  EXPECT_EQ(GetProcAddress(second, "InstallStatusMIF"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

}  // namespace
