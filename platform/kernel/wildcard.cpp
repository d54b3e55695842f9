#include "platform/kernel/wildcard.h"

#include "platform/kernel/codepage.h"

namespace platform {
namespace {

bool Match(std::string_view p, std::string_view n) {
  while (!p.empty()) {
    char c = p[0];
    if (c == '*') {
      std::string_view rest = p.substr(1);
      if (rest.empty()) return true;
      // A star before a dot may not pass the name's last dot.
      size_t limit = n.size();
      if (rest[0] == '.') {
        size_t last_dot = n.rfind('.');
        limit = last_dot == std::string_view::npos ? n.size() : last_dot;
      }
      for (size_t k = 0; k <= limit; ++k) {
        if (Match(rest, n.substr(k))) return true;
      }
      return false;
    }
    if (c == '?') {
      if (n.empty() || n[0] == '.') {
        // At the end or a dot, a run of question marks matches nothing.
        while (!p.empty() && p[0] == '?') p.remove_prefix(1);
        continue;
      }
      p.remove_prefix(1);
      n.remove_prefix(1);
      continue;
    }
    if (c == '.') {
      if (!n.empty() && n[0] == '.') {
        p.remove_prefix(1);
        n.remove_prefix(1);
        continue;
      }
      // The end of a name matches a dot followed by nothing but wildcards.
      if (n.empty() && p.substr(1).find_first_not_of("*?") == std::string_view::npos) return true;
      return false;
    }
    if (n.empty() || AnsiUpper(static_cast<unsigned char>(c)) != AnsiUpper(static_cast<unsigned char>(n[0])))
      return false;
    p.remove_prefix(1);
    n.remove_prefix(1);
  }
  return n.empty();
}

}  // namespace

bool HasWildcards(std::string_view pattern) {
  return pattern.find_first_of("*?") != std::string_view::npos;
}

bool MatchesPattern(std::string_view pattern, std::string_view name) {
  if (pattern == "*" || pattern == "*.*") return true;
  return Match(pattern, name);
}

}  // namespace platform
