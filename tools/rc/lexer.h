// Reads a script into tokens, carrying out the preprocessor lines a resource script
// uses: #include, #define (object-like), #undef, #if/#ifdef/#ifndef/#elif/#else/#endif,
// #pragma code_page(1252|65001) and #error. Defined names are replaced by their
// definitions wherever they appear outside directive lines.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "tools/rc/token.h"

namespace rc {

class Lexer : public TokenStream {
 public:
  // Quoted #include names are looked for beside the including file, then in
  // include_dirs in order; <angle> names only in include_dirs.
  explicit Lexer(std::vector<std::string> include_dirs);

  // Starts reading the script at `path`. Throws Error when it cannot be read.
  void Open(const std::string& path);

  const Token& Peek() override;
  Token Next() override;

  // Finds a file a script names (a bitmap, an icon), looked for as a quoted #include
  // is from the file being read. Returns the path, or "" when it is nowhere.
  std::string FindFile(const std::string& name, const Location& from) const;

  // Every file read so far, the script first, in the order they were opened.
  const std::vector<std::string>& files() const { return files_; }

 private:
  struct Source {
    std::string path;
    std::string dir;
    std::string text;
    size_t pos = 0;
    int line = 1;
    bool at_line_start = true;
    int code_page = 0;
    size_t cond_base = 0;  // conditionals open when this file began
  };
  struct Conditional {
    bool active = false;         // lines are being read
    bool taken = false;          // a branch of this #if has been taken
    bool parent_active = false;  // the enclosing region is being read
    bool seen_else = false;
    Location where;
  };
  struct Macro {
    std::vector<Token> body;
  };
  struct Expansion {
    std::vector<Token> tokens;
    size_t next = 0;
    std::string name;
  };

  void Push(const std::string& path, const Location& from, int code_page);
  bool Active() const { return conds_.empty() || conds_.back().active; }
  Location Here(const Source& s) const { return {s.path, s.line}; }

  Token Expand();
  Token RawToken();
  void SkipBlanks(Source& s, bool cross_lines);
  void SkipRestOfLine(Source& s);
  std::vector<Token> LexLine(Source& s);
  Token LexToken(Source& s);
  Token LexNumber(Source& s);
  Token LexString(Source& s);
  void Directive(Source& s);
  void Include(Source& s, const Location& where);
  void Define(Source& s);
  void Pragma(Source& s, const std::vector<Token>& args, const Location& where);
  bool EvaluateIf(const std::vector<Token>& args, const Location& where) const;
  bool EvaluateIfdef(const std::vector<Token>& args, const Location& where) const;
  void ExpandForCondition(const std::vector<Token>& in, std::vector<Token>* out, int depth,
                          const Location& where) const;
  bool IsExpanding(const std::string& name) const;

  std::vector<std::string> include_dirs_;
  std::vector<std::unique_ptr<Source>> sources_;
  std::vector<Conditional> conds_;
  std::unordered_map<std::string, Macro> macros_;
  std::vector<Expansion> expansions_;
  std::optional<Token> peeked_;
  std::vector<std::string> files_;
  Location last_;
};

}  // namespace rc
