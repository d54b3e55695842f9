/*
 * Splits the command line into words at spaces and files each word in the map under a key taken
 * from the word. Plain words get numbered keys, and switches get a key and a value cut from the
 * word. Later lookups go through the map's own Lookup.
 */
#include "app/argument_map.h"

ArgumentMap::ArgumentMap(LPCSTR command, char switchChar) {
  if (command == nullptr) return;
  CString text(command);
  int plainCount = 0;
  int length = text.GetLength();
  int start = 0;
  while (start < length) {
    while (start < length && text[start] == ' ') ++start;
    int end = start;
    while (end < length && text[end] != ' ') ++end;
    // Runs of spaces only yield empty ranges, which are skipped, so "a  b" gives two words.
    // plainCount is carried across calls, so plain words are numbered "#0", "#1" in the order they
    // appear.
    if (end > start) AddArgument(text.Mid(start, end - start), switchChar, plainCount);
    start = end;
  }
}

ArgumentMap::~ArgumentMap() = default;

void ArgumentMap::AddArgument(const CString& token, char switchChar, int& plainCount) {
  if (token[0] != switchChar) {
    CString key;
    key.Format("#%d", plainCount++);
    SetAt(key, token);
    return;
  }
  // A lone switch character adds nothing to the map.
  if (token.GetLength() == 1) return;  // the switch character alone
  int colon = token.Find(':');
  if (colon >= 0) {
    // Only the first colon ends the key. Example: "/D:C:\X" has its colon at 2, so the key is
    // Mid(1, 1) = "D" and the value is "C:\X".
    SetAt(token.Mid(1, colon - 1), token.Mid(colon + 1));
  } else {
    // Without a colon, "/B" gives key "B" with an empty value.
    SetAt(token.Mid(1, 1), token.Mid(2));
  }
}

BOOL ArgumentMap::HasSwitch(LPCSTR key) const {
  CString value;
  return Lookup(key, value);
}

BOOL ArgumentMap::GetSwitch(LPCSTR key, CString& value, LPCSTR defaultValue) const {
  if (Lookup(key, value)) return TRUE;
  if (defaultValue != nullptr) value = defaultValue;
  return FALSE;
}
