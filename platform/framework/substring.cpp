/*
 * Skips one separator per field with strchr, then copies up to the next separator or the text's
 * end.
 */
#include "platform/framework/substring.h"

#include <cstring>

BOOL AfxExtractSubString(CString& rString, LPCSTR lpszFullString, int iSubString, char chSep) {
  if (lpszFullString == nullptr || iSubString < 0) {
    rString.Empty();
    return FALSE;
  }
  const char* field = lpszFullString;
  for (int i = 0; i < iSubString; ++i) {
    // strchr would find the terminator for a zero separator, so that case reports no separator
    // instead.
    const char* sep = chSep != '\0' ? std::strchr(field, chSep) : nullptr;
    if (sep == nullptr) {
      rString.Empty();
      return FALSE;
    }
    field = sep + 1;
  }
  const char* end = chSep != '\0' ? std::strchr(field, chSep) : nullptr;
  int length = end != nullptr ? static_cast<int>(end - field) : static_cast<int>(std::strlen(field));
  rString = CString(field, length);
  return TRUE;
}
