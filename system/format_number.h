// Numbers as the disk-space dialog shows them.
#pragma once

#include "platform/framework/framework.h"

// The decimal text of `value` (a leading "-" when negative), with "," between groups of
// three digits when `separators` is set: 1234567 gives 1,234,567 and -1234 gives -1,234.
CString FormatNumber(LONG value, BOOL separators);
