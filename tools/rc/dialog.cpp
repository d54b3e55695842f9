/*
 * Serializes a Dialog into DLGTEMPLATE or DLGTEMPLATEEX bytes: the header, the optional font, then
 * each item on a DWORD boundary. PredefinedClass maps control class names to the ordinals that
 * templates store.
 */
#include "tools/rc/dialog.h"

namespace rc {

namespace {

// The extended layout puts the help id first and the extended style before the style.
void WriteStyles(ByteWriter& out, bool extended, uint32_t help_id, uint32_t style, uint32_t ex_style) {
  if (extended) {
    out.Dword(help_id);
    out.Dword(ex_style);
    out.Dword(style);
  } else {
    out.Dword(style);
    out.Dword(ex_style);
  }
}

void WriteRectangle(ByteWriter& out, int16_t x, int16_t y, int16_t cx, int16_t cy) {
  // Signed coordinates are stored as their 16-bit two's-complement bit patterns.
  for (int16_t v : {x, y, cx, cy}) out.Word(static_cast<uint16_t>(v));
}

}  // namespace

Bytes SerializeDialog(const Dialog& d) {
  ByteWriter out;
  if (d.extended) {
    // Version 1 and the 0xFFFF signature tell the extended layout apart from the plain one.
    out.Word(1);       // dlgVer
    out.Word(0xFFFF);  // signature
  }
  WriteStyles(out, d.extended, d.help_id, d.style, d.ex_style);
  out.Word(static_cast<uint16_t>(d.items.size()));
  WriteRectangle(out, d.x, d.y, d.cx, d.cy);
  d.menu.Write(out);
  d.window_class.Write(out);
  out.String(d.caption);
  // The font fields are written only when the style carries DS_SETFONT.
  if (d.style & kDsSetFont) {
    out.Word(d.point_size);
    if (d.extended) {
      out.Word(d.weight);
      out.Byte(d.italic);
      out.Byte(d.charset);
    }
    out.String(d.typeface);
  }
  for (const DialogItem& item : d.items) {
    // Alignment is counted from the template's first byte.
    out.AlignDword();
    WriteStyles(out, d.extended, item.help_id, item.style, item.ex_style);
    WriteRectangle(out, item.x, item.y, item.cx, item.cy);
    if (d.extended)
      out.Dword(item.id);
    else
      out.Word(static_cast<uint16_t>(item.id));
    item.window_class.Write(out);
    item.text.Write(out);
    out.Word(0);  // no creation data
  }
  return out.Take();
}

uint16_t PredefinedClass(const std::u16string& name) {
  std::string upper;
  for (char16_t ch : name) {
    // A name with any non-ASCII character matches no predefined class.
    if (ch > 0x7F) return 0;
    upper += static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
  }
  static const struct {
    const char* name;
    uint16_t ordinal;
  } kClasses[] = {{"BUTTON", kClassButton},       {"EDIT", kClassEdit},
                  {"STATIC", kClassStatic},       {"LISTBOX", kClassListBox},
                  {"SCROLLBAR", kClassScrollBar}, {"COMBOBOX", kClassComboBox}};
  for (const auto& c : kClasses)
    if (upper == c.name) return c.ordinal;
  return 0;
}

}  // namespace rc
