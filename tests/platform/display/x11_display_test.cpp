// The desktop backend on a real X server (Xvfb, when installed): the framebuffer shown
// in the window, and keyboard, mouse and close requests coming back as input events.
#include <gtest/gtest.h>
// Xlib's macros (None, Bool, ...) after the test framework's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "platform/display/display_backend.h"
#include "platform/display/system_palette.h"

namespace {

using platform::InputEvent;

// An Xvfb server of our own on a free display number, stopped at the end.
class Xvfb {
 public:
  // Without the binary nothing starts, Running() is false, and the test skips. The constructor
  // tries display numbers 90 to 129 and skips any that has a lock file. If exec fails, the child
  // calls _exit(127) so it never runs the test's code.
  Xvfb() {
    if (access("/usr/bin/Xvfb", X_OK) != 0) return;
    for (int n = 90; n < 130 && pid_ <= 0; ++n) {
      std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
      if (access(lock.c_str(), F_OK) == 0) continue;
      name_ = ":" + std::to_string(n);
      pid_ = fork();
      if (pid_ == 0) {
        execl("/usr/bin/Xvfb", "Xvfb", name_.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
              static_cast<char*>(nullptr));
        _exit(127);
      }
      // Waits up to 5 s (100 tries of 50 ms) for a connection. If the child has already exited,
      // that number was in use, and pid_ is cleared so the outer loop tries the next one. A server
      // that never answers keeps pid_ positive: the search stops, Running() is false, and the
      // destructor kills it.
      for (int i = 0; i < 100 && !display_; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        display_ = XOpenDisplay(name_.c_str());
        int status = 0;
        if (!display_ && waitpid(pid_, &status, WNOHANG) == pid_) {
          pid_ = -1;  // that number was taken after all: try the next
          break;
        }
      }
    }
  }
  // The observer connection is closed before the server is stopped, and waitpid collects the
  // child.
  ~Xvfb() {
    if (display_) XCloseDisplay(display_);
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool Running() const { return display_ != nullptr; }
  const std::string& Name() const { return name_; }
  Display* Observer() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
  Display* display_ = nullptr;
};

// XQueryTree lists the root's children from bottom to top, so this returns the topmost one, or 0
// when there is none.
Window OnlyTopLevel(Display* d) {
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count);
  Window w = count ? children[count - 1] : 0;
  if (children) XFree(children);
  return w;
}

// Polls until an event arrives (or a second passes).
bool NextEvent(platform::DisplayBackend& backend, InputEvent* e) {
  for (int i = 0; i < 20; ++i)
    if (backend.PollEvent(e, 50)) return true;
  return false;
}

// Synthesizes a KeyPress using the keycode the server maps the keysym to, with the given
// modifiers. The flush sends it before the backend polls.
void SendKey(Display* d, Window w, KeySym sym, unsigned state) {
  XEvent e{};
  e.xkey.type = KeyPress;
  e.xkey.display = d;
  e.xkey.window = w;
  e.xkey.root = DefaultRootWindow(d);
  e.xkey.keycode = XKeysymToKeycode(d, sym);
  e.xkey.state = state;
  e.xkey.same_screen = True;
  XSendEvent(d, w, True, KeyPressMask, &e);
  XFlush(d);
}

TEST(X11Display, ShowsTheFramebufferAndDeliversInput) {
  Xvfb server;
  if (!server.Running()) GTEST_SKIP() << "no Xvfb on this machine";
  setenv("DISPLAY", server.Name().c_str(), 1);
  std::string error;
  auto backend = platform::CreateX11Display(200, 100, &error);
  ASSERT_NE(backend, nullptr) << error;
  EXPECT_FALSE(backend->IsHeadless());
  InputEvent ignored;
  // Drains what the new window reports first, until 100 ms pass without an event, so later checks
  // see only their own events.
  while (backend->PollEvent(&ignored, 100)) {
  }

  platform::Surface fb(200, 100, 8);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) fb.Row(y)[x] = static_cast<uint8_t>(x < 100 ? 249 : y < 50 ? 252 : 6);
  backend->Show(fb, platform::DefaultSystemPalette());

