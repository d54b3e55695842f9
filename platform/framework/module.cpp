/*
 * Keeps one process-wide module state and resolves the instance and resource handles from it,
 * filling the instance handle on first use.
 */
#include "platform/framework/module.h"

#include "platform/kernel/kernel.h"

AFX_MODULE_STATE* AfxGetModuleState() {
  // Built on the first call, so callers running during static initialisation still get a ready
  // object.
  static AFX_MODULE_STATE s_state;
  return &s_state;
}

HINSTANCE AfxGetInstanceHandle() {
  AFX_MODULE_STATE* state = AfxGetModuleState();
  if (state->m_hCurrentInstanceHandle == nullptr)
    state->m_hCurrentInstanceHandle = GetModuleHandleA(nullptr);
  return state->m_hCurrentInstanceHandle;
}

HINSTANCE AfxGetResourceHandle() {
  AFX_MODULE_STATE* state = AfxGetModuleState();
  return state->m_hCurrentResourceHandle != nullptr ? state->m_hCurrentResourceHandle
                                                    : AfxGetInstanceHandle();
}

void AfxSetResourceHandle(HINSTANCE hInstResource) {
  AfxGetModuleState()->m_hCurrentResourceHandle = hInstResource;
}
