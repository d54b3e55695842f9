/*
 * Decodes DLGTEMPLATE and DLGTEMPLATEEX bytes into a DialogTemplate. TemplateReader is a bounded
 * little-endian cursor whose failure is sticky. ParseDialogTemplate can therefore read every
 * header field unconditionally and check once, stopping the item loop early and reporting the
 * first failure's reason. The layout is the header, an optional font block, then each item
 * starting on a DWORD boundary.
 */
#include "platform/user/dialog_template.h"

#include <cstdint>

#include "platform/kernel/kernel.h"
#include "platform/user/dialog.h"

namespace platform {

namespace {

// Reads little-endian fields from a bounded buffer. The first read past the end puts
// the reader into a failed state that every later read keeps.
class TemplateReader {
 public:
  TemplateReader(const BYTE* data, size_t size) : data_(data), size_(size) {}

  bool Failed() const { return failed_; }
  const std::string& Error() const { return error_; }

  WORD Word() {
    if (!Need(2)) return 0;
    // Little-endian: the bytes 0x34 0x12 give 0x1234.
    WORD v = static_cast<WORD>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
  }
  DWORD Dword() {
    DWORD lo = Word();
    DWORD hi = Word();
    // The low word comes first in the data.
    return lo | (hi << 16);
  }
  short Short() { return static_cast<short>(Word()); }
  BYTE Byte() {
    if (!Need(1)) return 0;
    return data_[pos_++];
  }
  void AlignDword() {
    // Rounds up to a multiple of 4: position 13 becomes 16, and 16 stays 16.
    size_t aligned = (pos_ + 3) & ~static_cast<size_t>(3);
    if (aligned > size_) {
      // Padding after the last item may be missing; that is not an error by itself.
      pos_ = size_;
      return;
    }
    pos_ = aligned;
  }
  // A zero-terminated UTF-16 string, converted to the ANSI code page.
  std::string String() {
    std::u16string wide;
    for (;;) {
      WORD c = Word();
      // Stops at the terminator or on truncation; a truncated string comes back empty.
      if (failed_ || c == 0) break;
      wide.push_back(static_cast<char16_t>(c));
    }
    if (failed_ || wide.empty()) return {};
    // The first call measures and the second converts. The measured length excludes a terminator,
    // so `out` holds no trailing zero.
    int n = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(wide.data()),
                                static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(wide.data()),
                        static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
  }
  // sz_Or_Ord: 0x0000 none, 0xFFFF + ordinal, else a string.
  TemplateName Name() {
    TemplateName name;
    // The first word is peeked without consuming it, so the string branch rereads it as the first
    // character.
    if (!Need(2)) return name;
    WORD first = static_cast<WORD>(data_[pos_] | (data_[pos_ + 1] << 8));
    if (first == 0x0000) {
      pos_ += 2;
      return name;
    }
    name.present = true;
    if (first == 0xFFFF) {
      pos_ += 2;
      name.isOrdinal = true;
      name.ordinal = Word();
      return name;
    }
    name.text = String();
    return name;
  }
  bool Bytes(size_t n, std::vector<BYTE>* out) {
    if (!Need(n)) return false;
    out->assign(data_ + pos_, data_ + pos_ + n);
    pos_ += n;
    return true;
  }
  void Fail(const std::string& why) {
    // Only the first failure's reason is kept.
    if (!failed_) error_ = why;
    failed_ = true;
  }

 private:
  bool Need(size_t n) {
    if (failed_) return false;
    // The subtraction form cannot overflow even when size_ is SIZE_MAX, and pos_ never passes
    // size_.
    if (size_ - pos_ < n) {
      Fail("dialog template is truncated");
      return false;
    }
    return true;
  }

  const BYTE* data_;
  size_t size_;
  size_t pos_ = 0;
  bool failed_ = false;
  std::string error_;
};

}  // namespace

const char* PredefinedClassName(WORD ordinal) {
  switch (ordinal) {
    case 0x0080: return "Button";
    case 0x0081: return "Edit";
    case 0x0082: return "Static";
    case 0x0083: return "ListBox";
    case 0x0084: return "ScrollBar";
    case 0x0085: return "ComboBox";
    default: return "";
  }
}

bool ParseDialogTemplate(const void* data, size_t size, DialogTemplate* out, std::string* error) {
  if (!data || !out) {
    if (error) *error = "no dialog template";
    return false;
  }
  TemplateReader r(static_cast<const BYTE*>(data), size);
  DialogTemplate t;
  WORD itemCount = 0;

  WORD first = r.Word();
  WORD second = r.Word();
  // DLGTEMPLATEEX starts with version 1 and signature 0xFFFF. Otherwise these two words are the
  // low and high halves of the style: 0x0004 then 0x8000 give 0x80000004.
  t.extended = first == 1 && second == 0xFFFF;
  if (t.extended) {
    t.helpId = r.Dword();
    t.exStyle = r.Dword();
    t.style = r.Dword();
  } else {
    t.style = first | (static_cast<DWORD>(second) << 16);
    t.exStyle = r.Dword();
  }
  itemCount = r.Word();
  t.x = r.Short();
  t.y = r.Short();
  t.cx = r.Short();
  t.cy = r.Short();
  t.menu = r.Name();
  t.className = r.Name();
  TemplateName title = r.Name();
  // Marks the failure but keeps reading, since later reads stop on their own.
  if (title.isOrdinal) r.Fail("dialog title must be a string");
  t.title = title.text;
  // The font block exists only when the style says so; the extended form adds weight, italic and
  // character set.
  if (t.style & (DS_SETFONT | DS_SHELLFONT)) {
    t.hasFont = true;
    t.pointSize = r.Word();
    if (t.extended) {
      t.weight = r.Word();
      t.italic = r.Byte();
      t.charSet = r.Byte();
    }
    t.faceName = r.String();
  }

  for (WORD i = 0; i < itemCount && !r.Failed(); ++i) {
    r.AlignDword();
    DialogItemTemplate item;
    if (t.extended) {
      item.helpId = r.Dword();
      item.exStyle = r.Dword();
      item.style = r.Dword();
    } else {
      item.style = r.Dword();
      item.exStyle = r.Dword();
    }
    item.x = r.Short();
    item.y = r.Short();
    item.cx = r.Short();
    item.cy = r.Short();
    // Item ids are a WORD in DLGTEMPLATE and a DWORD in DLGTEMPLATEEX.
    item.id = t.extended ? r.Dword() : r.Word();
    item.className = r.Name();
    item.title = r.Name();
    // Checked after the title is read, so the cursor stays in sequence; the sticky failure ends
    // the loop at the next item.
    if (!item.className.present) r.Fail("dialog item without a class");
    if (item.className.isOrdinal && !*PredefinedClassName(item.className.ordinal))
      r.Fail("dialog item with an unknown class ordinal");
    // The creation data is copied verbatim; a count of 0 leaves it empty.
    WORD extra = r.Word();
    if (extra > 0) r.Bytes(extra, &item.creationData);
    t.items.push_back(std::move(item));
  }
  if (r.Failed()) {
    if (error) *error = r.Error();
    return false;
  }
  *out = std::move(t);
  return true;
}

}  // namespace platform
