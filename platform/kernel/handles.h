// The handle table: every kernel object a HANDLE names (open files, searches, and the
// objects other parts add, such as processes) derives from KernelObject. Handles are
// small numbers, never pointers, so a stale or made-up handle is refused with
// ERROR_INVALID_HANDLE instead of being followed. Like the machine, the table is used
// from the program's one thread and takes no locks.
#pragma once

#include <memory>
#include <vector>

#include "platform/kernel/errors.h"
#include "platform/kernel/types.h"

DWORD WINAPI GetLastError();
void WINAPI SetLastError(DWORD dwErrCode);

namespace platform {

class KernelObject {
 public:
  virtual ~KernelObject() = default;
  // Whether CloseHandle may close this object (FindClose closes searches instead).
  virtual bool ClosedByCloseHandle() const { return true; }
};

// Takes ownership of `object` and returns its new handle.
HANDLE AddHandle(std::unique_ptr<KernelObject> object);

// The object of a handle, or null when the handle is not open.
KernelObject* LookupHandle(HANDLE handle);

// The object of a handle if it is a T; else null, with ERROR_INVALID_HANDLE set.
template <typename T>
T* LookupHandleAs(HANDLE handle) {
  T* object = dynamic_cast<T*>(LookupHandle(handle));
  if (!object) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

// Destroys the object of a handle; false when the handle is not open.
bool RemoveHandle(HANDLE handle);

// Every open object, for checks across handles (sharing).
std::vector<KernelObject*> OpenObjects();

}  // namespace platform
