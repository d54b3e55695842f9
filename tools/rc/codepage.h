// Text of a script into UTF-16: scripts are read in code page 1252 (the ANSI code page
// of the product), or UTF-8 after "#pragma code_page(65001)".
#pragma once

#include <cstdint>
#include <string>

namespace rc {

constexpr int kCodePageAnsi = 1252;
constexpr int kCodePageUtf8 = 65001;

// The UTF-16 code unit of one byte of code page 1252. Bytes that code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same value.
char16_t Cp1252ToUtf16(uint8_t byte);

// Decodes bytes of the given code page (1252 or 65001). Returns false, leaving *out
// unspecified, when the bytes are not valid UTF-8 (code page 65001 only).
bool DecodeText(const std::string& bytes, int code_page, std::u16string* out);

// UTF-16 to UTF-8, for messages and the generated source's comments.
std::string Utf16ToUtf8(const std::u16string& text);

}  // namespace rc
