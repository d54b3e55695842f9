// Code page 1252, the machine's ANSI code page: conversion to and from Unicode and
// UTF-8 (the host's file names), and its letter case.
#pragma once

#include <string>
#include <string_view>

#include "platform/kernel/types.h"

namespace platform {

// The Unicode character of an ANSI byte. The five bytes 1252 leaves undefined map to
// the C1 control characters of the same value, as Windows maps them.
char32_t AnsiToUnicode(unsigned char c);

// The ANSI byte of a Unicode character; returns false when 1252 has none.
bool UnicodeToAnsi(char32_t u, unsigned char* c);

// ANSI text as UTF-8.
std::string AnsiToUtf8(std::string_view ansi);

// UTF-8 text as ANSI. Characters 1252 lacks, and bytes that are not UTF-8, become
// `replacement`; *lossy (when given) tells whether that happened.
std::string Utf8ToAnsi(std::string_view utf8, char replacement = '?', bool* lossy = nullptr);

// Decodes one UTF-8 character at s[*pos], advancing *pos; returns U+FFFD for a byte
// that does not start a well-formed sequence (advancing by one byte).
char32_t DecodeUtf8(std::string_view s, size_t* pos);
void AppendUtf8(std::string* out, char32_t u);

// Letter case in code page 1252, accented letters included (š/Š, œ/Œ, ž/Ž, ÿ/Ÿ, à-þ/À-Þ).
unsigned char AnsiUpper(unsigned char c);
unsigned char AnsiLower(unsigned char c);
std::string AnsiUpper(std::string_view s);
bool AnsiEqualNoCase(std::string_view a, std::string_view b);

// Collation in the manner of the Windows string comparison: symbols before digits
// before letters; letters by their base letter first, then accents, then case (lower
// before upper). Returns -1, 0 or 1.
int AnsiCompare(std::string_view a, std::string_view b, bool ignore_case);

}  // namespace platform
