// Dialog statements: every control kind lands in the template with its documented
// class, default styles, text and geometry; dialog headers in both layouts.
#include <gtest/gtest.h>

#include "tests/tools/rc/dialog_reader.h"
#include "tests/tools/rc/script_fixture.h"
#include "tools/rc/compiled_resource.h"

namespace rc_test {
namespace {

constexpr uint32_t kChildVisible = 0x50000000;  // WS_CHILD | WS_VISIBLE

// One statement put alone into a dialog, and the item it must produce.
struct ControlCase {
  const char* what;
  const char* statement;
  const char16_t* window_class;
  uint32_t style;
  uint32_t ex_style;
  uint32_t id;
  const char16_t* text;
  int16_t x, y, cx, cy;
};

// Classes are ordinals: 128 button, 129 edit, 130 static, 131 list box, 132 scroll bar, 133 combo
// box. Text statements add WS_GROUP (0x20000); button statements add WS_TABSTOP (0x10000);
// EDITTEXT adds WS_TABSTOP and WS_BORDER. NOT removes a default bit. An id of -1 is stored as
// 0xFFFF. ICON uses SS_ICON (3), takes its image as the text ("#134" or an upper-cased name), and
// has size 0,0 when none is given. CONTROL adds only WS_CHILD and WS_VISIBLE to the style written,
// and "BUTTON" as a class name becomes ordinal 128.
const ControlCase kControls[] = {
    {"left text", "LTEXT \"Hi\", 10, 1, 2, 3, 4", u"#130", kChildVisible | 0x20000, 0, 10, u"Hi", 1, 2, 3, 4},
    {"right text", "RTEXT \"&Folders:\", -1, 1, 2, 3, 4", u"#130", kChildVisible | 0x20002, 0, 0xFFFF,
     u"&Folders:", 1, 2, 3, 4},
    {"centred text", "CTEXT \"c\", 11, 5, 6, 7, 8", u"#130", kChildVisible | 0x20001, 0, 11, u"c", 5, 6, 7, 8},
    {"text without group", "LTEXT \"x\", -1, 1, 2, 3, 4, NOT WS_GROUP", u"#130", kChildVisible, 0, 0xFFFF,
     u"x", 1, 2, 3, 4},
    {"push button", "PUSHBUTTON \"Cancel\", IDCANCEL, 18, 7, 50, 14", u"#128", kChildVisible | 0x10000, 0, 2,
     u"Cancel", 18, 7, 50, 14},
    {"default push button", "DEFPUSHBUTTON \"Next >\", 1020, 136, 7, 50, 14", u"#128",
     kChildVisible | 0x10001, 0, 1020, u"Next >", 136, 7, 50, 14},
    {"hidden push button", "PUSHBUTTON \"&Help\", 9, 204, 7, 50, 14, NOT WS_VISIBLE", u"#128",
     0x40010000, 0, 9, u"&Help", 204, 7, 50, 14},
    {"check box", "CHECKBOX \"&Read Only\", 1040, 1, 2, 3, 4", u"#128", kChildVisible | 0x10002, 0, 1040,
     u"&Read Only", 1, 2, 3, 4},
    {"auto check box", "AUTOCHECKBOX \"a\", 1, 1, 2, 3, 4", u"#128", kChildVisible | 0x10003, 0, 1, u"a",
     1, 2, 3, 4},
    {"radio button", "RADIOBUTTON \"r\", 1, 1, 2, 3, 4", u"#128", kChildVisible | 0x10004, 0, 1, u"r", 1, 2,
     3, 4},
    {"auto radio button starting a group", "AUTORADIOBUTTON \"Create &new group:\", 1004, 1, 2, 3, 4, WS_GROUP",
     u"#128", kChildVisible | 0x30009, 0, 1004, u"Create &new group:", 1, 2, 3, 4},
    {"group box", "GROUPBOX \"g\", 3, 1, 2, 3, 4", u"#128", kChildVisible | 0x7, 0, 3, u"g", 1, 2, 3, 4},
    {"edit", "EDITTEXT 1001, 5, 6, 7, 8", u"#129", kChildVisible | 0x810000, 0, 1001, u"", 5, 6, 7, 8},
    {"read-only multi-line edit",
     "EDITTEXT 152, 63, 75, 196, 43, ES_MULTILINE | ES_READONLY | WS_VSCROLL, WS_EX_CLIENTEDGE", u"#129",
     kChildVisible | 0xA10804, 0x200, 152, u"", 63, 75, 196, 43},
    {"list box", "LISTBOX 1007, 1, 2, 3, 4, LBS_SORT | WS_VSCROLL", u"#131", kChildVisible | 0xA00003, 0, 1007,
     u"", 1, 2, 3, 4},
    {"owner-drawn list box",
     "LISTBOX 1018, 15, 22, 121, 88, LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_SORT | LBS_NOINTEGRALHEIGHT",
     u"#131", kChildVisible | 0x800153, 0, 1018, u"", 15, 22, 121, 88},
    {"drop-down list combo box", "COMBOBOX 1137, 1, 2, 3, 4, CBS_DROPDOWNLIST | WS_VSCROLL", u"#133",
     kChildVisible | 0x210003, 0, 1137, u"", 1, 2, 3, 4},
    {"drop-down combo box", "COMBOBOX 1137, 1, 2, 3, 4, CBS_DROPDOWN | WS_VSCROLL", u"#133",
     kChildVisible | 0x210002, 0, 1137, u"", 1, 2, 3, 4},
    {"combo box of the default kind", "COMBOBOX 1137, 1, 2, 3, 4, WS_VSCROLL", u"#133", kChildVisible | 0x210001, 0,
     1137, u"", 1, 2, 3, 4},
    {"scroll bar", "SCROLLBAR 20, 1, 2, 3, 4, SBS_VERT", u"#132", kChildVisible | 0x1, 0, 20, u"", 1, 2, 3, 4},
    {"icon by number", "ICON 134, -1, 15, 10", u"#130", kChildVisible | 0x3, 0, 0xFFFF, u"#134", 15, 10, 0, 0},
    {"icon by name with size", "ICON product, 1019, 15, 116, 18, 20, SS_NOTIFY | SS_SUNKEN", u"#130",
     kChildVisible | 0x1103, 0, 1019, u"PRODUCT", 15, 116, 18, 20},
    {"etched line", "CONTROL \"\", -1, \"Static\", SS_ETCHEDHORZ, 4, 2, 272, 1", u"#130", kChildVisible | 0x10, 0,
     0xFFFF, u"", 4, 2, 272, 1},
    {"bitmap static", "CONTROL 149, 1036, \"Static\", SS_BITMAP | SS_SUNKEN | SS_RIGHTJUST | WS_BORDER, 175, 10, 93, 71",
     u"#130", kChildVisible | 0x80140E, 0, 1036, u"#149", 175, 10, 93, 71},
    {"owner-drawn button by class name in capitals",
     "CONTROL \"MINIMUM\", 1019, BUTTON, BS_OWNERDRAW | WS_TABSTOP, 13, 18, 27, 25", u"#128",
     kChildVisible | 0x1000B, 0, 1019, u"MINIMUM", 13, 18, 27, 25},
    {"control of a registered class", "CONTROL \"\", 5, \"MyGauge\", WS_BORDER, 1, 2, 3, 4, WS_EX_STATICEDGE",
     u"MyGauge", kChildVisible | 0x800000, 0x20000, 5, u"", 1, 2, 3, 4},
    {"negative coordinates", "LTEXT \"n\", 1, -5, -6, 7, 8", u"#130", kChildVisible | 0x20000, 0, 1, u"n", -5,
     -6, 7, 8},
};

class ControlTest : public ::testing::TestWithParam<ControlCase> {};

// Also requires the template to end right after the single item, with no trailing bytes.
TEST_P(ControlTest, LandsInTheTemplateAsDocumented) {
  const ControlCase& c = GetParam();
  ScriptDir dir;
  auto result = CompileOk(dir, std::string("7 DIALOG 0, 0, 100, 50\nBEGIN\n  ") + c.statement + "\nEND\n");
  ParsedDialog d = ReadDialog(Find(result, rc::kRtDialog, 7));
  ASSERT_FALSE(d.overrun);
  ASSERT_EQ(d.items.size(), 1u);
  const ParsedItem& item = d.items[0];
  EXPECT_EQ(item.window_class, c.window_class);
  EXPECT_EQ(item.style, c.style) << std::hex << item.style;
  EXPECT_EQ(item.ex_style, c.ex_style);
  EXPECT_EQ(item.id, c.id);
  EXPECT_EQ(item.text, c.text);
  EXPECT_EQ(item.x, c.x);
  EXPECT_EQ(item.y, c.y);
  EXPECT_EQ(item.cx, c.cx);
  EXPECT_EQ(item.cy, c.cy);
  EXPECT_EQ(d.end, Find(result, rc::kRtDialog, 7).size());
}

// Test names may hold only letters, digits and '_', so every other character of `what` is replaced
// by '_'.
INSTANTIATE_TEST_SUITE_P(Kinds, ControlTest, ::testing::ValuesIn(kControls),
                         [](const auto& info) {
                           std::string name;
                           for (const char* p = info.param.what; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

TEST(DialogHeader, PageTemplate) {
  ScriptDir dir;
  auto result = CompileOk(dir, R"(#define IDD_PAGE 102
IDD_PAGE DIALOG DISCARDABLE 0, 0, 280, 154
STYLE DS_MODALFRAME | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU
CAPTION "VARNOK Setup"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT "a", -1, 1, 2, 3, 4
    LTEXT "bc", -1, 1, 2, 3, 4
    EDITTEXT 1001, 1, 2, 3, 4
END
)");
  ParsedDialog d = ReadDialog(Find(result, rc::kRtDialog, 102));
  EXPECT_FALSE(d.extended);
  // 0x90C80080 is the sum of the style flags given; the font adds DS_SETFONT (0x40), making
  // 0x90C800C0.
  EXPECT_EQ(d.style, 0x90C800C0u);  // the style given, with DS_SETFONT for the font
  EXPECT_EQ(d.ex_style, 0u);
  EXPECT_EQ(d.cx, 280);
  EXPECT_EQ(d.cy, 154);
  EXPECT_EQ(d.menu, u"");
  EXPECT_EQ(d.window_class, u"");
  EXPECT_EQ(d.caption, u"VARNOK Setup");
  EXPECT_EQ(d.point_size, 8);
  EXPECT_EQ(d.typeface, u"MS Sans Serif");
  // Items with texts of odd and even lengths: each must start on a DWORD boundary.
  ASSERT_EQ(d.items.size(), 3u);
  EXPECT_EQ(d.items[1].text, u"bc");
  EXPECT_EQ(d.items[2].id, 1001u);
  EXPECT_FALSE(d.overrun);
}

// The style of an empty dialog with the given option lines.
uint32_t StyleOfDialog(const std::string& options) {
  // A dialog with no items, so only the header's style is under test.
  ScriptDir dir;
  auto result = CompileOk(dir, "1 DIALOG 0, 0, 10, 10\n" + options + "BEGIN\nEND\n");
  ParsedDialog d = ReadDialog(Find(result, rc::kRtDialog, 1));
  EXPECT_TRUE(d.items.empty());
  return d.style;
}

TEST(DialogHeader, DefaultStyleGainsCaptionBar) {
  struct Case {
    const char* options;
    uint32_t style;
  } cases[] = {
      {"", 0x80880000},                              // WS_POPUP | WS_BORDER | WS_SYSMENU
      {"CAPTION \"t\"\n", 0x80C80000},               // and WS_CAPTION for a caption
      {"STYLE WS_CHILD | DS_CONTROL\n", 0x40000400},  // a style replaces the default
      {"STYLE WS_POPUP\nEXSTYLE WS_EX_TOOLWINDOW\n", 0x80000000},
  };
  for (const Case& c : cases) EXPECT_EQ(StyleOfDialog(c.options), c.style) << c.options;
}

TEST(DialogHeader, ExtendedTemplate) {
  ScriptDir dir;
  // The fifth number after DIALOGEX is the help id. The three numbers after PUSHBUTTON's geometry
  // are a style, an ex style and a help id, and CONTROL takes its ex style and help id after the
  // geometry.
  auto result = CompileOk(dir, R"(9 DIALOGEX 10, 20, 200, 100, 77
STYLE WS_POPUP | WS_CAPTION
EXSTYLE WS_EX_CONTROLPARENT
CAPTION "Warning"
CLASS "MyDialog"
MENU 5
FONT 8, "MS Sans Serif", 700, 1, 0
BEGIN
    PUSHBUTTON "OK", 70000, 1, 2, 3, 4, WS_GROUP, WS_EX_STATICEDGE, 42
    CONTROL "t", 8, "Static", SS_LEFT, 5, 6, 7, 8, 0, 43
END
)");
  ParsedDialog d = ReadDialog(Find(result, rc::kRtDialog, 9));
  ASSERT_TRUE(d.extended);
  EXPECT_EQ(d.help_id, 77u);
  EXPECT_EQ(d.ex_style, 0x10000u);
  // WS_POPUP | WS_CAPTION, plus DS_SETFONT (0x40) for the FONT line.
  EXPECT_EQ(d.style, 0x80C00040u);
  EXPECT_EQ(d.x, 10);
  EXPECT_EQ(d.y, 20);
  EXPECT_EQ(d.menu, u"#5");
  EXPECT_EQ(d.window_class, u"MyDialog");
  EXPECT_EQ(d.caption, u"Warning");
  EXPECT_EQ(d.point_size, 8);
  EXPECT_EQ(d.weight, 700);
  EXPECT_EQ(d.italic, 1);
  EXPECT_EQ(d.charset, 0);
  EXPECT_EQ(d.typeface, u"MS Sans Serif");
  ASSERT_EQ(d.items.size(), 2u);
  EXPECT_EQ(d.items[0].id, 70000u);  // 32-bit ids in the extended layout
  // WS_CHILD | WS_VISIBLE, plus the button's default WS_TABSTOP and the WS_GROUP given.
  EXPECT_EQ(d.items[0].style, 0x50030000u);
  EXPECT_EQ(d.items[0].ex_style, 0x20000u);
  EXPECT_EQ(d.items[0].help_id, 42u);
  EXPECT_EQ(d.items[1].help_id, 43u);
  EXPECT_EQ(d.items[1].text, u"t");
  EXPECT_FALSE(d.overrun);
}

TEST(DialogHeader, StyleListsApplyLeftToRight) {
  struct Case {
    const char* style;
    uint32_t expected;
  } cases[] = {
      {"WS_POPUP | WS_VISIBLE | NOT WS_VISIBLE", 0x80000000},
      {"NOT WS_VISIBLE | WS_VISIBLE", 0x10000000},
      {"0x80000000L | (DS_MODALFRAME + 1)", 0x80000081},
      {"WS_CHILD | WS_VISIBLE & WS_VISIBLE", 0x50000000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StyleOfDialog(std::string("STYLE ") + c.style + "\n"), c.expected) << c.style;
}

}  // namespace
}  // namespace rc_test
