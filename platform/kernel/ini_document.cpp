/*
 * Reads INI text into a vector of classified Line records and edits them in place. Parse splits
 * the text and MakeLine sorts each line by its first non-blank character. Every lookup and edit
 * goes through SectionStart, which finds the first header whose name matches without regard to
 * case, and SectionEnd, which scans to the next header of any name, so a later repeated header of
 * the same name is never reached. Edits replace, insert or erase whole records and never re-split
 * the text, so untouched lines keep their text byte for byte until Serialize writes them back.
 */
#include "platform/kernel/ini_document.h"

#include "platform/kernel/codepage.h"
#include "platform/kernel/host_file.h"

namespace platform {
namespace {

// Strips only spaces and tabs from both ends: "  a b\t" gives "a b", and an all-blank input gives
// an empty view.
std::string_view Trim(std::string_view s) {
  size_t b = 0;
  size_t e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

}  // namespace

// The first character after trimming decides the kind: ';' or '#' makes a comment, '[' a header, a
// '=' anywhere else an entry, and anything else is Other with its trimmed text as name. text
// always keeps the raw line so Serialize can reproduce it.
IniDocument::Line IniDocument::MakeLine(std::string_view text, int number) {
  Line line;
  line.text = std::string(text);
  line.number = number;
  std::string_view t = Trim(text);
  if (t.empty()) {
    line.kind = LineKind::Blank;
  } else if (t[0] == ';' || t[0] == '#') {
    line.kind = LineKind::Comment;
  } else if (t[0] == '[') {
    line.kind = LineKind::Section;
    // close indexes t, so close - 1 is the length between the brackets: "[ Fonts ] x" gives close
    // 8, substr(1, 7) is " Fonts " and the name is "Fonts". Without ']' the whole rest becomes the
    // name and the line is flagged malformed.
    size_t close = t.find(']');
    line.malformed = close == std::string_view::npos;
    line.name = std::string(Trim(t.substr(1, line.malformed ? std::string_view::npos : close - 1)));
  } else if (size_t eq = t.find('='); eq != std::string_view::npos) {
    // Only the first '=' splits, so "a = b=c" gives key "a" and value "b=c".
    line.kind = LineKind::Entry;
    line.name = std::string(Trim(t.substr(0, eq)));
    line.value = std::string(Trim(t.substr(eq + 1)));
  } else {
    line.kind = LineKind::Other;
    line.name = std::string(t);
  }
  return line;
}

// Lines are numbered from 1 in text order; these numbers are what machine.ini error messages cite,
// while lines added later carry 0.
void IniDocument::Parse(std::string_view text) {
  lines_.clear();
  int number = 0;
  for (const std::string& line : SplitLines(text)) lines_.push_back(MakeLine(line, ++number));
}

// Every line, the last included, gets CR LF, so LF or CR files come back with CR LF and a text
// without a final line end gains one.
std::string IniDocument::Serialize() const {
  std::string out;
  for (const Line& line : lines_) {
    out += line.text;
    out += "\r\n";
  }
  return out;
}

int IniDocument::SectionStart(std::string_view section) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind == LineKind::Section && AnsiEqualNoCase(lines_[i].name, section))
      return static_cast<int>(i);
  }
  return -1;
}

// The range ends at the next header of any kind, malformed ones included: a header at 2 followed
// by one at 5 gives 5.
size_t IniDocument::SectionEnd(size_t start) const {
  size_t i = start + 1;
  while (i < lines_.size() && lines_[i].kind != LineKind::Section) ++i;
  return i;
}

bool IniDocument::HasSection(std::string_view section) const { return SectionStart(section) >= 0; }

// Searches only the first matching section, and returns the first matching entry in it.
const IniDocument::Line* IniDocument::Find(std::string_view section, std::string_view key) const {
  int start = SectionStart(section);
  if (start < 0) return nullptr;
  for (size_t i = start + 1, end = SectionEnd(start); i < end; ++i) {
    if (lines_[i].kind == LineKind::Entry && AnsiEqualNoCase(lines_[i].name, key)) return &lines_[i];
  }
  return nullptr;
}

