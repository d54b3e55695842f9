// What the window-system tests of dialogs and controls share: a fresh headless machine,
// a clean window system for every test, dialog templates built in memory and a message
// pump that goes through the dialog manager.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/resource.h"
#include "platform/user/dialog.h"
#include "platform/user/user.h"

namespace quendel_test {

// Every test starts and ends without windows, timers, queued messages or dialog colours.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// The class of a template item: a predefined ordinal (0x0080 button ... 0x0085 combo
// box) or a class name.
struct ItemClass {
  WORD ordinal = 0;
  std::string name;
};
inline ItemClass Ordinal(WORD o) { return ItemClass{o, {}}; }
inline ItemClass Named(const std::string& n) { return ItemClass{0, n}; }
constexpr WORD kButton = 0x0080, kEdit = 0x0081, kStatic = 0x0082, kListBox = 0x0083, kScrollBar = 0x0084,
               kComboBox = 0x0085;

// Writes DLGTEMPLATE or DLGTEMPLATEEX bytes as Windows lays them out.
class TemplateBuilder {
 public:
  TemplateBuilder(DWORD style, short x, short y, short cx, short cy, const std::string& title,
                  bool extended = false, DWORD exStyle = 0);
  TemplateBuilder& Font(WORD pointSize, const std::string& face, WORD weight = 0, BYTE italic = 0);
  TemplateBuilder& Class(const std::string& name);
  TemplateBuilder& Item(ItemClass cls, const std::string& title, DWORD id, DWORD style, short x, short y,
                        short cx, short cy, DWORD exStyle = 0);
  // An item whose title is an ordinal (the resource id of an icon or bitmap).
  TemplateBuilder& ImageItem(ItemClass cls, WORD resource, DWORD id, DWORD style, short x, short y, short cx,
                             short cy);
  std::vector<BYTE> Bytes() const;
  // The bytes in DWORD-aligned storage that lives as long as the builder.
  LPCDLGTEMPLATEA Get();

 private:
  struct ItemData {
    ItemClass cls;
    std::string title;
    int titleOrdinal = -1;
    DWORD id, style, exStyle;
    short x, y, cx, cy;
  };
  DWORD style_, exStyle_;
  short x_, y_, cx_, cy_;
  std::string title_, className_, face_;
  WORD pointSize_ = 0, weight_ = 0;
  BYTE italic_ = 0;
  bool extended_;
  std::vector<ItemData> items_;
  std::vector<DWORD> storage_;
};

// Handles every queued message; keyboard input goes through IsDialogMessageA of
// `dialog` when one is given.
void Pump(HWND dialog = nullptr);

// The left mouse button pressed or released at a point in hwnd's client area, routed
// as real input is, then everything queued handled. Click is a press and a release.
void Mouse(HWND hwnd, int x, int y, bool down);
void Click(HWND hwnd, int x, int y);
void DoubleClick(HWND hwnd, int x, int y);

// A dialog procedure that records what its dialog is told, for order checks.
// The owner-draw records the messages point at are copied, as they live only as long as
// the message.
struct Recorded {
  HWND hwnd;
  UINT msg;
  WPARAM wp;
  LPARAM lp;
  DRAWITEMSTRUCT draw{};
  DELETEITEMSTRUCT deleted{};
};
void Record(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
std::vector<Recorded>& Recording();
// Records every message; answers WM_INITDIALOG with the value of InitAnswer().
INT_PTR CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
INT_PTR& InitAnswer();
// The WM_COMMAND notifications recorded, as (id, code) pairs; how many had this id and
// code; the owner-draw records, in order.
std::vector<std::pair<int, int>> Commands();
int CountCommands(int id, int code);
std::vector<DRAWITEMSTRUCT> Draws();

// A top-level window of a plain class that records the messages its children send it.
HWND CreateParentWindow(int width = 400, int height = 300);

// The colour of a screen pixel after everything pending was painted and presented.
COLORREF ScreenPixel(int x, int y);

}  // namespace quendel_test
