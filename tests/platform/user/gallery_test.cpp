// Images from resources (bitmaps of every depth, icons with masks, the system icons and
// cursors) and the gallery: a dialog with every kind of control, shown headless with a
// screenshot kept as a test artefact, and shown on a real X display when Xvfb is there.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "platform/display/screen.h"
#include "platform/kernel/machine.h"
#include "platform/user/dib_resource.h"
#include "tests/platform/user/gallery.h"
#include "tests/platform/user/gallery_proc.h"
#include "tests/platform/user/ui_test_support.h"
#include "tests/platform/user/x11_compare.h"

// posix_spawn is passed the process environment through this; the standard headers need not
// declare environ.
extern char** environ;

namespace quendel_test {
namespace {

HMODULE Module() { return GetModuleHandleA(nullptr); }

// Reads one pixel by selecting the bitmap into a memory DC. The old object goes back before
// DeleteDC, so the bitmap is no longer selected and the caller can delete it.
COLORREF BitmapPixel(HBITMAP bitmap, int x, int y) {
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, bitmap);
  COLORREF c = GetPixel(memory, x, y);
  SelectObject(memory, old);
  DeleteDC(memory);
  return c;
}

// Draws the icon at (4,4) over a teal field and hands back the picture.
HBITMAP DrawOverTeal(HICON icon, UINT flags = DI_NORMAL) {
  HDC screen = GetDC(nullptr);
  // Compatible with the screen, so the canvas has the screen's pixel format. DrawIconEx with width
  // and height 0 draws at the icon's own size, so a 32-pixel icon covers 4..35 and (2,2) stays
  // teal.
  HBITMAP canvas = CreateCompatibleBitmap(screen, 40, 40);
  ReleaseDC(nullptr, screen);
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, canvas);
  HBRUSH teal = CreateSolidBrush(RGB(0, 128, 128));
  RECT all{0, 0, 40, 40};
  FillRect(memory, &all, teal);
  DeleteObject(teal);
  EXPECT_TRUE(DrawIconEx(memory, 4, 4, icon, 0, 0, 0, nullptr, flags));
  SelectObject(memory, old);
  DeleteDC(memory);
  return canvas;
}

struct PixelCase {
  int x, y;
  COLORREF color;
};

class ImagesTest : public UiTest {};

TEST_F(ImagesTest, BitmapsOfEveryDepthLoadWithTheirPixels) {
  const COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0), blue = RGB(0, 0, 255), yellow = RGB(255, 255, 0),
                 navy = RGB(0, 0, 128), teal = RGB(0, 128, 128), white = RGB(255, 255, 255), black = RGB(0, 0, 0);
  const struct {
    int id;
    COLORREF topLeft, topRight, bottomLeft, bottomRight;
  } cases[] = {{IDB_PATTERN4, red, green, blue, yellow},
               {IDB_PATTERN8, navy, teal, white, black},
               {IDB_PATTERN24, yellow, blue, red, white}};
  for (const auto& c : cases) {
    HBITMAP bitmap = LoadBitmapA(Module(), MAKEINTRESOURCEA(c.id));
    ASSERT_NE(bitmap, nullptr) << c.id;
    BITMAP bm{};
    ASSERT_TRUE(GetObjectA(bitmap, sizeof bm, &bm));
    EXPECT_EQ(bm.bmWidth, 8);
    EXPECT_EQ(bm.bmHeight, 4);
    HDC screen = GetDC(nullptr);
    // A loaded bitmap takes the screen's depth, whatever depth the resource has.
    EXPECT_EQ(bm.bmBitsPixel, GetDeviceCaps(screen, BITSPIXEL)) << "a bitmap of the screen's format";
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(BitmapPixel(bitmap, 0, 0), c.topLeft) << c.id;
    EXPECT_EQ(BitmapPixel(bitmap, 7, 0), c.topRight) << c.id;
    EXPECT_EQ(BitmapPixel(bitmap, 0, 3), c.bottomLeft) << c.id;
    EXPECT_EQ(BitmapPixel(bitmap, 7, 3), c.bottomRight) << c.id;
    DeleteObject(bitmap);
  }
  HANDLE image = LoadImageA(Module(), MAKEINTRESOURCEA(IDB_PICTURE), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR);
  ASSERT_NE(image, nullptr);
  DeleteObject(image);
  EXPECT_EQ(LoadBitmapA(Module(), MAKEINTRESOURCEA(999)), nullptr);
  // A file name with LR_LOADFROMFILE answers nullptr here.
  EXPECT_EQ(LoadImageA(Module(), "picture.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
}

TEST_F(ImagesTest, ModuleIconTakesThe32PixelImageAndDrawsThroughItsMask) {
  HICON icon = LoadIconA(Module(), MAKEINTRESOURCEA(IDI_GALLERY));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(LoadIconA(Module(), MAKEINTRESOURCEA(IDI_GALLERY)), icon) << "icons are shared";
  ICONINFO info{};
  // GetIconInfo hands back new bitmaps, which are deleted straight after the size is read.
  ASSERT_TRUE(GetIconInfo(icon, &info));
  BITMAP bm{};
  GetObjectA(info.hbmColor, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 32);
  EXPECT_EQ(bm.bmHeight, 32);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);

  HBITMAP canvas = DrawOverTeal(icon);
  // Every point is offset by 4 because DrawOverTeal draws at (4,4). (4+31, 4+31) is the icon's
  // last pixel, and it is transparent.
  const PixelCase pixels[] = {{4 + 16, 4 + 16, RGB(255, 255, 0)},  // the yellow disc
                              {4 + 16, 4 + 1, RGB(0, 0, 128)},     // its ring
                              {4, 4, RGB(0, 128, 128)},            // a transparent corner
                              {4 + 31, 4 + 31, RGB(0, 128, 128)},
                              {2, 2, RGB(0, 128, 128)}};           // outside the icon
  for (const PixelCase& p : pixels) EXPECT_EQ(BitmapPixel(canvas, p.x, p.y), p.color) << p.x << "," << p.y;
  DeleteObject(canvas);

  // The mask alone: black where the icon is, the background stays white... as Windows
  // draws DI_MASK with SRCCOPY.
  canvas = DrawOverTeal(icon, DI_MASK);
  EXPECT_EQ(BitmapPixel(canvas, 4 + 16, 4 + 16), RGB(0, 0, 0));
  EXPECT_EQ(BitmapPixel(canvas, 4, 4), RGB(255, 255, 255));
  DeleteObject(canvas);

  EXPECT_EQ(LoadIconA(Module(), MAKEINTRESOURCEA(999)), nullptr);
}

