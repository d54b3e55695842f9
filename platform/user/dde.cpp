// The DDE management library inside one process: every instance, string handle,
// conversation and data handle lives in the tables below; a transaction calls the server's
// callback directly. Handles are small numbers, never pointers to the records, so that a
// stale or forged handle is recognised and refused.
#include "platform/user/dde.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/kernel/codepage.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/machine.h"
#include "platform/user/user.h"

namespace platform {
namespace {

// DdeCreateStringHandleA accepts up to 255 characters; a 256-character name is refused.
constexpr size_t kMaxStringHandleLength = 255;

// services holds string ids. Each id holds one extra use of its string while it is registered.
// stringUses lets DdeUninitialize give back every use at once.
struct Instance {
  PFNCALLBACK callback = nullptr;
  DWORD flags = 0;
  UINT lastError = DMLERR_NO_ERROR;
  // Set by Fail and by failing calls; DdeGetLastError returns it and sets it back to
  // DMLERR_NO_ERROR.
  std::vector<ULONG_PTR> services;             // registered service names (string ids)
  std::map<ULONG_PTR, int> stringUses;         // string id -> uses counted by this instance
};

// uses is the total over all instances. The entry is erased when uses reaches 0, and from then on
// its id is unknown.
struct StringEntry {
  std::string text;
  int uses = 0;
};

// Each conversation has two distinct handles, one for the client and one for the server. Both map
// to this record, and the handle passed in tells which party is acting.
struct Conversation {
  DWORD client = 0;
  DWORD server = 0;
  ULONG_PTR clientHandle = 0;
  ULONG_PTR serverHandle = 0;
  ULONG_PTR service = 0;
  ULONG_PTR topic = 0;
};

// owner is the instance whose DdeUninitialize frees the data. appOwned keeps a request's answer
// alive after the client's copy is made.
struct DataEntry {
  DWORD owner = 0;
  std::vector<BYTE> bytes;
  UINT format = 0;
  bool appOwned = false;
};

// nextInstance starts at 1 because a zero *pidInst asks DdeInitializeA for a new instance.
// nextHandle is one counter shared by strings, conversations and data, so no two live handles of
// any kind share a number.
struct DdeState {
  DWORD nextInstance = 1;
  ULONG_PTR nextHandle = 0x100;
  std::map<DWORD, Instance> instances;
  std::map<ULONG_PTR, StringEntry> strings;
  std::map<ULONG_PTR, Conversation*> conversations;  // both handles of each conversation
  std::vector<Conversation*> open;                   // owns the conversations
  std::map<ULONG_PTR, DataEntry> data;
};

// On first use, ResetDde is added to the machine's reset hooks exactly once.
DdeState& State() {
  static DdeState state;
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    Machine::AddResetHook([] { ResetDde(); });
  }
  return state;
}

// A handle is just its table id cast to a pointer type and back; no memory lies behind it.
ULONG_PTR Id(const void* handle) { return reinterpret_cast<ULONG_PTR>(handle); }
template <typename H>
H Handle(ULONG_PTR id) {
  return reinterpret_cast<H>(id);
}

Instance* FindInstance(DWORD id) {
  auto it = State().instances.find(id);
  return it == State().instances.end() ? nullptr : &it->second;
}

// An unknown instance id is ignored, and no error is recorded anywhere.
void Fail(DWORD idInst, UINT error) {
  if (Instance* inst = FindInstance(idInst)) inst->lastError = error;
}

Conversation* FindConversation(HCONV h) {
  auto it = State().conversations.find(Id(h));
  return it == State().conversations.end() ? nullptr : it->second;
}

// Id 0 (a null HSZ) counts as known, so callers must separately reject a null where a name is
// required.
bool KnownString(ULONG_PTR id) { return id == 0 || State().strings.count(id) != 0; }

// Does nothing unless this instance holds a use. Otherwise it drops one use both here and in the
// global entry; for example, 2 instance uses and 3 global uses become 1 and 2.
void ReleaseString(Instance& inst, ULONG_PTR id) {
  auto use = inst.stringUses.find(id);
  if (use == inst.stringUses.end()) return;
  if (--use->second == 0) inst.stringUses.erase(use);
  auto entry = State().strings.find(id);
  if (entry != State().strings.end() && --entry->second.uses <= 0) State().strings.erase(entry);
}

// Returns null when the instance is gone or has no callback; callers then read it as a refusal.
HDDEDATA Call(DWORD idInst, UINT type, UINT format, ULONG_PTR conv, ULONG_PTR hsz1, ULONG_PTR hsz2,
              HDDEDATA data, ULONG_PTR data1, ULONG_PTR data2) {
  Instance* inst = FindInstance(idInst);
  if (!inst || !inst->callback) return nullptr;
  return inst->callback(type, format, Handle<HCONV>(conv), Handle<HSZ>(hsz1), Handle<HSZ>(hsz2), data, data1,
                        data2);
}

// Takes a fresh id from the shared counter. The bytes are zero-filled first, so null `bytes` with
// a nonzero size gives that many zero bytes.
HDDEDATA NewData(DWORD owner, const BYTE* bytes, DWORD size, UINT format, bool appOwned) {
  DdeState& s = State();
  ULONG_PTR id = s.nextHandle++;
  DataEntry& entry = s.data[id];
  entry.owner = owner;
  entry.bytes.assign(size, 0);
  if (bytes && size) std::memcpy(entry.bytes.data(), bytes, size);
  entry.format = format;
  entry.appOwned = appOwned;
  return Handle<HDDEDATA>(id);
}

// Ends a conversation; the party that did not end it is told.
void EndConversation(Conversation* conv, DWORD endedBy) {
  DdeState& s = State();
  // Both handles are removed before the partner's callback runs, so the callback cannot reach the
  // ending conversation.
  s.conversations.erase(conv->clientHandle);
  s.conversations.erase(conv->serverHandle);
  s.open.erase(std::remove(s.open.begin(), s.open.end(), conv), s.open.end());
  DWORD partner = endedBy == conv->client ? conv->server : conv->client;
  ULONG_PTR partnerHandle = endedBy == conv->client ? conv->serverHandle : conv->clientHandle;
  Instance* inst = FindInstance(partner);
  if (inst && !(inst->flags & CBF_SKIP_DISCONNECTS)) {
    // data2 is nonzero only for a self-conversation, where client and server are the same
    // instance.
    Call(partner, XTYP_DISCONNECT, 0, partnerHandle, 0, 0, nullptr, 0, partner == endedBy);
  }
  delete conv;
}

// A blocked server never answers: the client waits for its time-out, keeping its windows
// alive meanwhile.
void WaitForTimeOut(DWORD timeout) {
  // Pumps messages and sleeps in steps of at most 10 ms until `timeout` ticks have passed; a
  // timeout of 0 returns at once. The unsigned difference stays correct across tick wrap-around.
  DWORD start = GetTickCount();
  while (GetTickCount() - start < timeout) {
    ProcessPendingMessages();
    Sleep(std::min<DWORD>(10, timeout - (GetTickCount() - start)));
  }
}

// XTYP_REQUEST, and any other type, maps to DMLERR_DATAACKTIMEOUT.
UINT TimeOutError(UINT type) {
  switch (type) {
    case XTYP_EXECUTE:
      return DMLERR_EXECACKTIMEOUT;
    case XTYP_POKE:
      return DMLERR_POKEACKTIMEOUT;
    default:
      return DMLERR_DATAACKTIMEOUT;
  }
}

}  // namespace

