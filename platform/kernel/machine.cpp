/*
 * Keeps the simulated PC described by machine.ini in a host directory. Load finds or creates that
 * directory and file, parses it into an IniDocument and lets Interpret turn it into drives, screen
 * settings, Windows version and the in-use list. Interpret builds every value in locals and
 * commits them only after the whole file passes, so a bad file leaves the earlier state.
 * SetSetting and RemoveDrive edit the document, re-run Interpret, restore the copy on refusal and
 * otherwise save. Hidden, system and archive bits live in a separate attributes file, and
 * per-drive byte use is counted lazily to enforce capacities.
 */
#include "platform/kernel/machine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/kernel/codepage.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/host_file.h"
#include "platform/kernel/kernel.h"

namespace platform {
namespace {

// The one Machine that Current hands out; a function-local static, so it exists from first call
// until Reset empties it.
std::unique_ptr<Machine>& CurrentSlot() {
  static std::unique_ptr<Machine> current;
  return current;
}

// Callbacks run by Reset in the order added; none is ever removed.
std::vector<std::function<void()>>& ResetHooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}

// Written by Create when machine.ini is missing. Relative drive directories resolve against the
// machine directory, Z: maps to the host root, and A:'s third field is a capacity in bytes. Its LF
// line ends become CR LF at the first Save.
constexpr const char* kFreshIni =
    "; The machine: a simulated PC. Format: see platform/kernel/machine.h.\n"
    "[machine]\n"
    "version=95\n"
    "\n"
    "[drives]\n"
    "A=removable, drive_a, 1457664\n"
    "C=fixed, drive_c\n"
    "Z=remote, /\n"
    "\n"
    "[screen]\n"
    "width=800\n"
    "height=600\n"
    "bits=8\n"
    "\n"
    "[settings]\n"
    "\n"
    "[in use]\n";

// Created under the machine directory before the INI is written.
constexpr const char* kFreshDirectories[] = {
    "drive_a",
    "drive_c",
    "drive_c/WINDOWS",
    "drive_c/WINDOWS/SYSTEM",
    "drive_c/WINDOWS/TEMP",
    "drive_c/WINDOWS/Start Menu",
    "drive_c/WINDOWS/Start Menu/Programs",
};

struct TypeName {
  UINT type;
  const char* name;
};
// DRIVE_UNKNOWN and DRIVE_NO_ROOT_DIR have no entry, so they print as "unknown" and cannot be
// parsed back.
constexpr TypeName kTypeNames[] = {
    {DRIVE_REMOVABLE, "removable"}, {DRIVE_FIXED, "fixed"},     {DRIVE_CDROM, "cdrom"},
    {DRIVE_REMOTE, "remote"},       {DRIVE_RAMDISK, "ramdisk"},
};

// Strips spaces and tabs only; an all-blank string gives "".
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// A decimal number of at most `max`; false for anything else.
bool ParseNumber(const std::string& text, uint64_t max, uint64_t* value) {
  // More than 20 digits cannot fit in 64 bits; empty text, signs and blanks also fail, and *value
  // is left unchanged on failure.
  if (text.empty() || text.size() > 20) return false;
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    // Checks before multiplying: with max 16384, "16384" passes since 1638 <= (16384 - 4) / 10,
    // but "16385" fails since 1638 > (16384 - 5) / 10 = 1637.
    if (v > (max - (c - '0')) / 10) return false;
    v = v * 10 + (c - '0');
  }
  *value = v;
  return true;
}

// create_directories also makes missing parents, and a directory that already exists is not an
// error.
bool MakeDirectories(const std::string& path, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) {
    *error = path + ": cannot create directory: " + ec.message();
    return false;
  }
  return true;
}

}  // namespace

const char* DriveTypeName(UINT type) {
  for (const TypeName& t : kTypeNames) {
    if (t.type == type) return t.name;
  }
  return "unknown";
}