TEST_F(ImagesTest, SystemIconsAreSharedAndDrawnInTheWindows95Style) {
  const COLORREF teal = RGB(0, 128, 128);
  const struct {
    LPCSTR id;
    std::vector<PixelCase> pixels;  // in icon coordinates
  } cases[] = {
      {IDI_APPLICATION, {{10, 6, RGB(0, 0, 128)}, {10, 15, RGB(255, 255, 255)}, {2, 15, RGB(0, 0, 0)}, {0, 0, teal}}},
      {IDI_HAND, {{16, 4, RGB(255, 0, 0)}, {16, 16, RGB(255, 255, 255)}, {0, 0, teal}}},
      {IDI_QUESTION, {{4, 13, RGB(255, 255, 255)}, {14, 6, RGB(0, 0, 255)}, {31, 31, teal}}},
      {IDI_EXCLAMATION, {{16, 22, RGB(255, 255, 0)}, {15, 12, RGB(0, 0, 0)}, {0, 0, teal}}},
      {IDI_ASTERISK, {{4, 13, RGB(255, 255, 255)}, {15, 6, RGB(0, 0, 255)}, {31, 0, teal}}},
      {IDI_WINLOGO, {{8, 8, RGB(255, 0, 0)}, {20, 8, RGB(0, 255, 0)}, {8, 20, RGB(0, 0, 255)}, {20, 20, RGB(255, 255, 0)}}},
  };
  std::vector<HICON> seen;
  // Each system icon is shared: loading it twice gives the same handle, and that handle differs
  // from every icon loaded before it.
  for (const auto& c : cases) {
    HICON icon = LoadIconA(nullptr, c.id);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIconA(nullptr, c.id), icon);
    for (HICON other : seen) EXPECT_NE(other, icon);
    seen.push_back(icon);
    HBITMAP canvas = DrawOverTeal(icon);
    for (const PixelCase& p : c.pixels)
      EXPECT_EQ(BitmapPixel(canvas, 4 + p.x, 4 + p.y), p.color)
          << reinterpret_cast<ULONG_PTR>(c.id) << " at " << p.x << "," << p.y;
    DeleteObject(canvas);
    EXPECT_TRUE(DestroyIcon(icon));
    // DestroyIcon on a shared icon answers TRUE yet leaves it drawable.
    EXPECT_TRUE(DrawIcon(GetDC(nullptr), 0, 0, icon)) << "a shared icon outlives DestroyIcon";
  }
  EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(1)), nullptr);

  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
  ASSERT_NE(arrow, nullptr);
  ASSERT_NE(wait, nullptr);
  EXPECT_NE(arrow, wait);
  EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), arrow);
  SetCursor(wait);
  // SetCursor answers the cursor it replaces.
  EXPECT_EQ(SetCursor(arrow), wait);

  // An icon of one's own is freed by DestroyIcon.
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(seen[0], &info));
  // seen[0] is IDI_APPLICATION, so the copy must show its navy pixel at (10,6). CreateIconIndirect
  // copies the bitmaps, so the ones from GetIconInfo are deleted at once.
  info.fIcon = TRUE;
  HICON copy = CreateIconIndirect(&info);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  ASSERT_NE(copy, nullptr);
  HBITMAP canvas = DrawOverTeal(copy);
  EXPECT_EQ(BitmapPixel(canvas, 4 + 10, 4 + 6), RGB(0, 0, 128));
  DeleteObject(canvas);
  EXPECT_TRUE(DestroyIcon(copy));
  HDC screen = GetDC(nullptr);
  // After DestroyIcon the copy's handle is gone: drawing fails, and a second DestroyIcon answers
  // FALSE.
  EXPECT_FALSE(DrawIcon(screen, 0, 0, copy));
  ReleaseDC(nullptr, screen);
  EXPECT_FALSE(DestroyIcon(copy));
}

