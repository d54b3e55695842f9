// Message maps and the framework's window procedure: dispatch of window messages,
// commands and notifications to the handlers of a class and of its base class, the
// exception guard around handlers, routing to the window's own procedure, and the
// objects that speak for handles.
#include <memory>
#include <string>
#include <vector>

#include "platform/framework/window_state.h"
#include "tests/platform/framework/ui_fixture.h"

namespace framework_test {
namespace {

// Records handler calls in order. Each test clears it and compares the whole vector, so extra or
// missing calls fail.
std::vector<std::string> g_calls;

constexpr UINT WM_BASE_ONLY = WM_USER + 1;
constexpr UINT WM_DERIVED_ONLY = WM_USER + 2;
constexpr UINT WM_THROW = WM_USER + 3;
// Appears in no message map, so sending it must reach no handler.
constexpr UINT WM_UNMAPPED = WM_USER + 9;
constexpr UINT ID_BASE_COMMAND = 100;
constexpr UINT ID_BUTTON = 200;
constexpr UINT ID_EDIT = 201;

// An exception that tells when it is deleted.
class TrackedException : public CUserException {
  // DECLARE_DYNAMIC gives the class its own runtime class. This lets the application's record name
  // it as "TrackedException".
  DECLARE_DYNAMIC(TrackedException)
 public:
  // Counts destructions so tests can check that the framework deleted a thrown exception. SetUp
  // resets it.
  static inline int deleted = 0;
  ~TrackedException() override { ++deleted; }
};
IMPLEMENT_DYNAMIC(TrackedException, CUserException)

class BaseWnd : public CWnd {
 public:
  // Both flags are read in OnCreate, so they must be set before CreateEx.
  bool failCreate = false;
  bool throwOnCreate = false;
  HWND handleSeenAtCreate = nullptr;
  CWnd* objectSeenAtCreate = nullptr;

 protected:
  // The handle and FromHandlePermanent are recorded during WM_CREATE. This shows the object is
  // attached before its handler runs. Returning -1 makes CreateEx fail.
  afx_msg int OnCreate(LPCREATESTRUCT lpcs) {
    g_calls.push_back("Base::OnCreate " + std::string(lpcs->lpszName ? lpcs->lpszName : ""));
    handleSeenAtCreate = m_hWnd;
    objectSeenAtCreate = FromHandlePermanent(m_hWnd);
    if (throwOnCreate) throw new TrackedException;
    if (failCreate) return -1;
    return CWnd::OnCreate(lpcs);
  }
  // DerivedWnd overrides this handler, so the call log shows which map entry won.
  afx_msg void OnTimer(UINT_PTR nIDEvent) { g_calls.push_back("Base::OnTimer " + std::to_string(nIDEvent)); }
  afx_msg LRESULT OnBaseOnly(WPARAM wParam, LPARAM) {
    g_calls.push_back("Base::OnBaseOnly " + std::to_string(wParam));
    // Returns a distinct value so the test can see a handler's result come back through
    // SendMessage.
    return 11;
  }
  afx_msg void OnBaseCommand() { g_calls.push_back("Base::OnBaseCommand"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BaseWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_TIMER()
  ON_MESSAGE(WM_BASE_ONLY, OnBaseOnly)
  ON_COMMAND(ID_BASE_COMMAND, OnBaseCommand)
END_MESSAGE_MAP()

class DerivedWnd : public BaseWnd {
 public:
  // A stock brush returned by OnCtlColor. Stock objects are not deleted, so no cleanup is needed.
  HBRUSH brush = reinterpret_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH));

 protected:
  afx_msg void OnTimer(UINT_PTR nIDEvent) { g_calls.push_back("Derived::OnTimer " + std::to_string(nIDEvent)); }
  afx_msg LRESULT OnDerivedOnly(WPARAM, LPARAM lParam) {
    g_calls.push_back("Derived::OnDerivedOnly " + std::to_string(lParam));
    return 22;
  }
  afx_msg LRESULT OnThrow(WPARAM, LPARAM) { throw new TrackedException; }
  afx_msg void OnButton() { g_calls.push_back("Derived::OnButton"); }
  afx_msg void OnButtonDouble() { g_calls.push_back("Derived::OnButtonDouble"); }
  afx_msg void OnEditChange() { g_calls.push_back("Derived::OnEditChange"); }
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point) {
    g_calls.push_back("Derived::OnLButtonDown " + std::to_string(nFlags) + " " + std::to_string(point.x) + "," +
                      std::to_string(point.y));
  }
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT) {
    g_calls.push_back("Derived::OnChar " + std::string(1, static_cast<char>(nChar)) + " " + std::to_string(nRepCnt));
  }
  afx_msg void OnActivateApp(BOOL bActive, DWORD dwThreadID) {
    g_calls.push_back("Derived::OnActivateApp " + std::to_string(bActive) + " " + std::to_string(dwThreadID));
  }
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    g_calls.push_back("Derived::OnCtlColor " + std::to_string(nCtlColor) + (pDC != nullptr ? " dc" : "") +
                      (pWnd != nullptr ? " wnd" : ""));
    return brush;
  }
  DECLARE_MESSAGE_MAP()
};

