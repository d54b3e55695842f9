/*
 * Wraps a DDEML client. The instance is started lazily by Connect or Request, one conversation
 * handle is kept, and Uninitialize ends the instance so that the next use starts a fresh one.
 * Connect must succeed before Request can return data.
 */
#include "system/dde_client.h"

#include <cstring>

DdeClient* g_pLiveDdeClient = nullptr;

namespace {

constexpr DWORD kRequestTimeOut = 1000;

// The client takes part in no transaction of others: every callback is answered with 1.
HDDEDATA CALLBACK ClientCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) {
  return reinterpret_cast<HDDEDATA>(1);
}

}  // namespace

DdeClient::DdeClient() : m_bInitialized(FALSE), m_dwInstance(0), m_hConv(nullptr) {}

BOOL DdeClient::EnsureInstance() {
  if (m_bInitialized) return TRUE;
  // DdeInitialize starts a new instance only when the id passed in is zero.
  m_dwInstance = 0;
  if (DdeInitializeA(&m_dwInstance, ClientCallback, 0, 0) != DMLERR_NO_ERROR) return FALSE;
  m_bInitialized = TRUE;
  // The most recently started client becomes the live one.
  g_pLiveDdeClient = this;
  return TRUE;
}

BOOL DdeClient::Connect(LPCSTR service, LPCSTR topic) {
  if (!EnsureInstance()) return FALSE;
  HSZ hszService = DdeCreateStringHandleA(m_dwInstance, service, CP_WINANSI);
  HSZ hszTopic = DdeCreateStringHandleA(m_dwInstance, topic, CP_WINANSI);
  m_hConv = DdeConnect(m_dwInstance, hszService, hszTopic, nullptr);
  // The string handles are only needed for the call and are freed whether or not it connected.
  if (hszService) DdeFreeStringHandle(m_dwInstance, hszService);
  if (hszTopic) DdeFreeStringHandle(m_dwInstance, hszTopic);
  return m_hConv != nullptr;
}

BOOL DdeClient::Request(LPCSTR item, CString& text) {
  if (!EnsureInstance() || m_hConv == nullptr) return FALSE;
  HSZ hszItem = DdeCreateStringHandleA(m_dwInstance, item, CP_WINANSI);
  HDDEDATA data = DdeClientTransaction(nullptr, 0, m_hConv, hszItem, CF_TEXT, XTYP_REQUEST, kRequestTimeOut, nullptr);
  if (hszItem) DdeFreeStringHandle(m_dwInstance, hszItem);
  if (data == nullptr) return FALSE;
  DWORD size = DdeGetData(data, nullptr, 0, 0);
  CString copy;
  if (size > 0) {
    char* buffer = copy.GetBuffer(static_cast<int>(size));
    DdeGetData(data, reinterpret_cast<LPBYTE>(buffer), size, 0);
    // strnlen bounds the length by the data size: "abc" plus its zero gives size 4 and length 3,
    // and data without a zero keeps all its bytes.
    copy.ReleaseBuffer(static_cast<int>(strnlen(buffer, size)));
  }
  DdeFreeDataHandle(data);
  text = copy;
  return TRUE;
}

BOOL DdeClient::Disconnect() {
  BOOL done = DdeDisconnect(m_hConv);
  if (done) m_hConv = nullptr;
  return done;
}

void DdeClient::Uninitialize() {
  if (!m_bInitialized) return;
  if (g_pLiveDdeClient == this) g_pLiveDdeClient = nullptr;
  DdeUninitialize(m_dwInstance);
  m_bInitialized = FALSE;
  m_dwInstance = 0;
  m_hConv = nullptr;
}