// A valid 4-bit DIB of 8 x 4 pixels, and what damage makes it unreadable.
std::vector<BYTE> SmallDib(int width = 8, int height = 4, WORD bits = 4, DWORD used = 0) {
  // The 40-byte header follows the BITMAPINFOHEADER layout: size at 0, width at 4, height at 8,
  // planes at 12, bit count at 14, compression at 16 (left 0) and colours used at 32.
  std::vector<BYTE> b(40, 0);
  auto put32 = [&](size_t at, DWORD v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<BYTE>(v >> (8 * i));
  };
  put32(0, 40);
  put32(4, static_cast<DWORD>(width));
  put32(8, static_cast<DWORD>(height));
  b[12] = 1;
  b[14] = static_cast<BYTE>(bits);
  put32(32, used);
  // The colour table has `used` entries or, when that is 0, 2^bits entries for depths up to 8;
  // rows are padded to 32 bits. The default 8 x 4 at 4 bits gives 16*4 = 64 table bytes plus 4
  // rows of ((8*4+31)/32)*4 = 4 bytes, 120 bytes in all. std::abs lets top-down heights size the
  // same way.
  size_t colors = bits <= 8 ? (used ? used : 1u << bits) : 0;
  b.resize(b.size() + colors * 4 + ((static_cast<size_t>(width) * bits + 31) / 32) * 4 * std::abs(height), 0x11);
  return b;
}

TEST(DibResource, DamagedBitmapsAreRejected) {
  platform::ParsedDib dib;
  std::vector<BYTE> good = SmallDib();
  ASSERT_TRUE(platform::ParseDib(good.data(), good.size(), false, &dib));
  EXPECT_EQ(dib.width, 8);
  EXPECT_EQ(dib.height, 4);
  // biClrUsed is 0 in the data, yet the parsed header reports the full 16 colours of a 4-bit
  // table.
  EXPECT_EQ(dib.Header()->biClrUsed, 16u);

  // Cuts inside the header (0, 11, 39), at its end (40), inside the table (100) and one byte short
  // of the pixels all fail.
  for (size_t cut : {size_t{0}, size_t{11}, size_t{39}, size_t{40}, size_t{100}, good.size() - 1})
    EXPECT_FALSE(platform::ParseDib(good.data(), cut, false, &dib)) << "cut at " << cut;

  const struct {
    const char* what;
    size_t offset;
    BYTE value;
  } damage[] = {{"two planes", 12, 2}, {"16 bits", 14, 16}, {"run-length encoded", 16, BI_RLE4},
                {"header too small", 0, 39}, {"zero width", 4, 0}};
  for (const auto& d : damage) {
    std::vector<BYTE> bad = good;
    bad[d.offset] = d.value;
    // A zero width needs all four bytes of the width cleared, not only its low byte.
    if (d.offset == 4) bad[5] = bad[6] = bad[7] = 0;
    EXPECT_FALSE(platform::ParseDib(bad.data(), bad.size(), false, &dib)) << d.what;
  }
  // 300 colours exceed the 256 that an 8-bit table can index.
  std::vector<BYTE> tooManyColours = SmallDib(8, 4, 8, 300);
  EXPECT_FALSE(platform::ParseDib(tooManyColours.data(), tooManyColours.size(), false, &dib));
  std::vector<BYTE> huge = SmallDib(8, 4);
  huge[6] = 0x10;  // a width of more than a million pixels
  EXPECT_FALSE(platform::ParseDib(huge.data(), huge.size(), false, &dib));
  // Icon images count image and mask in their height, bottom-up.
  std::vector<BYTE> odd = SmallDib(8, 5);
  EXPECT_FALSE(platform::ParseDib(odd.data(), odd.size(), true, &dib));
  std::vector<BYTE> topDown = SmallDib(8, -4);
  EXPECT_TRUE(platform::ParseDib(topDown.data(), topDown.size(), false, &dib));
  // A negative height, read as top-down, passes for a plain bitmap but not for an icon image.
  EXPECT_FALSE(platform::ParseDib(topDown.data(), topDown.size(), true, &dib));
}

