// A script error: where it is and what is wrong. The compiler stops at the first one
// and reports it as "file:line: message" ("file: message" when no line applies).
#pragma once

#include <stdexcept>
#include <string>

namespace rc {

struct Location {
  std::string file;
  int line = 0;
};

class Error : public std::runtime_error {
 public:
  Error(const Location& where, const std::string& message)
      : std::runtime_error(where.file + (where.line > 0 ? ":" + std::to_string(where.line) : "") +
                           ": " + message),
        where_(where) {}

  const Location& where() const { return where_; }

 private:
  Location where_;
};

}  // namespace rc
