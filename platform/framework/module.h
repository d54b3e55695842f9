// The framework's per-module state: the instance handle of the running program and the
// module its resources (string table, dialogs, bitmaps) are loaded from.
#pragma once

#include "platform/kernel/types.h"

class CWinApp;

struct AFX_MODULE_STATE {
  CWinApp* m_pCurrentWinApp = nullptr;
  HINSTANCE m_hCurrentInstanceHandle = nullptr;  // NULL: GetModuleHandleA(NULL)
  HINSTANCE m_hCurrentResourceHandle = nullptr;  // NULL: the instance handle
  LPCSTR m_lpszCurrentAppName = nullptr;
};

// The state of the one module of the program.
AFX_MODULE_STATE* AfxGetModuleState();

// Both default to the program's own module, GetModuleHandleA(NULL).
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
// Loads later resources from hInstResource; NULL goes back to the instance handle.
void AfxSetResourceHandle(HINSTANCE hInstResource);
