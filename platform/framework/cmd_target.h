// CCmdTarget: the root of every class that has a message map (windows and the
// application). It routes commands — WM_COMMAND from menus, accelerators and controls —
// to the handlers its map binds them to.
#pragma once

#include "platform/framework/message_map.h"
#include "platform/framework/object.h"

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)
 public:
  CCmdTarget();
  ~CCmdTarget() override;

  // Calls the handler the message map binds to command nID with notification nCode
  // (CN_COMMAND for a plain command). Returns TRUE when a handler was found and called.
  // pExtra and pHandlerInfo are not used; they keep the familiar signature.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;
};

namespace platform::msgmap {

// The first entry of `map` or its base maps for a window message (not WM_COMMAND), or
// null.
const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* map, UINT nMessage);
// The first WM_COMMAND entry for this notification code and id, or null.
const AFX_MSGMAP_ENTRY* FindCommandEntry(const AFX_MSGMAP* map, UINT nCode, UINT nID);

}  // namespace platform::msgmap