  Display* observer = server.Observer();
  Window window = OnlyTopLevel(observer);
  ASSERT_NE(window, 0u);
  // The image is read through the observer's own connection, so it shows what the window holds.
  // The masks keep the 24 colour bits.
  XImage* image = XGetImage(observer, window, 0, 0, 200, 100, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(XGetPixel(image, 10, 10) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(XGetPixel(image, 150, 10) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(XGetPixel(image, 150, 90) & 0xFFFFFF, 0x008080u);
  XDestroyImage(image);

  struct KeyCase {
    KeySym sym;
    unsigned state;
    UINT vk;
    bool alt;
    char character;  // 0: no character follows
  } keys[] = {
      {XK_F4, Mod1Mask, 0x73, true, 0}, {XK_Return, 0, 0x0D, false, '\r'}, {XK_a, 0, 'A', false, 'a'},
      {XK_7, 0, '7', false, '7'},       {XK_Left, 0, 0x25, false, 0},       {XK_Escape, 0, 0x1B, false, 0x1B},
      {XK_Delete, 0, 0x2E, false, 0}, {XK_Tab, 0, 0x09, false, '\t'},
  };
  // Every key yields KeyDown with its code and Alt flag. Keys with a character then yield a Char
  // event: 'a' reports code 'A' but character 'a'. Alt+F4 (Mod1) sets alt and yields no character.
  for (const KeyCase& k : keys) {
    SendKey(observer, window, k.sym, k.state);
    InputEvent e{};
    ASSERT_TRUE(NextEvent(*backend, &e)) << XKeysymToString(k.sym);
    EXPECT_EQ(e.kind, InputEvent::Kind::KeyDown) << XKeysymToString(k.sym);
    EXPECT_EQ(e.virtualKey, k.vk) << XKeysymToString(k.sym);
    EXPECT_EQ(e.alt, k.alt) << XKeysymToString(k.sym);
    if (k.character) {
      ASSERT_TRUE(NextEvent(*backend, &e));
      EXPECT_EQ(e.kind, InputEvent::Kind::Char) << XKeysymToString(k.sym);
      EXPECT_EQ(e.character, k.character) << XKeysymToString(k.sym);
    }
  }

  // A button press and a close request sent together must arrive in that order, as ButtonDown with
  // button 1 and its coordinates, then Close. After them nothing is pending.
  XEvent button{};
  button.xbutton.type = ButtonPress;
  button.xbutton.window = window;
  button.xbutton.x = 12;
  button.xbutton.y = 34;
  button.xbutton.button = Button1;
  XSendEvent(observer, window, True, ButtonPressMask, &button);
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = window;
  close.xclient.message_type = XInternAtom(observer, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(observer, "WM_DELETE_WINDOW", False));
  XSendEvent(observer, window, False, NoEventMask, &close);
  XFlush(observer);
  InputEvent e{};
  ASSERT_TRUE(NextEvent(*backend, &e));
  EXPECT_EQ(e.kind, InputEvent::Kind::ButtonDown);
  EXPECT_EQ(e.button, 1);
  EXPECT_EQ(e.x, 12);
  EXPECT_EQ(e.y, 34);
  ASSERT_TRUE(NextEvent(*backend, &e));
  EXPECT_EQ(e.kind, InputEvent::Kind::Close);
  EXPECT_FALSE(backend->PollEvent(&e, 0));
}

// Headless when QUENDEL_DISPLAY says so even with DISPLAY set, when DISPLAY is unset, and, with a
// "running headless" note on standard error, when DISPLAY names no server. It ends with
// QUENDEL_DISPLAY set to headless for later tests in this process.
TEST(DisplayFactory, HeadlessWhenAskedOrWhenTheDisplayCannotBeOpened) {
  setenv("QUENDEL_DISPLAY", "headless", 1);
  setenv("DISPLAY", ":0", 1);
  EXPECT_TRUE(platform::CreateDisplayBackend(64, 64)->IsHeadless());
  unsetenv("QUENDEL_DISPLAY");
  unsetenv("DISPLAY");
  EXPECT_TRUE(platform::CreateDisplayBackend(64, 64)->IsHeadless());
  setenv("DISPLAY", ":197", 1);  // nothing listens there
  testing::internal::CaptureStderr();
  EXPECT_TRUE(platform::CreateDisplayBackend(64, 64)->IsHeadless());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("running headless"), std::string::npos);
  setenv("QUENDEL_DISPLAY", "headless", 1);
}

}  // namespace
