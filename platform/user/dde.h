// Dynamic data exchange through the DDE management library, as Windows documents it:
// instances, string handles, conversations, client transactions and data handles.
//
// Every party lives in this process: a server is an instance that registered its
// service name with DdeNameService (the machine's Program Manager is one), and a
// transaction is the server's callback called at once. A server callback that answers
// CBR_BLOCK does not answer at all: the client then waits for its time-out, handling the
// window messages that come meanwhile, and the transaction fails with
// DMLERR_DATAACKTIMEOUT (DMLERR_EXECACKTIMEOUT, DMLERR_POKEACKTIMEOUT).
// Asynchronous transactions (TIMEOUT_ASYNC) and advise loops are not provided.
//
// Failures are reported as Windows does: the documented failure value, with the reason
// from DdeGetLastError of the instance.
#pragma once

#include "platform/kernel/types.h"

// ---- Callback and instance ---------------------------------------------------------
typedef HDDEDATA(CALLBACK* PFNCALLBACK)(UINT wType, UINT wFmt, HCONV hConv, HSZ hsz1, HSZ hsz2,
                                        HDDEDATA hData, ULONG_PTR dwData1, ULONG_PTR dwData2);

#define XCLASS_MASK 0xFC00
#define XCLASS_BOOL 0x1000
#define XCLASS_DATA 0x2000
#define XCLASS_FLAGS 0x4000
#define XCLASS_NOTIFICATION 0x8000
#define XTYPF_NOBLOCK 0x0002
#define XTYPF_NODATA 0x0004
#define XTYPF_ACKREQ 0x0008

#define XTYP_ERROR (0x0000 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK)
#define XTYP_ADVDATA (0x0010 | XCLASS_FLAGS)
#define XTYP_ADVREQ (0x0020 | XCLASS_DATA | XTYPF_NOBLOCK)
#define XTYP_ADVSTART (0x0030 | XCLASS_BOOL)
#define XTYP_ADVSTOP (0x0040 | XCLASS_NOTIFICATION)
#define XTYP_EXECUTE (0x0050 | XCLASS_FLAGS)
#define XTYP_CONNECT (0x0060 | XCLASS_BOOL | XTYPF_NOBLOCK)
#define XTYP_CONNECT_CONFIRM (0x0070 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK)
#define XTYP_XACT_COMPLETE (0x0080 | XCLASS_NOTIFICATION)
#define XTYP_POKE (0x0090 | XCLASS_FLAGS)
#define XTYP_REGISTER (0x00A0 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK)
#define XTYP_REQUEST (0x00B0 | XCLASS_DATA)
#define XTYP_DISCONNECT (0x00C0 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK)
#define XTYP_UNREGISTER (0x00D0 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK)
#define XTYP_WILDCONNECT (0x00E0 | XCLASS_DATA | XTYPF_NOBLOCK)
#define XTYP_MASK 0x00F0
#define XTYP_SHIFT 4

// Answers of a server callback.
#define CBR_BLOCK ((HDDEDATA)(LONG_PTR)-1)
#define DDE_FACK 0x8000
#define DDE_FBUSY 0x4000
#define DDE_FNOTPROCESSED 0x0000

#define TIMEOUT_ASYNC 0xFFFFFFFF

// DdeInitializeA flags.
#define APPCLASS_STANDARD 0x00000000L
#define APPCLASS_MONITOR 0x00000001L
#define APPCMD_CLIENTONLY 0x00000010L
#define APPCMD_FILTERINITS 0x00000020L
#define CBF_FAIL_SELFCONNECTIONS 0x00001000
#define CBF_FAIL_CONNECTIONS 0x00002000
#define CBF_FAIL_ADVISES 0x00004000
#define CBF_FAIL_EXECUTES 0x00008000
#define CBF_FAIL_POKES 0x00010000
#define CBF_FAIL_REQUESTS 0x00020000
#define CBF_FAIL_ALLSVRXACTIONS 0x0003F000
#define CBF_SKIP_CONNECT_CONFIRMS 0x00040000
#define CBF_SKIP_REGISTRATIONS 0x00080000
#define CBF_SKIP_UNREGISTRATIONS 0x00100000
#define CBF_SKIP_DISCONNECTS 0x00200000
#define CBF_SKIP_ALLNOTIFICATIONS 0x003C0000

