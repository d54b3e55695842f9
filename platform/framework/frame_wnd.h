// CFrameWnd: an application's top-level window. Its close box destroys it; the object
// deletes itself once the window is gone (PostNcDestroy), so frames are made with new.
// Commands it does not handle itself go on to the application object.
#pragma once

#include "platform/framework/wnd.h"

class CFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CFrameWnd)
 public:
  // The position CreateWindowExA chooses itself (CW_USEDEFAULT).
  static const CRect rectDefault;

  CFrameWnd();
  ~CFrameWnd() override;

  // Creates the window: a null class name means the framework's frame class. The
  // platform has no menus: a menu name makes the creation fail. Returns FALSE when the
  // window could not be created; when its WM_CREATE handling refused, the window has
  // been destroyed and the object deleted.
  virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                      const RECT& rect = rectDefault, CWnd* pParentWnd = NULL, LPCSTR lpszMenuName = NULL,
                      DWORD dwExStyle = 0, CCreateContext* pContext = NULL);

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

 protected:
  // Deletes the object.
  void PostNcDestroy() override;
  // The close box, Close on the system menu, Alt+F4: DestroyWindow.
  afx_msg void OnClose();
  DECLARE_MESSAGE_MAP()
};
