/*
 * Reads a pack layout, an INI-like text of sections and key = value lines, into a Layout. It
 * collects every problem as "path:line: message" instead of stopping at the first one. LoadLayout
 * resets the layout and hands it to a Reader, whose Read makes one pass over the lines: [set]
 * fills settings; [destinations], [targets], [diskettes] and [groups] lines are kept as script
 * lines; [group NAME] and [archive ID] sections gather files. Group sections are held aside until
 * Join attaches them to their [groups] entries and checks references, names and code page 1252
 * text. The result is true only when the error list is empty afterwards.
 */
#include "tools/pack/layout.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/kernel/codepage.h"
#include "tools/arc/tool_support.h"

namespace pack {

namespace {

namespace fs = std::filesystem;

std::string Trim(const std::string& s) {
  // Files are read in binary, so a CR left by CR LF line ends is removed here along with spaces,
  // tabs and LF; an all-blank line gives "".
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

std::string Lower(std::string s) {
  // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Splits on every '|' and trims each part. n bars give n+1 fields: "a||b" gives "a", "" and "b",
// and "" gives one empty field.
std::vector<std::string> Fields(const std::string& value) {
  std::vector<std::string> fields;
  size_t at = 0;
  for (;;) {
    size_t bar = value.find('|', at);
    fields.push_back(Trim(value.substr(at, bar == std::string::npos ? bar : bar - at)));
    if (bar == std::string::npos) return fields;
    at = bar + 1;
  }
}

// A name the machine and the setup script can both take: no character DOS forbids, no
// '=' (it would end the script's key), not starting with ';' or '['.
bool GoodName(const std::string& name) {
  if (name.empty() || name.size() > 259 || name == "." || name == "..") return false;
  if (name[0] == ';' || name[0] == '[') return false;
  for (unsigned char c : name) {
    // Control characters below 0x20 are refused too.
    if (c < 0x20 || std::string("<>:\"/\\|?*=").find(static_cast<char>(c)) != std::string::npos) {
      return false;
    }
  }
  return true;
}

class Reader {
 public:
  Reader(Layout* layout, std::vector<std::string>* errors) : m_layout(layout), m_errors(errors) {}

  void Fail(int line, const std::string& message) {
    m_errors->push_back(m_layout->path + ":" + std::to_string(line) + ": " + message);
  }

  // A relative host path is taken from the layout file's directory, not the working directory:
  // "files/a.dll" in /src/disk.lay becomes /src/files/a.dll.
  std::string Resolve(const std::string& host) const {
    fs::path p(host);
    if (p.is_absolute()) return p.lexically_normal().string();
    return (fs::path(m_layout->path).parent_path() / p).lexically_normal().string();
  }

  // FILE | DESTINATION [| NAME [| TEXT]]
  bool ParseFile(const std::string& value, int line, bool archived, LayoutFile* file) {
    std::vector<std::string> f = Fields(value);
    long long destination = 0;
    // Group files take at most three fields; archive files take four, the fourth being TEXT.
    if (f.size() < 2 || f.size() > (archived ? 4u : 3u) || f[0].empty()) {
      Fail(line, archived ? "expected: file = PATH | DESTINATION [| NAME [| TEXT]]"
                          : "expected: file = PATH | DESTINATION [| NAME]");
      return false;
    }
    // The range is that of a short, so the cast below cannot lose bits.
    if (!tool::ParseNumber(f[1], -32768, 32767, &destination)) {
      Fail(line, "bad destination number '" + f[1] + "'");
      return false;
    }
    file->host = Resolve(f[0]);
    file->destination = static_cast<short>(destination);
    // An empty or missing NAME defaults to the host file's own name, so "bin/core.dll" gives
    // "core.dll".
    file->name = f.size() > 2 && !f[2].empty() ? f[2] : fs::path(f[0]).filename().string();
    file->text = f.size() > 3 ? f[3] : "";
    file->line = line;
    if (!GoodName(file->name)) {
      Fail(line, "bad file name '" + file->name + "'");
      return false;
    }
    if (file->text.size() > 39) {
      Fail(line, "text longer than 39 characters");
      return false;
    }
    return true;
  }

  void Set(const std::string& key, const std::string& value, int line) {
    long long n = 0;
    if (key == "capacity") {
      // capacity must lie between 512 and 0xFFFFFFFF, while reserve may be 0. A bad value records
      // an error and keeps the earlier value.
      if (tool::ParseNumber(value, 512, 0xFFFFFFFFLL, &n)) m_layout->capacity = n;
      else Fail(line, "bad capacity '" + value + "'");
    } else if (key == "reserve") {
      if (tool::ParseNumber(value, 0, 0xFFFFFFFFLL, &n)) m_layout->reserve = n;
      else Fail(line, "bad reserve '" + value + "'");
    } else if (key == "program") {
      m_layout->programGiven = true;
      // "none" leaves program empty but sets programGiven, which sets it apart from a layout with
      // no program key at all.
      m_layout->program = value == "none" ? "" : Resolve(value);
    } else if (key == "method") {
      if (!tool::ParseMethod(value, &m_layout->method)) Fail(line, "unknown method '" + value + "'");
    } else if (key == "disks") {
      if (tool::ParseNumber(value, 1, 99, &n)) m_layout->disks = static_cast<int>(n);
      else Fail(line, "bad number of diskettes '" + value + "' (1 to 99)");
    } else {
      Fail(line, "unknown key '" + key + "' in [set]");
    }
  }

  bool Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      m_errors->push_back(path + ": cannot be read");
      return false;
    }
    std::string section, raw;
    std::map<std::string, LayoutGroup> groupSections;
    std::map<std::string, int> groupSectionLines;
    // Blank and comment lines are counted too, so every error names the file's real line.
    for (int line = 1; std::getline(in, raw); ++line) {
      std::string text = Trim(raw);
      if (text.empty() || text[0] == ';' || text[0] == '#') continue;
      if (text[0] == '[') {
        if (text.back() != ']') {
          Fail(line, "section line without ']'");
          // After a broken section line the section is cleared, so the lines that follow are
          // reported as outside a section instead of joining the previous one.
          section.clear();
          continue;
        }
        section = Trim(text.substr(1, text.size() - 2));
        std::string lower = Lower(section);
        // The section keyword ignores case but the name after it keeps its case, so "[Group Main]"
        // and "[group Main]" are the same group.
        if (lower.rfind("group ", 0) == 0) {
          std::string name = Trim(section.substr(6));
          // A repeated group section is reported, but its lines still join the same group; the
          // later line number is kept.
          if (groupSectionLines.count(name)) Fail(line, "second section for group '" + name + "'");
          groupSectionLines[name] = line;
          section = "group " + name;
        } else if (lower.rfind("archive ", 0) == 0) {
          std::string id = Trim(section.substr(8));
          if (m_layout->archives.count(id)) Fail(line, "second section for archive '" + id + "'");
          // The archive entry is made here, so an archive with an empty section still exists and
          // Join can report it.
          m_layout->archives[id].id = id;
          m_layout->archives[id].line = line;
          section = "archive " + id;
        } else if (lower != "set" && lower != "destinations" && lower != "targets" &&
                   lower != "diskettes" && lower != "groups") {
          Fail(line, "unknown section [" + section + "]");
        } else {
          // Fixed section names are stored lower-cased so the comparisons below can be exact.
          section = lower;
        }
        continue;
      }
      size_t eq = text.find('=');
      // An empty key is refused; an empty value is allowed.
      if (eq == std::string::npos || Trim(text.substr(0, eq)).empty()) {
        Fail(line, "expected key = value");
        continue;
      }
      std::string key = Trim(text.substr(0, eq));
      std::string value = Trim(text.substr(eq + 1));
      if (section.empty()) {
        Fail(line, "line outside a section");
      } else if (section == "set") {
        Set(Lower(key), value, line);
      } else if (section == "destinations") {
        m_layout->destinations.push_back({key, value, line});
      } else if (section == "targets") {
        m_layout->targets.push_back({key, value, line});
      } else if (section == "diskettes") {
        long long n;
        if (!tool::ParseNumber(key, 1, 99, &n)) Fail(line, "bad diskette number '" + key + "'");
        // The key is stored through the parsed number, so "01" is stored as "1".
        m_layout->diskettes.push_back({std::to_string(n), value, line});
      } else if (section == "groups") {
        LayoutGroup group;
        group.entry = {key, value, line};
        m_layout->groups.push_back(group);
      } else if (section.rfind("group ", 0) == 0) {
        // The group's collection is made on its first line and held until Join.
        LayoutGroup& group = groupSections[section.substr(6)];
        LayoutItem item;
        item.line = line;
        if (Lower(key) == "file") {
          // A file line that fails to parse has already been reported and is left out of the
          // group.
          if (ParseFile(value, line, false, &item.file)) group.items.push_back(item);
        } else if (Lower(key) == "archive") {
          item.archive = true;
          // The archive id is checked only in Join, once every archive section has been read.
          item.archiveId = value;
          group.items.push_back(item);
        } else {
          Fail(line, "expected 'file' or 'archive' in a group");
        }
      } else {
        LayoutArchive& archive = m_layout->archives[section.substr(8)];
        std::string k = Lower(key);
        if (k == "name") {
          archive.name = value;
          if (!GoodName(value)) Fail(line, "bad volume name '" + value + "'");
        } else if (k == "method") {
          archive.hasMethod = true;
          if (!tool::ParseMethod(value, &archive.method)) Fail(line, "unknown method '" + value + "'");
        } else if (k == "file") {
          LayoutFile file;
          if (ParseFile(value, line, true, &file)) archive.files.push_back(file);
        } else {
          Fail(line, "expected 'name', 'method' or 'file' in an archive");
        }
      }
    }
    // Join runs even after errors, so its checks can add more messages to the same list.
    Join(groupSections, groupSectionLines);
    return m_errors->empty();
  }

  // Groups with their sections, archives with their groups, and the script's rules.
  void Join(std::map<std::string, LayoutGroup>& sections, std::map<std::string, int>& lines) {
    static const std::set<std::string> reserved = {"destinations", "groups", "targets",
                                                   "diskettes"};
    std::set<std::string> names;
    std::map<std::string, int> archiveUse;
    for (LayoutGroup& group : m_layout->groups) {
      const std::string& name = group.entry.key;
      if (reserved.count(Lower(name))) Fail(group.entry.line, "group name '" + name + "' is taken");
      // Group names are compared without case for duplicates and reserved words.
      if (!names.insert(Lower(name)).second) Fail(group.entry.line, "second group '" + name + "'");
      if (name.find(']') != std::string::npos) Fail(group.entry.line, "bad group name");
      // The section is looked up by the exact name in [groups], so "[group main]" does not join an
      // entry "Main" and is reported below as not in [groups].
      auto it = sections.find(name);
      if (it != sections.end()) {
        group.items = it->second.items;
        // Erasing the line marks the section as used; whatever is left afterwards is reported.
        lines.erase(name);
      }
      for (const LayoutItem& item : group.items) {
        if (!item.archive) continue;
        if (!m_layout->archives.count(item.archiveId)) {
          Fail(item.line, "no section [archive " + item.archiveId + "]");
        } else if (archiveUse.count(item.archiveId)) {
          Fail(item.line, "archive '" + item.archiveId + "' is named twice");
        }
        archiveUse[item.archiveId] = item.line;
      }
    }
    for (const auto& [name, line] : lines) Fail(line, "group '" + name + "' is not in [groups]");
    for (const auto& [id, archive] : m_layout->archives) {
      if (!archiveUse.count(id)) Fail(archive.line, "archive '" + id + "' is in no group");
      if (archive.name.empty()) Fail(archive.line, "archive '" + id + "' has no name");
      if (archive.files.empty()) Fail(archive.line, "archive '" + id + "' has no files");
    }
    for (auto& [id, archive] : m_layout->archives) {
      // Done after the whole file has been read, so the [set] method applies wherever it stands in
      // the file.
      if (!archive.hasMethod) archive.method = m_layout->method;
    }
    // Everything the script gets must be code page 1252 and fit a value of 254.
    auto check = [&](const std::string& text, int line) {
      bool lossy = false;
      // Only the lossy flag is used; the converted text is thrown away.
      platform::Utf8ToAnsi(text, '?', &lossy);
      if (lossy) Fail(line, "'" + text + "' has characters code page 1252 lacks");
    };
    for (const auto* list : {&m_layout->destinations, &m_layout->targets, &m_layout->diskettes}) {
      for (const ScriptLine& l : *list) {
        // Key and value are checked together for code page 1252; only the value has the 254 limit.
        check(l.key + l.value, l.line);
        if (l.value.size() > 254) Fail(l.line, "value longer than 254 characters");
      }
    }
    for (const LayoutGroup& group : m_layout->groups) {
      check(group.entry.key + group.entry.value, group.entry.line);
      if (group.entry.value.size() > 254) Fail(group.entry.line, "value longer than 254 characters");
      for (const LayoutItem& item : group.items) {
        // Archive items carry no file of their own; their files are checked with the archives
        // below.
        if (!item.archive) check(item.file.name, item.line);
      }
    }
    for (const auto& [id, archive] : m_layout->archives) {
      check(archive.name, archive.line);
      for (const LayoutFile& f : archive.files) check(f.name + f.text, f.line);
    }
  }

 private:
  // Both pointers belong to LoadLayout's caller and must outlive the Reader.
  Layout* m_layout;
  std::vector<std::string>* m_errors;
};

}  // namespace

bool LoadLayout(const std::string& path, Layout* layout, std::vector<std::string>* errors) {
  *layout = Layout();
  // Set before Read, since Fail and Resolve both use the layout's path.
  layout->path = path;
  Reader reader(layout, errors);
  return reader.Read(path);
}

}  // namespace pack