// This map chains to BaseWnd's map. Messages with no entry here are looked up there next, which is
// how WM_BASE_ONLY and ID_BASE_COMMAND reach BaseWnd.
BEGIN_MESSAGE_MAP(DerivedWnd, BaseWnd)
  ON_WM_TIMER()
  ON_MESSAGE(WM_DERIVED_ONLY, OnDerivedOnly)
  ON_MESSAGE(WM_THROW, OnThrow)
  ON_BN_CLICKED(ID_BUTTON, OnButton)
  ON_BN_DOUBLECLICKED(ID_BUTTON, OnButtonDouble)
  ON_EN_CHANGE(ID_EDIT, OnEditChange)
  ON_WM_LBUTTONDOWN()
  ON_WM_CHAR()
  ON_WM_ACTIVATEAPP()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

class MessageMapTest : public UiTest {
 protected:
  // g_calls and the exception counter are shared across tests, so each test starts from zero.
  void SetUp() override {
    UiTest::SetUp();
    g_calls.clear();
    TrackedException::deleted = 0;
  }
  // A top-level window of a framework class.
  static BOOL CreateTopLevel(CWnd& wnd, LPCSTR title) {
    // A popup at (10,10), sized 200 by 100, with no parent or menu.
    return wnd.CreateEx(0, AfxRegisterWndClass(0), title, WS_POPUP, 10, 10, 200, 100, nullptr, nullptr);
  }
};

