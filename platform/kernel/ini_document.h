// An INI file in memory: [sections] of key=value lines. Lines the reader does not
// understand, comments and blank lines are kept, so a file written back differs from
// the one read only where it was changed. Section and key names compare without
// regard to letter case (code page 1252). Used for the private-profile functions and
// for machine.ini.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class IniDocument {
 public:
  enum class LineKind { Blank, Comment, Section, Entry, Other };

  struct Line {
    LineKind kind = LineKind::Blank;
    std::string text;     // the line as read, without its line end
    std::string name;     // section name (Section) or key (Entry), blanks trimmed
    std::string value;    // Entry: the value, blanks trimmed
    bool malformed = false;  // Section: the closing ']' is missing
    int number = 0;       // 1-based line number in the text read; 0 for added lines
  };

  // Replaces the document with `text` (lines ending in LF, CR LF or CR).
  void Parse(std::string_view text);

  // The text of the document, each line ended by CR LF.
  std::string Serialize() const;

  // The first entry `key` of the first section `section`, or null.
  const Line* Find(std::string_view section, std::string_view key) const;
  bool HasSection(std::string_view section) const;

  // Section names in file order (each once), and the keys of a section in file order.
  std::vector<std::string> SectionNames() const;
  std::vector<std::string> KeyNames(std::string_view section) const;

  // Every line of a section that is neither blank nor a comment, in order: for
  // sections that hold a list rather than key=value pairs.
  std::vector<const Line*> SectionLines(std::string_view section) const;

  // Sets key=value, adding the section at the end and the key after the section's
  // last entry when they are missing.
  void Set(std::string_view section, std::string_view key, std::string_view value);
  // Removes every entry `key` of the section; returns whether there was one.
  bool RemoveKey(std::string_view section, std::string_view key);
  // Removes the section header and all its lines; returns whether it existed.
  bool RemoveSection(std::string_view section);
  // Appends a line to a section's list, adding the section when missing.
  void AppendLine(std::string_view section, std::string_view text);
  // Removes the section's list lines for which `match` is true.
  template <typename Pred>
  bool RemoveLines(std::string_view section, Pred match);

  const std::vector<Line>& Lines() const { return lines_; }

 private:
  // Index of the first header of `section`, or -1; End: index past its last line.
  int SectionStart(std::string_view section) const;
  size_t SectionEnd(size_t start) const;
  static Line MakeLine(std::string_view text, int number);

  std::vector<Line> lines_;
};

template <typename Pred>
bool IniDocument::RemoveLines(std::string_view section, Pred match) {
  int start = SectionStart(section);
  if (start < 0) return false;
  bool removed = false;
  size_t end = SectionEnd(start);
  for (size_t i = end; i-- > static_cast<size_t>(start) + 1;) {
    const Line& line = lines_[i];
    if (line.kind != LineKind::Blank && line.kind != LineKind::Comment && match(line)) {
      lines_.erase(lines_.begin() + i);
      removed = true;
    }
  }
  return removed;
}

}  // namespace platform
