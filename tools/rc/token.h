// Tokens of a resource script and the stream interface the parsers read them through.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/rc/error.h"

namespace rc {

struct Token {
  enum class Kind { End, Identifier, Number, String, Punct };
  Kind kind = Kind::End;
  std::string text;       // identifier name, punctuation, or a number's spelling
  uint32_t number = 0;    // value of a number
  bool is_long = false;   // the number carried an L suffix
  std::u16string string;  // decoded text of a string literal
  Location where;

  bool Is(Kind k, const char* t) const { return kind == k && text == t; }
  bool IsPunct(const char* p) const { return Is(Kind::Punct, p); }
  // Keywords are case-insensitive in resource scripts ("begin" = "BEGIN").
  bool IsKeyword(const char* word) const;
};

// Describes a token for messages: 'BEGIN', "text", 42, end of file.
std::string Describe(const Token& token);

class TokenStream {
 public:
  virtual ~TokenStream() = default;
  virtual const Token& Peek() = 0;
  virtual Token Next() = 0;
};

// A fixed list of tokens; after the last one it yields an End token at `end`.
class VectorStream : public TokenStream {
 public:
  VectorStream(std::vector<Token> tokens, Location end);
  const Token& Peek() override;
  Token Next() override;

 private:
  std::vector<Token> tokens_;
  size_t next_ = 0;
  Token end_;
};

}  // namespace rc
