/*
 * Formats printf-style text, from a literal format or a string-table entry, into a CString through
 * one shared fixed-buffer helper that cuts long results.
 */
#include <cstdarg>
#include <cstdio>

#include "common/path.h"

namespace {

// The formatting buffer: results are cut to 511 characters.
constexpr int kFormatBuffer = 512;

int FormatInto(CString& out, const char* format, va_list args) {
  char buffer[kFormatBuffer];
  int length = std::vsnprintf(buffer, sizeof buffer, format, args);
  if (length < 0) {
    buffer[0] = '\0';
    length = 0;
  } else if (length >= kFormatBuffer) {
    // vsnprintf returns the length the whole result would need, so a 600-character result is
    // stored cut to 511 and reported as 511.
    length = kFormatBuffer - 1;
  }
  out = buffer;
  return length;
}

}  // namespace

int FormatText(CString& out, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int length = FormatInto(out, format, args);
  va_end(args);
  return length;
}

BOOL FormatResource(CString& out, UINT id, ...) {
  CString format;
  if (!format.LoadString(id)) return FALSE;
  va_list args;
  va_start(args, id);
  FormatInto(out, format, args);
  va_end(args);
  return TRUE;
}
