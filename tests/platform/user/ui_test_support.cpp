/*
 * Gives the dialog and control tests shared machinery. A global gtest environment makes a
 * temporary machine directory and sets the environment before any test runs. UiTest resets the
 * window system and dialog colours around each test. TemplateBuilder serialises a dialog template
 * into a byte vector, and Get copies it into DWORD-aligned storage for CreateDialogIndirectParamA.
 * Input helpers inject mouse events and drain the queue, while Record and RecordingProc append to
 * one process-wide vector that Commands, CountCommands and Draws filter afterwards.
 */
#include "tests/platform/user/ui_test_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstring>

#include "platform/display/screen.h"

namespace quendel_test {
namespace {

// One fresh machine for the whole test program, made before any test runs.
class UiEnvironment : public ::testing::Environment {
 public:
  // mkdtemp replaces the XXXXXX in place, so dir holds the created path. The final argument 1 lets
  // setenv overwrite any value that is already set.
  void SetUp() override {
    char dir[] = "/tmp/quendel-user-test-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    machine_ = dir;
    setenv("QUENDEL_MACHINE", dir, 1);
    // Headless, except for the child process of the desktop run, which asks for a display.
    if (!std::getenv("QUENDEL_GALLERY_OUT")) setenv("QUENDEL_DISPLAY", "headless", 1);
  }
  // Nothing is removed if SetUp failed before storing the directory. The path comes from the fixed
  // mkdtemp pattern, so single quotes are enough to quote it for the shell.
  void TearDown() override {
    if (!machine_.empty()) {
      std::string command = "rm -rf '" + machine_ + "'";
      if (std::system(command.c_str()) != 0) ADD_FAILURE() << "could not remove " << machine_;
    }
  }