TEST_F(MessageMapTest, MessagesReachTheMostDerivedHandlerAndFallBackToTheBase) {
  DerivedWnd wnd;
  ASSERT_TRUE(CreateTopLevel(wnd, "dispatch"));
  // A real child button, so notifications can carry a control handle in lParam as the platform
  // sends them.
  HWND control = ::CreateWindowExA(0, "BUTTON", "b", WS_CHILD, 0, 0, 10, 10, wnd.m_hWnd,
                                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(ID_BUTTON)), nullptr, nullptr);
  ASSERT_NE(control, nullptr);
  // Drops the "Base::OnCreate dispatch" entry that creation added.
  g_calls.clear();

  struct Case {
    const char* what;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::vector<std::string> calls;
    LRESULT result;
  };
  const LPARAM fromControl = reinterpret_cast<LPARAM>(control);
  // In these cases, wParam's high word 1 marks an accelerator but reaches the same command
  // handler. Mapped notifications match on the control id and notification code alone, since
  // ID_EDIT has no real control here. The -5 case needs the signed low word of lParam to reach
  // CPoint as -5. WM_CHAR's repeat count is lParam's low word, 3. Handlers returning void yield 0.
  const Case cases[] = {
      {"handler in both maps", WM_TIMER, 7, 0, {"Derived::OnTimer 7"}, 0},
      {"handler only in the base map", WM_BASE_ONLY, 3, 0, {"Base::OnBaseOnly 3"}, 11},
      {"private message of the class", WM_DERIVED_ONLY, 0, 42, {"Derived::OnDerivedOnly 42"}, 22},
      {"command of the base map", WM_COMMAND, MAKEWPARAM(ID_BASE_COMMAND, 0), 0, {"Base::OnBaseCommand"}, 0},
      {"accelerator command", WM_COMMAND, MAKEWPARAM(ID_BASE_COMMAND, 1), 0, {"Base::OnBaseCommand"}, 0},
      {"button click", WM_COMMAND, MAKEWPARAM(ID_BUTTON, BN_CLICKED), fromControl, {"Derived::OnButton"}, 0},
      {"button double click", WM_COMMAND, MAKEWPARAM(ID_BUTTON, BN_DOUBLECLICKED), fromControl,
       {"Derived::OnButtonDouble"}, 0},
      {"edit change", WM_COMMAND, MAKEWPARAM(ID_EDIT, EN_CHANGE), fromControl, {"Derived::OnEditChange"}, 0},
      {"notification nobody maps", WM_COMMAND, MAKEWPARAM(ID_EDIT, EN_KILLFOCUS), fromControl, {}, 0},
      {"command of another id", WM_COMMAND, MAKEWPARAM(ID_BASE_COMMAND + 1, 0), 0, {}, 0},
      {"mouse", WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 34), {"Derived::OnLButtonDown 1 12,34"}, 0},
      {"mouse left of the window", WM_LBUTTONDOWN, 0, MAKELPARAM(-5, 2), {"Derived::OnLButtonDown 0 -5,2"}, 0},
      {"character with repeat count", WM_CHAR, 'x', MAKELPARAM(3, 0), {"Derived::OnChar x 3"}, 0},
      {"activation of the application", WM_ACTIVATEAPP, TRUE, 77, {"Derived::OnActivateApp 1 77"}, 0},
      {"unmapped message", WM_UNMAPPED, 0, 0, {}, 0},
  };
  for (const Case& c : cases) {
    g_calls.clear();
    // SendMessage runs the framework's window procedure synchronously, so `result` is what the
    // chosen handler returned.
    LRESULT result = wnd.SendMessage(c.message, c.wParam, c.lParam);
    EXPECT_EQ(g_calls, c.calls) << c.what;
    EXPECT_EQ(result, c.result) << c.what;
  }
  EXPECT_TRUE(wnd.DestroyWindow());
}

// Each WM_CTLCOLOR* message reaches OnCtlColor with its CTLCOLOR_* type. wParam becomes the CDC,
// and lParam becomes the control window. The returned brush becomes the message result.
TEST_F(MessageMapTest, EveryControlColourMessageReachesOnCtlColorWithItsType) {
  DerivedWnd wnd;
  ASSERT_TRUE(CreateTopLevel(wnd, "colours"));
  HDC dc = ::GetDC(wnd.m_hWnd);
  const struct {
    UINT message;
    int type;
  } cases[] = {
      {WM_CTLCOLORMSGBOX, CTLCOLOR_MSGBOX}, {WM_CTLCOLOREDIT, CTLCOLOR_EDIT},
      {WM_CTLCOLORLISTBOX, CTLCOLOR_LISTBOX}, {WM_CTLCOLORBTN, CTLCOLOR_BTN},
      {WM_CTLCOLORDLG, CTLCOLOR_DLG},         {WM_CTLCOLORSCROLLBAR, CTLCOLOR_SCROLLBAR},
      {WM_CTLCOLORSTATIC, CTLCOLOR_STATIC},
  };
  for (const auto& c : cases) {
    g_calls.clear();
    // The window passes itself as the control, so pWnd is non-null and the log ends in " wnd".
    LRESULT result = wnd.SendMessage(c.message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(wnd.m_hWnd));
    EXPECT_EQ(g_calls, std::vector<std::string>{"Derived::OnCtlColor " + std::to_string(c.type) + " dc wnd"});
    EXPECT_EQ(result, reinterpret_cast<LRESULT>(wnd.brush));
  }
  ::ReleaseDC(wnd.m_hWnd, dc);
  EXPECT_TRUE(wnd.DestroyWindow());
}

