// The program's command line as a map from argument key to value.
//
// Arguments are separated by spaces only (runs of spaces count as one; tabs and quotes
// have no meaning). An argument that starts with the switch character is a switch:
//   /D:C:\SETUP   key "D",  value "C:\SETUP"   (a colon ends the key)
//   /DC:\SETUP    key "DC", value "\SETUP"
//   /Batch        key "B",  value "atch"       (no colon: one letter is the key)
// Any other argument is stored under "#0", "#1", ... in the order they appear. Keys are
// case-sensitive; a later switch replaces an earlier one with the same key.
#pragma once

#include "platform/framework/framework.h"

class ArgumentMap : public CMapStringToString {
 public:
  // Builds the map from `command` (null gives an empty map).
  ArgumentMap(LPCSTR command, char switchChar);
  ~ArgumentMap() override;

  // Whether `key` is in the map.
  BOOL HasSwitch(LPCSTR key) const;
  // True with the value in `value` when `key` is present. When it is absent returns
  // false, and `value` receives `defaultValue` if one is given (else it is untouched).
  BOOL GetSwitch(LPCSTR key, CString& value, LPCSTR defaultValue) const;

 private:
  void AddArgument(const CString& token, char switchChar, int& plainCount);
};
