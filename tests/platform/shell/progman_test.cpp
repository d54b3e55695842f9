// The machine's Program Manager: not there until "progman.exe" is started, then a DDE
// server answering its group names; the machine settings that take it away or silence it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/windows.h"
#include "tests/support/host_files.h"
#include "tests/support/temp_machine.h"

namespace {

// The client needs a callback, and this one answers every call with the non-null handle value 1.
HDDEDATA CALLBACK ClientCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) {
  return reinterpret_cast<HDDEDATA>(1);
}

class ProgmanTest : public ::testing::Test {
 protected:
  // A return of 0 is success. The instance id stored in client is passed by every helper and freed
  // in TearDown.
  void SetUp() override { ASSERT_EQ(DdeInitializeA(&client, ClientCallback, APPCMD_CLIENTONLY, 0), 0u); }
  void TearDown() override { DdeUninitialize(client); }

  // Asks for service PROGMAN on the given topic and returns null when no server accepts. Both
  // string handles are freed once DdeConnect has returned.
  HCONV Connect(const char* topic = "PROGMAN") {
    HSZ service = DdeCreateStringHandleA(client, "PROGMAN", CP_WINANSI);
    HSZ t = DdeCreateStringHandleA(client, topic, CP_WINANSI);
    HCONV conv = DdeConnect(client, service, t, nullptr);
    DdeFreeStringHandle(client, service);
    DdeFreeStringHandle(client, t);
    return conv;
  }
  // The reply to a request as text; "(none)" when there was none.
  std::string Request(HCONV conv, const char* item, DWORD timeout = 1000) {
    HSZ i = DdeCreateStringHandleA(client, item, CP_WINANSI);
    HDDEDATA data = DdeClientTransaction(nullptr, 0, conv, i, CF_TEXT, XTYP_REQUEST, timeout, nullptr);
    DdeFreeStringHandle(client, i);
    if (!data) return "(none)";
    // The first DdeGetData call, with a null buffer, returns the data's size; the second call
    // copies it into the string.
    std::string text(DdeGetData(data, nullptr, 0, 0), '\0');
    DdeGetData(data, reinterpret_cast<LPBYTE>(text.data()), DWORD(text.size()), 0);
    DdeFreeDataHandle(data);
    // Returning c_str() cuts the string at the first zero, so the terminator carried in the
    // CF_TEXT data does not appear in comparisons.
    return text.c_str();
  }
  // A group is only a directory below the programs folder on the host side of drive C.
  void Group(const std::string& programs, const std::string& name) {
    std::filesystem::create_directories(machine.DriveC() + "/" + programs + "/" + name);
  }

  TempMachine machine;
  DWORD client = 0;
};

constexpr char kPrograms[] = "WINDOWS/Start Menu/Programs";

// The reply lists the group names sorted without regard to case, each followed by CR LF.
// Single.lnk is a file, not a directory, so it is left out.
TEST_F(ProgmanTest, AnswersOnlyOnceStartedAndThenListsItsGroups) {
  Group(kPrograms, "Zeta tools");
  Group(kPrograms, "accessories");
  Group(kPrograms, "Games");
  test_support::WriteHost(machine.DriveC() + "/" + kPrograms + "/Single.lnk", "not a group");

  EXPECT_FALSE(platform::ProgramManagerRunning());
  EXPECT_EQ(Connect(), nullptr) << "not running at first";
  // Before the program is started, the failed connection reports DMLERR_NO_CONV_ESTABLISHED.
  EXPECT_EQ(DdeGetLastError(client), (UINT)DMLERR_NO_CONV_ESTABLISHED);

  // WinExec returns a value above 31 on success.
  EXPECT_GT(WinExec("progman.exe", SW_SHOW), 31u);
  EXPECT_TRUE(platform::ProgramManagerRunning());
  HCONV conv = Connect();
  ASSERT_NE(conv, nullptr);
  EXPECT_EQ(Request(conv, "Progman"), "accessories\r\nGames\r\nZeta tools\r\n");
  EXPECT_EQ(Request(conv, "GROUPS"), "accessories\r\nGames\r\nZeta tools\r\n") << "either item, any case";
  EXPECT_EQ(Request(conv, "Games"), "(none)") << "group details are not served";
  EXPECT_EQ(Connect("SYSTEM"), nullptr) << "only the PROGMAN topic";
  EXPECT_GT(WinExec("progman.exe", SW_SHOW), 31u) << "starting it again finds it running";
  EXPECT_TRUE(DdeDisconnect(conv));
}