// Frees everything without calling any callback. nextInstance and nextHandle are not reset, so
// handles from before the reset stay unknown afterwards.
void ResetDde() {
  DdeState& s = State();
  for (Conversation* conv : s.open) delete conv;
  s.open.clear();
  s.conversations.clear();
  s.instances.clear();
  s.strings.clear();
  s.data.clear();
}

}  // namespace platform

using namespace platform;

// A nonzero *pidInst only replaces the existing instance's flags, and its callback is kept; ulRes
// is not used.
UINT WINAPI DdeInitializeA(LPDWORD pidInst, PFNCALLBACK pfnCallback, DWORD afCmd, DWORD ulRes) {
  if (!pidInst || !pfnCallback) return DMLERR_INVALIDPARAMETER;
  DdeState& s = State();
  if (*pidInst != 0) {
    Instance* inst = FindInstance(*pidInst);
    if (!inst) return DMLERR_INVALIDPARAMETER;
    inst->flags = afCmd;
    return DMLERR_NO_ERROR;
  }
  DWORD id = s.nextInstance++;
  Instance& inst = s.instances[id];
  inst.callback = pfnCallback;
  inst.flags = afCmd;
  *pidInst = id;
  return DMLERR_NO_ERROR;
}

// Conversations end first, so their partners are told. Then the data this instance owns is freed,
// and then its string uses are given back.
BOOL WINAPI DdeUninitialize(DWORD idInst) {
  DdeState& s = State();
  if (!FindInstance(idInst)) return FALSE;
  std::vector<Conversation*> mine;
  for (Conversation* conv : s.open)
    if (conv->client == idInst || conv->server == idInst) mine.push_back(conv);
  for (Conversation* conv : mine) EndConversation(conv, idInst);
  // erase returns the next iterator, so entries are removed while walking the map.
  for (auto it = s.data.begin(); it != s.data.end();) it = it->second.owner == idInst ? s.data.erase(it) : ++it;
  Instance* inst = FindInstance(idInst);
  if (!inst) return TRUE;  // a disconnect callback ended it already
  while (!inst->stringUses.empty()) {
    ULONG_PTR id = inst->stringUses.begin()->first;
    auto entry = s.strings.find(id);
    if (entry != s.strings.end()) {
      // All of this instance's uses of a string are taken off at once; for example, 2 of an
      // entry's 3 uses leave 1.
      entry->second.uses -= inst->stringUses.begin()->second;
      if (entry->second.uses <= 0) s.strings.erase(entry);
    }
    inst->stringUses.erase(inst->stringUses.begin());
  }
  s.instances.erase(idInst);
  return TRUE;
}