TEST_F(MessageMapTest, CreationReachesTheObjectWithItsHandleAlreadyAttached) {
  BaseWnd wnd;
  ASSERT_TRUE(CreateTopLevel(wnd, "first"));
  EXPECT_EQ(g_calls, std::vector<std::string>{"Base::OnCreate first"});
  EXPECT_NE(wnd.handleSeenAtCreate, nullptr);
  EXPECT_EQ(wnd.handleSeenAtCreate, wnd.m_hWnd);
  EXPECT_EQ(wnd.objectSeenAtCreate, &wnd);
  // The object already holds a window, so a second CreateEx is refused and the first window is
  // left as it was.
  EXPECT_FALSE(wnd.CreateEx(0, AfxRegisterWndClass(0), "again", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr))
      << "an object has one window";
  EXPECT_TRUE(wnd.DestroyWindow());
  // After DestroyWindow the object holds no handle, and the old handle is no longer a window.
  EXPECT_EQ(wnd.m_hWnd, nullptr);
  EXPECT_FALSE(::IsWindow(wnd.handleSeenAtCreate));
}

TEST_F(MessageMapTest, RefusedCreationLeavesTheObjectWithoutWindow) {
  const struct {
    const char* what;
    bool fail;
    bool raise;
    // How many exceptions the application should have recorded for the case.
    size_t exceptionsCaught;
  } cases[] = {
      {"OnCreate returns -1", true, false, 0},
      {"OnCreate throws: the default answer to WM_CREATE is -1", false, true, 1},
  };
  for (const auto& c : cases) {
    // Reset for each case, so the count checked below covers only that case's creation.
    App().caught.clear();
    BaseWnd wnd;
    wnd.failCreate = c.fail;
    wnd.throwOnCreate = c.raise;
    // Both ways fail creation. In the throwing case the exception goes to the application and is
    // deleted, and WM_CREATE is answered with -1.
    EXPECT_FALSE(CreateTopLevel(wnd, "refused")) << c.what;
    EXPECT_EQ(wnd.m_hWnd, nullptr) << c.what;
    EXPECT_FALSE(::IsWindow(wnd.handleSeenAtCreate)) << c.what;
    EXPECT_EQ(App().caught.size(), c.exceptionsCaught) << c.what;
  }
  // Only the second case throws, so exactly one exception was deleted across the loop.
  EXPECT_EQ(TrackedException::deleted, 1);
}

TEST_F(MessageMapTest, AnExceptionFromAHandlerGoesToTheApplicationAndIsDeleted) {
  DerivedWnd wnd;
  ASSERT_TRUE(CreateTopLevel(wnd, "thrower"));
  // These make the test application's ProcessWndProcException return 1234 instead of its default.
  App().answerSet = true;
  App().answer = 1234;
  EXPECT_EQ(wnd.SendMessage(WM_THROW), 1234) << "the result is what ProcessWndProcException returns";
  ASSERT_EQ(App().caught.size(), 1u);
  EXPECT_EQ(App().caught[0].message, WM_THROW);
  EXPECT_EQ(App().caught[0].className, "TrackedException");
  EXPECT_EQ(TrackedException::deleted, 1);

  // The default answer for any other message is 0, and the window goes on working.
  App().answerSet = false;
  // Without a set answer, a message other than WM_CREATE gets 0. The thrown object is still
  // deleted.
  EXPECT_EQ(wnd.SendMessage(WM_THROW), 0);
  EXPECT_EQ(TrackedException::deleted, 2);
  // After two caught exceptions the window still dispatches through its map.
  EXPECT_EQ(wnd.SendMessage(WM_BASE_ONLY), 11);
  EXPECT_TRUE(wnd.DestroyWindow());
}

