// Windows: creation and destruction with their messages, classes, parents and owners,
// z-order, window data and the searches over the tree.
#include <algorithm>
#include <cstring>

#include "tests/platform/user/window_fixture.h"

namespace quendel_test {
namespace {

using Strings = std::vector<std::string>;

// Each fixture in this file inherits WindowTest, so each test starts with no windows and both test
// classes registered.
class WindowLifeTest : public WindowTest {};

// Only these messages are compared in the creation and refusal sequences; everything else in the
// log is ignored.
const std::set<UINT> kLifeMessages = {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE,    WM_SIZE,
                                      WM_MOVE,          WM_SHOWWINDOW, WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE,
                                      WM_SETFOCUS,      WM_PARENTNOTIFY, WM_DESTROY,   WM_NCDESTROY};

struct CreationCase {
  const char* what;
  DWORD style;
  bool child;
  Strings expected;
};

// Only the overlapped window gets WM_GETMINMAXINFO before WM_NCCREATE. WM_ACTIVATEAPP shows up
// because the pop-up is the first window to be activated. After each case the window system is
// reset, and SetUp is called again to re-register the classes the reset removes, just as TearDown
// and SetUp do between tests.
TEST_F(WindowLifeTest, CreationSendsItsMessagesInWindowsOrder) {
  const CreationCase cases[] = {
      {"hidden overlapped window",
       WS_OVERLAPPEDWINDOW,
       false,
       {"w:WM_GETMINMAXINFO", "w:WM_NCCREATE", "w:WM_NCCALCSIZE", "w:WM_CREATE", "w:WM_SIZE", "w:WM_MOVE"}},
      {"visible pop-up, the first window: the application is activated",
       WS_POPUP | WS_VISIBLE,
       false,
       {"w:WM_NCCREATE", "w:WM_NCCALCSIZE", "w:WM_CREATE", "w:WM_SIZE", "w:WM_MOVE", "w:WM_SHOWWINDOW",
        "w:WM_ACTIVATEAPP", "w:WM_NCACTIVATE", "w:WM_ACTIVATE", "w:WM_SETFOCUS"}},
      {"visible child: the parent hears of it last",
       WS_CHILD | WS_VISIBLE,
       true,
       {"w:WM_NCCREATE", "w:WM_NCCALCSIZE", "w:WM_CREATE", "w:WM_SIZE", "w:WM_MOVE", "w:WM_SHOWWINDOW",
        "parent:WM_PARENTNOTIFY"}},
  };
  for (const CreationCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The parent is created before the log is cleared, so its own creation messages stay out of
    // the expected sequence.
    HWND parent = c.child ? Make("parent", WS_POPUP, 0, 0, 200, 200) : nullptr;
    Log().clear();
    HWND w = Make("w", c.style, 10, 10, 100, 80, parent, 5);
    ASSERT_TRUE(w);
    EXPECT_EQ(Sequence(kLifeMessages), c.expected);
    platform::ResetWindowSystem();
    SetUp();
  }
}

// When WM_NCCREATE returns FALSE, WM_NCCALCSIZE and WM_DESTROY are never sent. When WM_CREATE
// returns -1, WM_DESTROY and WM_NCDESTROY follow. Either way creation returns null.
TEST_F(WindowLifeTest, RefusedCreationLeavesNoWindow) {
  const struct {
    const char* what;
    UINT refusing;
    LRESULT answer;
    Strings expected;
  } cases[] = {
      {"WM_NCCREATE answers FALSE", WM_NCCREATE, FALSE, {"w:WM_GETMINMAXINFO", "w:WM_NCCREATE", "w:WM_NCDESTROY"}},
      {"WM_CREATE answers -1",
       WM_CREATE,
       -1,
       {"w:WM_GETMINMAXINFO", "w:WM_NCCREATE", "w:WM_NCCALCSIZE", "w:WM_CREATE", "w:WM_DESTROY", "w:WM_NCDESTROY"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Log().clear();
    HWND seen = nullptr;
    // seen keeps the last handle passed to the procedure, because CreateWindowExA returns no
    // handle when creation is refused.
    Override() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
      seen = h;
      if (m == c.refusing) return c.answer;
      return std::nullopt;
    };
    EXPECT_EQ(Make("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100), nullptr);
    EXPECT_EQ(Sequence(kLifeMessages), c.expected);
    EXPECT_FALSE(IsWindow(seen));
    // A window that was never created cannot have been left active, even though WS_VISIBLE was
    // asked for.
    EXPECT_EQ(GetActiveWindow(), nullptr);
  }
}

// Windows owned by the destroyed window go first. The window itself then gets WM_DESTROY, children
// get WM_DESTROY from the outside in, and WM_NCDESTROY comes from the inside out, with the owner's
// last.
TEST_F(WindowLifeTest, DestroyingAnOwnerDestroysOwnedWindowsFirstThenChildrenInsideOut) {
  HWND owner = Make("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300);
  HWND child = Make("child", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, owner, 1, WS_EX_NOPARENTNOTIFY);
  HWND grandchild = Make("grandchild", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, child, 2, WS_EX_NOPARENTNOTIFY);
  HWND owned = Make("owned", WS_POPUP | WS_VISIBLE, 50, 50, 100, 100, owner);
  Log().clear();
  ASSERT_TRUE(DestroyWindow(owner));
  EXPECT_EQ(Sequence({WM_DESTROY, WM_NCDESTROY}),
            (Strings{"owned:WM_DESTROY", "owned:WM_NCDESTROY", "owner:WM_DESTROY", "child:WM_DESTROY",
                     "grandchild:WM_DESTROY", "grandchild:WM_NCDESTROY", "child:WM_NCDESTROY", "owner:WM_NCDESTROY"}));
  for (HWND h : {owner, child, grandchild, owned}) EXPECT_FALSE(IsWindow(h));
  // A second DestroyWindow on the same handle fails with ERROR_INVALID_WINDOW_HANDLE.
  EXPECT_FALSE(DestroyWindow(owner));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(WindowLifeTest, DestroyingTheActiveWindowDeactivatesItBeforeWmDestroy) {
  HWND a = Make("a", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300);
  Log().clear();
  DestroyWindow(a);
  // Deactivation comes first: WM_NCACTIVATE, then WM_ACTIVATE, then WM_ACTIVATEAPP, then
  // WM_KILLFOCUS, all before WM_DESTROY.
  EXPECT_EQ(Sequence({WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS, WM_DESTROY, WM_NCDESTROY}),
            (Strings{"a:WM_NCACTIVATE", "a:WM_ACTIVATE", "a:WM_ACTIVATEAPP", "a:WM_KILLFOCUS", "a:WM_DESTROY",
                     "a:WM_NCDESTROY"}));
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
}

// Each WM_DESTROY handler tries to destroy the other window while that window is already being
// destroyed. Each must still receive exactly one WM_NCDESTROY.
TEST_F(WindowLifeTest, DestroyingFromInsideWmDestroyIsHarmless) {
  HWND parent = Make("parent", WS_POPUP, 0, 0, 300, 300);
  HWND child = Make("child", WS_CHILD, 0, 0, 100, 100, parent);
  Override() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_DESTROY && h == child) DestroyWindow(parent);
    if (m == WM_DESTROY && h == parent) DestroyWindow(child);
    return std::nullopt;
  };
  Log().clear();
  EXPECT_TRUE(DestroyWindow(parent));
  EXPECT_EQ(Count("parent", WM_NCDESTROY), 1);
  EXPECT_EQ(Count("child", WM_NCDESTROY), 1);
  EXPECT_FALSE(IsWindow(child));
}

// Across 20 create and destroy rounds no handle is handed out twice, so an old handle never names
// a new window.
TEST_F(WindowLifeTest, HandlesOfDestroyedWindowsStayInvalid) {
  std::vector<HWND> gone;
  for (int i = 0; i < 20; ++i) {
    HWND h = Make("w", WS_POPUP, 0, 0, 10, 10);
    ASSERT_TRUE(h);
    EXPECT_TRUE(std::find(gone.begin(), gone.end(), h) == gone.end()) << "a handle came back";
    DestroyWindow(h);
    gone.push_back(h);
    EXPECT_FALSE(IsWindow(h));
  }
  EXPECT_FALSE(IsWindow(nullptr));
  EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(0x12345678)));
}

TEST_F(WindowLifeTest, CreationFailuresSayWhy) {
  const struct {
    const char* what;
    const char* cls;
    DWORD style;
    HWND parent;
    DWORD error;
  } cases[] = {
      {"unknown class", "NoSuchClass", WS_POPUP, nullptr, ERROR_CANNOT_FIND_WND_CLASS},
      {"child without parent", kTestClass, WS_CHILD, nullptr, ERROR_TLW_WITH_WSCHILD},
      {"child of a stale handle", kTestClass, WS_CHILD, reinterpret_cast<HWND>(0x00370001), ERROR_INVALID_WINDOW_HANDLE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The last error is zeroed first, so a code left from an earlier call cannot make the check
    // pass.
    SetLastError(0);
    EXPECT_EQ(CreateWindowExA(0, c.cls, "x", c.style, 0, 0, 10, 10, c.parent, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
}

// Overlapped windows gain WS_CAPTION and WS_CLIPSIBLINGS. Pop-ups gain only WS_CLIPSIBLINGS, which
// is why the last check expects no caption bits.
TEST_F(WindowLifeTest, TopLevelStylesGainWhatWindowsAdds) {
  const struct {
    DWORD style;
    DWORD mustHave;
  } cases[] = {
      {WS_OVERLAPPED, WS_CAPTION | WS_CLIPSIBLINGS},
      {WS_POPUP, WS_CLIPSIBLINGS},
  };
  for (const auto& c : cases) {
    HWND h = Make("w", c.style, 0, 0, 100, 100);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)) & c.mustHave, c.mustHave);
  }
  HWND popup = Make("p", WS_POPUP, 0, 0, 10, 10);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(popup, GWL_STYLE)) & WS_CAPTION, 0u);
}

class ClassTest : public WindowTest {};

TEST_F(ClassTest, RegistrationLookupAndRemoval) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = LoggingProc;
  wc.lpszClassName = kTestClass;
  SetLastError(0);
  // SetUp has already registered this class, so a second registration fails with
  // ERROR_CLASS_ALREADY_EXISTS.
  EXPECT_EQ(RegisterClassA(&wc), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));

