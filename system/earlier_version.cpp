#include "system/earlier_version.h"

#include <cctype>

#include "common/path.h"
#include "system/home_directory.h"

namespace {

constexpr int kMostAttempts = 100;
constexpr DWORD kLargestVersionFile = 64 * 1024;  // what the attempts can ever get through

const char kCaption[] = "VARNOK Setup";
const char kRenamedMessage[] = "An old version was detected and renamed.\n   Old directory: %s   \n   Renamed as: %s   \n";

// One attempt of the C library's formatted input "%*s Version %x.%x.%x" on `text` from
// *pos: returns how many numbers it assigned (-1 at the end of the text); *pos is left
// where the attempt stopped, as a stream would be.
class VersionScanner {
 public:
  VersionScanner(const std::string& text, size_t* pos) : text_(text), pos_(*pos), out_(pos) {}
  ~VersionScanner() { *out_ = pos_; }

  int Attempt(unsigned numbers[3]) {
    SkipBlanks();
    if (AtEnd()) return -1;
    while (!AtEnd() && !IsBlank()) ++pos_;  // %*s
    SkipBlanks();
    for (const char* literal = "Version"; *literal; ++literal) {
      if (AtEnd()) return -1;
      if (text_[pos_] != *literal) return 0;
      ++pos_;
    }
    int assigned = 0;
    for (int i = 0; i < 3; ++i) {
      if (i > 0) {
        if (AtEnd()) return assigned;
        if (text_[pos_] != '.') return assigned;
        ++pos_;
      }
      if (!Hex(&numbers[i])) return assigned == 0 && AtEnd() ? -1 : assigned;
      ++assigned;
    }
    return assigned;
  }

 private:
  bool AtEnd() const { return pos_ >= text_.size(); }
  bool IsBlank() const { return std::isspace(static_cast<unsigned char>(text_[pos_])) != 0; }
  void SkipBlanks() {
    while (!AtEnd() && IsBlank()) ++pos_;
  }
  // %x: blanks, an optional sign and "0x", hexadecimal digits; false when none.
  bool Hex(unsigned* value) {
    SkipBlanks();
    bool negative = false;
    if (!AtEnd() && (text_[pos_] == '+' || text_[pos_] == '-')) negative = text_[pos_++] == '-';
    if (pos_ + 1 < text_.size() && text_[pos_] == '0' && (text_[pos_ + 1] == 'x' || text_[pos_ + 1] == 'X') &&
        pos_ + 2 < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[pos_ + 2]))) {
      pos_ += 2;
    }
    unsigned v = 0;
    size_t start = pos_;
    while (!AtEnd() && std::isxdigit(static_cast<unsigned char>(text_[pos_]))) {
      char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text_[pos_++])));
      v = v * 16 + unsigned(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    if (pos_ == start) return false;
    *value = negative ? 0u - v : v;
    return true;
  }

  const std::string& text_;
  size_t pos_;
  size_t* out_;
};

// The text of a file, or false when it cannot be opened.
bool ReadText(const char* path, std::string* text) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  char buffer[4096];
  DWORD got = 0;
  while (text->size() < kLargestVersionFile && ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
    text->append(buffer, got);
  CloseHandle(file);
  return true;
}

bool IsFolder(const char* path) {
  DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Exists(const CString& path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

// "<home>\<prefix><code>", or with the first letter a..z that gives a free name; "z"
// without a test.
CString NewName(const char* prefix, WORD code) {
  CString name;
  FormatText(name, "%s\\%s%04x", g_homeDirectory, prefix, code);
  for (char letter = 'a'; Exists(name) && letter <= 'z'; ++letter)
    FormatText(name, "%s\\%s%04x%c", g_homeDirectory, prefix, code, letter);
  return name;
}

void RenameAndTell(const CString& folder, const CString& newName) {
  MoveFileA(folder, newName);
  CString message;
  FormatText(message, kRenamedMessage, static_cast<LPCSTR>(folder), static_cast<LPCSTR>(newName));
  CWnd* mainWnd = AfxGetMainWnd();
  MessageBoxA(mainWnd != nullptr ? mainWnd->GetSafeHwnd() : nullptr, message, kCaption, MB_OK | MB_ICONINFORMATION);
}

}  // namespace

WORD VersionCodeOf(const std::string& text) {
  size_t pos = 0;
  unsigned numbers[3] = {0, 0, 0};
  for (int attempt = 0; attempt < kMostAttempts; ++attempt) {
    int assigned;
    {
      VersionScanner scanner(text, &pos);
      assigned = scanner.Attempt(numbers);
    }
    if (assigned == 3) {
      return static_cast<WORD>(((numbers[0] & 0xF) << 12) | ((numbers[1] & 0xFF) << 4) | (numbers[2] & 0xF));
    }
    numbers[0] = numbers[1] = numbers[2] = 0;
    if (assigned < 0) break;  // the end of the text: every later attempt fails as well
  }
  return 0;
}

void HandleEarlierVersion() {
  CString bin;
  FormatText(bin, "%s\\bin", g_homeDirectory);
  lstrcpynA(g_binDirectory, bin, sizeof g_binDirectory);
  WORD code = 0;
  if (IsFolder(bin)) {
    CString versionFile;
    FormatText(versionFile, "%s\\bin\\version.txt", g_homeDirectory);
    std::string text;
    if (ReadText(versionFile, &text)) code = VersionCodeOf(text);
    RenameAndTell(bin, NewName("bin", code));
  }
  CString document;
  FormatText(document, "%s\\document", g_homeDirectory);
  if (IsFolder(document)) RenameAndTell(document, NewName("doc", code));
}