 private:
  std::string machine_;
};

// Registering during static initialisation puts the environment in place before RUN_ALL_TESTS.
// gtest takes ownership of the object, and the variable exists only to force the call.
const auto* kEnvironment = ::testing::AddGlobalTestEnvironment(new UiEnvironment);

// Little-endian: the low byte comes first, so 0x1234 is written as 34 12.
void PutWord(std::vector<BYTE>& b, WORD w) {
  b.push_back(static_cast<BYTE>(w & 0xFF));
  b.push_back(static_cast<BYTE>(w >> 8));
}
void PutDword(std::vector<BYTE>& b, DWORD d) {
  PutWord(b, static_cast<WORD>(d & 0xFFFF));
  PutWord(b, static_cast<WORD>(d >> 16));
}
// Each byte is widened to one 16-bit unit with no code-page conversion, so 'A' becomes 41 00. A
// zero word terminates the string.
void PutString(std::vector<BYTE>& b, const std::string& s) {
  for (unsigned char c : s) PutWord(b, c);
  PutWord(b, 0);
}
// Padding is counted from the start of the vector. This matches the template's alignment because
// Get places byte 0 at a DWORD boundary.
void Align(std::vector<BYTE>& b) {
  while (b.size() % 4) b.push_back(0);
}

// Only child notifications, owner-draw traffic and colour queries are recorded. Every message,
// recorded or not, still gets DefWindowProcA's answer.
LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_VSCROLL:
    case WM_HSCROLL:
      Record(hwnd, msg, wp, lp);
      break;
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace

// InitAnswer is reset because a test may change what RecordingProc returns for WM_INITDIALOG.
void UiTest::SetUp() {
  platform::ResetWindowSystem();
  platform::ResetDialogColors();
  Recording().clear();
  InitAnswer() = TRUE;
}

void UiTest::TearDown() {
  platform::ResetWindowSystem();
  platform::ResetDialogColors();
}

TemplateBuilder::TemplateBuilder(DWORD style, short x, short y, short cx, short cy, const std::string& title,
                                 bool extended, DWORD exStyle)
    : style_(style), exStyle_(exStyle), x_(x), y_(y), cx_(cx), cy_(cy), title_(title), extended_(extended) {}

// DS_SETFONT is what Bytes checks before writing any font fields. Weight and italic are written
// only in the extended form.
TemplateBuilder& TemplateBuilder::Font(WORD pointSize, const std::string& face, WORD weight, BYTE italic) {
  style_ |= DS_SETFONT;
  pointSize_ = pointSize;
  face_ = face;
  weight_ = weight;
  italic_ = italic;
  return *this;
}

TemplateBuilder& TemplateBuilder::Class(const std::string& name) {
  className_ = name;
  return *this;
}

TemplateBuilder& TemplateBuilder::Item(ItemClass cls, const std::string& title, DWORD id, DWORD style, short x,
                                       short y, short cx, short cy, DWORD exStyle) {
  // WS_CHILD and WS_VISIBLE are always added to the style. A titleOrdinal of -1 makes Bytes write
  // the title as a string.
  items_.push_back(ItemData{cls, title, -1, id, static_cast<DWORD>(style | WS_CHILD | WS_VISIBLE), exStyle, x, y, cx, cy});
  return *this;
}

TemplateBuilder& TemplateBuilder::ImageItem(ItemClass cls, WORD resource, DWORD id, DWORD style, short x, short y,
                                            short cx, short cy) {
  // A non-negative titleOrdinal makes Bytes write the title as 0xFFFF followed by this resource
  // number, and the string title is left empty.
  items_.push_back(ItemData{cls, {}, resource, id, static_cast<DWORD>(style | WS_CHILD | WS_VISIBLE), 0, x, y, cx, cy});
  return *this;
}

std::vector<BYTE> TemplateBuilder::Bytes() const {
  std::vector<BYTE> b;
  if (extended_) {
    // The extended header starts with version 1, the 0xFFFF signature and a help id of 0. The
    // ex-style then comes before the style, the reverse of the plain layout.
    PutWord(b, 1);
    PutWord(b, 0xFFFF);
    PutDword(b, 0);
    PutDword(b, exStyle_);
    PutDword(b, style_);
  } else {
    PutDword(b, style_);
    PutDword(b, exStyle_);
  }
  PutWord(b, static_cast<WORD>(items_.size()));
  for (short v : {x_, y_, cx_, cy_}) PutWord(b, static_cast<WORD>(v));
  PutWord(b, 0);  // no menu
  // A zero word selects the default dialog class, while a name is written as a string.
  if (className_.empty())
    PutWord(b, 0);
  else
    PutString(b, className_);
  PutString(b, title_);
  if (style_ & DS_SETFONT) {
    PutWord(b, pointSize_);
    if (extended_) {
      PutWord(b, weight_);
      // The italic flag and the character set are single bytes, so the face name that follows
      // starts on a WORD boundary.
      b.push_back(italic_);
      b.push_back(ANSI_CHARSET);
    }
    PutString(b, face_);
  }
  for (const ItemData& item : items_) {
    // Every item must start on a DWORD boundary, whatever the length of the strings before it.
    Align(b);
    if (extended_) {
      PutDword(b, 0);
      PutDword(b, item.exStyle);
      PutDword(b, item.style);
    } else {
      PutDword(b, item.style);
      PutDword(b, item.exStyle);
    }
    for (short v : {item.x, item.y, item.cx, item.cy}) PutWord(b, static_cast<WORD>(v));
    // The control id is 32 bits in the extended form and truncated to 16 bits in the plain one.
    if (extended_)
      PutDword(b, item.id);
    else
      PutWord(b, static_cast<WORD>(item.id));
    // A zero ordinal means "use the class name", so the name string is written instead of 0xFFFF
    // and the ordinal.
    if (item.cls.ordinal) {
      PutWord(b, 0xFFFF);
      PutWord(b, item.cls.ordinal);
    } else {
      PutString(b, item.cls.name);
    }
    if (item.titleOrdinal >= 0) {
      PutWord(b, 0xFFFF);
      PutWord(b, static_cast<WORD>(item.titleOrdinal));
    } else {
      PutString(b, item.title);
    }
    PutWord(b, 0);  // no creation data
  }
  return b;
}

// The size is rounded up to whole DWORDs, so 13 bytes take 4 DWORDs and the padding stays zero.
// The pointer stays valid until the next Get or until the builder is destroyed.
LPCDLGTEMPLATEA TemplateBuilder::Get() {
  std::vector<BYTE> bytes = Bytes();
  storage_.assign((bytes.size() + 3) / 4, 0);
  std::memcpy(storage_.data(), bytes.data(), bytes.size());
  return reinterpret_cast<LPCDLGTEMPLATEA>(storage_.data());
}

void Pump(HWND dialog) {
  MSG msg;
  // The guard stops after 10000 messages, so a procedure that keeps posting cannot hang the test.
  for (int guard = 0; guard < 10000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
    // IsWindow is checked on every message because a handled message may have destroyed the
    // dialog.
    if (dialog && IsWindow(dialog) && IsDialogMessageA(dialog, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  platform::PresentScreen();
}

// An injection with no button down comes first, at the same point, and the button change follows.
// Pump then drains everything both injections queued.
void Mouse(HWND hwnd, int x, int y, bool down) {
  POINT p{x, y};
  ClientToScreen(hwnd, &p);
  platform::InjectMouse(p.x, p.y, 0, false);
  platform::InjectMouse(p.x, p.y, 1, down);
  Pump();
}

void Click(HWND hwnd, int x, int y) {
  Mouse(hwnd, x, y, true);
  Mouse(hwnd, x, y, false);
}

void DoubleClick(HWND hwnd, int x, int y) {
  Click(hwnd, x, y);
  Click(hwnd, x, y);
}

// The vector is a function-local static, built on first use and shared by every test.
// UiTest::SetUp and Create clear it.
std::vector<Recorded>& Recording() {
  static std::vector<Recorded> recorded;
  return recorded;
}

INT_PTR& InitAnswer() {
  static INT_PTR answer = TRUE;
  return answer;
}

void Record(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Recorded r{hwnd, msg, wp, lp};
  // The structures that lParam points to are copied immediately, because the pointer is only valid
  // during the message.
  if (msg == WM_DRAWITEM && lp) r.draw = *reinterpret_cast<DRAWITEMSTRUCT*>(lp);
  if (msg == WM_DELETEITEM && lp) r.deleted = *reinterpret_cast<DELETEITEMSTRUCT*>(lp);
  Recording().push_back(r);
}

INT_PTR CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Record(hwnd, msg, wp, lp);
  // Every other message is answered with FALSE, so the dialog manager's default processing still
  // runs.
  return msg == WM_INITDIALOG ? InitAnswer() : FALSE;
}

std::vector<std::pair<int, int>> Commands() {
  std::vector<std::pair<int, int>> out;
  for (const Recorded& r : Recording())
    if (r.msg == WM_COMMAND) out.emplace_back(LOWORD(r.wp), HIWORD(r.wp));
  return out;
}

int CountCommands(int id, int code) {
  int n = 0;
  for (auto [i, c] : Commands()) n += i == id && c == code;
  return n;
}

std::vector<DRAWITEMSTRUCT> Draws() {
  std::vector<DRAWITEMSTRUCT> out;
  for (const Recorded& r : Recording())
    if (r.msg == WM_DRAWITEM) out.push_back(r.draw);
  return out;
}

// The RegisterClassA result is not checked, so a call made while the class is already registered
// still goes on to create the window. The button-face brush matches the dialogs' background.
HWND CreateParentWindow(int width, int height) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = ParentProc;
  wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  wc.lpszClassName = "QuendelTestParent";
  RegisterClassA(&wc);
  return CreateWindowExA(0, "QuendelTestParent", "Parent", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 10, 10, width,
                         height, nullptr, nullptr, nullptr, nullptr);
}

// The screen pixel is 0x00RRGGBB, while COLORREF keeps red in the low byte. The bytes are
// therefore swapped through RGB: 0xFF0000 becomes RGB(255, 0, 0).
COLORREF ScreenPixel(int x, int y) {
  platform::ProcessPendingMessages();
  platform::PresentScreen();
  uint32_t rgb = platform::Screen::Instance().PixelRgb(x, y);
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

}  // namespace quendel_test