  WNDCLASSA info{};
  ASSERT_TRUE(GetClassInfoA(nullptr, "quendeltestwindow", &info)) << "class names ignore case";
  EXPECT_EQ(info.lpfnWndProc, &LoggingProc);
  EXPECT_EQ(info.cbWndExtra, 16);

  HWND h = Make("w", WS_POPUP, 0, 0, 10, 10);
  char name[8];
  // An 8-byte buffer holds 7 characters and the terminator, so "QuendelTestWindow" comes back as
  // "Quendel" with a count of 7.
  EXPECT_EQ(GetClassNameA(h, name, sizeof name), 7) << "truncated to the buffer";
  EXPECT_STREQ(name, "Quendel");
  // The class cannot be unregistered while a window of it exists. It can once the window is
  // destroyed, and a second removal fails with ERROR_CLASS_DOES_NOT_EXIST.
  EXPECT_FALSE(UnregisterClassA(kTestClass, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
  DestroyWindow(h);
  EXPECT_TRUE(UnregisterClassA(kTestClass, nullptr));
  EXPECT_FALSE(GetClassInfoA(nullptr, kTestClass, &info));
  EXPECT_FALSE(UnregisterClassA(kTestClass, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
}

TEST_F(ClassTest, SystemClassesAreFoundByNameAndAtomAndYieldToProgramClasses) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "QuendelSystemThing";
  // The system class is registered under the fixed atom 0x8123, and that atom is returned.
  ATOM atom = platform::RegisterSystemClass(wc, 0x8123);
  ASSERT_EQ(atom, 0x8123);
  HWND byAtom = CreateWindowExA(0, MAKEINTATOM(0x8123), "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(byAtom);
  char name[64];
  GetClassNameA(byAtom, name, sizeof name);
  EXPECT_STREQ(name, "QuendelSystemThing");
  // A program's class of the same name is its own, and wins.
  WNDCLASSA own{};
  own.lpfnWndProc = LoggingProc;
  own.lpszClassName = "QuendelSystemThing";
  ASSERT_TRUE(RegisterClassA(&own));
  // The name is set by hand because this window is created without Make.
  NextName() = "own";
  HWND mine = CreateWindowExA(0, "QuendelSystemThing", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(GetWindowLongPtrA(mine, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&LoggingProc));
  EXPECT_FALSE(UnregisterClassA(MAKEINTATOM(0x8123), nullptr)) << "system classes stay";
}

class TreeTest : public WindowTest {};

TEST_F(TreeTest, ParentsAndOwners) {
  HWND main = Make("main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 400);
  HWND child = Make("child", WS_CHILD, 0, 0, 100, 100, main, 7);
  // The popup is made with the child as its parent. Its owner becomes the child's top-level
  // window, main, and GetParent of an owned pop-up returns that owner.
  HWND popup = Make("popup", WS_POPUP, 0, 0, 100, 100, child);  // owned by the child's top-level window
  // An overlapped window given a parent is owned, not a child, so GetParent returns null for it.
  HWND overlapped = Make("overlapped", WS_OVERLAPPED, 0, 0, 100, 100, main);
  HWND loose = Make("loose", WS_POPUP, 0, 0, 100, 100);
  const struct {
    HWND window;
    HWND parent, owner, root;
  } cases[] = {
      {child, main, nullptr, main},
      {popup, main, main, popup},
      {overlapped, nullptr, main, overlapped},
      {loose, nullptr, nullptr, loose},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(NameOf(c.window));
    EXPECT_EQ(GetParent(c.window), c.parent);
    EXPECT_EQ(GetWindow(c.window, GW_OWNER), c.owner);
    EXPECT_EQ(GetAncestor(c.window, GA_ROOT), c.root);
  }
  EXPECT_EQ(GetAncestor(main, GA_PARENT), GetDesktopWindow());
  EXPECT_EQ(GetWindowLongPtrA(popup, GWLP_HWNDPARENT), reinterpret_cast<LONG_PTR>(main));
  EXPECT_TRUE(IsChild(main, child));
  EXPECT_FALSE(IsChild(main, popup)) << "owned is not child";
  EXPECT_FALSE(IsChild(GetDesktopWindow(), main));
}

// Children sit in creation order, with the first created at the top of the z-order. HWND_TOP and
// HWND_BOTTOM move third to the front and back again. Placing first after second gives the order
// second, first, third.
TEST_F(TreeTest, ChildrenKeepCreationOrderAndTopLevelWindowsComeOnTop) {
  HWND dialog = Make("dialog", WS_POPUP, 0, 0, 400, 400);
  HWND first = Make("first", WS_CHILD, 0, 0, 10, 10, dialog, 1);
  HWND second = Make("second", WS_CHILD, 0, 0, 10, 10, dialog, 2);
  HWND third = Make("third", WS_CHILD, 0, 0, 10, 10, dialog, 3);
  EXPECT_EQ(GetWindow(dialog, GW_CHILD), first);
  EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
  EXPECT_EQ(GetWindow(third, GW_HWNDPREV), second);
  EXPECT_EQ(GetWindow(second, GW_HWNDLAST), third);
  SetWindowPos(third, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(dialog, GW_CHILD), third);
  SetWindowPos(third, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(dialog, GW_CHILD), first);
  SetWindowPos(first, second, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(dialog, GW_CHILD), second);
  EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), first);

  HWND newer = Make("newer", WS_POPUP, 0, 0, 10, 10);
  // A newly created top-level window goes above the earlier ones.
  EXPECT_EQ(GetTopWindow(nullptr), newer);
  HWND topmost = Make("topmost", WS_POPUP, 0, 0, 10, 10, nullptr, 0, WS_EX_TOPMOST);
  HWND newest = Make("newest", WS_POPUP, 0, 0, 10, 10);
  // A topmost window stays above a plain window created after it, and that newer window goes
  // directly below it.
  EXPECT_EQ(GetTopWindow(nullptr), topmost) << "topmost windows stay above";
  EXPECT_EQ(GetWindow(topmost, GW_HWNDNEXT), newest);
}

TEST_F(TreeTest, OwnedWindowsStayAboveTheirOwner) {
  HWND owner = Make("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300);
  HWND page = Make("page", WS_POPUP | WS_VISIBLE, 10, 10, 100, 100, owner);
  HWND other = Make("other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300);
  EXPECT_EQ(GetTopWindow(nullptr), other);
  // Activating the owner also brings its owned pop-up, which lands directly above it.
  SetActiveWindow(owner);
  EXPECT_EQ(GetTopWindow(nullptr), page);
  EXPECT_EQ(GetWindow(page, GW_HWNDNEXT), owner);
  // Even when sent to the bottom, the owned pop-up is kept above its owner in the top-level order.
  SetWindowPos(page, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  std::vector<HWND> order;
  for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) order.push_back(h);
  auto at = [&](HWND h) { return std::find(order.begin(), order.end(), h) - order.begin(); };
  EXPECT_LT(at(page), at(owner));
}

TEST_F(TreeTest, SearchesAndEnumerations) {
  HWND dialog = Make("Setup", WS_POPUP | WS_VISIBLE, 0, 0, 400, 400);
  HWND a = Make("a", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, dialog, 10);
  HWND a1 = Make("a1", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, a, 11);
  HWND b = Make("b", WS_CHILD | WS_VISIBLE, 100, 0, 100, 100, dialog, 0xFFFF);
  EXPECT_EQ(GetDlgItem(dialog, 10), a);
  EXPECT_EQ(GetDlgItem(dialog, 11), nullptr) << "only direct children";
  // The id was given as 0xFFFF, and -1 as an int finds it.
  EXPECT_EQ(GetDlgItem(dialog, -1), b) << "-1 and 0xFFFF are the same id";
  EXPECT_EQ(GetDlgCtrlID(a1), 11);
  // Titles are matched without regard to case, so "setup" finds "Setup".
  EXPECT_EQ(FindWindowA(kTestClass, "setup"), dialog);
  EXPECT_EQ(FindWindowA(nullptr, "Setup"), dialog);
  EXPECT_EQ(FindWindowA("OtherClass", nullptr), nullptr);

  std::vector<HWND> seen;
  EnumChildWindows(
      dialog,
      [](HWND h, LPARAM p) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&seen));
  // The enumeration is depth first: a, then a's child a1, then b.
  EXPECT_EQ(seen, (std::vector<HWND>{a, a1, b})) << "parents before their children";
  seen.clear();
  EXPECT_FALSE(EnumChildWindows(
      dialog,
      [](HWND h, LPARAM p) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&seen)));
  // A callback returning FALSE stops the enumeration after the first window, and EnumChildWindows
  // then returns FALSE.
  EXPECT_EQ(seen.size(), 1u);

  // The dialog is a borderless pop-up at 0,0, so screen and client coordinates agree. (20,20) is
  // in a1, (150,20) is in b, (300,300) is only in the dialog, and (700,500) is outside every
  // window.
  EXPECT_EQ(WindowFromPoint(POINT{20, 20}), a1);
  EXPECT_EQ(WindowFromPoint(POINT{150, 20}), b);
  EXPECT_EQ(WindowFromPoint(POINT{300, 300}), dialog);
  EXPECT_EQ(WindowFromPoint(POINT{700, 500}), nullptr);
  EnableWindow(a1, FALSE);
  EXPECT_EQ(WindowFromPoint(POINT{20, 20}), a) << "a disabled child is passed over";
  // ChildWindowFromPoint looks one level down only, so it returns a rather than a1. Over no child
  // it returns the parent itself.
  EXPECT_EQ(ChildWindowFromPoint(dialog, POINT{20, 20}), a);
  EXPECT_EQ(ChildWindowFromPoint(dialog, POINT{300, 300}), dialog);
}

TEST_F(TreeTest, SetParentMovesAWindowBetweenParentsAndTheDesktop) {
  HWND one = Make("one", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
  HWND two = Make("two", WS_POPUP | WS_VISIBLE, 400, 0, 300, 300);
  HWND child = Make("child", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, one, 1);
  // SetParent returns the old parent. The child keeps its client-relative position 10,10, so
  // inside two at x 400 it lands at screen x 410.
  EXPECT_EQ(SetParent(child, two), one);
  EXPECT_TRUE(IsChild(two, child));
  RECT r;
  GetWindowRect(child, &r);
  EXPECT_EQ(r.left, 410);
  EXPECT_EQ(SetParent(two, child), nullptr) << "a window cannot go inside its own child";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

class WindowDataTest : public WindowTest {};

// The class gives 16 extra bytes. A LONG needs offset + 4 <= 16, so 0 and 12 are valid while 13,
// 16 and -100 fail with ERROR_INVALID_INDEX. A pointer needs offset + 8 <= 16, so 12 fails for it.
TEST_F(WindowDataTest, LongValuesAndExtraBytes) {
  HWND h = Make("w", WS_POPUP, 0, 0, 10, 10, nullptr, 0, WS_EX_TOOLWINDOW);
  const struct {
    const char* what;
    int index;
    LONG value;
  } cases[] = {
      {"user data", GWLP_USERDATA, 0x1234},
      {"first extra long", 0, -5},
      {"last extra long", 12, 77},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetWindowLongA(h, c.index, c.value);
    EXPECT_EQ(GetWindowLongA(h, c.index), c.value);
  }
  // The 8-byte value fills extra bytes 8..15. Reading little-endian, the LONG at 8 is the low half
  // 0x55667788 and the WORD at 8 is 0x7788.
  SetWindowLongPtrA(h, 8, static_cast<LONG_PTR>(0x1122334455667788LL));
  EXPECT_EQ(GetWindowLongPtrA(h, 8), static_cast<LONG_PTR>(0x1122334455667788LL));
  EXPECT_EQ(GetWindowLongA(h, 8), static_cast<LONG>(0x55667788));
  EXPECT_EQ(GetWindowWord(h, 8), 0x7788);
  for (int bad : {13, 16, -100}) {
    SetLastError(0);
    EXPECT_EQ(GetWindowLongA(h, bad), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX)) << bad;
  }
  EXPECT_EQ(GetWindowLongPtrA(h, 12), 0) << "a pointer does not fit at the last four bytes";
  EXPECT_EQ(GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, WS_EX_TOOLWINDOW);
}

TEST_F(WindowDataTest, DialogValuesLiveInTheExtraBytes) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  // DLGWINDOWEXTRA extra bytes hold the dialog slots read and written below.
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.lpszClassName = "QuendelDialogLike";
  ASSERT_TRUE(RegisterClassA(&wc));
  HWND h = CreateWindowExA(0, "QuendelDialogLike", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  SetWindowLongPtrA(h, DWLP_MSGRESULT, -2);
  SetWindowLongPtrA(h, DWLP_DLGPROC, 0x5000);
  SetWindowLongPtrA(h, DWLP_USER, 0x6000);
  EXPECT_EQ(GetWindowLongPtrA(h, DWLP_MSGRESULT), -2);
  EXPECT_EQ(GetWindowLongPtrA(h, DWLP_DLGPROC), 0x5000);
  EXPECT_EQ(GetWindowLongPtrA(h, DWLP_USER), 0x6000);
  // DWL_MSGRESULT reads the same slot as DWLP_MSGRESULT, so it sees the -2 stored there.
  EXPECT_EQ(GetWindowLongA(h, DWL_MSGRESULT), -2);
}

// The previous procedure is kept in GWLP_USERDATA. WM_USER + 1 is answered here, and every other
// message goes on to the previous procedure through CallWindowProcA.
LRESULT CALLBACK Subclass(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER + 1) return 42;
  auto old = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(h, GWLP_USERDATA));
  return CallWindowProcA(old, h, m, w, l);
}

TEST_F(WindowDataTest, SubclassingThroughTheWindowProcedure) {
  HWND h = Make("w", WS_POPUP, 0, 0, 10, 10);
  // Replacing the procedure returns the previous one, which is LoggingProc for this class.
  LONG_PTR old = SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Subclass));
  EXPECT_EQ(old, reinterpret_cast<LONG_PTR>(&LoggingProc));
  // The old procedure is stored before any message is sent, because Subclass reads it for every
  // message it forwards.
  SetWindowLongPtrA(h, GWLP_USERDATA, old);
  EXPECT_EQ(SendMessageA(h, WM_USER + 1, 0, 0), 42);
  Log().clear();
  SendMessageA(h, WM_USER + 2, 0, 0);
  EXPECT_EQ(Sequence({WM_USER + 2}), (Strings{"w:WM_USER+n"})) << "the rest reaches the old procedure";
  EXPECT_EQ(GetWindowLongA(h, GWL_WNDPROC), 0) << "a pointer does not fit in 32 bits";
}

// Changing the style sends exactly two messages, WM_STYLECHANGING before WM_STYLECHANGED, and
// nothing else reaches the window.
TEST_F(WindowDataTest, StyleChangesAreAnnounced) {
  HWND h = Make("w", WS_POPUP, 0, 0, 10, 10);
  Log().clear();
  SetWindowLongA(h, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_BORDER));
  ASSERT_EQ(Log().size(), 2u);
  EXPECT_EQ(Log()[0].message, static_cast<UINT>(WM_STYLECHANGING));
  EXPECT_EQ(Log()[1].message, static_cast<UINT>(WM_STYLECHANGED));
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)) & WS_BORDER, static_cast<DWORD>(WS_BORDER));
}

