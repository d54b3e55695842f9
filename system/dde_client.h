// A DDE client conversation. The DDE instance is started on first use and ended by
// Uninitialize; one client's instance is live at a time (g_pLiveDdeClient names it).
#pragma once

#include "platform/framework/framework.h"

class DdeClient {
 public:
  DdeClient();

  // Opens a conversation with the service on the topic (string handles in CP_WINANSI).
  // Returns whether one was opened.
  BOOL Connect(LPCSTR service, LPCSTR topic);
  // Requests the item as text (CF_TEXT, 1000 ms time-out). When data comes back it is
  // copied into `text` (up to its first zero) and TRUE returned; otherwise `text` is
  // left as it was and FALSE returned.
  BOOL Request(LPCSTR item, CString& text);
  // Ends the conversation; returns what DdeDisconnect returns.
  BOOL Disconnect();
  // Ends the DDE instance if it was started (and clears g_pLiveDdeClient when it names
  // this client).
  void Uninitialize();

  BOOL m_bInitialized;
  DWORD m_dwInstance;
  HCONV m_hConv;

 private:
  // Starts the instance if needed; returns whether it runs.
  BOOL EnsureInstance();
};

// The client whose DDE instance is live, or null.
extern DdeClient* g_pLiveDdeClient;