// ---- The gallery -------------------------------------------------------------------------

std::string Artefact(const std::string& name) {
  // mkdir's result is ignored, so a directory that already exists is fine.
  std::string dir = std::string(QUENDEL_BINARY_DIR) + "/artifacts";
  mkdir(dir.c_str(), 0755);
  return dir + "/" + name;
}

// Converts a point in the control's client coordinates to the screen and reads the screen's pixel
// there.
COLORREF ControlPixel(HWND dlg, int id, int x, int y) {
  POINT p{x, y};
  ClientToScreen(GetDlgItem(dlg, id), &p);
  return ScreenPixel(p.x, p.y);
}

// On the 256-colour screen the machines have by default, and on a true-colour one.
class GalleryTest : public UiTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The depth is switched after the base setup and set back to 8 only after the base teardown,
    // so later tests see the 8-bit screen again.
    UseScreen(GetParam());
  }
  void TearDown() override {
    UiTest::TearDown();
    UseScreen(8);
  }
  static void UseScreen(int bits) {
    platform::Machine::Current().SetSetting("screen", "bits", std::to_string(bits));
    // Screen::Reset follows SetSetting so the next Screen::Instance() uses the new depth, as the
    // test's first assertion checks.
    platform::Screen::Reset();
  }
};

// Runs each gallery test twice, named "8bits" and "32bits".
INSTANTIATE_TEST_SUITE_P(Screens, GalleryTest, ::testing::Values(8, 32),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "bits"; });

