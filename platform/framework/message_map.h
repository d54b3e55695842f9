// Message maps: the table that binds a class's window messages, commands and control
// notifications to its member functions.
//
//   class CMainWnd : public CFrameWnd {
//     ...
//     afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
//     afx_msg void OnPaint();
//     DECLARE_MESSAGE_MAP()
//   };
//
//   BEGIN_MESSAGE_MAP(CMainWnd, CFrameWnd)
//     ON_WM_CREATE()
//     ON_WM_PAINT()
//     ON_BN_CLICKED(IDC_START, OnStart)
//   END_MESSAGE_MAP()
//
// Each entry stores a thunk: a function made from the handler's member pointer that
// unpacks WPARAM and LPARAM into the handler's documented arguments and packs its
// return value into the message result. The thunk only accepts a member function of
// exactly the documented signature, so a handler with the wrong one does not compile.
// A class's table is searched first, then its base class's, up to CCmdTarget's.
#pragma once

#include <type_traits>

#include "platform/framework/geometry.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/resource.h"
#include "platform/user/user.h"

class CCmdTarget;
class CWnd;
class CDC;

// Handler declarations carry this marker, as the familiar form writes them.
#define afx_msg

typedef CREATESTRUCTA CREATESTRUCT;
typedef LPCREATESTRUCTA LPCREATESTRUCT;

// The pre-Win32 control-colour message: ON_WM_CTLCOLOR entries are filed under it and
// receive every WM_CTLCOLORxxx message, with the control type as their third argument.
#ifndef WM_CTLCOLOR
#define WM_CTLCOLOR 0x0019
#endif

// Notification code of a plain command (menu item, accelerator, button click).
#define CN_COMMAND 0

// Calls the handler an entry was made for; returns the message's result.
typedef LRESULT (*AFX_PMSG)(CCmdTarget* pTarget, UINT nMessage, WPARAM wParam, LPARAM lParam);

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;  // the window message; WM_COMMAND for commands and notifications
  UINT nCode;     // WM_COMMAND entries: the notification code (CN_COMMAND for commands)
  UINT nID;       // WM_COMMAND entries: the first and last control or command id
  UINT nLastID;
  AFX_PMSG pfn;   // null in the entry that ends the table
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();  // null for CCmdTarget's, the root
  const AFX_MSGMAP_ENTRY* lpEntries;
};

