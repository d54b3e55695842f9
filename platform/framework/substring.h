// AfxExtractSubString: one field of a text whose fields are separated by a character.
#pragma once

#include "platform/framework/cstring.h"

// Sets rString to field iSubString (counted from 0) of lpszFullString and returns TRUE.
// An empty field ("a||c", field 1) is found and is empty. When the field does not
// exist (too few separators, a negative index, a NULL text) rString is emptied and the
// result is FALSE. A zero separator makes the whole text field 0.
BOOL AfxExtractSubString(CString& rString, LPCSTR lpszFullString, int iSubString,
                         char chSep = '\n');