UINT WINAPI DdeGetLastError(DWORD idInst) {
  Instance* inst = FindInstance(idInst);
  if (!inst) return DMLERR_DLL_NOT_INITIALIZED;
  UINT error = inst->lastError;
  inst->lastError = DMLERR_NO_ERROR;
  return error;
}

// Fails on a null or over-long name, or on a code page other than CP_WINANSI, 0 or CP_WINUNICODE;
// the text is stored as given.
HSZ WINAPI DdeCreateStringHandleA(DWORD idInst, LPCSTR psz, int iCodePage) {
  Instance* inst = FindInstance(idInst);
  if (!inst) return nullptr;
  if (!psz || std::strlen(psz) > kMaxStringHandleLength ||
      (iCodePage != CP_WINANSI && iCodePage != 0 && iCodePage != CP_WINUNICODE)) {
    inst->lastError = DMLERR_INVALIDPARAMETER;
    return nullptr;
  }
  DdeState& s = State();
  ULONG_PTR id = 0;
  // Linear search without regard to case, so "Topic" and "TOPIC" from any instance get the same
  // handle.
  for (auto& [key, entry] : s.strings) {
    if (AnsiEqualNoCase(entry.text, psz)) {
      id = key;
      break;
    }
  }
  if (!id) {
    id = s.nextHandle++;
    s.strings[id].text = psz;
  }
  // Every create, including one that finds an existing string, adds one global use and one use for
  // this instance.
  ++s.strings[id].uses;
  ++inst->stringUses[id];
  return Handle<HSZ>(id);
}