namespace platform::msgmap {

template <class P>
struct MemberFunction;
template <class C, class F>
struct MemberFunction<F C::*> {
  using Class = C;
  using Signature = F;
};

// The member pointer `pmf` names a function of exactly this signature.
template <auto pmf, class Signature>
concept HasSignature =
    std::is_member_function_pointer_v<decltype(pmf)> &&
    std::is_same_v<typename MemberFunction<decltype(pmf)>::Signature, Signature>;

template <auto pmf>
auto* Target(CCmdTarget* pTarget) {
  using Class = typename MemberFunction<decltype(pmf)>::Class;
  static_assert(std::is_base_of_v<CCmdTarget, Class>, "message handlers belong to a CCmdTarget");
  return static_cast<Class*>(pTarget);
}

// The framework objects for handles that messages carry (temporary ones for handles
// the framework does not know).
CWnd* WndFromHandle(HWND hWnd);
CDC* DCFromHandle(HDC hDC);

template <auto pmf>
  requires HasSignature<pmf, void()>
LRESULT Void(CCmdTarget* t, UINT, WPARAM, LPARAM) {
  (Target<pmf>(t)->*pmf)();
  return 0;
}

template <auto pmf>
  requires HasSignature<pmf, BOOL()>
LRESULT Bool(CCmdTarget* t, UINT, WPARAM, LPARAM) {
  return (Target<pmf>(t)->*pmf)();
}

template <auto pmf>
  requires HasSignature<pmf, UINT()>
LRESULT Uint(CCmdTarget* t, UINT, WPARAM, LPARAM) {
  return (Target<pmf>(t)->*pmf)();
}

template <auto pmf>
  requires HasSignature<pmf, LRESULT(WPARAM, LPARAM)>
LRESULT Message(CCmdTarget* t, UINT, WPARAM w, LPARAM l) {
  return (Target<pmf>(t)->*pmf)(w, l);
}

template <auto pmf>
  requires HasSignature<pmf, int(LPCREATESTRUCT)>
LRESULT Create(CCmdTarget* t, UINT, WPARAM, LPARAM l) {
  return (Target<pmf>(t)->*pmf)(reinterpret_cast<LPCREATESTRUCT>(l));
}

template <auto pmf>
  requires HasSignature<pmf, void(UINT_PTR)>
LRESULT Timer(CCmdTarget* t, UINT, WPARAM w, LPARAM) {
  (Target<pmf>(t)->*pmf)(static_cast<UINT_PTR>(w));
  return 0;
}

template <auto pmf>
  requires HasSignature<pmf, void(BOOL, DWORD)>
LRESULT ActivateApp(CCmdTarget* t, UINT, WPARAM w, LPARAM l) {
  (Target<pmf>(t)->*pmf)(static_cast<BOOL>(w), static_cast<DWORD>(l));
  return 0;
}

// WM_PALETTECHANGED, WM_SETFOCUS, WM_KILLFOCUS: the other window in WPARAM.
template <auto pmf>
  requires HasSignature<pmf, void(CWnd*)>
LRESULT Window(CCmdTarget* t, UINT, WPARAM w, LPARAM) {
  (Target<pmf>(t)->*pmf)(WndFromHandle(reinterpret_cast<HWND>(w)));
  return 0;
}

template <auto pmf>
  requires HasSignature<pmf, HBRUSH(CDC*, CWnd*, UINT)>
LRESULT CtlColor(CCmdTarget* t, UINT message, WPARAM w, LPARAM l) {
  UINT nCtlColor = message - WM_CTLCOLORMSGBOX;  // CTLCOLOR_MSGBOX ... CTLCOLOR_STATIC
  HBRUSH brush = (Target<pmf>(t)->*pmf)(DCFromHandle(reinterpret_cast<HDC>(w)),
                                         WndFromHandle(reinterpret_cast<HWND>(l)), nCtlColor);
  return reinterpret_cast<LRESULT>(brush);
}

template <auto pmf>
  requires HasSignature<pmf, BOOL(CDC*)>
LRESULT EraseBkgnd(CCmdTarget* t, UINT, WPARAM w, LPARAM) {
  return (Target<pmf>(t)->*pmf)(DCFromHandle(reinterpret_cast<HDC>(w)));
}

// Mouse messages: key flags and the point in client coordinates.
template <auto pmf>
  requires HasSignature<pmf, void(UINT, CPoint)>
LRESULT Mouse(CCmdTarget* t, UINT, WPARAM w, LPARAM l) {
  (Target<pmf>(t)->*pmf)(static_cast<UINT>(w), CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l)));
  return 0;
}

// Keyboard messages: the key or character, the repeat count and the flags.
template <auto pmf>
  requires HasSignature<pmf, void(UINT, UINT, UINT)>
LRESULT Key(CCmdTarget* t, UINT, WPARAM w, LPARAM l) {
  (Target<pmf>(t)->*pmf)(static_cast<UINT>(w), LOWORD(l), HIWORD(l));
  return 0;
}

template <auto pmf>
  requires HasSignature<pmf, void(UINT, int, int)>
LRESULT Size(CCmdTarget* t, UINT, WPARAM w, LPARAM l) {
  (Target<pmf>(t)->*pmf)(static_cast<UINT>(w), GET_X_LPARAM(l), GET_Y_LPARAM(l));
  return 0;
}

template <auto pmf>
  requires HasSignature<pmf, void(int, int)>
LRESULT Move(CCmdTarget* t, UINT, WPARAM, LPARAM l) {
  (Target<pmf>(t)->*pmf)(GET_X_LPARAM(l), GET_Y_LPARAM(l));
  return 0;
}

template <auto pmf>
  requires HasSignature<pmf, void(BOOL, UINT)>
LRESULT ShowWindow(CCmdTarget* t, UINT, WPARAM w, LPARAM l) {
  (Target<pmf>(t)->*pmf)(static_cast<BOOL>(w), static_cast<UINT>(l));
  return 0;
}