// An edit control routed through an object: what the map takes stops there unless the
// handler passes it on with Default().
class RoutedEdit : public CWnd {
 public:
  // Decides whether OnChar calls Default. Default passes the current message on to the control's
  // original procedure.
  bool passOn = false;

 protected:
  afx_msg void OnChar(UINT nChar, UINT, UINT) {
    g_calls.push_back(std::string("OnChar ") + static_cast<char>(nChar));
    // Without Default the edit never sees the character. That is the {false, ""} case below.
    if (passOn) Default();
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RoutedEdit, CWnd)
  ON_WM_CHAR()
END_MESSAGE_MAP()

TEST_F(MessageMapTest, SubclassedControlKeepsItsOwnProcedureForWhatTheMapLeaves) {
  CWnd parent;
  ASSERT_TRUE(CreateTopLevel(parent, "parent"));
  HWND edit = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, parent.m_hWnd,
                                reinterpret_cast<HMENU>(5), nullptr, nullptr);
  ASSERT_NE(edit, nullptr);
  RoutedEdit routed;
  // Attaches `routed` and sends the edit's messages through the framework first.
  ASSERT_TRUE(routed.SubclassWindow(edit));
  EXPECT_EQ(CWnd::FromHandlePermanent(edit), &routed);
  CWnd other;
  // Fails because the edit already has a permanent object.
  EXPECT_FALSE(other.SubclassWindow(edit)) << "one object per window";

  // Unmapped messages reach the edit control itself.
  ::SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("ab"));
  EXPECT_EQ(Caption(edit), "ab");

  const struct {
    bool passOn;
    const char* expectedText;
  } cases[] = {{false, ""}, {true, "z"}};
  for (const auto& c : cases) {
    ::SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    routed.passOn = c.passOn;
    g_calls.clear();
    ::SendMessageA(edit, WM_CHAR, 'z', 1);
    EXPECT_EQ(g_calls, std::vector<std::string>{"OnChar z"});
    EXPECT_EQ(Caption(edit), c.expectedText) << "passOn " << c.passOn;
  }

  // Given back, the control no longer reaches the object.
  EXPECT_EQ(routed.UnsubclassWindow(), edit);
  EXPECT_EQ(CWnd::FromHandlePermanent(edit), nullptr);
  g_calls.clear();
  ::SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
  ::SendMessageA(edit, WM_CHAR, 'q', 1);
  EXPECT_TRUE(g_calls.empty());
  // The edit now handles WM_CHAR itself, and the object no longer sees it.
  EXPECT_EQ(Caption(edit), "q");
  // Destroying the parent also destroys the edit child.
  EXPECT_TRUE(parent.DestroyWindow());
}

TEST_F(MessageMapTest, DestroyingTheWindowDetachesTheObjectAndDeletingTheObjectDestroysTheWindow) {
  CWnd parent;
  ASSERT_TRUE(CreateTopLevel(parent, "parent"));
  HWND childHandle = nullptr;
  {
    // The unique_ptr deletes the object at the brace. The test shows that its destructor destroys
    // the child window.
    auto child = std::make_unique<CWnd>();
    ASSERT_TRUE(child->Create(nullptr, "child", WS_VISIBLE, CRect(0, 0, 20, 20), &parent, 9));
    childHandle = child->m_hWnd;
    EXPECT_EQ(::GetParent(childHandle), parent.m_hWnd);
    EXPECT_EQ(::GetDlgCtrlID(childHandle), 9);
  }
  EXPECT_FALSE(::IsWindow(childHandle)) << "the object's window went with it";

  HWND parentHandle = parent.m_hWnd;
  ::DestroyWindow(parentHandle);
  EXPECT_EQ(parent.m_hWnd, nullptr) << "the object learnt at WM_NCDESTROY";
  EXPECT_EQ(CWnd::FromHandlePermanent(parentHandle), nullptr);
}