BOOL WINAPI DdeFreeStringHandle(DWORD idInst, HSZ hsz) {
  Instance* inst = FindInstance(idInst);
  // FALSE is returned for an unknown instance or a string that is already gone.
  if (!inst || !State().strings.count(Id(hsz))) return FALSE;
  // Only a use this instance holds can be ended: another instance's handle stays valid.
  if (!inst->stringUses.count(Id(hsz))) return FALSE;
  ReleaseString(*inst, Id(hsz));
  return TRUE;
}

// Any instance may keep a live string, even one it did not create; each keep needs a matching free
// from the same instance.
BOOL WINAPI DdeKeepStringHandle(DWORD idInst, HSZ hsz) {
  Instance* inst = FindInstance(idInst);
  if (!inst || !State().strings.count(Id(hsz))) return FALSE;
  ++State().strings[Id(hsz)].uses;
  ++inst->stringUses[Id(hsz)];
  return TRUE;
}

// A null psz returns the length without the terminator. With cchMax 4, "System" copies "Sys" and
// returns 3. iCodePage is not used.
DWORD WINAPI DdeQueryStringA(DWORD idInst, HSZ hsz, LPSTR psz, DWORD cchMax, int iCodePage) {
  if (!FindInstance(idInst)) return 0;
  auto it = State().strings.find(Id(hsz));
  if (it == State().strings.end()) return 0;
  const std::string& text = it->second.text;
  if (!psz) return DWORD(text.size());
  if (cchMax == 0) return 0;
  size_t n = std::min<size_t>(text.size(), cchMax - 1);
  std::memcpy(psz, text.data(), n);
  psz[n] = '\0';
  return DWORD(n);
}

// Compares handle numbers, not text. Equal names share a handle, so they give 0; otherwise the
// order is the order in which the entries were created.
int WINAPI DdeCmpStringHandles(HSZ hsz1, HSZ hsz2) {
  if (Id(hsz1) == Id(hsz2)) return 0;
  return Id(hsz1) < Id(hsz2) ? -1 : 1;
}

HDDEDATA WINAPI DdeNameService(DWORD idInst, HSZ hsz1, HSZ hsz2, UINT afCmd) {
  Instance* inst = FindInstance(idInst);
  if (!inst) return nullptr;
  if (inst->flags & APPCMD_CLIENTONLY) {
    inst->lastError = DMLERR_DLL_USAGE;
    return nullptr;
  }
  ULONG_PTR name = Id(hsz1);
  // The name must be a live string. Registering the same name again still succeeds but takes no
  // further use.
  if (afCmd & DNS_REGISTER) {
    if (!name || !State().strings.count(name)) {
      inst->lastError = DMLERR_INVALIDPARAMETER;
      return nullptr;
    }
    if (std::find(inst->services.begin(), inst->services.end(), name) == inst->services.end()) {
      inst->services.push_back(name);
      DdeKeepStringHandle(idInst, hsz1);  // held while registered
    }
    return Handle<HDDEDATA>(1);
  }
  // A null name unregisters every service. A named service that is not registered fails.
  if (afCmd & DNS_UNREGISTER) {
    std::vector<ULONG_PTR> drop;
    for (ULONG_PTR s : inst->services)
      if (!name || s == name) drop.push_back(s);
    if (name && drop.empty()) {
      inst->lastError = DMLERR_INVALIDPARAMETER;
      return nullptr;
    }
    for (ULONG_PTR s : drop) {
      inst->services.erase(std::find(inst->services.begin(), inst->services.end(), s));
      ReleaseString(*inst, s);
    }
    return Handle<HDDEDATA>(1);
  }
  // Filter requests succeed and change nothing.
  if (afCmd & (DNS_FILTERON | DNS_FILTEROFF)) return Handle<HDDEDATA>(1);
  inst->lastError = DMLERR_INVALIDPARAMETER;
  return nullptr;
}

