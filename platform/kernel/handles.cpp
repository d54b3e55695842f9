/*
 * Keeps every kernel object in one ordered map from handle value to its owning pointer. Handles
 * are issued, looked up, removed and listed through this map.
 */
#include "platform/kernel/handles.h"

#include <map>

namespace platform {
namespace {

struct HandleTable {
  std::map<uintptr_t, std::unique_ptr<KernelObject>> objects;
  uintptr_t next = 1;
};

HandleTable& Table() {
  static HandleTable table;
  return table;
}

// Handle values are multiples of 4 from 4 up, as Windows hands them out; never 0
// and never INVALID_HANDLE_VALUE.
uintptr_t KeyOf(HANDLE handle) { return reinterpret_cast<uintptr_t>(handle); }

}  // namespace

HANDLE AddHandle(std::unique_ptr<KernelObject> object) {
  HandleTable& table = Table();
  // The counter only grows, so the value of a removed handle is never issued again.
  uintptr_t key = 4 * table.next++;
  table.objects[key] = std::move(object);
  return reinterpret_cast<HANDLE>(key);
}

KernelObject* LookupHandle(HANDLE handle) {
  auto& objects = Table().objects;
  auto it = objects.find(KeyOf(handle));
  return it == objects.end() ? nullptr : it->second.get();
}

bool RemoveHandle(HANDLE handle) {
  auto& objects = Table().objects;
  auto it = objects.find(KeyOf(handle));
  if (it == objects.end()) return false;
  // The object is moved out before the map entry is erased, so its destructor, which closes a file
  // for example, runs when this function returns and after the entry is gone.
  std::unique_ptr<KernelObject> object = std::move(it->second);
  objects.erase(it);
  return true;
}

std::vector<KernelObject*> OpenObjects() {
  std::vector<KernelObject*> out;
  // Objects come in ascending handle order. The pointers are only valid until their handle is
  // removed.
  for (auto& [key, object] : Table().objects) out.push_back(object.get());
  return out;
}

}  // namespace platform
