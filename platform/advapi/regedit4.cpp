/*
 * Converts between a RegistryNode tree and REGEDIT4 text. Writing walks the tree depth first
 * through AppendKeys and writes each value as quoted text, as dword: or as a hex list wrapped with
 * continuation lines. Reading runs a Parser over the text line by line: it keeps the key set by
 * the last [key] line and adds each value line to that key. It stops at the first fault and
 * records that fault's line number in Regedit4Error. The Parser holds references to the text and
 * the root name, and ParseRegedit4 uses it within a single call.
 */
#include "platform/advapi/regedit4.h"

#include <cstdio>

#include "platform/advapi/registry.h"

namespace platform {
namespace {

constexpr const char* kCrLf = "\r\n";
// After a comma the column is at most 79, and the backslash then added makes at most 80
// characters, so no line passes 80 columns.
constexpr size_t kWrapColumn = 77;  // a byte that ends past this column ends its line

void AppendQuoted(std::string* out, const std::string& text) {
  out->push_back('"');
  for (char c : text) {
    // Only backslash and quote are escaped, exactly the two escapes Quoted accepts when reading
    // back.
    if (c == '\\' || c == '"') out->push_back('\\');
    out->push_back(c);
  }
  out->push_back('"');
}

// REG_SZ data that a quoted text gives back exactly: one terminating zero, no other zero,
// no line break.
bool IsPlainText(const std::vector<uint8_t>& data) {
  // Example: 'a','b',0 is plain text "ab"; 'a',0,'b',0 and 'a','b' with no terminator fail here
  // and are written as hex(1).
  if (data.empty() || data.back() != 0) return false;
  for (size_t i = 0; i + 1 < data.size(); ++i) {
    if (data[i] == 0 || data[i] == '\r' || data[i] == '\n') return false;
  }
  return true;
}

void AppendValue(std::string* out, const RegistryValueData& v) {
  // The wrap column is counted from the start of this value's line, including its name, not from
  // the start of the whole output.
  const size_t lineStart = out->size();
  if (v.name.empty()) {
    out->push_back('@');
  } else {
    AppendQuoted(out, v.name);
  }
  out->push_back('=');
  char text[32];
  if (v.type == REG_SZ && IsPlainText(v.data)) {
    AppendQuoted(out, std::string(v.data.begin(), v.data.end() - 1));
  } else if (v.type == REG_DWORD && v.data.size() == 4) {
    // The bytes are read little-endian: 0a 00 00 00 gives dword:0000000a.
    uint32_t n = v.data[0] | uint32_t(v.data[1]) << 8 | uint32_t(v.data[2]) << 16 | uint32_t(v.data[3]) << 24;
    std::snprintf(text, sizeof text, "dword:%08x", n);
    out->append(text);
  } else {
    if (v.type == REG_BINARY) {
      out->append("hex:");
    } else {
      // The type number is written in hexadecimal, so REG_MULTI_SZ (7) gives hex(7): and type 16
      // gives hex(10):.
      std::snprintf(text, sizeof text, "hex(%x):", unsigned(v.type));
      out->append(text);
    }
    size_t column = out->size() - lineStart;
    for (size_t i = 0; i < v.data.size(); ++i) {
      std::snprintf(text, sizeof text, "%02x", v.data[i]);
      out->append(text);
      column += 2;
      // No comma follows the last byte, so a list never ends with a continuation.
      if (i + 1 == v.data.size()) break;
      out->push_back(',');
      ++column;
      if (column >= kWrapColumn) {
        // A continuation is a backslash, CR LF and two spaces; the column restarts at 2 to count
        // those spaces.
        out->append("\\\r\n  ");
        column = 2;
      }
    }
  }
  out->append(kCrLf);
}

void AppendKeys(std::string* out, const RegistryNode& node, const std::string& path, bool skipIfEmpty) {
  // Only the top node can be skipped. Every descendant gets a header even without values, so empty
  // keys are recreated when the text is read back.
  if (!(skipIfEmpty && node.Values().empty())) {
    out->append("[" + path + "]" + kCrLf);
    for (const RegistryValueData& v : node.Values()) AppendValue(out, v);
    out->append(kCrLf);
  }
  // Child paths join with one backslash, e.g. "HKEY_LOCAL_MACHINE\Software" and "Example" give
  // "HKEY_LOCAL_MACHINE\Software\Example".
  for (const auto& child : node.Children()) AppendKeys(out, *child, path + "\\" + child->Name(), false);
}

// ---- Reading ----------------------------------------------------------------------------

class Parser {
 public:
  Parser(const std::string& text, const std::string& rootName, RegistryNode* root, Regedit4Error* error)
      : text_(text), rootName_(rootName), root_(root), error_(error) {}

