// DDE inside one process: string handles, conversations with a test server, request,
// execute and poke transactions, the time-out of a server that does not answer, and the
// notifications each side gets.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/windows.h"
#include "tests/support/temp_machine.h"

namespace {

// Wraps an integer as an HDDEDATA, the form in which a DDE callback returns TRUE, FALSE or DDE_F*
// status flags instead of data.
HDDEDATA Flag(ULONG_PTR v) { return reinterpret_cast<HDDEDATA>(v); }

// A server whose answers the test chooses; it records every transaction type it sees.
struct TestServer {
  // Instance id from DdeInitializeA, filled in SetUp.
  DWORD inst = 0;
  HSZ service = nullptr;
  // Compared without regard to case with the topic of each XTYP_CONNECT.
  std::string acceptedTopic = "SYSTEM";
  std::string reply = "alpha\r\nbeta\r\n";
  // When set, requests and executes get CBR_BLOCK, so the client waits until its time-out.
  bool block = false;
  bool refuseRequest = false;
  // Returned for every execute; DDE_FACK accepts, and the other flags lead to the client errors
  // checked below.
  DWORD executeStatus = DDE_FACK;
  std::string lastCommand;
  // Every transaction type the callback received, in order.
  std::vector<UINT> seen;
};
// The server callback reads its settings through this pointer; SetUp sets it and TearDown clears
// it.
TestServer* g_server = nullptr;

// Text of a string handle, cut to 255 characters.
std::string Text(DWORD inst, HSZ hsz) {
  char buffer[256] = "";
  DdeQueryStringA(inst, hsz, buffer, sizeof buffer, CP_WINANSI);
  return buffer;
}

// Accepts a connect only for acceptedTopic, answers CF_TEXT requests with reply, copies each
// execute command into lastCommand and returns executeStatus; every other type gets nullptr.
HDDEDATA CALLBACK ServerCallback(UINT type, UINT fmt, HCONV, HSZ hsz1, HSZ hsz2, HDDEDATA data, ULONG_PTR,
                                 ULONG_PTR) {
  TestServer& s = *g_server;
  s.seen.push_back(type);
  switch (type) {
    case XTYP_CONNECT:
      return Flag(lstrcmpiA(Text(s.inst, hsz1).c_str(), s.acceptedTopic.c_str()) == 0);
    case XTYP_REQUEST:
      if (s.block) return CBR_BLOCK;
      // nullptr means the request was not processed; any format other than CF_TEXT is answered the
      // same way.
      if (s.refuseRequest || fmt != CF_TEXT) return nullptr;
      // The size includes the terminator, so the client sees 14 bytes for "alpha\r\nbeta\r\n".
      return DdeCreateDataHandle(s.inst, reinterpret_cast<LPBYTE>(s.reply.data()), DWORD(s.reply.size() + 1), 0, hsz2,
                                 CF_TEXT, 0);
    case XTYP_EXECUTE: {
      if (s.block) return CBR_BLOCK;
      // The first call with no buffer measures the data; the second copies it.
      DWORD size = DdeGetData(data, nullptr, 0, 0);
      std::string command(size, '\0');
      DdeGetData(data, reinterpret_cast<LPBYTE>(command.data()), size, 0);
      // c_str stops at the first NUL, so lastCommand ends where the command's terminator is.
      s.lastCommand = command.c_str();
      return Flag(s.executeStatus);
    }
    default:
      return nullptr;
  }
}

// Answers every client callback with 1.
HDDEDATA CALLBACK ClientCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return Flag(1); }

// Puts a standard server instance and a client-only instance in one process; TESTSVC is created in
// SetUp but is registered only when a test calls Register.
class DdeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_server = &server;
    ASSERT_EQ(DdeInitializeA(&server.inst, ServerCallback, APPCLASS_STANDARD, 0), (UINT)DMLERR_NO_ERROR);
    server.service = DdeCreateStringHandleA(server.inst, "TESTSVC", CP_WINANSI);
    ASSERT_EQ(DdeInitializeA(&client, ClientCallback, APPCMD_CLIENTONLY, 0), (UINT)DMLERR_NO_ERROR);
  }
  void TearDown() override {
    DdeUninitialize(client);
    DdeUninitialize(server.inst);
    g_server = nullptr;
  }
  void Register() { ASSERT_NE(DdeNameService(server.inst, server.service, nullptr, DNS_REGISTER), nullptr); }
  // Creates the service and topic handles in the client's instance, connects and frees both
  // handles; nullptr means no conversation was set up.
  HCONV Connect(const char* service = "TESTSVC", const char* topic = "SYSTEM") {
    HSZ s = DdeCreateStringHandleA(client, service, CP_WINANSI);
    HSZ t = DdeCreateStringHandleA(client, topic, CP_WINANSI);
    HCONV conv = DdeConnect(client, s, t, nullptr);
    DdeFreeStringHandle(client, s);
    DdeFreeStringHandle(client, t);
    return conv;
  }
  // Synchronous CF_TEXT request with the time-out in milliseconds; on nullptr the reason is in
  // DdeGetLastError(client).
  HDDEDATA Request(HCONV conv, const char* item, DWORD timeout = 1000) {
    HSZ i = DdeCreateStringHandleA(client, item, CP_WINANSI);
    HDDEDATA data = DdeClientTransaction(nullptr, 0, conv, i, CF_TEXT, XTYP_REQUEST, timeout, nullptr);
    DdeFreeStringHandle(client, i);
    return data;
  }

  TempMachine machine;
  TestServer server;
  DWORD client = 0;
};