// DdeNameService flags.
#define DNS_REGISTER 0x0001
#define DNS_UNREGISTER 0x0002
#define DNS_FILTERON 0x0004
#define DNS_FILTEROFF 0x0008

// DdeCreateDataHandle flag: the creator keeps the handle (it is not freed when passed on).
#define HDATA_APPOWNED 0x0001

// Code pages of string handles.
#ifndef CP_WINANSI
#define CP_WINANSI 1004
#endif
#define CP_WINUNICODE 1200

// Clipboard formats.
#ifndef CF_TEXT
#define CF_TEXT 1
#endif

// Errors (DdeGetLastError, DdeInitializeA).
#define DMLERR_NO_ERROR 0
#define DMLERR_FIRST 0x4000
#define DMLERR_ADVACKTIMEOUT 0x4000
#define DMLERR_BUSY 0x4001
#define DMLERR_DATAACKTIMEOUT 0x4002
#define DMLERR_DLL_NOT_INITIALIZED 0x4003
#define DMLERR_DLL_USAGE 0x4004
#define DMLERR_EXECACKTIMEOUT 0x4005
#define DMLERR_INVALIDPARAMETER 0x4006
#define DMLERR_LOW_MEMORY 0x4007
#define DMLERR_MEMORY_ERROR 0x4008
#define DMLERR_NOTPROCESSED 0x4009
#define DMLERR_NO_CONV_ESTABLISHED 0x400a
#define DMLERR_POKEACKTIMEOUT 0x400b
#define DMLERR_POSTMSG_FAILED 0x400c
#define DMLERR_REENTRANCY 0x400d
#define DMLERR_SERVER_DIED 0x400e
#define DMLERR_SYS_ERROR 0x400f
#define DMLERR_UNADVACKTIMEOUT 0x4010
#define DMLERR_UNFOUND_QUEUE_ID 0x4011
#define DMLERR_LAST 0x4011

struct CONVCONTEXT {
  UINT cb;
  UINT wFlags;
  UINT wCountryID;
  int iCodePage;
  DWORD dwLangID;
  DWORD dwSecurity;
};
typedef CONVCONTEXT* PCONVCONTEXT;

// Starts an instance. *pidInst must be 0 (a new instance), or an existing instance's id
// to change its flags. Returns DMLERR_NO_ERROR with the id in *pidInst, or
// DMLERR_INVALIDPARAMETER (no callback, a null id pointer, an unknown id).
UINT WINAPI DdeInitializeA(LPDWORD pidInst, PFNCALLBACK pfnCallback, DWORD afCmd, DWORD ulRes);
#define DdeInitialize DdeInitializeA
// Ends the instance: its conversations are ended (the partners get XTYP_DISCONNECT), its
// services unregistered, its string and data handles freed. FALSE for an unknown id.
BOOL WINAPI DdeUninitialize(DWORD idInst);
// The instance's last error, which is then cleared; DMLERR_DLL_NOT_INITIALIZED for an
// unknown id.
UINT WINAPI DdeGetLastError(DWORD idInst);