  bool Run() {
    std::string line;
    // Trailing blanks and tabs are ignored on every line, the header included.
    if (!NextLine(&line) || TrimRight(line) != "REGEDIT4") return Fail("the first line is not \"REGEDIT4\"");
    while (NextLine(&line)) {
      std::string t = TrimRight(line);
      // Blank lines and lines starting with ';' are skipped anywhere after the header.
      if (t.empty() || t[0] == ';') continue;
      if (t[0] == '[') {
        if (!KeyLine(t)) return false;
      } else if (t[0] == '"' || t[0] == '@') {
        if (!key_) return Fail("a value comes before the first [key] line");
        if (!ValueLine(t)) return false;
      } else {
        return Fail("neither a [key] line nor a value line");
      }
    }
    return true;
  }

 private:
  bool Fail(const std::string& message) {
    // lineNumber_ counts lines read so far, so a fault found in a continued hex list reports the
    // last continuation line read.
    error_->line = lineNumber_;
    error_->message = message;
    return false;
  }

  // The next line without its CR LF (or LF) ending; false at the end of the text.
  bool NextLine(std::string* line) {
    if (pos_ >= text_.size()) return false;
    size_t end = text_.find('\n', pos_);
    if (end == std::string::npos) end = text_.size();
    *line = text_.substr(pos_, end - pos_);
    // Dropping a trailing CR makes both CR LF and bare LF endings acceptable.
    if (!line->empty() && line->back() == '\r') line->pop_back();
    // For a last line without LF, end is the text size, so pos_ lands one past it and the next
    // call returns false; "A" gives end 1 and pos_ 2.
    pos_ = end + 1;
    ++lineNumber_;
    return true;
  }

  static std::string TrimRight(const std::string& s) {
    size_t n = s.size();
    while (n && (s[n - 1] == ' ' || s[n - 1] == '\t')) --n;
    return s.substr(0, n);
  }

  bool KeyLine(const std::string& t) {
    size_t close = t.rfind(']');
    if (close == std::string::npos || close != t.size() - 1) return Fail("a [key] line without its closing \"]\"");
    std::string path = t.substr(1, close - 1);
    // The root prefix is compared without regard to case and must be followed by the end of the
    // path or a backslash, so "HKEY_LOCAL_MACHINEX" is refused under "HKEY_LOCAL_MACHINE".
    if (path.size() < rootName_.size() || !SameRegistryName(path.substr(0, rootName_.size()), rootName_) ||
        (path.size() > rootName_.size() && path[rootName_.size()] != '\\')) {
      return Fail("the key \"" + path + "\" is not under " + rootName_);
    }
    std::vector<std::string> names;
    // A path equal to the root name leaves rest empty and names the root itself.
    std::string rest = path.size() > rootName_.size() ? path.substr(rootName_.size() + 1) : "";
    if (!SplitRegistryPath(rest, &names) || (!rest.empty() && rest.back() == '\\')) {
      return Fail("the key \"" + path + "\" has an empty name in it");
    }
    // Every following value line goes to this node until the next [key] line.
    key_ = root_->WalkOrCreate(names);
    return true;
  }

  // A quoted text starting at t[*at] == '"'; *at moves past the closing quote.
  bool Quoted(const std::string& t, size_t* at, std::string* out) {
    out->clear();
    for (size_t i = *at + 1; i < t.size(); ++i) {
      char c = t[i];
      if (c == '"') {
        *at = i + 1;
        return true;
      }
      if (c == '\\') {
        if (i + 1 >= t.size() || (t[i + 1] != '\\' && t[i + 1] != '"')) {
          return Fail("a backslash that is not \\\\ or \\\" in a quoted text");
        }
        c = t[++i];
      }
      out->push_back(c);
    }
    return Fail("a quoted text without its closing quote");
  }

  static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Up to maxDigits hexadecimal digits at t[*at]; at least one.
  bool HexNumber(const std::string& t, size_t* at, size_t maxDigits, uint32_t* value) {
    size_t n = 0;
    uint32_t v = 0;
    while (*at < t.size() && HexDigit(t[*at]) >= 0) {
      // Too many digits fails without a message; each caller calls Fail with its own wording.
      if (++n > maxDigits) return false;
      // Example: "0a" gives 0x0 after the first digit, then 0x0a.
      v = v << 4 | uint32_t(HexDigit(t[(*at)++]));
    }
    *value = v;
    return n > 0;
  }