// "Progman" and "PROGMAN" give the same counted handle: the first free leaves it usable, the
// second ends it, and a third free fails.
TEST_F(DdeTest, StringHandlesAreSharedWithoutRegardToCaseAndCounted) {
  HSZ a = DdeCreateStringHandleA(client, "Progman", CP_WINANSI);
  // Code page 0 takes the default, CP_WINANSI.
  HSZ b = DdeCreateStringHandleA(client, "PROGMAN", 0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(DdeCmpStringHandles(a, b), 0);
  // A null buffer asks for the length, 7, without the terminator.
  EXPECT_EQ(DdeQueryStringA(client, a, nullptr, 0, CP_WINANSI), 7u);
  char small[4];
  // A 4-byte buffer receives 3 characters and a terminator, and the call returns 3.
  EXPECT_EQ(DdeQueryStringA(client, a, small, sizeof small, CP_WINANSI), 3u);
  EXPECT_STREQ(small, "Pro");  // the text as first created
  EXPECT_TRUE(DdeFreeStringHandle(client, a));
  EXPECT_EQ(DdeQueryStringA(client, b, nullptr, 0, CP_WINANSI), 7u) << "one use is left";
  EXPECT_TRUE(DdeFreeStringHandle(client, b));
  EXPECT_EQ(DdeQueryStringA(client, b, nullptr, 0, CP_WINANSI), 0u) << "the last use ended it";
  EXPECT_FALSE(DdeFreeStringHandle(client, b));
}

// Creation fails for an unknown instance, code page 437 or 256 characters, while 255 characters
// succeed; the last error is read only for cases run on the client's own instance.
TEST_F(DdeTest, StringHandleArgumentsAreChecked) {
  struct Case {
    const char* what;
    DWORD inst;
    std::string text;
    int codePage;
  } cases[] = {
      {"unknown instance", 999, "x", CP_WINANSI},
      {"code page 437", 0, "x", 437},
      {"256 characters", 0, std::string(256, 'a'), CP_WINANSI},
  };
  for (const Case& c : cases) {
    DWORD inst = c.inst ? c.inst : client;
    EXPECT_EQ(DdeCreateStringHandleA(inst, c.text.c_str(), c.codePage), nullptr) << c.what;
    if (!c.inst) {
      EXPECT_EQ(DdeGetLastError(client), (UINT)DMLERR_INVALIDPARAMETER) << c.what;
    }
  }
  EXPECT_NE(DdeCreateStringHandleA(client, std::string(255, 'a').c_str(), CP_WINANSI), nullptr);
  // An instance id that DdeInitializeA never returned reports DMLERR_DLL_NOT_INITIALIZED.
  EXPECT_EQ(DdeGetLastError(12345), (UINT)DMLERR_DLL_NOT_INITIALIZED);
}

TEST_F(DdeTest, ConnectFailsUntilTheServiceIsRegisteredAndTheTopicAccepted) {
  EXPECT_EQ(Connect(), nullptr) << "not registered yet";
  EXPECT_EQ(DdeGetLastError(client), (UINT)DMLERR_NO_CONV_ESTABLISHED);
  Register();
  EXPECT_EQ(Connect("TESTSVC", "OTHER"), nullptr) << "the server refuses the topic";
  EXPECT_EQ(DdeGetLastError(client), (UINT)DMLERR_NO_CONV_ESTABLISHED);
  EXPECT_EQ(Connect("ELSEWHERE"), nullptr);
  server.seen.clear();
  // Lowercase names still connect because names match without regard to case; the server sees a
  // connect and then its confirmation.
  HCONV conv = Connect("testsvc", "system");
  ASSERT_NE(conv, nullptr);
  EXPECT_EQ(server.seen, (std::vector<UINT>{XTYP_CONNECT, XTYP_CONNECT_CONFIRM}));
  EXPECT_TRUE(DdeDisconnect(conv));
  EXPECT_EQ(server.seen.back(), (UINT)XTYP_DISCONNECT);
  EXPECT_FALSE(DdeDisconnect(conv)) << "already ended";

  DdeNameService(server.inst, server.service, nullptr, DNS_UNREGISTER);
  EXPECT_EQ(Connect(), nullptr) << "unregistered";
}

// A client-only instance cannot register a service. After that, calling DdeInitializeA again with
// the server's existing instance id and CBF_FAIL_CONNECTIONS keeps the server from being asked
// about connects, so Connect finds no partner.
TEST_F(DdeTest, ClientOnlyInstancesCannotRegisterAndRefusingServersAreSkipped) {
  HSZ name = DdeCreateStringHandleA(client, "MINE", CP_WINANSI);
  EXPECT_EQ(DdeNameService(client, name, nullptr, DNS_REGISTER), nullptr);
  EXPECT_EQ(DdeGetLastError(client), (UINT)DMLERR_DLL_USAGE);
  Register();
  DWORD flags = APPCLASS_STANDARD | CBF_FAIL_CONNECTIONS;
  ASSERT_EQ(DdeInitializeA(&server.inst, ServerCallback, flags, 0), (UINT)DMLERR_NO_ERROR);
  EXPECT_EQ(Connect(), nullptr);
}

TEST_F(DdeTest, RequestReturnsTheServersTextAsClientData) {
  Register();
  HCONV conv = Connect();
  ASSERT_NE(conv, nullptr);
  DWORD result = 0;
  HSZ item = DdeCreateStringHandleA(client, "Groups", CP_WINANSI);
  HDDEDATA data = DdeClientTransaction(nullptr, 0, conv, item, CF_TEXT, XTYP_REQUEST, 1000, &result);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(result, (DWORD)DDE_FACK);
  EXPECT_EQ(DdeGetData(data, nullptr, 0, 0), server.reply.size() + 1);
  // From offset 7 the size counts only the rest: 14 - 7 = 7 bytes.
  EXPECT_EQ(DdeGetData(data, nullptr, 0, 7), server.reply.size() + 1 - 7) << "measured from the offset";
  char text[64] = "";
  EXPECT_EQ(DdeGetData(data, reinterpret_cast<LPBYTE>(text), sizeof text, 0), server.reply.size() + 1);
  EXPECT_STREQ(text, "alpha\r\nbeta\r\n");
  char part[4] = "";
  // Three bytes from offset 7 are "bet", the start of the second line.
  EXPECT_EQ(DdeGetData(data, reinterpret_cast<LPBYTE>(part), 3, 7), 3u);
  EXPECT_EQ(std::string(part, 3), "bet");
  EXPECT_EQ(DdeGetData(data, reinterpret_cast<LPBYTE>(part), 3, 100), 0u) << "offset past the end";
  EXPECT_TRUE(DdeFreeDataHandle(data));
  EXPECT_FALSE(DdeFreeDataHandle(data));
  EXPECT_EQ(DdeGetData(data, nullptr, 0, 0), 0u) << "a freed handle is refused";
  DdeFreeStringHandle(client, item);
}

// A refused request or a format the server lacks gives DMLERR_NOTPROCESSED, and asynchronous or
// advise-loop transactions are rejected as invalid parameters.
TEST_F(DdeTest, FailedTransactionsSayWhy) {
  Register();
  HCONV conv = Connect();
  ASSERT_NE(conv, nullptr);
  HSZ item = DdeCreateStringHandleA(client, "Groups", CP_WINANSI);
  struct Case {
    const char* what;
    HCONV conv;
    UINT format;
    UINT type;
    DWORD timeout;
    bool refuse;
    UINT error;
  } cases[] = {
      {"server declines", conv, CF_TEXT, XTYP_REQUEST, 1000, true, DMLERR_NOTPROCESSED},
      {"format the server has not", conv, 2, XTYP_REQUEST, 1000, false, DMLERR_NOTPROCESSED},
      {"asynchronous", conv, CF_TEXT, XTYP_REQUEST, TIMEOUT_ASYNC, false, DMLERR_INVALIDPARAMETER},
      {"advise loops", conv, CF_TEXT, XTYP_ADVSTART, 1000, false, DMLERR_INVALIDPARAMETER},
  };
  for (const Case& c : cases) {
    server.refuseRequest = c.refuse;
    EXPECT_EQ(DdeClientTransaction(nullptr, 0, c.conv, item, c.format, c.type, c.timeout, nullptr), nullptr) << c.what;
    EXPECT_EQ(DdeGetLastError(client), c.error) << c.what;
  }
  // A conversation handle that DdeConnect never returned.
  EXPECT_EQ(DdeClientTransaction(nullptr, 0, reinterpret_cast<HCONV>(0x7777), item, CF_TEXT, XTYP_REQUEST, 1000,
                                 nullptr),
            nullptr)
      << "unknown conversation";
  DdeDisconnect(conv);
  EXPECT_EQ(DdeClientTransaction(nullptr, 0, conv, item, CF_TEXT, XTYP_REQUEST, 1000, nullptr), nullptr)
      << "ended conversation";
}

// While the server blocks, the client waits out its full time-out, and the error names the kind of
// acknowledgement that never came: data for a request, execute for an execute.
TEST_F(DdeTest, AServerThatDoesNotAnswerRunsIntoTheTimeOut) {
  Register();
  HCONV conv = Connect();
  ASSERT_NE(conv, nullptr);
  server.block = true;
  DWORD start = GetTickCount();
  EXPECT_EQ(Request(conv, "Groups", 120), nullptr);
  // GetTickCount values are unsigned, so the difference stays right even across a wrap.
  EXPECT_GE(GetTickCount() - start, 120u) << "the client waits for its whole time-out";
  EXPECT_EQ(DdeGetLastError(client), (UINT)DMLERR_DATAACKTIMEOUT);
  BYTE command[] = "[Hang()]";
  // The command bytes include the terminator; an execute needs no item and passes format 0.
  EXPECT_EQ(DdeClientTransaction(command, sizeof command, conv, nullptr, 0, XTYP_EXECUTE, 20, nullptr), nullptr);
  EXPECT_EQ(DdeGetLastError(client), (UINT)DMLERR_EXECACKTIMEOUT);
}

// DDE_FACK makes the execute return TRUE, DDE_FBUSY becomes DMLERR_BUSY and DDE_FNOTPROCESSED
// becomes DMLERR_NOTPROCESSED.
TEST_F(DdeTest, ExecuteHandsTheCommandToTheServerAndReportsItsAnswer) {
  Register();
  HCONV conv = Connect();
  ASSERT_NE(conv, nullptr);
  BYTE command[] = "[CreateGroup(Tools)]";
  DWORD result = 0;
  EXPECT_EQ(DdeClientTransaction(command, sizeof command, conv, nullptr, 0, XTYP_EXECUTE, 1000, &result),
            reinterpret_cast<HDDEDATA>(TRUE));
  EXPECT_EQ(server.lastCommand, "[CreateGroup(Tools)]");
  EXPECT_EQ(result, (DWORD)DDE_FACK);
  server.executeStatus = DDE_FBUSY;
  EXPECT_EQ(DdeClientTransaction(command, sizeof command, conv, nullptr, 0, XTYP_EXECUTE, 1000, &result), nullptr);
  EXPECT_EQ(DdeGetLastError(client), (UINT)DMLERR_BUSY);
  server.executeStatus = DDE_FNOTPROCESSED;
  EXPECT_EQ(DdeClientTransaction(command, sizeof command, conv, nullptr, 0, XTYP_EXECUTE, 1000, &result), nullptr);
  EXPECT_EQ(DdeGetLastError(client), (UINT)DMLERR_NOTPROCESSED);
}

// Ending the client gives the server only XTYP_DISCONNECT and a second end fails. With a new
// client, ending the server makes requests fail and its service unknown.
TEST_F(DdeTest, UninitializingEitherSideEndsItsConversations) {
  Register();
  HCONV conv = Connect();
  ASSERT_NE(conv, nullptr);
  server.seen.clear();
  EXPECT_TRUE(DdeUninitialize(client));
  EXPECT_EQ(server.seen, (std::vector<UINT>{XTYP_DISCONNECT}));
  EXPECT_FALSE(DdeDisconnect(conv));
  EXPECT_FALSE(DdeUninitialize(client)) << "already ended";

  // client is reset to 0 first, so DdeInitializeA creates a new instance rather than reusing the
  // ended id.
  ASSERT_EQ(DdeInitializeA(&(client = 0), ClientCallback, APPCMD_CLIENTONLY, 0), (UINT)DMLERR_NO_ERROR);
  conv = Connect();
  ASSERT_NE(conv, nullptr);
  EXPECT_TRUE(DdeUninitialize(server.inst));
  EXPECT_EQ(Request(conv, "Groups"), nullptr) << "the server has gone";
  EXPECT_EQ(Connect(), nullptr) << "and its service with it";
}

// Machine::Reset ends both instances: the client's last error reports it as not initialized, and
// uninitializing the server fails.
TEST_F(DdeTest, ResettingTheMachineEndsEveryInstance) {
  Register();
  ASSERT_NE(Connect(), nullptr);
  platform::Machine::Reset();
  EXPECT_EQ(DdeGetLastError(client), (UINT)DMLERR_DLL_NOT_INITIALIZED);
  EXPECT_FALSE(DdeUninitialize(server.inst));
}

}  // namespace