// Compares without regard to case, so "Fixed" and "FIXED" both give DRIVE_FIXED.
bool DriveTypeFromName(const std::string& name, UINT* type) {
  for (const TypeName& t : kTypeNames) {
    if (AnsiEqualNoCase(name, t.name)) {
      *type = t.type;
      return true;
    }
  }
  return false;
}

// A non-empty environment variable named here wins; otherwise .quendel under HOME, or under "."
// when HOME is unset or empty.
std::string Machine::DefaultDirectory() {
  if (const char* dir = getenv("QUENDEL_MACHINE"); dir && *dir) return dir;
  const char* home = getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.quendel";
}

// Loads on first use and stores the Machine only after Load succeeds; a failure prints the message
// and ends the process with status 2 instead of returning.
Machine& Machine::Current() {
  std::unique_ptr<Machine>& slot = CurrentSlot();
  if (!slot) {
    auto machine = std::make_unique<Machine>();
    std::string error;
    if (!machine->Load(DefaultDirectory(), &error)) {
      fprintf(stderr, "%s\n", error.c_str());
      exit(2);
    }
    slot = std::move(machine);
  }
  return *slot;
}

// Drops the machine first so the next Current reloads machine.ini from disk, then clears the
// current directories and runs the hooks.
void Machine::Reset() {
  CurrentSlot().reset();
  ResetCurrentDirectories();
  for (const auto& hook : ResetHooks()) hook();
}

void Machine::AddResetHook(std::function<void()> hook) { ResetHooks().push_back(std::move(hook)); }

std::string Machine::ErrorAt(int line, const std::string& message) const {
  return IniPath() + ":" + std::to_string(line) + ": " + message;
}

bool Machine::Create(std::string* error) {
  for (const char* dir : kFreshDirectories) {
    if (!MakeDirectories(directory_ + "/" + dir, error)) return false;
  }
  // Written atomically, so a failed write never leaves a half-written machine.ini.
  if (DWORD err = WriteHostFileAtomically(IniPath(), kFreshIni)) {
    *error = IniPath() + ": cannot write (Windows error " + std::to_string(err) + ")";
    return false;
  }
  return true;
}

