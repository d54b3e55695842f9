/*
 * Reads source text from a stack of open files and hands out tokens with a one-token lookahead.
 * Next and Peek draw on Expand, which replays definition bodies from a stack of expansions before
 * asking RawToken for fresh text. RawToken pops finished files, runs directive lines found at line
 * starts, and drops lines inside inactive conditional branches. Conditionals form one stack shared
 * by all files, but each file may only close the ones it opened. #if conditions are expanded
 * separately and evaluated by the shared expression parser.
 */
#include "tools/rc/lexer.h"

#include <sys/stat.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "tools/rc/codepage.h"
#include "tools/rc/expression.h"
#include "tools/rc/symbols.h"

namespace rc {

namespace {

// Caps #include nesting; the #include that would go past it throws.
constexpr size_t kMaxIncludeDepth = 32;
// Caps how many definitions can be mid-replay at once; in #if conditions deeper definitions are
// left as names, which then count as 0.
constexpr size_t kMaxExpansionDepth = 64;

bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v' || c == 0x1A; }

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Examples: "app.rc" gives ".", "/app.rc" gives "/", "res/app.rc" gives "res".
std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A "." or empty directory adds nothing, so ("." , "logo.ico") gives the bare "logo.ico".
std::string JoinPath(const std::string& dir, const std::string& name) {
  if (dir.empty() || dir == ".") return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// Scripts written on Windows name files with backslashes.
std::string HostName(std::string name) {
  for (char& c : name)
    if (c == '\\') c = '/';
  return name;
}

}  // namespace

Lexer::Lexer(std::vector<std::string> include_dirs) : include_dirs_(std::move(include_dirs)) {
  // As with Windows' compiler: headers test RC_INVOKED to hide what is C only, and the
  // version record is usually named VS_VERSION_INFO.
  for (const char* name : {"RC_INVOKED", "VS_VERSION_INFO"}) {
    // Each name gets a one-token body, the number 1, so both #ifdef and #if see it as set.
    Token one;
    one.kind = Token::Kind::Number;
    one.text = "1";
    one.number = 1;
    macros_[name].body = {one};
  }
}

void Lexer::Open(const std::string& path) { Push(path, Location{path, 0}, kCodePageAnsi); }

// The code page passed in is kept unless the text starts with the three bytes tested below, which
// are skipped and switch the file to UTF-8. cond_base records how many conditionals are already
// open, so this file cannot close them.
void Lexer::Push(const std::string& path, const Location& from, int code_page) {
  if (sources_.size() >= kMaxIncludeDepth) throw Error(from, "#include nested too deeply");
  std::ifstream in(path, std::ios::binary);
  // The stat check refuses anything that is not a regular file, such as a directory.
  if (!in || !IsRegularFile(path)) throw Error(from, "cannot open '" + path + "'");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw Error(from, "cannot read '" + path + "'");
  auto source = std::make_unique<Source>();
  source->path = path;
  source->dir = DirectoryOf(path);
  source->text = text.str();
  source->code_page = code_page;
  source->cond_base = conds_.size();
  if (source->text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    source->pos = 3;
    source->code_page = kCodePageUtf8;
  }
  // files_ gets every file opened, in opening order, including one included more than once.
  files_.push_back(path);
  sources_.push_back(std::move(source));
}

// An absolute name is only tried as given; a relative one is tried beside the file named in
// `from`, then under each include directory in order. Example: from "ui/app.rc", the name
// "res\logo.ico" is first tried as "ui/res/logo.ico".
std::string Lexer::FindFile(const std::string& name, const Location& from) const {
  std::string host = HostName(name);
  if (!host.empty() && host[0] == '/') return IsRegularFile(host) ? host : "";
  std::string beside = JoinPath(DirectoryOf(from.file), host);
  if (IsRegularFile(beside)) return beside;
  for (const std::string& dir : include_dirs_) {
    std::string candidate = JoinPath(dir, host);
    if (IsRegularFile(candidate)) return candidate;
  }
  return "";
}

// The lookahead is produced once and cached in peeked_, so repeated Peek calls return the same
// token until Next takes it.
const Token& Lexer::Peek() {
  if (!peeked_) peeked_ = Expand();
  return *peeked_;
}

// Hands over the cached token when Peek produced one, so Peek followed by Next never lexes twice.
Token Lexer::Next() {
  if (peeked_) {
    Token t = std::move(*peeked_);
    peeked_.reset();
    return t;
  }
  return Expand();
}

bool Lexer::IsExpanding(const std::string& name) const {
  for (const Expansion& e : expansions_)
    if (e.name == name) return true;
  return false;
}

// Tokens come from the innermost expansion first; an exhausted one is popped and reading resumes
// in the one below or in the source text. An identifier with a definition is replaced by pushing
// its body, unless that name is already being replayed: with #define A A, A comes out as a plain
// identifier instead of looping.
Token Lexer::Expand() {
  for (;;) {
    Token t;
    if (!expansions_.empty()) {
      Expansion& e = expansions_.back();
      if (e.next >= e.tokens.size()) {
        expansions_.pop_back();
        continue;
      }
      t = e.tokens[e.next++];
    } else {
      t = RawToken();
    }
    if (t.kind == Token::Kind::Identifier) {
      auto it = macros_.find(t.text);
      if (it != macros_.end() && !IsExpanding(t.text)) {
        // Every expansion still on the stack counts, so a chain of 64 nested definitions throws
        // here.
        if (expansions_.size() >= kMaxExpansionDepth)
          throw Error(t.where, "definitions of '" + t.text + "' nest too deeply");
        Expansion e;
        e.name = t.text;
        e.tokens = it->second.body;
        for (Token& b : e.tokens) b.where = t.where;  // errors point at the use
        expansions_.push_back(std::move(e));
        continue;
      }
    }
    return t;
  }
}

Token Lexer::RawToken() {
  for (;;) {
    // When every file is finished an End token is returned, placed at the last token read, and
    // each later call returns End again.
    if (sources_.empty()) {
      Token end;
      end.where = last_;
      return end;
    }
    Source& s = *sources_.back();
    SkipBlanks(s, true);
    if (s.pos >= s.text.size()) {
      // A file that ends inside an #if it opened is an error, even if an including file would
      // close it.
      if (conds_.size() > s.cond_base)
        throw Error(conds_.back().where, "#if without #endif");
      // last_ is still empty only if no token has been read from any file, so an empty script gets
      // the end of its own file as the End location.
      if (last_.file.empty()) last_ = Here(s);  // an empty script
      sources_.pop_back();
      continue;
    }
    // '#' starts a directive only when nothing but blanks and comments came before it on the line;
    // elsewhere LexToken rejects it as an unexpected character.
    if (s.at_line_start && s.text[s.pos] == '#') {
      ++s.pos;
      Directive(s);  // may open an included file: `s` is not used after this
      continue;
    }
    // Lines in an inactive branch are dropped whole without lexing, so unknown characters or
    // unterminated strings there are never seen.
    if (!Active()) {
      SkipRestOfLine(s);
      continue;
    }
    // Any token clears the line-start flag; only moving past a newline sets it again.
    s.at_line_start = false;
    Token t = LexToken(s);
    last_ = t.where;
    return t;
  }
}

// With cross_lines false it stops at a newline without consuming it, so a directive line ends
// there. A backslash right before the newline, or before \r\n, joins the next line instead.
// Comments are skipped either way, and the lines a block comment spans are counted.
void Lexer::SkipBlanks(Source& s, bool cross_lines) {
  const std::string& text = s.text;
  while (s.pos < text.size()) {
    char c = text[s.pos];
    char next = s.pos + 1 < text.size() ? text[s.pos + 1] : '\0';
    if (IsBlank(c)) {
      ++s.pos;
    } else if (c == '\\' && (next == '\n' || (next == '\r' && s.pos + 2 < text.size() &&
                                              text[s.pos + 2] == '\n'))) {
      s.pos += next == '\n' ? 2 : 3;  // a continued line
      ++s.line;
    } else if (c == '\n') {
      if (!cross_lines) return;
      ++s.pos;
      ++s.line;
      s.at_line_start = true;
    } else if (c == '/' && next == '/') {
      while (s.pos < text.size() && text[s.pos] != '\n') ++s.pos;
    } else if (c == '/' && next == '*') {
      Location start = Here(s);
      size_t end = text.find("*/", s.pos + 2);
      // A block comment with no close throws at its start, not at the end of the file.
      if (end == std::string::npos) throw Error(start, "unterminated comment");
      for (size_t i = s.pos; i < end; ++i)
        if (text[i] == '\n') ++s.line;
      s.pos = end + 2;
    } else {
      return;
    }
  }
}

// Consumes the newline too; a backslash directly before a newline continues the line, so a
// continued directive is skipped whole.
void Lexer::SkipRestOfLine(Source& s) {
  const std::string& text = s.text;
  while (s.pos < text.size() && text[s.pos] != '\n') {
    if (text[s.pos] == '\\' && s.pos + 1 < text.size() && text[s.pos + 1] == '\n') {
      ++s.line;
      ++s.pos;
    }
    ++s.pos;
  }
  if (s.pos < text.size()) {
    ++s.pos;
    ++s.line;
  }
  s.at_line_start = true;
}

// Collects the tokens of the rest of a directive line, consuming its newline, without expanding
// definitions; that is left to Expand or ExpandForCondition.
std::vector<Token> Lexer::LexLine(Source& s) {
  std::vector<Token> out;
  for (;;) {
    SkipBlanks(s, false);
    if (s.pos >= s.text.size() || s.text[s.pos] == '\n') break;
    out.push_back(LexToken(s));
  }
  if (s.pos < s.text.size()) {
    ++s.pos;
    ++s.line;
  }
  s.at_line_start = true;
  return out;
}

// Two-character operators are tried before single characters, so "<=" lexes as one token and "< ="
// as two. An L or l before a quote is dropped, giving the same token as the plain string. Any
// other character throws, shown in quotes when printable and as two hex digits otherwise.
Token Lexer::LexToken(Source& s) {
  const std::string& text = s.text;
  Token t;
  t.where = Here(s);
  char c = text[s.pos];
  char next = s.pos + 1 < text.size() ? text[s.pos + 1] : '\0';
  if ((c == 'L' || c == 'l') && next == '"') {
    ++s.pos;
    return LexString(s);
  }
  if (IsIdentStart(c)) {
    size_t start = s.pos;
    while (s.pos < text.size() && IsIdentChar(text[s.pos])) ++s.pos;
    t.kind = Token::Kind::Identifier;
    t.text = text.substr(start, s.pos - start);
    return t;
  }
  if (std::isdigit(static_cast<unsigned char>(c))) return LexNumber(s);
  if (c == '"') return LexString(s);
  static const char* const kPairs[] = {"||", "&&", "==", "!=", "<=", ">=", "<<", ">>"};
  for (const char* p : kPairs) {
    if (c == p[0] && next == p[1]) {
      s.pos += 2;
      t.kind = Token::Kind::Punct;
      t.text = p;
      return t;
    }
  }
  if (std::string(",|&()+-*/%~^{}!=<>;:").find(c) != std::string::npos) {
    ++s.pos;
    t.kind = Token::Kind::Punct;
    t.text = std::string(1, c);
    return t;
  }
  char shown[16];
  if (std::isprint(static_cast<unsigned char>(c)))
    std::snprintf(shown, sizeof shown, "'%c'", c);
  else
    std::snprintf(shown, sizeof shown, "0x%02X", static_cast<unsigned char>(c));
  throw Error(t.where, std::string("unexpected character ") + shown);
}

// Digits build up in 64 bits, and any step past 0xFFFFFFFF marks overflow: "4294967296" throws
// while "0xFFFFFFFF" gives 4294967295. A leading 0 does not make a number octal, so 010 is 10.
// Suffix letters u, U, l and L may follow in any mix, and an l or L sets is_long: "0x10L" gives 16
// with is_long. "12ab" and "0x" with no digits throw.
Token Lexer::LexNumber(Source& s) {
  const std::string& text = s.text;
  Token t;
  t.kind = Token::Kind::Number;
  t.where = Here(s);
  size_t start = s.pos;
  uint64_t value = 0;
  bool overflow = false;
  if (text[s.pos] == '0' && s.pos + 1 < text.size() && (text[s.pos + 1] == 'x' || text[s.pos + 1] == 'X')) {
    s.pos += 2;
    size_t digits = 0;
    while (s.pos < text.size() && std::isxdigit(static_cast<unsigned char>(text[s.pos]))) {
      char d = static_cast<char>(std::tolower(static_cast<unsigned char>(text[s.pos++])));
      value = value * 16 + static_cast<uint64_t>(d <= '9' ? d - '0' : d - 'a' + 10);
      overflow |= value > 0xFFFFFFFFu;
      ++digits;
    }
    if (digits == 0) throw Error(t.where, "bad number '" + text.substr(start, s.pos - start) + "'");
  } else {
    while (s.pos < text.size() && std::isdigit(static_cast<unsigned char>(text[s.pos]))) {
      value = value * 10 + static_cast<uint64_t>(text[s.pos++] - '0');
      overflow |= value > 0xFFFFFFFFu;
    }
  }
  while (s.pos < text.size() && std::string("uUlL").find(text[s.pos]) != std::string::npos) {
    if (text[s.pos] == 'l' || text[s.pos] == 'L') t.is_long = true;
    ++s.pos;
  }
  if (s.pos < text.size() && IsIdentChar(text[s.pos])) {
    while (s.pos < text.size() && IsIdentChar(text[s.pos])) ++s.pos;
    throw Error(t.where, "bad number '" + text.substr(start, s.pos - start) + "'");
  }
  t.text = text.substr(start, s.pos - start);
  if (overflow) throw Error(t.where, "number '" + t.text + "' does not fit in 32 bits");
  t.number = static_cast<uint32_t>(value);
  return t;
}

// Collects the raw bytes between the quotes, applying escapes, then decodes them with the file's
// current code page into t.string, while t.text keeps the bytes. A raw newline before the closing
// quote throws, but a backslash directly before a newline joins the next line and adds nothing.
Token Lexer::LexString(Source& s) {
  const std::string& text = s.text;
  Token t;
  t.kind = Token::Kind::String;
  t.where = Here(s);
  ++s.pos;  // the opening quote
  std::string bytes;
  for (;;) {
    if (s.pos >= text.size() || text[s.pos] == '\n') throw Error(t.where, "unterminated string");
    char c = text[s.pos];
    if (c == '"') {
      if (s.pos + 1 < text.size() && text[s.pos + 1] == '"') {  // "" stands for one quote
        bytes += '"';
        s.pos += 2;
        continue;
      }
      ++s.pos;
      break;
    }
    if (c != '\\') {
      bytes += c;
      ++s.pos;
      continue;
    }
    Location at = Here(s);
    ++s.pos;
    if (s.pos >= text.size()) throw Error(t.where, "unterminated string");
    char e = text[s.pos++];
    switch (e) {
      case 'n': bytes += '\n'; break;
      case 'r': bytes += '\r'; break;
      case 't': bytes += '\t'; break;
      case 'a': bytes += '\a'; break;
      case 'b': bytes += '\b'; break;
      case 'f': bytes += '\f'; break;
      case 'v': bytes += '\v'; break;
      case '\\': bytes += '\\'; break;
      case '"': bytes += '"'; break;
      case '\'': bytes += '\''; break;
      case '?': bytes += '?'; break;
      case '\n': ++s.line; break;  // a string continued on the next line
      // At most two hex digits are read, so "\x414" gives the byte 0x41 followed by '4'.
      case 'x': {
        int value = 0, digits = 0;
        while (digits < 2 && s.pos < text.size() && std::isxdigit(static_cast<unsigned char>(text[s.pos]))) {
          char d = static_cast<char>(std::tolower(static_cast<unsigned char>(text[s.pos++])));
          value = value * 16 + (d <= '9' ? d - '0' : d - 'a' + 10);
          ++digits;
        }
        if (digits == 0) throw Error(at, "\\x without hexadecimal digits");
        bytes += static_cast<char>(value);
        break;
      }
      default:
        // Up to three octal digits, kept to the low byte: "\101" gives 65, and "\777" gives 511 &
        // 0xFF = 255.
        if (e >= '0' && e <= '7') {
          int value = e - '0', digits = 1;
          while (digits < 3 && s.pos < text.size() && text[s.pos] >= '0' && text[s.pos] <= '7') {
            value = value * 8 + (text[s.pos++] - '0');
            ++digits;
          }
          bytes += static_cast<char>(value & 0xFF);
          break;
        }
        throw Error(at, std::string("unknown escape sequence '\\") + e + "'");
    }
  }
  if (!DecodeText(bytes, s.code_page, &t.string)) throw Error(t.where, "string is not valid UTF-8");
  t.text = bytes;
  return t;
}

// Called with pos just after the '#'. Conditional directives are handled even in inactive regions
// so that nesting stays counted, and every other directive is ignored there. A lone '#' line is
// accepted and dropped.
void Lexer::Directive(Source& s) {
  Location where = Here(s);
  SkipBlanks(s, false);
  if (s.pos >= s.text.size() || s.text[s.pos] == '\n') {  // a lone '#'
    SkipRestOfLine(s);
    return;
  }
  if (!IsIdentStart(s.text[s.pos])) {
    if (!Active()) return SkipRestOfLine(s);
    throw Error(where, "invalid preprocessor directive");
  }
  size_t start = s.pos;
  while (s.pos < s.text.size() && IsIdentChar(s.text[s.pos])) ++s.pos;
  std::string name = s.text.substr(start, s.pos - start);

  if (name == "if" || name == "ifdef" || name == "ifndef") {
    Conditional c;
    c.where = where;
    c.parent_active = Active();
    // Inside a skipped region the new #if is marked taken, so neither #elif nor #else can turn it
    // on, and its condition is never evaluated.
    if (!c.parent_active) {
      SkipRestOfLine(s);
      c.taken = true;  // no branch of a skipped #if is read
    } else {
      std::vector<Token> args = LexLine(s);
      bool value = name == "if" ? EvaluateIf(args, where) : EvaluateIfdef(args, where);
      if (name == "ifndef") value = !value;
      c.active = c.taken = value;
    }
    conds_.push_back(c);
    return;
  }
  if (name == "elif" || name == "else" || name == "endif") {
    // Counting from cond_base keeps an included file from closing an #if opened by the file that
    // included it.
    if (conds_.size() <= s.cond_base) throw Error(where, "#" + name + " without #if");
    Conditional& c = conds_.back();
    if (name == "endif") {
      SkipRestOfLine(s);
      conds_.pop_back();
      return;
    }
    if (c.seen_else) throw Error(where, "#" + name + " after #else");
    if (name == "else") {
      SkipRestOfLine(s);
      c.seen_else = true;
      // Example: with #if 0, #elif 1, #else, the #elif sets taken and the #else branch stays
      // inactive; if both conditions are false, the #else branch becomes active.
      c.active = c.parent_active && !c.taken;
      c.taken = true;
      return;
    }
    // Once a branch has been taken, later #elif lines are skipped unlexed, so their conditions are
    // not checked at all.
    if (!c.parent_active || c.taken) {
      SkipRestOfLine(s);
      c.active = false;
      return;
    }
    std::vector<Token> args = LexLine(s);
    c.active = c.taken = EvaluateIf(args, where);
    return;
  }
  if (!Active()) return SkipRestOfLine(s);

  if (name == "define") return Define(s);
  if (name == "include") return Include(s, where);
  if (name == "undef") {
    std::vector<Token> args = LexLine(s);
    if (args.size() != 1 || args[0].kind != Token::Kind::Identifier)
      throw Error(where, "expected one name after #undef");
    macros_.erase(args[0].text);
    return;
  }
  if (name == "pragma") return Pragma(s, LexLine(s), where);
  // The message is the raw rest of the line, not expanded, with blanks trimmed at both ends.
  if (name == "error") {
    size_t end = s.text.find('\n', s.pos);
    std::string message = s.text.substr(s.pos, end == std::string::npos ? end : end - s.pos);
    while (!message.empty() && (IsBlank(message.back()) || message.back() == '\r')) message.pop_back();
    while (!message.empty() && IsBlank(message.front())) message.erase(0, 1);
    throw Error(where, "#error " + message);
  }
  // #line is accepted and ignored; line numbers are not changed.
  if (name == "line") return SkipRestOfLine(s);
  throw Error(where, "unknown preprocessor directive '#" + name + "'");
}

// A '(' right after the name marks a function-like definition and is refused; with a blank
// between, as in "#define X (1)", the parenthesis is part of the body. Redefining a name replaces
// its body without a warning, and an empty body is allowed.
void Lexer::Define(Source& s) {
  Location where = Here(s);
  SkipBlanks(s, false);
  if (s.pos >= s.text.size() || !IsIdentStart(s.text[s.pos]))
    throw Error(where, "expected a name after #define");
  size_t start = s.pos;
  while (s.pos < s.text.size() && IsIdentChar(s.text[s.pos])) ++s.pos;
  std::string name = s.text.substr(start, s.pos - start);
  if (s.pos < s.text.size() && s.text[s.pos] == '(')
    throw Error(where, "macro '" + name + "' takes arguments; only plain definitions are supported");
  macros_[name].body = LexLine(s);
}

// Quoted names go through FindFile; angle names are tried only under the include directories. A
// name found nowhere that is one of the built-in headers is skipped without error. The code page
// in effect at the #include carries over into the included file.
void Lexer::Include(Source& s, const Location& where) {
  SkipBlanks(s, false);
  char open = s.pos < s.text.size() ? s.text[s.pos] : '\0';
  if (open != '"' && open != '<') throw Error(where, "expected \"file\" or <file> after #include");
  char close = open == '"' ? '"' : '>';
  size_t end = s.text.find_first_of(std::string(1, close) + "\n", s.pos + 1);
  if (end == std::string::npos || s.text[end] != close) throw Error(where, "unterminated #include name");
  std::string name = s.text.substr(s.pos + 1, end - s.pos - 1);
  s.pos = end + 1;
  // Anything after the closing delimiter other than blanks and comments throws.
  if (!LexLine(s).empty()) throw Error(where, "unexpected text after #include name");
  int code_page = s.code_page;

  std::string path;
  if (open == '"') {
    path = FindFile(name, where);
  } else {
    for (const std::string& dir : include_dirs_) {
      std::string candidate = JoinPath(dir, HostName(name));
      if (IsRegularFile(candidate)) {
        path = candidate;
        break;
      }
    }
  }
  if (path.empty()) {
    if (IsBuiltinHeader(name)) return;  // its names are built in
    throw Error(where, "cannot find include file '" + name + "'");
  }
  Push(path, where, code_page);  // invalidates `s`
}

void Lexer::Pragma(Source& s, const std::vector<Token>& args, const Location& where) {
  // Only code_page is acted on, changing the code page for the rest of the current file; each
  // later string token is decoded with it.
  if (args.empty() || args[0].text != "code_page") return;  // other pragmas do not concern us
  if (args.size() != 4 || !args[1].IsPunct("(") || args[2].kind != Token::Kind::Number ||
      !args[3].IsPunct(")"))
    throw Error(where, "expected #pragma code_page(number)");
  uint32_t page = args[2].number;
  if (page != kCodePageAnsi && page != kCodePageUtf8)
    throw Error(where, "unsupported code page " + std::to_string(page) + " (1252 or 65001)");
  s.code_page = static_cast<int>(page);
}

bool Lexer::EvaluateIfdef(const std::vector<Token>& args, const Location& where) const {
  if (args.size() != 1 || args[0].kind != Token::Kind::Identifier)
    throw Error(where, "expected one name after #ifdef or #ifndef");
  return macros_.count(args[0].text) != 0;
}

// Rewrites a line for #if: each "defined X" or "defined(X)" becomes a number token 1 or 0, and
// each defined name is replaced by its body, which goes through the same loop. Unlike Expand there
// is no guard against self-reference; recursion stops at the depth cap and leaves the name as it
// is.
void Lexer::ExpandForCondition(const std::vector<Token>& in, std::vector<Token>* out, int depth,
                               const Location& where) const {
  for (size_t i = 0; i < in.size(); ++i) {
    const Token& t = in[i];
    if (t.kind == Token::Kind::Identifier && t.text == "defined") {
      bool paren = i + 1 < in.size() && in[i + 1].IsPunct("(");
      size_t name_at = i + (paren ? 2 : 1);
      if (name_at >= in.size() || in[name_at].kind != Token::Kind::Identifier ||
          (paren && (name_at + 1 >= in.size() || !in[name_at + 1].IsPunct(")"))))
        throw Error(where, "expected a name after 'defined'");
      Token value;
      value.kind = Token::Kind::Number;
      value.text = "defined";
      value.number = macros_.count(in[name_at].text) ? 1 : 0;
      value.where = t.where;
      out->push_back(value);
      i = name_at + (paren ? 1 : 0);
      continue;
    }
    if (t.kind == Token::Kind::Identifier && depth < static_cast<int>(kMaxExpansionDepth)) {
      auto it = macros_.find(t.text);
      if (it != macros_.end()) {
        ExpandForCondition(it->second.body, out, depth + 1, where);
        continue;
      }
    }
    out->push_back(t);
  }
}

bool Lexer::EvaluateIf(const std::vector<Token>& args, const Location& where) const {
  std::vector<Token> expanded;
  ExpandForCondition(args, &expanded, 0, where);
  if (expanded.empty()) throw Error(where, "#if without a condition");
  VectorStream in(std::move(expanded), where);
  // As in C, a name with no definition counts as 0.
  int64_t value = ParseExpression(in, [](const Token&) -> int64_t { return 0; });
  // Tokens left over after one complete expression throw.
  if (in.Peek().kind != Token::Kind::End)
    throw Error(where, "unexpected " + Describe(in.Peek()) + " in #if");
  return value != 0;
}

}  // namespace rc
