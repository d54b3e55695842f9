// File-name patterns as FindFirstFileA matches them, with the DOS rules:
//   *      any run of characters; "*.*" and "*" match every name
//   ?      one character, or none at the end of the name or before its dot
//          ("FILE?.TXT" matches FILE.TXT and FILE1.TXT)
//   .      a dot; at the end of the pattern, or before * or ?, also the end of a name
//          without extension ("README.*" matches README, "*." matches names without a dot)
//   *.     a star before a dot stops at the name's last dot ("*.TXT" matches A.B.TXT)
// Letters match without regard to case (code page 1252).
#pragma once

#include <string_view>

namespace platform {

bool HasWildcards(std::string_view pattern);
bool MatchesPattern(std::string_view pattern, std::string_view name);

}  // namespace platform
