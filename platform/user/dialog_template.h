// Dialog templates in memory: DLGTEMPLATE and DLGTEMPLATEEX as Windows lays them out,
// parsed field by field into a form the dialog manager creates windows from.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/kernel/types.h"

namespace platform {

// A name field of a template: absent, an ordinal (0xFFFF followed by a WORD), or a
// string (UTF-16 in the template, held here in the ANSI code page).
struct TemplateName {
  bool present = false;
  bool isOrdinal = false;
  WORD ordinal = 0;
  std::string text;
};

struct DialogItemTemplate {
  DWORD helpId = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  DWORD id = 0;             // 16 bits in DLGTEMPLATE, 32 bits in DLGTEMPLATEEX
  TemplateName className;   // predefined classes by ordinal 0x0080..0x0085
  TemplateName title;       // an ordinal title names an icon or bitmap resource
  std::vector<BYTE> creationData;
};

struct DialogTemplate {
  bool extended = false;
  DWORD helpId = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  TemplateName menu;
  TemplateName className;
  std::string title;
  bool hasFont = false;     // DS_SETFONT (or DS_SHELLFONT) was given
  WORD pointSize = 0;
  WORD weight = 0;
  BYTE italic = 0;
  BYTE charSet = 0;
  std::string faceName;
  std::vector<DialogItemTemplate> items;
};

// Parses the template at `data`. `size` bounds the bytes that may be read; pass
// SIZE_MAX for a template handed over by pointer only (the indirect functions).
// Returns true and fills *out on success; returns false, leaves *out unspecified and
// puts a reason into *error (when given) for a truncated or malformed template.
bool ParseDialogTemplate(const void* data, size_t size, DialogTemplate* out,
                         std::string* error = nullptr);

// The class name a predefined ordinal stands for ("Button", "Edit", "Static",
// "ListBox", "ScrollBar", "ComboBox"), or an empty string for an unknown ordinal.
const char* PredefinedClassName(WORD ordinal);

}  // namespace platform
