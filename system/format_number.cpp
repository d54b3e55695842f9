#include "system/format_number.h"

#include "platform/kernel/crt.h"

CString FormatNumber(LONG value, BOOL separators) {
  char digits[16];
  _ltoa(value, digits, 10);
  CString text = digits;
  if (separators) {
    // The sign is not a digit: a group never starts right after it.
    int lowest = value < 0 ? 1 : 0;
    for (int at = text.GetLength() - 3; at > lowest; at -= 3) text.Insert(at, ',');
  }
  return text;
}