TEST_F(MessageMapTest, ForeignHandlesGetTemporaryObjectsUntilIdleTime) {
  HWND plain = ::CreateWindowExA(0, "STATIC", "plain", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(plain, nullptr);
  // A window the framework did not create gets a temporary wrapper.
  CWnd* first = CWnd::FromHandle(plain);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->m_hWnd, plain);
  EXPECT_EQ(CWnd::FromHandle(plain), first) << "one temporary object per handle";
  EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
  EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
  // Counts temporary window objects. The one above is the only one.
  EXPECT_EQ(platform::WindowMap().TemporaryCount(), 1u);

  // OnIdle(1) returns FALSE and deletes the temporary objects.
  EXPECT_FALSE(App().OnIdle(1));
  EXPECT_EQ(platform::WindowMap().TemporaryCount(), 0u);
  EXPECT_TRUE(::IsWindow(plain)) << "deleting the temporary object leaves the window";

  // An object attached later speaks for the handle from then on.
  CWnd::FromHandle(plain);
  CWnd attached;
  ASSERT_TRUE(attached.Attach(plain));
  EXPECT_EQ(CWnd::FromHandle(plain), &attached);
  EXPECT_EQ(platform::WindowMap().TemporaryCount(), 0u);
  // Detach hands the handle back, so the object's destructor leaves the window alone and the test
  // destroys it directly.
  EXPECT_EQ(attached.Detach(), plain);
  ::DestroyWindow(plain);
}

// A frame that reports its deletion.
class TrackedFrame : public CFrameWnd {
 public:
  // The test never deletes its frames. This count shows the framework deleted them once their
  // windows went.
  static inline int deleted = 0;
  ~TrackedFrame() override { ++deleted; }
};

TEST_F(MessageMapTest, ClosingTheMainFrameDeletesItAndPostsTheQuitMessage) {
  TrackedFrame::deleted = 0;
  auto* frame = new TrackedFrame;
  ASSERT_TRUE(frame->Create(nullptr, "Main Frame"));
  // Registered as the main window, so closing it must clear m_pMainWnd and post WM_QUIT with exit
  // code 0.
  App().m_pMainWnd = frame;
  EXPECT_EQ(Caption(frame->m_hWnd), "Main Frame");

  frame->SendMessage(WM_CLOSE);
  EXPECT_EQ(TrackedFrame::deleted, 1);
  EXPECT_EQ(App().m_pMainWnd, nullptr);
  MSG msg{};
  ASSERT_TRUE(::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 0u);
}

TEST_F(MessageMapTest, AFrameThatIsNotTheMainWindowEndsNothing) {
  TrackedFrame::deleted = 0;
  auto* frame = new TrackedFrame;
  ASSERT_TRUE(frame->Create(nullptr, "Other Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100)));
  frame->DestroyWindow();
  EXPECT_EQ(TrackedFrame::deleted, 1);
  MSG msg{};
  // A frame that is not the main window posts no WM_QUIT when destroyed.
  EXPECT_FALSE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

// The test application counts ID_APP_COMMAND. A frame passes commands it does not handle to the
// application, and a plain CWnd does not.
TEST_F(MessageMapTest, CommandsAFrameLeavesGoOnToTheApplication) {
  App().appCommands = 0;
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "frame"));
  CWnd plain;
  ASSERT_TRUE(CreateTopLevel(plain, "plain"));
  frame->SendMessage(WM_COMMAND, MAKEWPARAM(TestApp::ID_APP_COMMAND, 0));
  EXPECT_EQ(App().appCommands, 1);
  plain.SendMessage(WM_COMMAND, MAKEWPARAM(TestApp::ID_APP_COMMAND, 0));
  EXPECT_EQ(App().appCommands, 1) << "only frames pass commands on";
  frame->DestroyWindow();
  plain.DestroyWindow();
}

// Asking for the menu "MAINMENU" makes Create fail. No window ever existed to delete the frame, so
// the test deletes it.
TEST_F(MessageMapTest, FrameCreationWithAMenuIsRefused) {
  CFrameWnd* frame = new CFrameWnd;
  EXPECT_FALSE(frame->Create(nullptr, "menu", WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, nullptr, "MAINMENU"));
  EXPECT_EQ(frame->m_hWnd, nullptr);
  delete frame;
}

// A window that handles keys in PreTranslateMessage.
class KeyEater : public CWnd {
 public:
  int seen = 0;
  // Claims every WM_KEYDOWN and counts it. Other messages are left for the next window in the
  // walk.
  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (pMsg->message != WM_KEYDOWN) return FALSE;
    ++seen;
    return TRUE;
  }
};

