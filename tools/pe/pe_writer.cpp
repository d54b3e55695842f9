/*
 * Builds a small PE image in memory. BuildResources lays out a one-entry resource directory tree
 * around the VS_VERSIONINFO bytes from BuildVersionInfo. BuildPe then wraps that section in a DOS
 * header and stub, the COFF and optional headers and one section table entry. Bytes appends
 * little-endian fields and patches block lengths afterwards, because a version block's length is
 * known only after its children are written. LayoutOf reruns BuildResources to report where the
 * version data lands, so it must stay in step with BuildPe's fixed offsets. WriteFileAtomically
 * stores the result under a temporary name and then renames it into place.
 */
#include "tools/pe/pe_writer.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pe {
namespace {

// Raw section data starts at the first 0x200 boundary, so every header must fit in the first 0x200
// bytes of the file.
constexpr uint32_t kFileAlignment = 0x200;
constexpr uint32_t kSectionAlignment = 0x1000;
// The PE signature sits at file offset 0x80, so the DOS header, stub and message must all end
// before it.
constexpr uint32_t kPeHeaderOffset = 0x80;
// The only section is mapped at the first section-aligned address after the headers, and the
// resource data entry stores an RVA derived from it.
constexpr uint32_t kResourceRva = 0x1000;
constexpr uint32_t kTimeDateStamp = 0x2FE00000;  // summer 1995; fixed so that output repeats
constexpr uint16_t kRtVersion = 16;

// Rounds up to a multiple of alignment. For example, AlignUp(0x1F5, 0x200) = (0x1F5 + 0x1FF) /
// 0x200 * 0x200 = 0x200, and an exact multiple is unchanged.
uint32_t AlignUp(uint32_t value, uint32_t alignment) {
  return (value + alignment - 1) / alignment * alignment;
}

// A little-endian byte buffer with fields written one by one.
class Bytes {
 public:
  void U8(uint8_t v) { data_.push_back(v); }
  void U16(uint16_t v) {
    U8(uint8_t(v));
    U8(uint8_t(v >> 8));
  }
  void U32(uint32_t v) {
    U16(uint16_t(v));
    U16(uint16_t(v >> 16));
  }
  void U64(uint64_t v) {
    U32(uint32_t(v));
    U32(uint32_t(v >> 32));
  }
  void Raw(const std::vector<uint8_t>& bytes) { data_.insert(data_.end(), bytes.begin(), bytes.end()); }
  void Text(const char* text, size_t n) { data_.insert(data_.end(), text, text + n); }
  // Grows the buffer with zeros but never shrinks it, so padding to an offset already passed
  // changes nothing.
  void PadTo(size_t size) { data_.resize(size < data_.size() ? data_.size() : size, 0); }
  // Alignment is measured from the start of the buffer, which is where each version block's
  // four-byte boundary is counted from.
  void Align4() { PadTo(AlignUp(uint32_t(data_.size()), 4)); }
  void Patch16(size_t at, uint16_t v) {
    data_[at] = uint8_t(v);
    data_[at + 1] = uint8_t(v >> 8);
  }
  size_t Size() const { return data_.size(); }
  std::vector<uint8_t>& Data() { return data_; }

 private:
  std::vector<uint8_t> data_;
};

// UTF-8 to UTF-16 code units (characters outside the basic plane become '?').
std::u16string Widen(const std::string& text) {
  std::u16string out;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = text[i];
    uint32_t cp = '?';
    size_t extra = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else {
      extra = (c & 0xF8) == 0xF0 ? 3 : 0;
      cp = '?';
    }
    ++i;
    for (size_t k = 0; k < extra && i < text.size(); ++k, ++i) cp = (cp << 6) | (text[i] & 0x3F);
    out.push_back(cp > 0xFFFF || extra == 3 ? u'?' : char16_t(cp));
  }
  return out;
}

void WideZ(Bytes& b, const std::u16string& text) {
  for (char16_t c : text) b.U16(c);
  b.U16(0);
}

// One version block: wLength, wValueLength, wType, key, padding, value, padding, children.
// The caller writes value and children between Begin and End.
size_t BeginBlock(Bytes& b, uint16_t valueLength, uint16_t type, const char* key) {
  // Aligning first lets a block that follows an odd-sized sibling still start on a four-byte
  // boundary.
  b.Align4();
  size_t start = b.Size();
  // wLength placeholder, which EndBlock patches once the value and children are written.
  b.U16(0);
  b.U16(valueLength);
  b.U16(type);
  WideZ(b, Widen(key));
  // The value starts aligned after the key. For the root, the 6 header bytes plus the 16 units of
  // "VS_VERSION_INFO" and its terminator (32 bytes) make 38, which pads to 40.
  b.Align4();
  return start;
}