HCONV WINAPI DdeConnect(DWORD idInst, HSZ hszService, HSZ hszTopic, PCONVCONTEXT pCC) {
  if (!FindInstance(idInst)) return nullptr;
  if (!KnownString(Id(hszService)) || !KnownString(Id(hszTopic))) {
    Fail(idInst, DMLERR_INVALIDPARAMETER);
    return nullptr;
  }
  DdeState& s = State();
  // Servers in the order they started; the snapshot stays valid if a callback starts one.
  std::vector<DWORD> servers;
  for (auto& [id, inst] : s.instances) {
    // A null service matches any instance that has at least one registered service.
    bool offers = Id(hszService) == 0 ? !inst.services.empty()
                                      : std::find(inst.services.begin(), inst.services.end(),
                                                  Id(hszService)) != inst.services.end();
    if (offers) servers.push_back(id);
  }
  for (DWORD server : servers) {
    Instance* inst = FindInstance(server);
    if (!inst || (inst->flags & CBF_FAIL_CONNECTIONS)) continue;
    if (server == idInst && (inst->flags & CBF_FAIL_SELFCONNECTIONS)) continue;
    // For a null service, the server's first registered service is the one reported.
    ULONG_PTR service = Id(hszService) ? Id(hszService) : inst->services.front();
    // data1 carries pCC and data2 the self-connection flag; any non-null answer accepts the
    // connection.
    HDDEDATA accepted = Call(server, XTYP_CONNECT, 0, 0, Id(hszTopic), service, nullptr,
                             reinterpret_cast<ULONG_PTR>(pCC), server == idInst);
    if (!accepted) continue;
    auto* conv = new Conversation;
    conv->client = idInst;
    conv->server = server;
    conv->clientHandle = s.nextHandle++;
    conv->serverHandle = s.nextHandle++;
    conv->service = service;
    conv->topic = Id(hszTopic);
    s.open.push_back(conv);
    s.conversations[conv->clientHandle] = conv;
    s.conversations[conv->serverHandle] = conv;
    // The server is looked up again, because the connect callback may have removed its instance.
    inst = FindInstance(server);
    if (inst && !(inst->flags & CBF_SKIP_CONNECT_CONFIRMS)) {
      Call(server, XTYP_CONNECT_CONFIRM, 0, conv->serverHandle, conv->topic, conv->service, nullptr, 0,
           server == idInst);
    }
    // Only the first server that accepts gets a conversation; the search stops here.
    return Handle<HCONV>(conv->clientHandle);
  }
  Fail(idInst, DMLERR_NO_CONV_ESTABLISHED);
  return nullptr;
}

BOOL WINAPI DdeDisconnect(HCONV hConv) {
  Conversation* conv = FindConversation(hConv);
  if (!conv) return FALSE;
  // The handle passed decides which party ended the conversation, so the other party gets
  // XTYP_DISCONNECT.
  EndConversation(conv, Id(hConv) == conv->clientHandle ? conv->client : conv->server);
  return TRUE;
}

