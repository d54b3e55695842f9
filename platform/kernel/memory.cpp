// Global memory and debug output.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/kernel/file_rules.h"
#include "platform/kernel/kernel.h"

namespace {

// Every live block, by the address handed out, so that a handle that is not one is
// refused instead of followed. Fixed and movable blocks never move here, so a
// movable block's handle is its address as well.
struct Block {
  size_t size;
  UINT flags;
  int locks;
};

std::map<void*, Block>& Blocks() {
  static std::map<void*, Block> blocks;
  return blocks;
}

Block* Find(HGLOBAL handle) {
  auto it = Blocks().find(handle);
  if (it == Blocks().end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return &it->second;
}

}  // namespace

HGLOBAL WINAPI GlobalAlloc(UINT uFlags, size_t dwBytes) {
  void* memory = (uFlags & GMEM_ZEROINIT) ? calloc(dwBytes ? dwBytes : 1, 1) : malloc(dwBytes ? dwBytes : 1);
  if (!memory) return platform::Fail(ERROR_NOT_ENOUGH_MEMORY, static_cast<HGLOBAL>(nullptr));
  Blocks()[memory] = Block{dwBytes, uFlags, 0};
  return memory;
}

LPVOID WINAPI GlobalLock(HGLOBAL hMem) {
  Block* block = Find(hMem);
  if (!block) return nullptr;
  if (block->flags & GMEM_MOVEABLE) ++block->locks;
  return hMem;
}

// FALSE once the block is unlocked (with no error), as Windows reports it.
BOOL WINAPI GlobalUnlock(HGLOBAL hMem) {
  Block* block = Find(hMem);
  if (!block) return FALSE;
  if (block->locks > 0) --block->locks;
  SetLastError(ERROR_SUCCESS);
  return block->locks > 0;
}

// NULL on success; the handle when it is not a live block.
HGLOBAL WINAPI GlobalFree(HGLOBAL hMem) {
  if (!hMem) return nullptr;
  if (!Find(hMem)) return hMem;
  Blocks().erase(hMem);
  free(hMem);
  return nullptr;
}

size_t WINAPI GlobalSize(HGLOBAL hMem) {
  Block* block = Find(hMem);
  return block ? block->size : 0;
}

// Debug output goes to a debugger; without one it is dropped. QUENDEL_DEBUG_OUTPUT=1
// shows it on standard error.
void WINAPI OutputDebugStringA(LPCSTR lpOutputString) {
  const char* show = getenv("QUENDEL_DEBUG_OUTPUT");
  if (lpOutputString && show && *show && strcmp(show, "0") != 0) fputs(lpOutputString, stderr);
}