TEST_F(WindowDataTest, TextIsCutToTheBuffer) {
  HWND h = Make("Initial", WS_POPUP, 0, 0, 10, 10);
  char buffer[16];
  // The initial text is the window name Make passed, 7 characters plus the terminator in a 16-byte
  // buffer.
  EXPECT_EQ(GetWindowTextA(h, buffer, sizeof buffer), 7);
  EXPECT_STREQ(buffer, "Initial");
  ASSERT_TRUE(SetWindowTextA(h, "VARNOK Setup"));
  // The count excludes the terminator. A buffer of 7 holds 6 characters plus the terminator, and a
  // buffer of 1 holds only the terminator, so the count is 0.
  const struct {
    int size;
    int copied;
    const char* text;
  } cases[] = {{16, 12, "VARNOK Setup"}, {7, 6, "VARNOK"}, {1, 0, ""}};
  for (const auto& c : cases) {
    // The buffer is filled with 'x' first so that a missing terminator would make the string
    // comparison fail.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(GetWindowTextA(h, buffer, c.size), c.copied);
    EXPECT_STREQ(buffer, c.text);
  }
  EXPECT_EQ(GetWindowTextLengthA(h), 12);
  // A zero-size buffer copies nothing and returns 0.
  EXPECT_EQ(GetWindowTextA(h, buffer, 0), 0);
}

TEST_F(WindowDataTest, BeepsAreRecorded) {
  platform::ClearRecordedBeeps();
  MessageBeep(MB_ICONEXCLAMATION);
  // 0xFFFFFFFF is a valid argument, and the beeps come back in the order they were made.
  MessageBeep(0xFFFFFFFF);
  EXPECT_EQ(platform::RecordedBeeps(), (std::vector<UINT>{MB_ICONEXCLAMATION, 0xFFFFFFFF}));
}

}  // namespace
}  // namespace quendel_test