HDDEDATA WINAPI DdeClientTransaction(LPBYTE pData, DWORD cbData, HCONV hConv, HSZ hszItem, UINT wFmt, UINT wType,
                                     DWORD dwTimeout, LPDWORD pdwResult) {
  if (pdwResult) *pdwResult = 0;
  Conversation* conv = FindConversation(hConv);
  // Only the client's handle can start a transaction; the server's handle returns null.
  if (!conv || Id(hConv) != conv->clientHandle) return nullptr;
  DWORD client = conv->client, server = conv->server;
  bool typeKnown = wType == XTYP_REQUEST || wType == XTYP_EXECUTE || wType == XTYP_POKE;
  // Only synchronous request, execute and poke are accepted. Execute may have a null item; request
  // and poke need one.
  if (!typeKnown || dwTimeout == TIMEOUT_ASYNC || !KnownString(Id(hszItem)) ||
      (wType != XTYP_EXECUTE && !Id(hszItem))) {
    Fail(client, DMLERR_INVALIDPARAMETER);
    return nullptr;
  }
  Instance* inst = FindInstance(server);
  DWORD refuse = wType == XTYP_REQUEST ? CBF_FAIL_REQUESTS : wType == XTYP_EXECUTE ? CBF_FAIL_EXECUTES : CBF_FAIL_POKES;
  if (!inst || (inst->flags & refuse)) {
    Fail(client, DMLERR_NOTPROCESSED);
    return nullptr;
  }
  HDDEDATA sent = nullptr;
  // Execute and poke data go into a handle owned by the server, which is erased as soon as the
  // callback returns.
  if (wType != XTYP_REQUEST) sent = NewData(server, pData, pData ? cbData : 0, wFmt, false);
  HDDEDATA answer = Call(server, wType, wFmt, conv->serverHandle, conv->topic, Id(hszItem), sent, 0, 0);
  if (sent) State().data.erase(Id(sent));
  // CBR_BLOCK makes the client wait out the full timeout and then fail.
  if (answer == CBR_BLOCK) {
    WaitForTimeOut(dwTimeout);
    Fail(client, TimeOutError(wType));
    return nullptr;
  }
  // The answer must be a live data handle. The client gets its own copy, and the server's handle
  // is freed unless it is app-owned.
  if (wType == XTYP_REQUEST) {
    auto it = State().data.find(Id(answer));
    if (!answer || it == State().data.end()) {
      Fail(client, DMLERR_NOTPROCESSED);
      return nullptr;
    }
    HDDEDATA copy = NewData(client, it->second.bytes.data(), DWORD(it->second.bytes.size()), it->second.format, false);
    if (!it->second.appOwned) State().data.erase(it);
    if (pdwResult) *pdwResult = DDE_FACK;
    return copy;
  }
  // For execute and poke, the handle value itself is the status word. DDE_FACK gives handle TRUE;
  // DDE_FBUSY gives DMLERR_BUSY.
  DWORD status = DWORD(Id(answer));
  if (pdwResult) *pdwResult = status;
  if (status & DDE_FACK) return Handle<HDDEDATA>(TRUE);
  Fail(client, (status & DDE_FBUSY) ? DMLERR_BUSY : DMLERR_NOTPROCESSED);
  return nullptr;
}

HDDEDATA WINAPI DdeCreateDataHandle(DWORD idInst, LPBYTE pSrc, DWORD cb, DWORD cbOff, HSZ hszItem, UINT wFmt,
                                    UINT afCmd) {
  if (!FindInstance(idInst)) return nullptr;
  // cb bytes are copied starting at pSrc + cbOff; hszItem is not used.
  return NewData(idInst, pSrc ? pSrc + cbOff : nullptr, cb, wFmt, (afCmd & HDATA_APPOWNED) != 0);
}

// An offset past the end gives 0, and a null pDst gives the bytes left after cbOff. With 10 bytes,
// cbOff 4 and cbMax 3, bytes 4 to 6 are copied and 3 is returned.
DWORD WINAPI DdeGetData(HDDEDATA hData, LPBYTE pDst, DWORD cbMax, DWORD cbOff) {
  auto it = State().data.find(Id(hData));
  if (it == State().data.end()) return 0;
  const std::vector<BYTE>& bytes = it->second.bytes;
  if (cbOff > bytes.size()) return 0;
  DWORD available = DWORD(bytes.size() - cbOff);
  if (!pDst) return available;
  DWORD n = std::min(available, cbMax);
  if (n) std::memcpy(pDst, bytes.data() + cbOff, n);
  return n;
}

// Returns a pointer into the stored bytes, which is valid only until the handle is freed.
LPBYTE WINAPI DdeAccessData(HDDEDATA hData, LPDWORD pcbDataSize) {
  auto it = State().data.find(Id(hData));
  if (it == State().data.end()) return nullptr;
  if (pcbDataSize) *pcbDataSize = DWORD(it->second.bytes.size());
  return it->second.bytes.data();
}

// Only checks that the handle still exists.
BOOL WINAPI DdeUnaccessData(HDDEDATA hData) { return State().data.count(Id(hData)) ? TRUE : FALSE; }

// Frees the handle whatever its owner or app-owned flag.
BOOL WINAPI DdeFreeDataHandle(HDDEDATA hData) { return State().data.erase(Id(hData)) ? TRUE : FALSE; }
