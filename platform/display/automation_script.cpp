/*
 * Turns script text into ScriptStep records, one for each line that is neither blank nor a
 * comment. ParseAutomationScript trims each line and hands it to ParseLine. ParseLine reads the
 * command word with NextToken, then the arguments that command takes. The id reader, the token
 * collector and the rest-of-line reader all advance one shared offset, so each sees only what the
 * earlier ones left. Errors come back as message strings, and the first one stops the parse.
 */
#include "platform/display/automation_script.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace platform {
namespace {

// One argument as read from a line; for a quoted token, text holds the contents with doubled
// quotes already collapsed.
struct Token {
  std::string text;
  bool quoted = false;
  size_t end = 0;  // offset just past the token in the line
};

// Includes '\r' so that lines from CRLF files trim and split like plain ones.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Reads the next token from line at *pos; false at the end of the line. An unterminated
// quote sets *error.
bool NextToken(const std::string& line, size_t* pos, Token* token, std::string* error) {
  size_t i = *pos;
  while (i < line.size() && IsSpace(line[i])) ++i;
  // Running out of line here returns false with *error untouched, which is how callers tell the
  // end of the line from a bad quote.
  if (i >= line.size()) return false;
  token->text.clear();
  token->quoted = line[i] == '"';
  if (token->quoted) {
    for (++i;; ++i) {
      if (i >= line.size()) {
        *error = "unterminated quoted string";
        return false;
      }
      if (line[i] == '"') {
        // A doubled quote stands for one quote and does not end the token, so the line text "say
        // ""hi""" yields say "hi".
        if (i + 1 < line.size() && line[i + 1] == '"') {
          token->text += '"';
          ++i;
          continue;
        }
        ++i;
        break;
      }
      token->text += line[i];
    }
  } else {
    while (i < line.size() && !IsSpace(line[i])) token->text += line[i++];
  }
  // Only a successful read moves *pos; the unterminated-quote return above leaves it where it was.
  token->end = *pos = i;
  return true;
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool ParseId(const std::string& text, int* id) {
  if (text.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  // Accepts only a whole decimal number from -32768 to 65535: "12x" fails because strtol stops at
  // x and leaves *end non-zero, while "-1" passes.
  if (*end || v < -32768 || v > 65535) return false;
  *id = static_cast<int>(v);
  return true;
}

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsSpace(s[b])) ++b;
  while (e > b && IsSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// Parses one non-empty line; returns an error message or "".
std::string ParseLine(const std::string& line, ScriptStep* step) {
  std::vector<Token> tokens;
  std::string error;
  size_t pos = 0;
  Token token;
  // The command word and, for steps with an id, the id come first.
  if (!NextToken(line, &pos, &token, &error)) return error.empty() ? "empty step" : error;
  std::string command = Upper(token.text);
  // Reads whatever follows the shared offset, so after the id it is the rest of the line; it does
  // not move the offset.
  auto rest = [&]() { return Trim(line.substr(pos)); };
  auto allTokens = [&](std::vector<Token>* out) -> std::string {
    Token t;
    std::string e;
    while (NextToken(line, &pos, &t, &e)) out->push_back(t);
    return e;
  };
  auto needId = [&]() -> std::string {
    Token idToken;
    std::string e;
    if (!NextToken(line, &pos, &idToken, &e)) return e.empty() ? "a control id is missing" : e;
    if (!ParseId(idToken.text, &step->id)) return "\"" + idToken.text + "\" is not a control id";
    return "";
  };

  if (command == "WAIT") {
    step->kind = ScriptStep::Kind::Wait;
    // Captions with spaces need quotes, because unquoted words are separate tokens: wait Save As
    // reads as caption Save and text As.
    if (std::string e = allTokens(&tokens); !e.empty()) return e;
    if (tokens.empty()) return "wait needs a caption";
    if (tokens.size() > 2) return "wait takes a caption and at most one text";
    step->text = tokens[0].text;
    if (tokens.size() == 2) {
      step->detail = tokens[1].text;
      step->hasDetail = true;
    }
    return "";
  }
  if (command == "CLICK") {
    step->kind = ScriptStep::Kind::Click;
    if (std::string e = needId(); !e.empty()) return e;
    if (!rest().empty()) return "click takes only a control id";
    return "";
  }
  if (command == "TYPE" || command == "SELECT") {
    step->kind = command == "TYPE" ? ScriptStep::Kind::Type : ScriptStep::Kind::Select;
    if (std::string e = needId(); !e.empty()) return e;
    std::string remainder = rest();
    // Quoted text goes through the tokenizer and must be the only token. Otherwise the trimmed
    // remainder is taken as it stands, so type 5 hello world sets hello world, and an empty
    // remainder lets type clear the field.
    if (!remainder.empty() && remainder[0] == '"') {
      if (std::string e = allTokens(&tokens); !e.empty()) return e;
      if (tokens.size() != 1) return "text after the quoted string";
      step->text = tokens[0].text;
    } else {
      step->text = remainder;
    }
    if (step->kind == ScriptStep::Kind::Select && step->text.empty()) return "select needs the item text";
    return "";
  }
  if (command == "KEY") {
    step->kind = ScriptStep::Kind::Key;
    if (std::string e = allTokens(&tokens); !e.empty()) return e;
    if (tokens.size() != 1) return "key takes one of ENTER, ESCAPE, SPACE, TAB";
    static const struct {
      const char* name;
      UINT vk;
    } kKeys[] = {{"ENTER", 0x0D}, {"ESCAPE", 0x1B}, {"SPACE", 0x20}, {"TAB", 0x09}};
    // Key names match in any letter case; virtualKey keeps its zero default when none matches,
    // which the next check reports.
    for (const auto& k : kKeys)
      if (Upper(tokens[0].text) == k.name) step->virtualKey = k.vk;
    if (!step->virtualKey) return "unknown key \"" + tokens[0].text + "\" (ENTER, ESCAPE, SPACE or TAB)";
    return "";
  }
  if (command == "SCREENSHOT") {
    step->kind = ScriptStep::Kind::Screenshot;
    if (std::string e = allTokens(&tokens); !e.empty()) return e;
    // A quoted empty string counts as missing.
    if (tokens.size() != 1 || tokens[0].text.empty()) return "screenshot takes one file name";
    step->text = tokens[0].text;
    return "";
  }
  if (command == "DUMP") {
    step->kind = ScriptStep::Kind::Dump;
    if (!rest().empty()) return "dump takes no arguments";
    return "";
  }
  // The message quotes the command as written, not upper-cased.
  return "unknown step \"" + token.text + "\"";
}

}  // namespace

bool ParseAutomationScript(const std::string& text, std::vector<ScriptStep>* steps, std::string* error) {
  steps->clear();
  std::istringstream in(text);
  std::string line;
  // Counts every line read, blank and comment lines too, so messages and step.line match the file.
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    ScriptStep step;
    step.line = number;
    step.source = trimmed;
    std::string e = ParseLine(trimmed, &step);
    if (!e.empty()) {
      if (error) *error = "line " + std::to_string(number) + ": " + e;
      return false;
    }
    steps->push_back(step);
  }
  return true;
}

}  // namespace platform