TEST_F(ProgmanTest, EveryFormOfItsNameStartsIt) {
  struct Case {
    const char* line;
    bool starts;
  } cases[] = {
      {"progman.exe", true},
      {"PROGMAN", true},
      {"progman.exe /s", true},
      {"C:\\WINDOWS\\PROGMAN.EXE", true},
      {"C:\\OTHER\\progman.exe", false},
      {"progmanx.exe", false},
  };
  for (const Case& c : cases) {
    // The machine is reset before each case so it starts with no Program Manager. Otherwise a
    // running one left by an earlier case would make the false cases report running.
    platform::Machine::Reset();
    EXPECT_EQ(WinExec(c.line, SW_SHOW) > 31, c.starts) << c.line;
    EXPECT_EQ(platform::ProgramManagerRunning(), c.starts) << c.line;
  }
  // CreateProcessA also starts it, and the process id it reports is this test process's own.
  STARTUPINFOA startup{};
  PROCESS_INFORMATION info{};
  char line[] = "progman.exe";
  ASSERT_TRUE(CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info));
  EXPECT_EQ(info.dwProcessId, GetCurrentProcessId()) << "it runs in this process";
  EXPECT_TRUE(CloseHandle(info.hProcess));
  EXPECT_TRUE(CloseHandle(info.hThread));
}

TEST_F(ProgmanTest, TheMachineCanHaveNoProgramManager) {
  ASSERT_TRUE(machine.Get().SetSetting("settings", "progman", "unavailable"));
  // With this setting, WinExec returns ERROR_FILE_NOT_FOUND, which is 2 and so below the success
  // threshold.
  EXPECT_EQ(WinExec("progman.exe", SW_SHOW), (UINT)ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(platform::ProgramManagerRunning());
  EXPECT_EQ(Connect(), nullptr);
}

// The server accepts the conversation but never answers. The 50 ms timeout keeps the test short,
// the reply is "(none)" and the error is DMLERR_DATAACKTIMEOUT.
TEST_F(ProgmanTest, AnUnresponsiveProgramManagerLetsTheRequestTimeOut) {
  ASSERT_TRUE(machine.Get().SetSetting("settings", "progman", "unresponsive"));
  ASSERT_GT(WinExec("progman.exe", SW_SHOW), 31u);
  HCONV conv = Connect();
  ASSERT_NE(conv, nullptr) << "it accepts the conversation";
  EXPECT_EQ(Request(conv, "Progman", 50), "(none)");
  EXPECT_EQ(DdeGetLastError(client), (UINT)DMLERR_DATAACKTIMEOUT);
}

// The conversation is opened before the registry value is set, yet the reply follows the value. So
// the programs folder is looked up again on each request.
TEST_F(ProgmanTest, GroupsComeFromTheProgramsFolderTheUserHas) {
  Group("MENU", "Office");
  Group(kPrograms, "StartUp");
  ASSERT_GT(WinExec("progman.exe", SW_SHOW), 31u);
  HCONV conv = Connect();
  ASSERT_NE(conv, nullptr);
  const char* key = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
  HKEY folders;
  ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, key, &folders), ERROR_SUCCESS);
  const char menu[] = "C:\\MENU";
  // sizeof menu includes the terminating zero, which REG_SZ data is expected to carry.
  ASSERT_EQ(RegSetValueExA(folders, "Programs", 0, REG_SZ, reinterpret_cast<const BYTE*>(menu), sizeof menu),
            ERROR_SUCCESS);
  EXPECT_EQ(Request(conv, "Progman"), "Office\r\n") << "the Shell Folders value";
  ASSERT_EQ(RegDeleteValueA(folders, "Programs"), ERROR_SUCCESS);
  EXPECT_EQ(Request(conv, "Progman"), "StartUp\r\n") << "the Windows directory's when the value is missing";
  RegCloseKey(folders);
}

}  // namespace
