#include "common/path.h"

#include <cstdio>

#include "platform/kernel/crt.h"

CString MakeTempName(int length) {
  // Five values drawn in turn and printed last-drawn first, as the format's arguments
  // were evaluated right to left.
  int values[5];
  for (int& value : values) value = rand();
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.4x%.4x%.4x%.4x%.4x", values[4], values[3], values[2],
                values[1], values[0]);
  if (length < 0) length = 0;
  if (length > 20) length = 20;
  buffer[length] = '\0';
  return buffer;
}