TEST_P(GalleryTest, EveryControlShownHeadlessWithAScreenshot) {
  ASSERT_EQ(platform::Screen::Instance().BitsPerPixel(), GetParam());
  HWND dlg = CreateDialogParamA(Module(), MAKEINTRESOURCEA(IDD_GALLERY), nullptr, GalleryProc, 0);
  ASSERT_NE(dlg, nullptr);
  Pump(dlg);
  RECT client{};
  GetClientRect(dlg, &client);
  EXPECT_EQ(client.right, 450);
  EXPECT_EQ(client.bottom, 309);
  for (int id : {IDOK, IDC_PUSH, IDC_DISABLED, IDC_OWNER, IDC_CHECK, IDC_RADIO_ONE, IDC_RADIO_TWO, IDC_THREE_STATE,
                 IDC_LEFT_TEXT, IDC_CENTRE_TEXT, IDC_RIGHT_TEXT, IDC_DISABLED_TEXT, IDC_ICON_STATIC, IDC_PICTURE,
                 IDC_GRAY_RECT, IDC_BLACK_FRAME, IDC_ETCHED_FRAME, IDC_SUNKEN_TEXT, IDC_SINGLE_LINE, IDC_MULTI_LINE,
                 IDC_LIST, IDC_DROP_LIST, IDC_SCROLL, IDC_DROP_DOWN, IDCANCEL})
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dlg, id))) << id;

  // Images size their statics: the icon to 32 x 32, the sunken picture to 64 x 48 and
  // its edge.
  RECT r{};
  GetClientRect(GetDlgItem(dlg, IDC_ICON_STATIC), &r);
  EXPECT_EQ(r.right, 32);
  EXPECT_EQ(r.bottom, 32);
  GetWindowRect(GetDlgItem(dlg, IDC_PICTURE), &r);
  // The picture's image is 64 x 48, and the window rectangle adds one pixel of edge on each side:
  // 66 x 50.
  EXPECT_EQ(r.right - r.left, 66);
  EXPECT_EQ(r.bottom - r.top, 50);

  // The 8-bit run keeps the plain name gallery.png; the other run is named by its depth,
  // gallery-32bits.png.
  ASSERT_TRUE(platform::Screen::Instance().SaveScreenshot(
      Artefact(GetParam() == 8 ? "gallery.png" : "gallery-" + std::to_string(GetParam()) + "bits.png")));

  // Each row names a point in a control's client coordinates and its colour. List rows are 13
  // pixels high, so y = 2*13 + 1 lands in the third row: "Games", after Accessories and
  // Applications.
  const struct {
    const char* what;
    int id, x, y;
    COLORREF color;
  } pixels[] = {
      {"the picture's sun", IDC_PICTURE, 48, 12, RGB(255, 255, 0)},
      {"the picture's field", IDC_PICTURE, 2, 46, RGB(0, 255, 0)},
      {"the picture's sky", IDC_PICTURE, 2, 2, RGB(0, 255, 255)},
      {"the icon's disc", IDC_ICON_STATIC, 16, 16, RGB(255, 255, 0)},
      {"the edit's window colour", IDC_SINGLE_LINE, 2, 1, GetSysColor(COLOR_WINDOW)},
      {"the owner-drawn button", IDC_OWNER, 2, 2, RGB(0, 128, 128)},
      {"the grey rectangle", IDC_GRAY_RECT, 3, 3, GetSysColor(COLOR_BTNSHADOW)},
      {"the selected list item (Games, third when sorted)", IDC_LIST, 3, 2 * 13 + 1, GetSysColor(COLOR_HIGHLIGHT)},
      {"an item not selected", IDC_LIST, 3, 3 * 13 + 1, GetSysColor(COLOR_WINDOW)},
  };
  for (const auto& p : pixels) EXPECT_EQ(ControlPixel(dlg, p.id, p.x, p.y), p.color) << p.what;
  // The drop-down combo box's edit field shows its text.
  HWND edit = GetDlgItem(GetDlgItem(dlg, IDC_DROP_DOWN), 1001);
  ASSERT_NE(edit, nullptr);
  RECT field{};
  GetClientRect(edit, &field);
  int ink = 0;
  for (int y = 0; y < field.bottom; ++y)
    for (int x = 0; x < field.right; ++x) {
      POINT p{x, y};
      ClientToScreen(edit, &p);
      // A PixelRgb of 0 is black; more than 10 such pixels show that text was drawn.
      ink += platform::Screen::Instance().PixelRgb(p.x, p.y) == 0;
    }
  EXPECT_GT(ink, 10) << "black text in the edit field";
  // Two pixels in from the right and 30 up from the bottom, where the dialog's BTNFACE background
  // must show.
  POINT corner{client.right - 2, client.bottom - 30};
  ClientToScreen(dlg, &corner);
  EXPECT_EQ(ScreenPixel(corner.x, corner.y), GetSysColor(COLOR_BTNFACE));
}

// ---- The desktop run ---------------------------------------------------------------------

bool Executable(const char* path) { return access(path, X_OK) == 0; }