template <auto pmf>
  requires HasSignature<pmf, void(UINT, LPARAM)>
LRESULT SysCommand(CCmdTarget* t, UINT, WPARAM w, LPARAM l) {
  (Target<pmf>(t)->*pmf)(static_cast<UINT>(w), l);
  return 0;
}

template <auto pmf>
  requires HasSignature<pmf, void(int, LPDRAWITEMSTRUCT)>
LRESULT DrawItem(CCmdTarget* t, UINT, WPARAM w, LPARAM l) {
  (Target<pmf>(t)->*pmf)(static_cast<int>(w), reinterpret_cast<LPDRAWITEMSTRUCT>(l));
  return TRUE;
}

template <auto pmf>
  requires HasSignature<pmf, void(int, LPMEASUREITEMSTRUCT)>
LRESULT MeasureItem(CCmdTarget* t, UINT, WPARAM w, LPARAM l) {
  (Target<pmf>(t)->*pmf)(static_cast<int>(w), reinterpret_cast<LPMEASUREITEMSTRUCT>(l));
  return TRUE;
}

template <auto pmf>
  requires HasSignature<pmf, int(int, LPCOMPAREITEMSTRUCT)>
LRESULT CompareItem(CCmdTarget* t, UINT, WPARAM w, LPARAM l) {
  return (Target<pmf>(t)->*pmf)(static_cast<int>(w), reinterpret_cast<LPCOMPAREITEMSTRUCT>(l));
}

template <auto pmf>
  requires HasSignature<pmf, void(int, LPDELETEITEMSTRUCT)>
LRESULT DeleteItem(CCmdTarget* t, UINT, WPARAM w, LPARAM l) {
  (Target<pmf>(t)->*pmf)(static_cast<int>(w), reinterpret_cast<LPDELETEITEMSTRUCT>(l));
  return TRUE;
}

}  // namespace platform::msgmap

// ---- The table ----------------------------------------------------------------------
// In the class body. Like the familiar form it leaves the class in protected access.
#define DECLARE_MESSAGE_MAP()                                   \
 protected:                                                     \
  static const AFX_MSGMAP* GetThisMessageMap();                 \
  const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                      \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                 \
    using ThisClass [[maybe_unused]] = theClass;                                    \
    using TheBaseClass = baseClass;                                                 \
    static constexpr AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                     \
    {0, 0, 0, 0, nullptr}};                                                                   \
    static constexpr AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
    return &messageMap;                                                                       \
  }

#define QUENDEL_ON_MSG(message, thunk, memberFxn) \
  {message, 0, 0, 0, &::platform::msgmap::thunk<&ThisClass::memberFxn>},

