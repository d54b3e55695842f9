// Integer expressions of scripts and of #if lines, with C's operators and precedence.
#pragma once

#include <cstdint>
#include <functional>

#include "tools/rc/token.h"

namespace rc {

// Gives the value of an identifier, or throws Error when it has none.
using Resolver = std::function<int64_t(const Token& identifier)>;

// Binding strengths of the binary operators; ParseExpression stops at an operator
// weaker than `lowest`. Style lists parse their terms above kPrecBitOr, so that '|'
// and NOT stay theirs.
constexpr int kPrecLogicalOr = 1;
constexpr int kPrecBitOr = 3;

// Parses one expression: numbers, identifiers, parentheses, unary - + ~ !, and the
// binary operators * / % + - << >> < <= > >= == != & ^ | && ||. Throws Error at the
// offending token for a missing operand, an unbalanced parenthesis or a division by
// zero. Arithmetic is 64-bit; callers narrow the result to the field they fill.
int64_t ParseExpression(TokenStream& in, const Resolver& resolve, int lowest = kPrecLogicalOr);

}  // namespace rc