// The length covers everything written since BeginBlock, including the children's trailing
// padding.
void EndBlock(Bytes& b, size_t start) { b.Patch16(start, uint16_t(b.Size() - start)); }

void StringEntry(Bytes& b, const std::string& key, const std::string& value) {
  std::u16string wide = Widen(value);
  // For string entries, wValueLength counts UTF-16 units including the terminator rather than
  // bytes, and type 1 marks text.
  size_t s = BeginBlock(b, uint16_t(wide.size() + 1), 1, key.c_str());
  WideZ(b, wide);
  EndBlock(b, s);
}

}  // namespace

std::string VersionNumber::ToString() const {
  char text[32];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", major, minor, build, revision);
  return text;
}

bool ParseVersionNumber(const std::string& text, VersionNumber* out) {
  uint16_t parts[4] = {0, 0, 0, 0};
  size_t i = 0;
  int n = 0;
  while (true) {
    // Each part must begin with a digit, so an empty string, a leading, doubled or trailing dot,
    // and a fifth part all fail here.
    if (n == 4 || i >= text.size() || text[i] < '0' || text[i] > '9') return false;
    uint32_t v = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      v = v * 10 + uint32_t(text[i++] - '0');
      // Checked after every digit, so v cannot overflow. For example, "65536" fails on its last
      // digit.
      if (v > 0xFFFF) return false;
    }
    parts[n++] = uint16_t(v);
    if (i == text.size()) break;
    if (text[i++] != '.') return false;
  }
  *out = VersionNumber{parts[0], parts[1], parts[2], parts[3]};
  return true;
}

std::vector<uint8_t> BuildVersionInfo(const PeOptions& o) {
  Bytes b;
  // The 52-byte value is VS_FIXEDFILEINFO, made of the 13 DWORDs below. The root's length is
  // patched last, so it covers both child blocks.
  size_t root = BeginBlock(b, 52, 0, "VS_VERSION_INFO");
  b.U32(0xFEEF04BD);   // dwSignature
  b.U32(0x00010000);   // dwStrucVersion 1.0
  b.U32(o.fileVersion.MostSignificant());
  b.U32(o.fileVersion.LeastSignificant());
  b.U32(o.productVersion.MostSignificant());
  b.U32(o.productVersion.LeastSignificant());
  b.U32(0x3F);         // dwFileFlagsMask
  b.U32(0);            // dwFileFlags
  b.U32(0x00040004);   // dwFileOS: VOS_NT_WINDOWS32
  b.U32(o.dll ? 2 : 1);  // dwFileType: VFT_DLL or VFT_APP
  b.U32(0);            // dwFileSubtype
  b.U32(0);            // dwFileDateMS
  b.U32(0);            // dwFileDateLS
  // With no strings, the StringFileInfo block is left out entirely instead of being written empty.
  if (!o.strings.empty()) {
    size_t sfi = BeginBlock(b, 0, 1, "StringFileInfo");
    char table[16];
    // The table key is the language and then the code page as eight lowercase hex digits. For
    // example, 0x0409 and 1200 (0x04B0) give "040904b0".
    std::snprintf(table, sizeof table, "%04x%04x", o.language, o.codePage);
    size_t st = BeginBlock(b, 0, 1, table);
    for (const auto& [key, value] : o.strings) StringEntry(b, key, value);
    EndBlock(b, st);
    EndBlock(b, sfi);
  }
  size_t vfi = BeginBlock(b, 0, 1, "VarFileInfo");
  // A 4-byte binary value (type 0) that repeats the string table's language and code page.
  size_t tr = BeginBlock(b, 4, 0, "Translation");
  b.U16(o.language);
  b.U16(o.codePage);
  EndBlock(b, tr);
  EndBlock(b, vfi);
  EndBlock(b, root);
  return std::move(b.Data());
}