// ---- Window messages -------------------------------------------------------------------
#define ON_WM_CREATE() QUENDEL_ON_MSG(WM_CREATE, Create, OnCreate)                   // int OnCreate(LPCREATESTRUCT)
#define ON_WM_DESTROY() QUENDEL_ON_MSG(WM_DESTROY, Void, OnDestroy)                  // void OnDestroy()
#define ON_WM_NCDESTROY() QUENDEL_ON_MSG(WM_NCDESTROY, Void, OnNcDestroy)            // void OnNcDestroy()
#define ON_WM_PAINT() QUENDEL_ON_MSG(WM_PAINT, Void, OnPaint)                        // void OnPaint()
#define ON_WM_CLOSE() QUENDEL_ON_MSG(WM_CLOSE, Void, OnClose)                        // void OnClose()
#define ON_WM_TIMER() QUENDEL_ON_MSG(WM_TIMER, Timer, OnTimer)                       // void OnTimer(UINT_PTR)
#define ON_WM_ACTIVATEAPP() QUENDEL_ON_MSG(WM_ACTIVATEAPP, ActivateApp, OnActivateApp)  // void (BOOL, DWORD)
#define ON_WM_PALETTECHANGED() QUENDEL_ON_MSG(WM_PALETTECHANGED, Window, OnPaletteChanged)  // void (CWnd*)
#define ON_WM_QUERYNEWPALETTE() QUENDEL_ON_MSG(WM_QUERYNEWPALETTE, Bool, OnQueryNewPalette)  // BOOL ()
#define ON_WM_CTLCOLOR() QUENDEL_ON_MSG(WM_CTLCOLOR, CtlColor, OnCtlColor)  // HBRUSH (CDC*, CWnd*, UINT)
#define ON_WM_ERASEBKGND() QUENDEL_ON_MSG(WM_ERASEBKGND, EraseBkgnd, OnEraseBkgnd)  // BOOL (CDC*)
#define ON_WM_SETFOCUS() QUENDEL_ON_MSG(WM_SETFOCUS, Window, OnSetFocus)        // void (CWnd* pOldWnd)
#define ON_WM_KILLFOCUS() QUENDEL_ON_MSG(WM_KILLFOCUS, Window, OnKillFocus)     // void (CWnd* pNewWnd)
#define ON_WM_SIZE() QUENDEL_ON_MSG(WM_SIZE, Size, OnSize)                      // void (UINT, int, int)
#define ON_WM_MOVE() QUENDEL_ON_MSG(WM_MOVE, Move, OnMove)                      // void (int, int)
#define ON_WM_SHOWWINDOW() QUENDEL_ON_MSG(WM_SHOWWINDOW, ShowWindow, OnShowWindow)  // void (BOOL, UINT)
#define ON_WM_SYSCOMMAND() QUENDEL_ON_MSG(WM_SYSCOMMAND, SysCommand, OnSysCommand)  // void (UINT, LPARAM)
#define ON_WM_GETDLGCODE() QUENDEL_ON_MSG(WM_GETDLGCODE, Uint, OnGetDlgCode)    // UINT ()
#define ON_WM_LBUTTONDOWN() QUENDEL_ON_MSG(WM_LBUTTONDOWN, Mouse, OnLButtonDown)  // void (UINT, CPoint)
#define ON_WM_LBUTTONUP() QUENDEL_ON_MSG(WM_LBUTTONUP, Mouse, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() QUENDEL_ON_MSG(WM_LBUTTONDBLCLK, Mouse, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() QUENDEL_ON_MSG(WM_RBUTTONDOWN, Mouse, OnRButtonDown)
#define ON_WM_MOUSEMOVE() QUENDEL_ON_MSG(WM_MOUSEMOVE, Mouse, OnMouseMove)
#define ON_WM_CHAR() QUENDEL_ON_MSG(WM_CHAR, Key, OnChar)                       // void (UINT, UINT, UINT)
#define ON_WM_KEYDOWN() QUENDEL_ON_MSG(WM_KEYDOWN, Key, OnKeyDown)
#define ON_WM_KEYUP() QUENDEL_ON_MSG(WM_KEYUP, Key, OnKeyUp)
#define ON_WM_DRAWITEM() QUENDEL_ON_MSG(WM_DRAWITEM, DrawItem, OnDrawItem)      // void (int, LPDRAWITEMSTRUCT)
#define ON_WM_MEASUREITEM() QUENDEL_ON_MSG(WM_MEASUREITEM, MeasureItem, OnMeasureItem)  // void (int, LPMEASUREITEMSTRUCT)
#define ON_WM_COMPAREITEM() QUENDEL_ON_MSG(WM_COMPAREITEM, CompareItem, OnCompareItem)  // int (int, LPCOMPAREITEMSTRUCT)
#define ON_WM_DELETEITEM() QUENDEL_ON_MSG(WM_DELETEITEM, DeleteItem, OnDeleteItem)  // void (int, LPDELETEITEMSTRUCT)

// Any message, private ones included: LRESULT memberFxn(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn) \
  {static_cast<UINT>(message), 0, 0, 0, &::platform::msgmap::Message<&ThisClass::memberFxn>},

// ---- Commands and control notifications: void memberFxn() ------------------------------
#define ON_CONTROL(wNotifyCode, id, memberFxn)                                             \
  {WM_COMMAND, static_cast<UINT>(static_cast<WORD>(wNotifyCode)), static_cast<UINT>(id), \
   static_cast<UINT>(id), &::platform::msgmap::Void<&ThisClass::memberFxn>},
#define ON_COMMAND(id, memberFxn) ON_CONTROL(CN_COMMAND, id, memberFxn)

#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
