/*
 * Implements case-insensitive keyword matching, token descriptions for messages, and a stream over
 * a fixed token vector that returns one stored End token once its tokens run out.
 */
#include "tools/rc/token.h"

#include <cctype>

#include "tools/rc/codepage.h"

namespace rc {

bool Token::IsKeyword(const char* word) const {
  if (kind != Kind::Identifier) return false;
  size_t i = 0;
  for (; word[i] != '\0'; ++i) {
    if (i >= text.size()) return false;
    // Only the token text is upper-cased, so `word` must be given in upper case; a lowercase
    // letter in it never matches.
    if (std::toupper(static_cast<unsigned char>(text[i])) != word[i]) return false;
  }
  return i == text.size();
}

std::string Describe(const Token& token) {
  switch (token.kind) {
    case Token::Kind::End:
      return "end of file";
    case Token::Kind::String:
      return "\"" + Utf16ToUtf8(token.string) + "\"";
    default:
      return "'" + token.text + "'";
  }
}

VectorStream::VectorStream(std::vector<Token> tokens, Location end) : tokens_(std::move(tokens)) {
  end_.where = std::move(end);
}

const Token& VectorStream::Peek() { return next_ < tokens_.size() ? tokens_[next_] : end_; }

// next_ stops advancing at the end, so repeated calls there keep returning copies of end_.
Token VectorStream::Next() { return next_ < tokens_.size() ? tokens_[next_++] : end_; }

}  // namespace rc
