/*
 * Routes WM_COMMAND to handlers through message maps chained from a derived class's map to its
 * bases. CCmdTarget's own map is empty and has no base, which ends every chain. OnCmdMsg finds an
 * entry with FindCommandEntry and calls it with a rebuilt WM_COMMAND.
 */
#include "platform/framework/cmd_target.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

CCmdTarget::CCmdTarget() = default;
CCmdTarget::~CCmdTarget() = default;

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  // The entry with a null pfn is the terminator the lookup loops stop at.
  static constexpr AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
  static constexpr AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void*, void*) {
  const AFX_MSGMAP_ENTRY* entry =
      platform::msgmap::FindCommandEntry(GetMessageMap(), static_cast<WORD>(nCode), nID);
  if (entry == nullptr) return FALSE;
  // Rebuilds WM_COMMAND's parameters: id in the low word, code in the high word, so nID 100 with
  // code 0 gives wParam 100.
  entry->pfn(this, WM_COMMAND, MAKEWPARAM(nID, nCode), 0);
  return TRUE;
}

namespace platform::msgmap {
namespace {

const AFX_MSGMAP* BaseOf(const AFX_MSGMAP* map) {
  return map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr;
}

}  // namespace

const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* map, UINT nMessage) {
  // WM_COMMAND is left to FindCommandEntry, which also matches id and code.
  if (nMessage == WM_COMMAND) return nullptr;
  // The derived map is searched before its bases, so a derived entry hides a base entry for the
  // same message.
  for (; map != nullptr; map = BaseOf(map))
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn != nullptr; ++e)
      if (e->nMessage == nMessage) return e;
  return nullptr;
}

const AFX_MSGMAP_ENTRY* FindCommandEntry(const AFX_MSGMAP* map, UINT nCode, UINT nID) {
  for (; map != nullptr; map = BaseOf(map))
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn != nullptr; ++e)
      if (e->nMessage == WM_COMMAND && e->nCode == nCode && nID >= e->nID && nID <= e->nLastID)
        return e;
  return nullptr;
}

}  // namespace platform::msgmap
