// Reads a dialog template (DLGTEMPLATE or DLGTEMPLATEEX) back, as the window system's
// dialog manager reads it, so that the tests check the documented layout itself.
#pragma once

#include <string>
#include <vector>

#include "tests/tools/rc/script_fixture.h"

namespace rc_test {

// A control as read back; window_class and text hold "#n" when the template stores an ordinal.
struct ParsedItem {
  uint32_t style = 0, ex_style = 0, help_id = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  uint32_t id = 0;
  std::u16string window_class;  // "#128" for the button ordinal
  std::u16string text;
};

// The weight, italic and charset fields are read only from the extended layout; point_size and
// typeface are read only when DS_SETFONT is set.
struct ParsedDialog {
  bool extended = false;
  uint32_t style = 0, ex_style = 0, help_id = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  std::u16string menu, window_class, caption, typeface;
  uint16_t point_size = 0, weight = 0;
  uint8_t italic = 0, charset = 0;
  std::vector<ParsedItem> items;
  bool overrun = false;
  size_t end = 0;  // offset after the last item
};

// The extended layout starts with the words 1 and 0xFFFF. Otherwise the reader rewinds, since the
// classic layout starts with the style DWORD. Each item starts on a DWORD boundary, and its
// creation-data block is skipped by its word count. Classic item ids are 16-bit, so -1 reads back
// as 0xFFFF. The item loop stops as soon as the reader overruns.
inline ParsedDialog ReadDialog(const rc::Bytes& data) {
  ParsedDialog d;
  Reader r(data);
  uint16_t version = r.Word();
  uint16_t signature = r.Word();
  d.extended = version == 1 && signature == 0xFFFF;
  if (d.extended) {
    d.help_id = r.Dword();
    d.ex_style = r.Dword();
    d.style = r.Dword();
  } else {
    r.Seek(0);
    d.style = r.Dword();
    d.ex_style = r.Dword();
  }
  uint16_t count = r.Word();
  d.x = static_cast<int16_t>(r.Word());
  d.y = static_cast<int16_t>(r.Word());
  d.cx = static_cast<int16_t>(r.Word());
  d.cy = static_cast<int16_t>(r.Word());
  d.menu = r.NameOrOrdinal();
  d.window_class = r.NameOrOrdinal();
  d.caption = r.String();
  if (d.style & 0x40) {  // DS_SETFONT
    d.point_size = r.Word();
    if (d.extended) {
      d.weight = r.Word();
      d.italic = r.Byte();
      d.charset = r.Byte();
    }
    d.typeface = r.String();
  }
  for (uint16_t i = 0; i < count && !r.overrun(); ++i) {
    r.Align();
    ParsedItem item;
    if (d.extended) {
      item.help_id = r.Dword();
      item.ex_style = r.Dword();
      item.style = r.Dword();
    } else {
      item.style = r.Dword();
      item.ex_style = r.Dword();
    }
    item.x = static_cast<int16_t>(r.Word());
    item.y = static_cast<int16_t>(r.Word());
    item.cx = static_cast<int16_t>(r.Word());
    item.cy = static_cast<int16_t>(r.Word());
    item.id = d.extended ? r.Dword() : r.Word();
    item.window_class = r.NameOrOrdinal();
    item.text = r.NameOrOrdinal();
    uint16_t extra = r.Word();
    r.Seek(r.at() + extra);
    d.items.push_back(item);
  }
  d.overrun = r.overrun();
  d.end = r.at();
  return d;
}

}  // namespace rc_test