namespace {

// The resource section: root -> type 16 -> name 1 -> language -> data entry -> data.
std::vector<uint8_t> BuildResources(const PeOptions& o, uint32_t* versionOffset, uint32_t* versionSize) {
  Bytes b;
  // Writes a 16-byte IMAGE_RESOURCE_DIRECTORY that has idEntries ID entries and no named ones.
  auto directory = [&b](uint16_t idEntries) {
    b.U32(0);  // Characteristics
    b.U32(0);  // TimeDateStamp
    b.U16(0);  // MajorVersion
    b.U16(0);  // MinorVersion
    b.U16(0);  // NumberOfNamedEntries
    b.U16(idEntries);
  };
  *versionOffset = 0;
  *versionSize = 0;
  // Without a version, the section is a lone 16-byte empty root, and both outputs stay 0.
  if (!o.withVersion) {
    directory(0);
    return std::move(b.Data());
  }
  std::vector<uint8_t> version = BuildVersionInfo(o);
  directory(1);
  b.U32(kRtVersion);
  // The high bit marks a subdirectory. Each level is 16 bytes plus one 8-byte entry, so the levels
  // sit at 0, 24 and 48 and the data entry at 72.
  b.U32(0x80000000u | 24);  // subdirectory at 24
  directory(1);
  b.U32(1);                 // name id 1 (VS_VERSION_INFO)
  b.U32(0x80000000u | 48);
  directory(1);
  b.U32(o.language);
  b.U32(72);                // data entry at 72
  // 72 plus the 16-byte data entry gives 88, which is exactly where b.Raw places the version
  // bytes.
  b.U32(kResourceRva + 88); // OffsetToData is an RVA
  b.U32(uint32_t(version.size()));
  b.U32(0);                 // CodePage
  b.U32(0);                 // Reserved
  *versionOffset = uint32_t(b.Size());
  *versionSize = uint32_t(version.size());
  b.Raw(version);
  return std::move(b.Data());
}

// PE32+ widens ImageBase and the four stack and heap sizes and drops BaseOfData, which adds 16
// bytes net.
uint16_t OptionalHeaderSize(const PeOptions& o) { return o.pe32plus ? 240 : 224; }

}  // namespace

// Must match BuildPe: the optional header follows the 4-byte signature and the 20-byte COFF
// header. The resources are built again only to learn the version offset.
PeLayout LayoutOf(const PeOptions& o) {
  PeLayout l{};
  l.peHeader = kPeHeaderOffset;
  l.optionalHeader = kPeHeaderOffset + 4 + 20;
  l.sectionTable = l.optionalHeader + OptionalHeaderSize(o);
  l.resourceSection = kFileAlignment;
  uint32_t off = 0, size = 0;
  BuildResources(o, &off, &size);
  // For example, with a version this gives 0x200 + 88 = 0x258.
  l.versionData = size ? l.resourceSection + off : 0;
  l.versionSize = size;
  return l;
}

