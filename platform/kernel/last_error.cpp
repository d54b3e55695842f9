/*
 * Stores the last-error code per thread, starting at ERROR_SUCCESS in each.
 */
#include "platform/kernel/kernel.h"

namespace {
thread_local DWORD last_error = ERROR_SUCCESS;
}

DWORD WINAPI GetLastError() { return last_error; }

void WINAPI SetLastError(DWORD dwErrCode) { last_error = dwErrCode; }