// Looks in two fixed places. An empty string means no Xvfb, and the desktop test then skips.
std::string FindXvfb() {
  for (const char* p : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"})
    if (Executable(p)) return p;
  return {};
}

// A display number nobody uses, and Xvfb started on it; -1 when it did not come up.
pid_t StartXvfb(const std::string& xvfb, int* number) {
  // Tries display numbers 71 to 199, skipping any whose socket or lock file exists.
  for (int n = 71; n < 200; ++n) {
    std::string socket = "/tmp/.X11-unix/X" + std::to_string(n), lock = "/tmp/.X" + std::to_string(n) + "-lock";
    if (access(socket.c_str(), F_OK) == 0 || access(lock.c_str(), F_OK) == 0) continue;
    std::string display = ":" + std::to_string(n);
    // A 1024x768 screen at 24 bits, with TCP off so only the local socket is used.
    const char* argv[] = {xvfb.c_str(), display.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, xvfb.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return -1;
    // Waits up to 100 x 50 ms = 5 s for the socket to appear.
    for (int i = 0; i < 100; ++i) {
      if (access(socket.c_str(), F_OK) == 0) {
        *number = n;
        return pid;
      }
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) break;  // it gave up (display taken): try the next
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // A server that never came up is stopped and reaped before the next number is tried.
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  return -1;
}

// Runs in a child process on the X display: shows the gallery in a real window and
// compares what the X server shows with the screen's picture.
TEST(GalleryDesktop, ChildShowsTheGalleryInARealWindow) {
  const char* out = std::getenv("QUENDEL_GALLERY_OUT");
  // Runs only when the parent test sets QUENDEL_GALLERY_OUT; in a normal run it skips.
  if (!out) GTEST_SKIP() << "runs as the desktop test's child process";
  // Opened first so the file exists even if an assertion stops the test. It then holds no numbers,
  // and the parent keeps its -1 and 0, which fail its checks.
  std::ofstream result(out);
  ASSERT_FALSE(platform::Screen::Instance().IsHeadless());
  HWND dlg = CreateDialogParamA(Module(), MAKEINTRESOURCEA(IDD_GALLERY), nullptr, GalleryProc, 0);
  ASSERT_NE(dlg, nullptr);
  Pump(dlg);
  platform::ProcessPendingMessages();
  RECT box{};
  GetWindowRect(dlg, &box);
  long mismatches = -1, pixels = 0;
  // Up to 40 tries, 100 ms apart (about 4 s), presenting the screen and comparing until no pixel
  // differs. mismatches starts at -1 so the loop runs at least once.
  for (int attempt = 0; attempt < 40 && mismatches != 0; ++attempt) {
    platform::PresentScreen();
    mismatches = CompareDisplayWithScreen(box.left, box.top, box.right - box.left, box.bottom - box.top, &pixels);
    if (mismatches) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  platform::Screen::Instance().SaveScreenshot(Artefact("gallery-desktop.png"));
  // Writes "mismatches pixels" on one line, which the parent reads back.
  result << mismatches << " " << pixels << "\n";
}

TEST(GalleryDesktop, RealWindowShowsTheSameDialog) {
  // Skips inside the child so the child does not spawn a child of its own.
  if (std::getenv("QUENDEL_GALLERY_OUT")) GTEST_SKIP() << "the child does not start another child";
  std::string xvfb = FindXvfb();
  if (xvfb.empty()) GTEST_SKIP() << "no Xvfb on this machine";
  int number = 0;
  pid_t server = StartXvfb(xvfb, &number);
  ASSERT_GT(server, 0) << "Xvfb did not start";

  std::string out = Artefact("gallery-desktop.txt");
  // The old result is removed so a stale file cannot pass a run whose child wrote nothing.
  std::remove(out.c_str());
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string s = *e;
    // The inherited DISPLAY and the two QUENDEL variables are dropped here and set anew below.
    // That points the child at the new Xvfb display and the result file.
    if (s.rfind("DISPLAY=", 0) == 0 || s.rfind("QUENDEL_DISPLAY=", 0) == 0 || s.rfind("QUENDEL_GALLERY_OUT=", 0) == 0)
      continue;
    env.push_back(s);
  }
  env.push_back("DISPLAY=:" + std::to_string(number));
  env.push_back("QUENDEL_DISPLAY=desktop");
  env.push_back("QUENDEL_GALLERY_OUT=" + out);
  std::vector<char*> envp;
  // envp points into the strings of env, which is not changed after this, so the pointers stay
  // valid through posix_spawn.
  for (std::string& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  char self[4096] = {};
  // readlink adds no terminator; the buffer is zeroed and one byte is held back for it.
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  // The child is this same binary, filtered to run only the child test.
  const char* argv[] = {self, "--gtest_filter=GalleryDesktop.ChildShowsTheGalleryInARealWindow", nullptr};
  pid_t child = -1;
  ASSERT_EQ(posix_spawn(&child, self, nullptr, nullptr, const_cast<char**>(argv), envp.data()), 0);
  int status = 0;
  // Polls for up to 600 x 100 ms = 60 s. A child still running after that is killed and reaped,
  // and the test fails.
  for (int i = 0; i < 600 && waitpid(child, &status, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  if (waitpid(child, &status, WNOHANG) == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    ADD_FAILURE() << "the desktop run did not end";
  }
  // Xvfb is stopped whether or not the child finished.
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);

  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  std::ifstream result(out);
  long mismatches = -1, pixels = 0;
  result >> mismatches >> pixels;
  // The compared box is the whole window rectangle, frame included, so it holds more than the 450
  // x 309 = 139,050 client pixels.
  EXPECT_GT(pixels, 450 * 309);
  EXPECT_EQ(mismatches, 0) << "the X window shows the screen's picture";
}

}  // namespace
}  // namespace quendel_test