  bool HexList(std::string data, std::vector<uint8_t>* bytes) {
    // Continuation lines: ",\" at the end, the list goes on after the next line's indent.
    std::string line;
    // Example: "61,62,\" followed by the line "  63" joins to "61,62,63" before the bytes are
    // read.
    while (!data.empty() && data.back() == '\\') {
      data.pop_back();
      if (!NextLine(&line)) return Fail("a hex list ends in \"\\\" on the last line");
      size_t first = line.find_first_not_of(" \t");
      data += first == std::string::npos ? "" : TrimRight(line.substr(first));
    }
    size_t at = 0;
    auto skipBlanks = [&] {
      while (at < data.size() && (data[at] == ' ' || data[at] == '\t')) ++at;
    };
    skipBlanks();
    // An empty list, such as "hex:" alone, gives a value with no bytes.
    if (at == data.size()) return true;
    while (true) {
      uint32_t b = 0;
      skipBlanks();
      if (!HexNumber(data, &at, 2, &b)) return Fail("a hex list with something other than two-digit bytes");
      bytes->push_back(uint8_t(b));
      skipBlanks();
      if (at == data.size()) return true;
      if (data[at++] != ',') return Fail("hex bytes must be separated by commas");
    }
  }

  bool ValueLine(const std::string& t) {
    size_t at = 0;
    std::string name;
    if (t[0] == '@') {
      at = 1;
    } else if (!Quoted(t, &at, &name)) {
      return false;
    }
    if (at >= t.size() || t[at] != '=') return Fail("a value name without \"=\" after it");
    std::string data = t.substr(at + 1);
    std::vector<uint8_t> bytes;
    DWORD type = REG_SZ;
    // Quoted text always becomes REG_SZ with one zero added, so "ab" is stored as 61 62 00, the
    // bytes FormatRegedit4 writes back as "ab".
    if (!data.empty() && data[0] == '"') {
      size_t q = 0;
      std::string text;
      if (!Quoted(data, &q, &text)) return false;
      if (q != data.size()) return Fail("text after the closing quote of a value");
      bytes.assign(text.begin(), text.end());
      bytes.push_back(0);
    } else if (data.compare(0, 6, "dword:") == 0) {
      size_t p = 6;
      uint32_t n = 0;
      // At least one and at most eight digits, with nothing after them: "dword:a" gives 0a 00 00
      // 00.
      if (!HexNumber(data, &p, 8, &n) || p != data.size()) return Fail("dword: needs up to eight hex digits");
      type = REG_DWORD;
      bytes = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
    } else if (data.compare(0, 4, "hex:") == 0) {
      type = REG_BINARY;
      if (!HexList(data.substr(4), &bytes)) return false;
    } else if (data.compare(0, 4, "hex(") == 0) {
      size_t p = 4;
      uint32_t n = 0;
      // N is hexadecimal, so "hex(7):" gives type 7 and "hex(10):" type 16.
      if (!HexNumber(data, &p, 8, &n) || data.compare(p, 2, "):") != 0) return Fail("hex( needs a type such as hex(7):");
      type = n;
      if (!HexList(data.substr(p + 2), &bytes)) return false;
    } else {
      return Fail("a value that is not \"text\", dword:, hex: or hex(N):");
    }
    // The value is stored only after the whole line, including any continuation lines, has parsed.
    key_->SetValue(name, type, std::move(bytes));
    return true;
  }

  const std::string& text_;
  const std::string& rootName_;
  RegistryNode* root_;
  Regedit4Error* error_;
  // Null until the first [key] line; Run refuses value lines while it is null.
  RegistryNode* key_ = nullptr;
  size_t pos_ = 0;
  int lineNumber_ = 0;
};

}  // namespace

std::string FormatRegedit4Keys(const RegistryNode& node, const std::string& path, bool skipEmptyTop) {
  std::string out;
  AppendKeys(&out, node, path, skipEmptyTop);
  return out;
}

std::string FormatRegedit4(const RegistryNode& root, const std::string& rootName) {
  // The blank line after "REGEDIT4" is part of the header; key blocks follow.
  return std::string("REGEDIT4") + kCrLf + kCrLf + FormatRegedit4Keys(root, rootName, true);
}

bool ParseRegedit4(const std::string& text, const std::string& rootName, RegistryNode* root,
                   Regedit4Error* error) {
  return Parser(text, rootName, root, error).Run();
}

}  // namespace platform
