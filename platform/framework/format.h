// The printf engine behind CString::Format: formats with the rules of the Windows C
// library, where "l" is 32 bits (a Windows LONG or DWORD), "I64" and "ll" are 64 bits and
// "I" is pointer-sized. Floating-point conversions follow the host C library.
#pragma once

#include <cstdarg>
#include <string>

namespace platform {

// Appends the formatted text to `out`. A NULL "%s" argument prints "(null)"; "%n" is not
// carried out; an unknown conversion character is printed as itself. Never fails except
// by throwing std::bad_alloc.
void AppendFormatV(std::string& out, const char* format, va_list args);

}  // namespace platform
