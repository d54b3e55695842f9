// Dialog templates as Windows lays them out, parsed field by field.
#include <gtest/gtest.h>

#include "platform/user/dialog_manager.h"
#include "platform/user/dialog_template.h"
#include "tests/platform/user/ui_test_support.h"

namespace quendel_test {
namespace {

using platform::DialogTemplate;
using platform::ParseDialogTemplate;

// One dialog in either layout: a predefined class by ordinal, a named class with an id above 16
// bits and an extended style, and a static whose title is an ordinal instead of text.
TemplateBuilder Sample(bool extended) {
  TemplateBuilder b(WS_POPUP | WS_CAPTION | DS_MODALFRAME, 10, 20, 280, 154, "Sample", extended);
  // Weight and italic are nonzero only in the extended layout, whose font fields include them.
  b.Font(8, "MS Sans Serif", extended ? FW_BOLD : 0, extended ? 1 : 0)
      .Item(Ordinal(kButton), "OK", 1, BS_DEFPUSHBUTTON | WS_TABSTOP, 136, 7, 50, 14)
      .Item(Named("MyClass"), "custom", 70000, 0, 1, 2, 3, 4, WS_EX_CLIENTEDGE)
      .ImageItem(Ordinal(kStatic), 134, 5, SS_ICON, 15, 10, 0, 0);
  return b;
}

TEST(DialogTemplate, ParsesBothLayouts) {
  for (bool extended : {false, true}) {
    SCOPED_TRACE(extended ? "DLGTEMPLATEEX" : "DLGTEMPLATE");
    std::vector<BYTE> bytes = Sample(extended).Bytes();
    DialogTemplate t;
    std::string error;
    ASSERT_TRUE(ParseDialogTemplate(bytes.data(), bytes.size(), &t, &error)) << error;
    EXPECT_EQ(t.extended, extended);
    // DS_SETFONT is expected though Sample's style omits it, following from the Font call.
    EXPECT_EQ(t.style, static_cast<DWORD>(WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT));
    EXPECT_EQ(t.x, 10);
    EXPECT_EQ(t.y, 20);
    EXPECT_EQ(t.cx, 280);
    EXPECT_EQ(t.cy, 154);
    EXPECT_EQ(t.title, "Sample");
    EXPECT_FALSE(t.menu.present);
    EXPECT_FALSE(t.className.present);
    EXPECT_TRUE(t.hasFont);
    EXPECT_EQ(t.pointSize, 8);
    EXPECT_EQ(t.faceName, "MS Sans Serif");
    // The plain layout yields 0 for weight and italic.
    EXPECT_EQ(t.weight, extended ? FW_BOLD : 0);
    EXPECT_EQ(t.italic, extended ? 1 : 0);
    ASSERT_EQ(t.items.size(), 3u);

    EXPECT_TRUE(t.items[0].className.isOrdinal);
    EXPECT_EQ(t.items[0].className.ordinal, kButton);
    // The ordinal maps to the class name used to create the control.
    EXPECT_STREQ(platform::PredefinedClassName(t.items[0].className.ordinal), "Button");
    EXPECT_EQ(t.items[0].title.text, "OK");
    EXPECT_EQ(t.items[0].id, 1u);
    EXPECT_EQ(t.items[0].style & BS_TYPEMASK, static_cast<DWORD>(BS_DEFPUSHBUTTON));
    EXPECT_EQ(t.items[0].x, 136);
    EXPECT_EQ(t.items[0].cy, 14);

    EXPECT_FALSE(t.items[1].className.isOrdinal);
    EXPECT_EQ(t.items[1].className.text, "MyClass");
    EXPECT_EQ(t.items[1].exStyle, static_cast<DWORD>(WS_EX_CLIENTEDGE));
    // Ids are 16 bits in DLGTEMPLATE, 32 bits in DLGTEMPLATEEX.
    EXPECT_EQ(t.items[1].id, extended ? 70000u : 70000u & 0xFFFF);

    EXPECT_TRUE(t.items[2].title.isOrdinal);
    // An image item's title is kept as an ordinal, 134, not text.
    EXPECT_EQ(t.items[2].title.ordinal, 134);
  }
}

TEST(DialogTemplate, PredefinedClassOrdinals) {
  const struct {
    WORD ordinal;
    const char* name;
  } cases[] = {{0x80, "Button"}, {0x81, "Edit"},     {0x82, "Static"}, {0x83, "ListBox"},
               {0x84, "ScrollBar"}, {0x85, "ComboBox"}, {0x86, ""},       {0x7F, ""}};
  for (const auto& c : cases) EXPECT_STREQ(platform::PredefinedClassName(c.ordinal), c.name) << c.ordinal;
}

TEST(DialogTemplate, TruncatedTemplatesAreRejectedAtEveryCut) {
  for (bool extended : {false, true}) {
    std::vector<BYTE> bytes = Sample(extended).Bytes();
    // The last item's creation-data word is the last byte that matters.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
      DialogTemplate t;
      std::string error;
      EXPECT_FALSE(ParseDialogTemplate(bytes.data(), cut, &t, &error)) << "cut at " << cut;
      EXPECT_FALSE(error.empty());
    }
  }
}

TEST(DialogTemplate, MalformedContentIsRejected) {
  std::vector<BYTE> unknownClass = TemplateBuilder(WS_POPUP, 0, 0, 10, 10, "x")
                                       .Item(Ordinal(0x99), "?", 1, 0, 0, 0, 1, 1)
                                       .Bytes();
  DialogTemplate t;
  EXPECT_FALSE(ParseDialogTemplate(unknownClass.data(), unknownClass.size(), &t));
  // Null data with a nonzero size is rejected; these calls also show the error argument can be
  // omitted.
  EXPECT_FALSE(ParseDialogTemplate(nullptr, 100, &t));
}

TEST(DialogUnits, ConvertWithTheDialogFontsBaseUnits) {
  const struct {
    int units, base, divisor, pixels;
  } cases[] = {
      {280, 6, 4, 420}, {154, 13, 8, 250}, {136, 6, 4, 204}, {7, 13, 8, 11},  {50, 6, 4, 75},
      {14, 13, 8, 23},  {1, 13, 8, 2},     {0, 6, 4, 0},     {-8, 13, 8, -13}, {3, 6, 4, 5},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::DialogUnitsToPixels(c.units, c.base, c.divisor), c.pixels) << c.units << "*" << c.base;
}

}  // namespace
}  // namespace quendel_test