// ---- String handles -------------------------------------------------------------------
// The handle of a string (at most 255 characters; strings are compared without regard to
// case, so "progman" and "PROGMAN" share a handle). Each call counts a use that
// DdeFreeStringHandle ends. Null (DMLERR_INVALIDPARAMETER) for an unknown instance, a null
// or too long string, or a code page other than CP_WINANSI, 0 (the ANSI code page) and
// CP_WINUNICODE.
HSZ WINAPI DdeCreateStringHandleA(DWORD idInst, LPCSTR psz, int iCodePage);
#define DdeCreateStringHandle DdeCreateStringHandleA
// Ends one use of the handle that this instance holds (from DdeCreateStringHandleA or
// DdeKeepStringHandle). FALSE for an unknown handle or instance, or when the instance holds
// no use of it.
BOOL WINAPI DdeFreeStringHandle(DWORD idInst, HSZ hsz);
// Adds a use of the handle. FALSE for an unknown handle or instance.
BOOL WINAPI DdeKeepStringHandle(DWORD idInst, HSZ hsz);
// Copies the handle's text (at most cchMax - 1 characters and a zero); with a null buffer
// only measures. Returns the length of the text (without the zero), or 0 for an unknown
// handle or instance.
DWORD WINAPI DdeQueryStringA(DWORD idInst, HSZ hsz, LPSTR psz, DWORD cchMax, int iCodePage);
#define DdeQueryString DdeQueryStringA
// 0 when both handles name the same string (or both are null), -1 or 1 otherwise.
int WINAPI DdeCmpStringHandles(HSZ hsz1, HSZ hsz2);

// ---- Servers and conversations ----------------------------------------------------------
// DNS_REGISTER or DNS_UNREGISTER the service name (a null name with DNS_UNREGISTER: all of
// the instance's names); the filter flags are accepted and have no effect. Returns nonzero
// on success, 0 (DMLERR_INVALIDPARAMETER, DMLERR_DLL_USAGE for a client-only instance).
HDDEDATA WINAPI DdeNameService(DWORD idInst, HSZ hsz1, HSZ hsz2, UINT afCmd);

// Opens a conversation with the first server of the service (any service for a null
// handle) that accepts the topic in its XTYP_CONNECT; it then gets XTYP_CONNECT_CONFIRM.
// Null when none accepts (DMLERR_NO_CONV_ESTABLISHED) or for bad arguments
// (DMLERR_INVALIDPARAMETER).
HCONV WINAPI DdeConnect(DWORD idInst, HSZ hszService, HSZ hszTopic, PCONVCONTEXT pCC);
// Ends the conversation; the partner gets XTYP_DISCONNECT. FALSE for an unknown handle.
BOOL WINAPI DdeDisconnect(HCONV hConv);

// A synchronous transaction of the client: XTYP_REQUEST (returns the data, which the
// client frees with DdeFreeDataHandle), XTYP_EXECUTE and XTYP_POKE (pData/cbData is the
// command or the data; return (HDDEDATA)TRUE when the server acknowledged). *pdwResult,
// when given, receives the server's DDE_F* status. Returns null on failure:
// DMLERR_INVALIDPARAMETER (unknown conversation, bad type, TIMEOUT_ASYNC),
// DMLERR_NOTPROCESSED (the server declined), DMLERR_BUSY, or the time-out errors.
HDDEDATA WINAPI DdeClientTransaction(LPBYTE pData, DWORD cbData, HCONV hConv, HSZ hszItem, UINT wFmt,
                                     UINT wType, DWORD dwTimeout, LPDWORD pdwResult);

// ---- Data handles -------------------------------------------------------------------------
// A data handle holding cb bytes of pSrc from offset cbOff (zeros when pSrc is null).
// Null for an unknown instance (DMLERR_INVALIDPARAMETER).
HDDEDATA WINAPI DdeCreateDataHandle(DWORD idInst, LPBYTE pSrc, DWORD cb, DWORD cbOff, HSZ hszItem, UINT wFmt,
                                    UINT afCmd);
// Copies up to cbMax bytes from offset cbOff into pDst; with a null pDst returns the
// number of bytes from cbOff to the end. Returns the bytes copied, 0 for an unknown handle
// or an offset past the end.
DWORD WINAPI DdeGetData(HDDEDATA hData, LPBYTE pDst, DWORD cbMax, DWORD cbOff);
// The data in place, and its size in *pcbDataSize; null for an unknown handle.
LPBYTE WINAPI DdeAccessData(HDDEDATA hData, LPDWORD pcbDataSize);
BOOL WINAPI DdeUnaccessData(HDDEDATA hData);
// FALSE for an unknown handle.
BOOL WINAPI DdeFreeDataHandle(HDDEDATA hData);

namespace platform {
// Ends every instance, conversation and handle (the machine is reset between tests).
void ResetDde();
}  // namespace platform
