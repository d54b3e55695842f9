// Dialog templates: the DLGTEMPLATE and DLGTEMPLATEEX layouts with their items.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/rc/compiled_resource.h"

namespace rc {

// Predefined control classes, stored by ordinal in templates.
constexpr uint16_t kClassButton = 0x0080;
constexpr uint16_t kClassEdit = 0x0081;
constexpr uint16_t kClassStatic = 0x0082;
constexpr uint16_t kClassListBox = 0x0083;
constexpr uint16_t kClassScrollBar = 0x0084;
constexpr uint16_t kClassComboBox = 0x0085;

struct DialogItem {
  uint32_t style = 0;
  uint32_t ex_style = 0;
  uint32_t help_id = 0;  // DLGTEMPLATEEX only
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  uint32_t id = 0;       // 16 bits in a DLGTEMPLATE
  NameOrId window_class;
  NameOrId text;         // None is written as an empty title
};

struct Dialog {
  bool extended = false;  // DIALOGEX
  uint32_t style = 0;
  uint32_t ex_style = 0;
  uint32_t help_id = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  NameOrId menu;
  NameOrId window_class;
  std::u16string caption;
  bool has_font = false;  // written when style has DS_SETFONT
  uint16_t point_size = 0;
  uint16_t weight = 0;    // DLGTEMPLATEEX only
  uint8_t italic = 0;
  uint8_t charset = 0;
  std::u16string typeface;
  std::vector<DialogItem> items;
};

constexpr uint32_t kDsSetFont = 0x40;

// The template bytes: DLGTEMPLATEEX when dialog.extended, else DLGTEMPLATE; each item
// DWORD-aligned, with no creation data.
Bytes SerializeDialog(const Dialog& dialog);

// The predefined class named `name` (case-insensitive: "Button", "EDIT", ...), or 0.
uint16_t PredefinedClass(const std::u16string& name);

}  // namespace rc
