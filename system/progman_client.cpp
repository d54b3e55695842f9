/*
 * Holds at most one DDE conversation with Program Manager, opened on demand by EnsureConnected and
 * ended by the destructor.
 */
#include "system/progman_client.h"

ProgManClient::ProgManClient() : m_bConnected(FALSE) {}

ProgManClient::~ProgManClient() {
  // m_bConnected is cleared only when the disconnect succeeds; the DDE instance is uninitialized
  // either way.
  if (m_bConnected && m_ddeClient.Disconnect()) m_bConnected = FALSE;
  m_ddeClient.Uninitialize();
}

BOOL ProgManClient::AddProgramItem(LPCSTR, LPCSTR, LPCSTR) { return FALSE; }

BOOL ProgManClient::DeleteProgramItem(LPCSTR, LPCSTR) { return FALSE; }

BOOL ProgManClient::DeleteGroup(LPCSTR) { return FALSE; }

BOOL ProgManClient::EnsureConnected(BOOL mayStart) {
  while (!m_bConnected) {
    if (m_ddeClient.Connect("PROGMAN", "PROGMAN")) {
      m_bConnected = TRUE;
      break;
    }
    // After one start attempt mayStart is false, so a second failed connect ends the loop with
    // FALSE.
    if (!mayStart) return FALSE;
    WinExec("progman.exe", SW_SHOW);
    mayStart = FALSE;
  }
  return TRUE;
}

BOOL ProgManClient::FillGroupList(CListBox* pList) {
  EnsureConnected(TRUE);
  CString groups;
  m_ddeClient.Request("Progman", groups);
  int start = 0;
  const int length = groups.GetLength();
  while (start < length) {
    int end = start;
    while (end < length && groups[end] != '\r' && groups[end] != '\n') ++end;
    if (end > start) pList->AddString(groups.Mid(start, end - start));
    start = end + 1;
  }
  return 1;
}