std::vector<uint8_t> BuildPe(const PeOptions& o) {
  uint32_t versionOffset = 0, versionSize = 0;
  std::vector<uint8_t> rsrc = BuildResources(o, &versionOffset, &versionSize);
  // For example, a 600-byte section takes 0x400 bytes on disk and gives a SizeOfImage of 0x1000 +
  // 0x1000 = 0x2000.
  const uint32_t rawSize = AlignUp(uint32_t(rsrc.size()), kFileAlignment);
  const uint32_t imageSize = kResourceRva + AlignUp(uint32_t(rsrc.size()), kSectionAlignment);

  Bytes b;
  // DOS header and a stub that says the program needs Windows.
  b.Text("MZ", 2);
  b.U16(0x90);    // e_cblp: bytes on the last page
  b.U16(3);       // e_cp: pages
  b.U16(0);       // e_crlc
  b.U16(4);       // e_cparhdr: header paragraphs
  b.U16(0);       // e_minalloc
  b.U16(0xFFFF);  // e_maxalloc
  b.U16(0);       // e_ss
  b.U16(0xB8);    // e_sp
  b.U16(0);       // e_csum
  b.U16(0);       // e_ip
  b.U16(0);       // e_cs
  b.U16(0x40);    // e_lfarlc
  b.U16(0);       // e_ovno
  // Zero-fills the reserved DOS fields up to e_lfanew at 0x3C.
  b.PadTo(0x3C);
  b.U32(kPeHeaderOffset);  // e_lfanew
  static const uint8_t stub[] = {0x0E, 0x1F, 0xBA, 0x0E, 0x00, 0xB4, 0x09, 0xCD,
                                 0x21, 0xB8, 0x01, 0x4C, 0xCD, 0x21};
  b.Raw(std::vector<uint8_t>(stub, stub + sizeof stub));
  static const char message[] = "This program needs Windows.\r\n$";
  b.Text(message, sizeof message - 1);
  // Zero-fills from the end of the stub message up to the PE signature.
  b.PadTo(kPeHeaderOffset);

  // PE signature and COFF file header.
  b.Text("PE\0\0", 4);
  b.U16(o.pe32plus ? 0x8664 : 0x014C);  // Machine
  b.U16(1);                             // NumberOfSections
  b.U32(kTimeDateStamp);
  b.U32(0);  // PointerToSymbolTable
  b.U32(0);  // NumberOfSymbols
  b.U16(OptionalHeaderSize(o));
  uint16_t characteristics = 0x0002;  // IMAGE_FILE_EXECUTABLE_IMAGE
  // PE32+ images get the large-address-aware flag and PE32 images the 32-bit-machine flag, and
  // 0x2000 marks a DLL.
  characteristics |= o.pe32plus ? 0x0020 : 0x0100;  // large address aware / 32-bit machine
  if (o.dll) characteristics |= 0x2000;
  b.U16(characteristics);

  // Optional header.
  b.U16(o.pe32plus ? 0x20B : 0x10B);
  b.U8(1);   // MajorLinkerVersion
  b.U8(0);   // MinorLinkerVersion
  b.U32(0);  // SizeOfCode
  // The single section holds initialized data, so its file-aligned size goes here and SizeOfCode
  // stays 0.
  b.U32(rawSize);  // SizeOfInitializedData
  b.U32(0);  // SizeOfUninitializedData
  // The image has no code, so there is no entry point.
  b.U32(0);  // AddressOfEntryPoint
  b.U32(kResourceRva);  // BaseOfCode
  const uint64_t imageBase = o.dll ? 0x10000000 : 0x00400000;
  if (o.pe32plus) {
    b.U64(imageBase);
  } else {
    b.U32(kResourceRva);  // BaseOfData
    b.U32(uint32_t(imageBase));
  }
  b.U32(kSectionAlignment);
  b.U32(kFileAlignment);
  b.U16(4);  // MajorOperatingSystemVersion
  b.U16(0);
  b.U16(0);  // MajorImageVersion
  b.U16(0);
  b.U16(4);  // MajorSubsystemVersion
  b.U16(0);
  b.U32(0);  // Win32VersionValue
  b.U32(imageSize);
  // The headers occupy exactly the first file-alignment block, which ends where the section's raw
  // data begins.
  b.U32(kFileAlignment);  // SizeOfHeaders
  b.U32(0);  // CheckSum
  b.U16(2);  // Subsystem: Windows GUI
  b.U16(0);  // DllCharacteristics
  // These four sizes are 64-bit in PE32+ and 32-bit in PE32, the difference that
  // OptionalHeaderSize accounts for.
  auto sizeField = [&](uint64_t v) { o.pe32plus ? b.U64(v) : b.U32(uint32_t(v)); };
  sizeField(0x100000);  // SizeOfStackReserve
  sizeField(0x1000);    // SizeOfStackCommit
  sizeField(0x100000);  // SizeOfHeapReserve
  sizeField(0x1000);    // SizeOfHeapCommit
  b.U32(0);   // LoaderFlags
  b.U32(16);  // NumberOfRvaAndSizes
  // Of the 16 data directories, only index 2 (the resource table) is filled, with the section's
  // unpadded size.
  for (uint32_t i = 0; i < 16; ++i) {
    b.U32(i == 2 ? kResourceRva : 0);
    b.U32(i == 2 ? uint32_t(rsrc.size()) : 0);
  }

  // Section table: one ".rsrc".
  b.Text(".rsrc\0\0\0", 8);
  // VirtualSize is the unpadded size, while SizeOfRawData on the next lines is the file-aligned
  // one.
  b.U32(uint32_t(rsrc.size()));  // VirtualSize
  b.U32(kResourceRva);
  b.U32(rawSize);
  b.U32(kFileAlignment);  // PointerToRawData
  b.U32(0);  // PointerToRelocations
  b.U32(0);  // PointerToLinenumbers
  b.U16(0);
  b.U16(0);
  b.U32(0x40000040);  // initialized data, readable
  // Raw data must start exactly at 0x200 to match PointerToRawData.
  b.PadTo(kFileAlignment);

  b.Raw(rsrc);
  // Pads the file's tail so the section holds the full rawSize bytes that its header promises.
  b.PadTo(kFileAlignment + rawSize);
  return std::move(b.Data());
}

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string temp = path + ".XXXXXX";
  // mkstemp replaces the X's in temp in place. Creating the file beside path keeps the rename
  // within one directory.
  int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    // A failed or empty write ends the loop, and the shortfall then fails the check below.
    if (n <= 0) break;
    done += size_t(n);
  }
  // mkstemp creates owner-only files, so the mode is widened to 0644, and fsync flushes the data
  // before the rename makes it visible.
  bool ok = done == bytes.size() && fchmod(fd, 0644) == 0 && fsync(fd) == 0;
  // close runs even after an earlier failure, so the descriptor is not left open.
  ok = close(fd) == 0 && ok;
  if (ok && rename(temp.c_str(), path.c_str()) == 0) return true;
  // Any failure, a failed rename included, removes the temporary file.
  unlink(temp.c_str());
  return false;
}

}  // namespace pe