bool Machine::Load(const std::string& directory, std::string* error) {
  // Canonicalized before any check, so a relative or linked path is stored in resolved form.
  directory_ = CanonicalHostPath(directory);
  struct stat st;
  if (stat(directory_.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
    *error = directory_ + ": not a directory";
    return false;
  }
  // A missing machine.ini, whether or not the directory exists, makes a fresh machine with its
  // directories.
  if (stat(IniPath().c_str(), &st) != 0) {
    if (!MakeDirectories(directory_, error) || !Create(error)) return false;
    // Canonicalized again because CanonicalHostPath resolves links only in the existing prefix,
    // and the whole path exists only now.
    directory_ = CanonicalHostPath(directory_);
  }
  std::string text;
  if (DWORD err = ReadHostFile(IniPath(), &text)) {
    *error = IniPath() + ": cannot read (" +
             (err == ERROR_ACCESS_DENIED ? std::string("access denied")
                                         : "Windows error " + std::to_string(err)) +
             ")";
    return false;
  }
  ini_.Parse(text);
  if (!Interpret(error)) return false;
  // Attributes are read only after Interpret accepts the file.
  LoadAttributes();
  return true;
}

bool Machine::Interpret(std::string* error) {
  using Kind = IniDocument::LineKind;
  bool nt = false;
  int width = 800, height = 600, bits = 8;
  std::map<char, Drive> drives;
  std::set<std::string> in_use;

  std::string section;
  bool in_section = false;
  // Blank and comment lines are skipped everywhere, even before the first header.
  for (const IniDocument::Line& line : ini_.Lines()) {
    if (line.kind == Kind::Blank || line.kind == Kind::Comment) continue;
    if (line.kind == Kind::Section) {
      if (line.malformed) {
        *error = ErrorAt(line.number, "section header without ']'");
        return false;
      }
      section = line.name;
      in_section = true;
      continue;
    }
    if (!in_section) {
      *error = ErrorAt(line.number, "line before the first [section]");
      return false;
    }
    // Each line of [in use] is a full DOS path whether or not it holds '=': "C:\X.INI" passes,
    // "C:X.INI" fails because the third character is no slash. The UTF-8 text is converted to ANSI
    // and stored uppercase, so later lookups ignore case.
    if (AnsiEqualNoCase(section, "in use")) {
      std::string dos = Utf8ToAnsi(Trim(line.text));
      std::string full;
      if (dos.size() < 3 || dos[1] != ':' || (dos[2] != '\\' && dos[2] != '/') ||
          FullDosPath(dos.c_str(), &full) != 0) {
        *error = ErrorAt(line.number, "not a full DOS path: " + Trim(line.text));
        return false;
      }
      in_use.insert(AnsiUpper(full));
      continue;
    }
    // Other sections need key=value lines, but entries in sections or under keys not handled below
    // are accepted and ignored, as [settings] is.
    if (line.kind != Kind::Entry) {
      *error = ErrorAt(line.number, "expected key=value: " + Trim(line.text));
      return false;
    }
    const std::string& key = line.name;
    const std::string& value = line.value;
    if (AnsiEqualNoCase(section, "machine") && AnsiEqualNoCase(key, "version")) {
      // Accepts exactly "95" or "nt4" in any case; a later version line overrides an earlier one.
      if (value == "95") {
        nt = false;
      } else if (AnsiEqualNoCase(value, "nt4")) {
        nt = true;
      } else {
        *error = ErrorAt(line.number, "unknown Windows version \"" + value + "\" (95 or nt4)");
        return false;
      }
    } else if (AnsiEqualNoCase(section, "screen")) {
      uint64_t n = 0;
      // ok is 1 to 16384. width=0 fails ok and reaches the error branch, bits=12 passes ok but not
      // the list of depths and fails the same way; unknown screen keys are ignored.
      bool ok = ParseNumber(value, 16384, &n) && n > 0;
      if (AnsiEqualNoCase(key, "width") && ok) {
        width = static_cast<int>(n);
      } else if (AnsiEqualNoCase(key, "height") && ok) {
        height = static_cast<int>(n);
      } else if (AnsiEqualNoCase(key, "bits") && ok &&
                 (n == 1 || n == 4 || n == 8 || n == 16 || n == 24 || n == 32)) {
        bits = static_cast<int>(n);
      } else if (AnsiEqualNoCase(key, "width") || AnsiEqualNoCase(key, "height") ||
                 AnsiEqualNoCase(key, "bits")) {
        *error = ErrorAt(line.number, "bad screen " + key + " \"" + value + "\"");
        return false;
      }
    } else if (AnsiEqualNoCase(section, "drives")) {
      if (key.size() != 1 || !isalpha(static_cast<unsigned char>(key[0]))) {
        *error = ErrorAt(line.number, "not a drive letter: \"" + key + "\"");
        return false;
      }
      Drive drive;
      drive.letter = static_cast<char>(toupper(static_cast<unsigned char>(key[0])));
      // The letter is uppercased first, so "c" and "C" count as the same drive given twice.
      if (drives.count(drive.letter)) {
        *error = ErrorAt(line.number, std::string("drive ") + drive.letter + ": given twice");
        return false;
      }
      std::vector<std::string> fields;
      size_t pos = 0;
      // Splits at no more than three commas: "fixed, drive_c, 0, My, Disk" gives fixed, drive_c, 0
      // and the label "My, Disk". fields always holds at least one element.
      while (fields.size() < 3) {
        size_t comma = value.find(',', pos);
        if (comma == std::string::npos) break;
        fields.push_back(Trim(value.substr(pos, comma - pos)));
        pos = comma + 1;
      }
      fields.push_back(Trim(value.substr(pos)));
      if (!DriveTypeFromName(fields[0], &drive.type)) {
        *error = ErrorAt(line.number, "unknown drive type \"" + fields[0] +
                                          "\" (removable, fixed, cdrom, remote or ramdisk)");
        return false;
      }
      if (fields.size() < 2 || fields[1].empty()) {
        *error = ErrorAt(line.number, std::string("drive ") + drive.letter + ": no host directory");
        return false;
      }
      drive.directory = fields[1];
      // An absent or empty capacity keeps the Drive default; at most UINT64_MAX / 2 is accepted.
      if (fields.size() > 2 && !fields[2].empty() &&
          !ParseNumber(fields[2], UINT64_MAX / 2, &drive.capacity)) {
        *error = ErrorAt(line.number, "bad capacity \"" + fields[2] + "\" (a number of bytes)");
        return false;
      }
      if (fields.size() > 3) drive.label = Utf8ToAnsi(fields[3]);
      // An absolute directory is used as given, a relative one below the machine directory;
      // canonical roots let DriveOfHost compare resolved paths.
      drive.root = CanonicalHostPath(drive.directory[0] == '/' ? drive.directory
                                                               : directory_ + "/" + drive.directory);
      drives[drive.letter] = drive;
    }
  }
  // Committed only here, after every line passed; use_ is cleared because roots and capacities may
  // have changed, and DriveUse recounts on demand.
  nt_ = nt;
  screen_width_ = width;
  screen_height_ = height;
  screen_bits_ = bits;
  drives_ = std::move(drives);
  in_use_ = std::move(in_use);
  use_.clear();
  return true;
}

bool Machine::Save(std::string* error) {
  // Writes the serialized document with CR LF line ends; error may be null.
  if (DWORD err = WriteHostFileAtomically(IniPath(), ini_.Serialize())) {
    if (error) *error = IniPath() + ": cannot write (Windows error " + std::to_string(err) + ")";
    return false;
  }
  return true;
}

std::string Machine::Setting(const std::string& section, const std::string& key,
                             const std::string& default_value) const {
  // Reads the document directly, so it also sees keys Interpret ignores; only the first matching
  // section and key count.
  const IniDocument::Line* line = ini_.Find(section, key);
  return line ? line->value : default_value;
}

bool Machine::SetSetting(const std::string& section, const std::string& key,
                         const std::string& value, std::string* error) {
  IniDocument saved = ini_;
  ini_.Set(section, key, value);
  std::string message;
  // On refusal the copy is restored and interpreted again; Interpret's own message is dropped in
  // favour of "refused: key=value".
  if (!Interpret(&message)) {
    ini_ = saved;
    Interpret(&message);
    if (error) *error = "refused: " + key + "=" + value;
    return false;
  }
  return Save(error);
}

// The pointer stays valid only until the next successful Interpret replaces drives_.
const Drive* Machine::FindDrive(char letter) const {
  auto it = drives_.find(static_cast<char>(toupper(static_cast<unsigned char>(letter))));
  return it == drives_.end() ? nullptr : &it->second;
}

std::vector<Drive> Machine::Drives() const {
  std::vector<Drive> out;
  for (const auto& [letter, drive] : drives_) out.push_back(drive);
  return out;
}

bool Machine::SetDrive(const Drive& drive, std::string* error) {
  char letter = static_cast<char>(toupper(static_cast<unsigned char>(drive.letter)));
  if (letter < 'A' || letter > 'Z') {
    if (error) *error = "not a drive letter";
    return false;
  }
  std::string value = std::string(DriveTypeName(drive.type)) + ", " + drive.directory;
  // The capacity is written whenever there is a label, even 0, so the label lands in the fourth
  // field: "fixed, dir, 0, X".
  if (drive.capacity || !drive.label.empty()) value += ", " + std::to_string(drive.capacity);
  if (!drive.label.empty()) value += ", " + AnsiToUtf8(drive.label);
  return SetSetting("drives", std::string(1, letter), value, error);
}

bool Machine::RemoveDrive(char letter, std::string* error) {
  IniDocument saved = ini_;
  // Removing a letter that has no entry still re-interprets, saves and succeeds.
  ini_.RemoveKey("drives", std::string(1, static_cast<char>(toupper(letter))));
  std::string message;
  if (!Interpret(&message)) {
    ini_ = saved;
    Interpret(&message);
    if (error) *error = message;
    return false;
  }
  return Save(error);
}

const Drive* Machine::DriveOfHost(const std::string& host) const {
  const Drive* best = nullptr;
  for (const auto& [letter, drive] : drives_) {
    // The longest matching root wins: with Z: at "/" and C: at a directory below it, a file in
    // C:'s directory belongs to C:.
    if (HostPathIsUnder(host, drive.root) && (!best || drive.root.size() > best->root.size()))
      best = &drive;
  }
  return best;
}

bool Machine::IsInUse(const std::string& host) const {
  // Fast path: the host path's DOS form as stored; otherwise each entry is mapped to a host path
  // and compared in canonical form, a cost linear in the entries.
  if (in_use_.empty()) return false;
  std::string dos = HostToDos(*this, host);
  if (in_use_.count(AnsiUpper(dos))) return true;
  // Entries may name the file through another drive (Z:\...): compare host paths.
  std::string canonical = CanonicalHostPath(host);
  for (const std::string& entry : in_use_) {
    std::string entry_host;
    if (DosToHost(*this, entry.c_str(), &entry_host) == 0 &&
        CanonicalHostPath(entry_host) == canonical)
      return true;
  }
  return false;
}

bool Machine::SetInUse(const std::string& dos, bool in_use, std::string* error) {
  std::string full;
  if (FullDosPath(dos.c_str(), &full) != 0 || full.size() < 3) {
    if (error) *error = "not a DOS path: " + dos;
    return false;
  }
  std::string upper = AnsiUpper(full);
  // Removes every line naming the same full path in any case, so the path is listed at most once;
  // lines that are not DOS paths stay.
  ini_.RemoveLines("in use", [&](const IniDocument::Line& line) {
    std::string entry;
    return FullDosPath(Utf8ToAnsi(Trim(line.text)).c_str(), &entry) == 0 &&
           AnsiUpper(entry) == upper;
  });
  if (in_use) ini_.AppendLine("in use", AnsiToUtf8(full));
  std::string message;
  // The result is not checked: the file is saved either way.
  Interpret(&message);
  return Save(error);
}

std::vector<std::string> Machine::InUse() const { return {in_use_.begin(), in_use_.end()}; }

// Each line is "hex path"; a missing file leaves the map empty, and the path after the first space
// may itself contain spaces.
void Machine::LoadAttributes() {
  attributes_.clear();
  std::string text;
  if (ReadHostFile(directory_ + "/attributes", &text) != 0) return;
  for (const std::string& line : SplitLines(text)) {
    size_t space = line.find(' ');
    if (space == std::string::npos || space + 1 >= line.size()) continue;
    std::string hex = line.substr(0, space);
    char* stop = nullptr;
    unsigned long bits = strtoul(hex.c_str(), &stop, 16);
    // The line is kept only when the whole hex part parses.
    if (stop && *stop == '\0') attributes_[line.substr(space + 1)] = static_cast<DWORD>(bits);
  }
}

// Rewrites the whole file, sorted by path as the map is, on every change; a write failure is not
// reported.
void Machine::SaveAttributes() {
  std::string text;
  for (const auto& [path, bits] : attributes_) {
    char hex[16];
    snprintf(hex, sizeof hex, "%02x ", static_cast<unsigned>(bits));
    text += hex + path + "\n";
  }
  WriteHostFileAtomically(directory_ + "/attributes", text);
}

namespace {
// Only hidden, system and archive bits are stored; any other bit is masked off.
constexpr DWORD kStoredBits = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
}

// Without an entry a file reports archive and a directory nothing.
DWORD Machine::StoredAttributes(const std::string& host, bool directory) const {
  auto it = attributes_.find(NormalizeHostPath(host));
  if (it != attributes_.end()) return it->second & kStoredBits;
  return directory ? 0 : FILE_ATTRIBUTE_ARCHIVE;
}

void Machine::SetStoredAttributes(const std::string& host, bool directory, DWORD bits) {
  bits &= kStoredBits;
  std::string key = NormalizeHostPath(host);
  DWORD implied = directory ? 0 : FILE_ATTRIBUTE_ARCHIVE;
  auto it = attributes_.find(key);
  // Entries are kept only where they differ from that default: setting a file to just archive
  // erases its entry. The file is written only on an actual change.
  if (bits == implied) {
    if (it == attributes_.end()) return;
    attributes_.erase(it);
  } else {
    if (it != attributes_.end() && it->second == bits) return;
    attributes_[key] = bits;
  }
  SaveAttributes();
}

void Machine::ForgetAttributes(const std::string& host) {
  if (attributes_.erase(NormalizeHostPath(host))) SaveAttributes();
}

// Moves the entries of `from` and everything below it under `to`: with /a to /b, "/a/x" becomes
// "/b/x".
void Machine::MoveAttributes(const std::string& from, const std::string& to) {
  std::string old_root = NormalizeHostPath(from);
  std::string new_root = NormalizeHostPath(to);
  std::map<std::string, DWORD> moved;
  bool changed = false;
  for (auto it = attributes_.begin(); it != attributes_.end();) {
    if (HostPathIsUnder(it->first, old_root)) {
      moved[new_root + it->first.substr(old_root.size())] = it->second;
      it = attributes_.erase(it);
      changed = true;
    } else {
      ++it;
    }
  }
  // Entries already under the destination are dropped before the moved ones go in, so a replaced
  // target keeps no old bits.
  for (auto it = attributes_.begin(); it != attributes_.end();) {
    if (HostPathIsUnder(it->first, new_root)) {
      it = attributes_.erase(it);
      changed = true;
    } else {
      ++it;
    }
  }
  attributes_.insert(moved.begin(), moved.end());
  if (changed) SaveAttributes();
}

// Counted once per drive and cached in use_; the first call walks the drive's tree, skipping
// directories it may not read.
uint64_t Machine::DriveUse(char letter) {
  const Drive* drive = FindDrive(letter);
  if (!drive) return 0;
  auto it = use_.find(drive->letter);
  if (it != use_.end()) return it->second;
  uint64_t total = 0;
  std::error_code ec;
  std::filesystem::recursive_directory_iterator walk(
      drive->root, std::filesystem::directory_options::skip_permission_denied, ec);
  // A walk error ends the loop, and the partial total is cached.
  for (; !ec && walk != std::filesystem::recursive_directory_iterator(); walk.increment(ec)) {
    std::error_code entry_ec;
    // Only regular files that are not links count, so a linked file is not counted twice.
    if (walk->is_regular_file(entry_ec) && !walk->is_symlink(entry_ec)) {
      uint64_t size = walk->file_size(entry_ec);
      if (!entry_ec) total += size;
    }
  }
  use_[drive->letter] = total;
  return total;
}

// Succeeds without counting when there is no drive, no capacity or no bytes.
DWORD Machine::Reserve(const std::string& host, uint64_t bytes) {
  const Drive* drive = DriveOfHost(host);
  if (!drive || drive->capacity == 0 || bytes == 0) return 0;
  uint64_t use = DriveUse(drive->letter);
  // Example: capacity 1000, use 900: 150 bytes gives ERROR_DISK_FULL, 100 bytes raises use to
  // 1000. The first test keeps the subtraction from wrapping.
  if (use > drive->capacity || bytes > drive->capacity - use) return ERROR_DISK_FULL;
  use_[drive->letter] = use + bytes;
  return 0;
}

void Machine::Release(const std::string& host, uint64_t bytes) {
  const Drive* drive = DriveOfHost(host);
  if (!drive || drive->capacity == 0) return;
  auto it = use_.find(drive->letter);
  if (it == use_.end()) return;
  // Only an existing count is lowered, never below 0; an uncounted drive is counted afresh by
  // DriveUse.
  it->second = it->second > bytes ? it->second - bytes : 0;
}

}  // namespace platform
