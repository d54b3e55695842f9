// Writing and reading shell link files, field by field, little-endian.
#include "platform/shell/shell_link_file.h"

#include <cstring>

#include "platform/kernel/codepage.h"

namespace platform {
namespace {

// EncodeShellLink builds a link file with Writer. It derives the flags from which fields are
// non-empty, then lays out the 76-byte header, an optional LinkInfo whose total size is patched in
// after it is written, the counted string data and a terminal block. DecodeShellLink walks the
// same layout with Reader, skipping an ID list and the extra data blocks and handing the LinkInfo
// to ReadLinkInfo. Reader's failure is sticky: after the first bad read every later read returns
// 0, so the decoder checks Ok() between steps instead of after each field, and it reports the
// first reason.
constexpr DWORD kHeaderSize = 0x4C;
constexpr BYTE kShellLinkClassId[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                        0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
constexpr DWORD kLinkInfoHeaderSize = 0x1C;
constexpr DWORD kVolumeIdAndLocalBasePath = 0x1;
constexpr DWORD kVolumeIdHeaderSize = 0x10;

class Writer {
 public:
  // Low byte first, so 0x1234 is written as 34 12.
  void U16(WORD v) {
    out.push_back(BYTE(v));
    out.push_back(BYTE(v >> 8));
  }
  void U32(DWORD v) {
    for (int i = 0; i < 4; ++i) out.push_back(BYTE(v >> (8 * i)));
  }
  void Time(const FILETIME& t) {
    U32(t.dwLowDateTime);
    U32(t.dwHighDateTime);
  }
  void Bytes(const void* p, size_t n) {
    const BYTE* b = static_cast<const BYTE*>(p);
    out.insert(out.end(), b, b + n);
  }
  void AnsiZ(const std::string& s) {
    Bytes(s.data(), s.size());
    out.push_back(0);
  }
  // A counted Unicode string of the string data (no terminating zero).
  void CountedUnicode(const std::string& ansi) {
    // The count is in characters, not bytes; each ANSI byte maps to one UTF-16 unit, so ab becomes
    // 02 00 followed by four bytes.
    U16(WORD(ansi.size()));
    for (unsigned char c : ansi) U16(WORD(AnsiToUnicode(c)));
  }
  void PatchU32(size_t at, DWORD v) {
    // Overwrites bytes already written, so the caller must have reserved four bytes at `at`.
    for (int i = 0; i < 4; ++i) out[at + i] = BYTE(v >> (8 * i));
  }
  std::vector<BYTE> out;
};

class Reader {
 public:
  Reader(const BYTE* p, size_t n) : p_(p), n_(n) {}
  // Compares count with the bytes left instead of comparing pos_ + count with n_, so a huge count
  // cannot wrap around; always false once a read has failed.
  bool Has(size_t count) const { return ok_ && pos_ <= n_ && count <= n_ - pos_; }
  WORD U16() {
    if (!Need(2)) return 0;
    WORD v = WORD(p_[pos_] | p_[pos_ + 1] << 8);
    pos_ += 2;
    return v;
  }
  DWORD U32() {
    if (!Need(4)) return 0;
    DWORD v = DWORD(p_[pos_]) | DWORD(p_[pos_ + 1]) << 8 | DWORD(p_[pos_ + 2]) << 16 | DWORD(p_[pos_ + 3]) << 24;
    pos_ += 4;
    return v;
  }
  FILETIME Time() {
    FILETIME t;
    t.dwLowDateTime = U32();
    t.dwHighDateTime = U32();
    return t;
  }
  void Skip(size_t count) {
    if (Need(count)) pos_ += count;
  }
  std::string CountedString(bool unicode) {
    WORD count = U16();
    std::string s;
    // The whole string is checked before it is read, so a count running past the end fails without
    // a partial string; Unicode doubles the byte count.
    if (!Need(size_t(count) * (unicode ? 2 : 1))) return s;
    for (WORD i = 0; i < count; ++i) {
      if (!unicode) {
        s.push_back(char(p_[pos_++]));
        continue;
      }
      char16_t u = char16_t(p_[pos_] | p_[pos_ + 1] << 8);
      pos_ += 2;
      unsigned char c;
      // A UTF-16 unit with no ANSI form becomes '?'.
      s.push_back(UnicodeToAnsi(u, &c) ? char(c) : '?');
    }
    return s;
  }
  size_t Position() const { return pos_; }
  void Seek(size_t at) {
    // Seeking exactly to the end is allowed; only an offset beyond it fails.
    if (at > n_) Fail("an offset past the end");
    else pos_ = at;
  }
  void Fail(const std::string& why) {
    // Keeps the first reason, so later failures do not overwrite it.
    if (ok_) error_ = why;
    ok_ = false;
  }
  bool Ok() const { return ok_; }
  const std::string& Error() const { return error_; }
  const BYTE* Data() const { return p_; }
  size_t Size() const { return n_; }

 private:
  bool Need(size_t count) {
    if (!Has(count)) Fail("the file ends inside a field");
    return ok_;
  }
  const BYTE* p_;
  size_t n_;
  size_t pos_ = 0;
  bool ok_ = true;
  std::string error_;
};

// A zero-terminated ANSI string at `at` within [begin, end).
bool AnsiAt(const Reader& r, size_t at, size_t end, std::string* out) {
  // The string must end with a zero before end; a string that runs to end without one is refused.
  if (at >= end) return false;
  const BYTE* p = r.Data();
  size_t i = at;
  while (i < end && p[i]) ++i;
  if (i == end) return false;
  out->assign(reinterpret_cast<const char*>(p + at), i - at);
  return true;
}

bool ReadLinkInfo(Reader& r, ShellLinkData* link) {
  size_t start = r.Position();
  // The seven fields of the LinkInfo header; reads past the end leave Ok() false, which is checked
  // next.
  DWORD size = r.U32();
  DWORD headerSize = r.U32();
  DWORD flags = r.U32();
  DWORD volumeOffset = r.U32();
  DWORD baseOffset = r.U32();
  r.U32();  // the network link's offset
  DWORD suffixOffset = r.U32();
  if (!r.Ok()) return false;
  // size must cover the header and fit in what remains of the file, measured from start so the sum
  // cannot overflow.
  if (size < kLinkInfoHeaderSize || headerSize < kLinkInfoHeaderSize || headerSize > size ||
      size > r.Size() - start) {
    r.Fail("a LinkInfo whose sizes do not fit");
    return false;
  }
  size_t end = start + size;
  if (flags & kVolumeIdAndLocalBasePath) {
    if (volumeOffset < headerSize || size_t(volumeOffset) + kVolumeIdHeaderSize > size) {
      r.Fail("a VolumeID outside its LinkInfo");
      return false;
    }
    // A second Reader confined to the LinkInfo from the VolumeID on; the range check above
    // guarantees its 16-byte header is present.
    Reader v(r.Data() + start + volumeOffset, size - volumeOffset);
    DWORD volumeSize = v.U32();
    link->driveType = v.U32();
    link->driveSerial = v.U32();
    DWORD labelOffset = v.U32();
    // The VolumeID must be larger than its header and stay within the LinkInfo, and its label
    // offset must fall inside it.
    if (volumeSize <= kVolumeIdHeaderSize || volumeSize > size - volumeOffset || labelOffset >= volumeSize) {
      r.Fail("a VolumeID whose sizes do not fit");
      return false;
    }
    size_t volumeStart = start + volumeOffset;
    if (labelOffset != 0x14 && !AnsiAt(r, volumeStart + labelOffset, volumeStart + volumeSize, &link->volumeLabel)) {
      r.Fail("a volume label without its end");
      return false;
    }
    std::string base, suffix;
    // The base path and the optional suffix must be zero-terminated inside the LinkInfo; the
    // target is their concatenation.
    if (!AnsiAt(r, start + baseOffset, end, &base) || baseOffset < headerSize) {
      r.Fail("a local base path outside its LinkInfo");
      return false;
    }
    if (suffixOffset && !AnsiAt(r, start + suffixOffset, end, &suffix)) {
      r.Fail("a path suffix outside its LinkInfo");
      return false;
    }
    link->target = base + suffix;
  }
  // Continues after the LinkInfo by its declared size, whatever its inner layout.
  r.Seek(end);
  return r.Ok();
}

}  // namespace

std::vector<BYTE> EncodeShellLink(const ShellLinkData& link) {
  // Strings are always written as UTF-16, so IsUnicode is always set.
  DWORD flags = kLinkIsUnicode;
  if (!link.target.empty()) flags |= kLinkHasLinkInfo;
  if (!link.name.empty()) flags |= kLinkHasName;
  if (!link.relativePath.empty()) flags |= kLinkHasRelativePath;
  if (!link.workingDirectory.empty()) flags |= kLinkHasWorkingDir;
  if (!link.arguments.empty()) flags |= kLinkHasArguments;
  if (!link.iconLocation.empty()) flags |= kLinkHasIconLocation;

  Writer w;
  w.U32(kHeaderSize);
  w.Bytes(kShellLinkClassId, sizeof kShellLinkClassId);
  w.U32(flags);
  w.U32(link.fileAttributes);
  w.Time(link.creationTime);
  w.Time(link.accessTime);
  w.Time(link.writeTime);
  w.U32(link.fileSize);
  w.U32(DWORD(link.iconIndex));
  w.U32(link.showCommand);
  w.U16(link.hotKey);
  // These ten zero bytes complete the 76-byte header, and Decode skips them.
  w.U16(0);
  w.U32(0);
  w.U32(0);

  if (flags & kLinkHasLinkInfo) {
    size_t start = w.out.size();
    // Worked layout for label DATA and target C:\X: volumeSize is 16+4+1=21, volumeOffset 28,
    // baseOffset 49, suffixOffset 54, and the patched size 55.
    DWORD volumeSize = kVolumeIdHeaderSize + DWORD(link.volumeLabel.size()) + 1;
    DWORD volumeOffset = kLinkInfoHeaderSize;
    DWORD baseOffset = volumeOffset + volumeSize;
    DWORD suffixOffset = baseOffset + DWORD(link.target.size()) + 1;
    w.U32(0);  // size, patched below
    w.U32(kLinkInfoHeaderSize);
    w.U32(kVolumeIdAndLocalBasePath);
    w.U32(volumeOffset);
    w.U32(baseOffset);
    w.U32(0);
    w.U32(suffixOffset);
    w.U32(volumeSize);
    w.U32(link.driveType);
    w.U32(link.driveSerial);
    // The label offset points just past the 16-byte VolumeID header, where AnsiZ puts the label.
    w.U32(kVolumeIdHeaderSize);
    w.AnsiZ(link.volumeLabel);
    w.AnsiZ(link.target);
    w.AnsiZ("");  // the common path suffix: the whole path is the base path
    w.PatchU32(start, DWORD(w.out.size() - start));
  }
  if (flags & kLinkHasName) w.CountedUnicode(link.name);
  if (flags & kLinkHasRelativePath) w.CountedUnicode(link.relativePath);
  if (flags & kLinkHasWorkingDir) w.CountedUnicode(link.workingDirectory);
  if (flags & kLinkHasArguments) w.CountedUnicode(link.arguments);
  if (flags & kLinkHasIconLocation) w.CountedUnicode(link.iconLocation);
  w.U32(0);  // the terminal block
  return w.out;
}

bool DecodeShellLink(const BYTE* bytes, size_t size, ShellLinkData* out, std::string* error) {
  Reader r(bytes, size);
  ShellLinkData link;
  // The header size must match and bytes 4 to 19 must equal the shell link class id.
  if (r.U32() != kHeaderSize || !r.Has(16) || std::memcmp(bytes + 4, kShellLinkClassId, 16) != 0) {
    if (error) *error = "wrong header size or class id";
    return false;
  }
  r.Skip(16);
  link.flags = r.U32();
  link.fileAttributes = r.U32();
  link.creationTime = r.Time();
  link.accessTime = r.Time();
  link.writeTime = r.Time();
  link.fileSize = r.U32();
  link.iconIndex = int32_t(r.U32());
  link.showCommand = r.U32();
  link.hotKey = r.U16();
  // Skips the rest of the header, up to its 76th byte.
  r.Skip(10);
  // An ID list is its U16 size followed by that many bytes, skipped whole.
  if (r.Ok() && (link.flags & kLinkHasTargetIdList)) r.Skip(r.U16());
  // ReadLinkInfo reports through the Reader's failure state, which the following Ok() checks
  // carry.
  if (r.Ok() && (link.flags & kLinkHasLinkInfo)) ReadLinkInfo(r, &link);
  // Each string's width follows the file's IsUnicode flag, so files with ANSI strings are read
  // too.
  bool unicode = (link.flags & kLinkIsUnicode) != 0;
  if (r.Ok() && (link.flags & kLinkHasName)) link.name = r.CountedString(unicode);
  if (r.Ok() && (link.flags & kLinkHasRelativePath)) link.relativePath = r.CountedString(unicode);
  if (r.Ok() && (link.flags & kLinkHasWorkingDir)) link.workingDirectory = r.CountedString(unicode);
  if (r.Ok() && (link.flags & kLinkHasArguments)) link.arguments = r.CountedString(unicode);
  if (r.Ok() && (link.flags & kLinkHasIconLocation)) link.iconLocation = r.CountedString(unicode);
  // Extra data blocks: each starts with its size; a size below 4 (or the end) ends them.
  while (r.Ok() && r.Has(4)) {
    DWORD blockSize = r.U32();
    // A size below 4, such as the terminal block's 0, stops the loop; a block running past the end
    // fails in Skip.
    if (!r.Ok() || blockSize < 4) break;
    r.Skip(blockSize - 4);
  }
  if (!r.Ok()) {
    if (error) *error = r.Error();
    return false;
  }
  *out = link;
  return true;
}

}  // namespace platform