// The application's PreTranslateMessage asks the target's object first, then each parent in turn.
// It stops when one returns TRUE or after asking the main window.
TEST_F(MessageMapTest, PreTranslationWalksFromTheTargetUpToTheMainWindow) {
  KeyEater top;
  ASSERT_TRUE(CreateTopLevel(top, "top"));
  KeyEater middle;
  ASSERT_TRUE(middle.Create(nullptr, "middle", WS_VISIBLE, CRect(0, 0, 50, 50), &top, 1));
  CWnd leaf;
  ASSERT_TRUE(leaf.Create(nullptr, "leaf", WS_VISIBLE, CRect(0, 0, 10, 10), &middle, 2));

  // In case one, leaf is a plain CWnd, middle claims the key and top is never asked. In case two,
  // the walk ends at leaf, the main window, so neither KeyEater sees it. In case three, top is
  // both target and top-most parent.
  const struct {
    const char* what;
    CWnd* target;
    CWnd* mainWnd;
    int middleSees;
    int topSees;
  } cases[] = {
      {"the nearest ancestor that handles it stops the walk", &leaf, &top, 1, 0},
      {"the walk stops at the main window", &leaf, &leaf, 0, 0},
      {"the target itself is asked first", &top, nullptr, 0, 1},
  };
  for (const auto& c : cases) {
    middle.seen = top.seen = 0;
    App().m_pMainWnd = c.mainWnd;
    // The fields are hwnd, message, wParam, lParam, time and pt.
    MSG msg{c.target->m_hWnd, WM_KEYDOWN, VK_TAB, 0, 0, {}};
    BOOL handled = App().PreTranslateMessage(&msg);
    EXPECT_EQ(handled, c.middleSees + c.topSees > 0) << c.what;
    EXPECT_EQ(middle.seen, c.middleSees) << c.what;
    EXPECT_EQ(top.seen, c.topSees) << c.what;
  }
  // Cleared so the destroyed `top` is not left as the main window.
  App().m_pMainWnd = nullptr;
  EXPECT_TRUE(top.DestroyWindow());
}

// Equal attributes give back the same name pointer. The class is registered once, with AfxWndProc
// as its procedure.
TEST_F(MessageMapTest, RegisteredClassesAreStableAndRegisteredOnce) {
  LPCSTR first = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursorA(nullptr, IDC_ARROW));
  LPCSTR again = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursorA(nullptr, IDC_ARROW));
  LPCSTR other = AfxRegisterWndClass(CS_DBLCLKS);
  EXPECT_EQ(first, again) << "the same attributes give the same name";
  EXPECT_STRNE(first, other);
  WNDCLASSA wc{};
  ASSERT_TRUE(::GetClassInfoA(AfxGetInstanceHandle(), first, &wc));
  EXPECT_EQ(wc.style, static_cast<UINT>(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW));
  EXPECT_EQ(wc.lpfnWndProc, &AfxWndProc);

  // After the window system forgot its classes the name is registered afresh.
  platform::ResetWindowSystem();
  EXPECT_EQ(AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursorA(nullptr, IDC_ARROW)), first);
  EXPECT_TRUE(::GetClassInfoA(AfxGetInstanceHandle(), first, &wc));
}

}  // namespace
}  // namespace framework_test
