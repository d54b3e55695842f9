/*
 * Evaluates integer expressions by precedence climbing. ParseUnary reads one operand,
 * ParseExpression folds in binary operators no weaker than its bound, and Apply computes each step
 * over 64-bit values.
 */
#include "tools/rc/expression.h"

#include <string>

namespace rc {

namespace {

int BinaryPrecedence(const Token& t) {
  if (t.kind != Token::Kind::Punct) return 0;
  const std::string& p = t.text;
  // A higher number binds tighter, and 0 means the token is not a binary operator, which ends the
  // expression.
  if (p == "*" || p == "/" || p == "%") return 10;
  if (p == "+" || p == "-") return 9;
  if (p == "<<" || p == ">>") return 8;
  if (p == "<" || p == "<=" || p == ">" || p == ">=") return 7;
  if (p == "==" || p == "!=") return 6;
  if (p == "&") return 5;
  if (p == "^") return 4;
  if (p == "|") return 3;
  if (p == "&&") return 2;
  if (p == "||") return 1;
  return 0;
}

int64_t ParseUnary(TokenStream& in, const Resolver& resolve) {
  Token t = in.Next();
  switch (t.kind) {
    case Token::Kind::Number:
      return t.number;
    case Token::Kind::Identifier:
      return resolve(t);
    case Token::Kind::Punct:
      if (t.text == "(") {
        int64_t v = ParseExpression(in, resolve, kPrecLogicalOr);
        Token close = in.Next();
        if (!close.IsPunct(")")) throw Error(close.where, "expected ')' but found " + Describe(close));
        return v;
      }
      // Negating through unsigned makes the minimum value wrap instead of overflowing.
      if (t.text == "-") return static_cast<int64_t>(0 - static_cast<uint64_t>(ParseUnary(in, resolve)));
      if (t.text == "+") return ParseUnary(in, resolve);
      // The complement is kept to 32 bits, so ~0 gives 0xFFFFFFFF rather than -1.
      if (t.text == "~") return ~ParseUnary(in, resolve) & 0xFFFFFFFFLL;
      if (t.text == "!") return ParseUnary(in, resolve) == 0 ? 1 : 0;
      break;
    default:
      break;
  }
  throw Error(t.where, "expected a number but found " + Describe(t));
}

int64_t Apply(const Token& op, int64_t a, int64_t b) {
  const std::string& p = op.text;
  if ((p == "/" || p == "%") && b == 0) throw Error(op.where, "division by zero");
  // Wrapping arithmetic, as the values are 32-bit fields in the end.
  const uint64_t ua = static_cast<uint64_t>(a), ub = static_cast<uint64_t>(b);
  if (p == "*") return static_cast<int64_t>(ua * ub);
  // Division by -1 is done as negation, so the minimum value divided by -1 wraps, and the
  // remainder is 0.
  if (b == -1 && (p == "/" || p == "%")) return p == "/" ? static_cast<int64_t>(0 - ua) : 0;
  if (p == "/") return a / b;
  if (p == "%") return a % b;
  if (p == "+") return static_cast<int64_t>(ua + ub);
  if (p == "-") return static_cast<int64_t>(ua - ub);
  // Shift counts outside 0 to 31 give 0.
  if (p == "<<") return (b < 0 || b > 31) ? 0 : static_cast<int64_t>(ua << b);
  if (p == ">>") return (b < 0 || b > 31) ? 0 : a >> b;
  if (p == "<") return a < b;
  if (p == "<=") return a <= b;
  if (p == ">") return a > b;
  if (p == ">=") return a >= b;
  if (p == "==") return a == b;
  if (p == "!=") return a != b;
  if (p == "&") return a & b;
  if (p == "^") return a ^ b;
  if (p == "|") return a | b;
  if (p == "&&") return a && b;
  return a || b;
}

}  // namespace

int64_t ParseExpression(TokenStream& in, const Resolver& resolve, int lowest) {
  int64_t left = ParseUnary(in, resolve);
  for (;;) {
    int prec = BinaryPrecedence(in.Peek());
    if (prec == 0 || prec < lowest) return left;
    Token op = in.Next();
    // Parsing the right side at prec + 1 makes operators of equal strength left-associative, so 8
    // - 3 - 2 is (8 - 3) - 2 = 3.
    int64_t right = ParseExpression(in, resolve, prec + 1);
    left = Apply(op, left, right);
  }
}

}  // namespace rc
