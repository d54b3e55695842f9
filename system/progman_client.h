// Program Manager through DDE (service and topic "PROGMAN"), started when it is not
// running. This program only asks it for the names of its groups.
#pragma once

#include "platform/framework/framework.h"
#include "system/dde_client.h"

class ProgManClient {
 public:
  ProgManClient();
  // Ends the conversation (if any) and the DDE instance.
  virtual ~ProgManClient();

  // Not used by this program; each returns FALSE (nothing is sent to Program Manager).
  virtual BOOL AddProgramItem(LPCSTR group, LPCSTR command, LPCSTR title);
  virtual BOOL DeleteProgramItem(LPCSTR group, LPCSTR item);
  virtual BOOL DeleteGroup(LPCSTR group);
  // Adds the names of Program Manager's groups to the list box (none when it cannot be
  // reached). Returns 1.
  virtual BOOL FillGroupList(CListBox* pList);

  // Opens the conversation if there is none; with `mayStart`, runs "progman.exe" once
  // when the first attempt fails and tries again. Returns whether a conversation exists.
  BOOL EnsureConnected(BOOL mayStart);

  DdeClient m_ddeClient;
  BOOL m_bConnected;
};