std::vector<std::string> IniDocument::SectionNames() const {
  std::vector<std::string> names;
  for (const Line& line : lines_) {
    if (line.kind != LineKind::Section) continue;
    bool seen = false;
    // Quadratic check against the names kept so far; the first spelling of a name wins.
    for (const std::string& n : names) seen = seen || AnsiEqualNoCase(n, line.name);
    if (!seen) names.push_back(line.name);
  }
  return names;
}

// Duplicate keys are listed as often as they occur, unlike SectionNames.
std::vector<std::string> IniDocument::KeyNames(std::string_view section) const {
  std::vector<std::string> keys;
  int start = SectionStart(section);
  if (start < 0) return keys;
  for (size_t i = start + 1, end = SectionEnd(start); i < end; ++i) {
    if (lines_[i].kind == LineKind::Entry) keys.push_back(lines_[i].name);
  }
  return keys;
}

// Both Entry and Other lines are returned, so a list section may hold lines with or without '='.
std::vector<const IniDocument::Line*> IniDocument::SectionLines(std::string_view section) const {
  std::vector<const Line*> out;
  int start = SectionStart(section);
  if (start < 0) return out;
  for (size_t i = start + 1, end = SectionEnd(start); i < end; ++i) {
    if (lines_[i].kind != LineKind::Blank && lines_[i].kind != LineKind::Comment)
      out.push_back(&lines_[i]);
  }
  return out;
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  int start = SectionStart(section);
  if (start >= 0) {
    for (size_t i = start + 1, end = SectionEnd(start); i < end; ++i) {
      if (lines_[i].kind == LineKind::Entry && AnsiEqualNoCase(lines_[i].name, key)) {
        // The line is rebuilt from the stored trimmed key, so its spelling and letter case stay
        // but the blanks around '=' are lost; it keeps its line number. Only the first matching
        // entry changes.
        lines_[i] = MakeLine(lines_[i].name + "=" + std::string(value), lines_[i].number);
        return;
      }
    }
  }
  // A missing section or key goes through AppendLine, which also creates the section.
  AppendLine(section, std::string(key) + "=" + std::string(value));
}

// Only the first section of that name is searched, as RemoveLines uses SectionStart.
bool IniDocument::RemoveKey(std::string_view section, std::string_view key) {
  return RemoveLines(section, [&](const Line& line) {
    return line.kind == LineKind::Entry && AnsiEqualNoCase(line.name, key);
  });
}

bool IniDocument::RemoveSection(std::string_view section) {
  int start = SectionStart(section);
  if (start < 0) return false;
  // Erases the header through SectionEnd, so comments and blanks lying between this section's
  // entries and the next header go too.
  lines_.erase(lines_.begin() + start, lines_.begin() + SectionEnd(start));
  return true;
}

void IniDocument::AppendLine(std::string_view section, std::string_view text) {
  int start = SectionStart(section);
  if (start < 0) {
    // A missing section is added at the end of the document, followed by the new line, both
    // numbered 0.
    lines_.push_back(MakeLine("[" + std::string(section) + "]", 0));
    lines_.push_back(MakeLine(text, 0));
    return;
  }
  size_t end = SectionEnd(start);
  // insert_at ends just past the last entry or Other line, or right after the header when there is
  // none. Example: header at 3, entries at 4 and 5, blank at 6, next header at 7 gives 6, so the
  // blank stays before the next header.
  size_t insert_at = start + 1;
  for (size_t i = start + 1; i < end; ++i) {
    if (lines_[i].kind != LineKind::Blank && lines_[i].kind != LineKind::Comment) insert_at = i + 1;
  }
  lines_.insert(lines_.begin() + insert_at, MakeLine(text, 0));
}

}  // namespace platform
