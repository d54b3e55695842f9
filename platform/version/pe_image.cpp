/*
 * Pulls the raw RT_VERSION resource out of a PE image held in any ByteSource. ReadVersionResource
 * walks the headers through a Reader, whose little-endian reads go through ByteSource::Read and
 * fail rather than read past the end. It collects the section table and maps the resource
 * directory's RVA to a file offset with RvaToOffset. It then takes three levels of the resource
 * tree with ResourceTree::Descend, bounded by the end of the resource section's file data, and
 * copies out the bytes the data entry names.
 */
#include "platform/version/pe_image.h"

#include <cstring>

namespace platform {

bool MemorySource::Read(uint64_t offset, void* out, size_t n) const {
  // Offset and n are checked separately so that offset + n cannot wrap. Offset 10 with n 5 in 12
  // bytes fails because 5 > 12 - 10.
  if (offset > size_ || n > size_ - offset) return false;
  if (n) std::memcpy(out, data_ + offset, n);
  return true;
}

namespace {

constexpr uint32_t kRtVersion = 16;
// A larger section count is taken as a damaged header, which bounds the section table reads.
constexpr uint32_t kMaxSections = 96;
// This is the resource entry's index among the optional header's data directories, each 8 bytes:
// an RVA, then a size.
constexpr uint32_t kResourceDirectoryIndex = 2;
// In a directory entry, this bit marks a name in the id word and a subdirectory in the target
// word.
constexpr uint32_t kHighBit = 0x80000000u;

// Little-endian reads that fail instead of reading past the end.
class Reader {
 public:
  explicit Reader(const ByteSource& source) : source_(source) {}
  bool U16(uint64_t at, uint32_t* v) const {
    uint8_t b[2];
    if (!source_.Read(at, b, 2)) return false;
    *v = uint32_t(b[0]) | uint32_t(b[1]) << 8;
    return true;
  }
  bool U32(uint64_t at, uint32_t* v) const {
    uint8_t b[4];
    if (!source_.Read(at, b, 4)) return false;
    *v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return true;
  }
  const ByteSource& Source() const { return source_; }

 private:
  const ByteSource& source_;
};

struct Section {
  uint32_t virtualAddress;
  uint32_t virtualSize;
  uint32_t rawSize;
  uint32_t rawOffset;
};

// Maps an RVA range to a file offset; the whole range must lie in one section's file data.
bool RvaToOffset(const std::vector<Section>& sections, uint32_t rva, uint32_t size, uint64_t* offset) {
  for (const Section& s : sections) {
    if (rva < s.virtualAddress) continue;
    uint64_t delta = uint64_t(rva) - s.virtualAddress;
    // A section whose virtual size is zero is taken to span its raw size.
    uint64_t span = s.virtualSize ? s.virtualSize : s.rawSize;
    if (delta >= span) continue;
    // The range must fit in both the raw data and the span. For rva 0x1010 and size 0x20 in a
    // section at 0x1000 with raw size 0x28, delta + size is 0x30, which is larger than 0x28, so
    // the call fails.
    if (delta + size > s.rawSize || delta + size > span) return false;
    *offset = uint64_t(s.rawOffset) + delta;
    return true;
  }
  return false;
}

struct ResourceTree {
  const Reader& r;
  uint64_t base;  // file offset of the resource directory root
  uint64_t end;   // end of the resource section's file data

  // Entry `index` of the directory at `dirOffset` (relative to base); *id and *target are the
  // entry's two words. Returns false when the directory or the entry lies outside the section.
  bool Entry(uint32_t dirOffset, uint32_t index, uint32_t* id, uint32_t* target) const {
    // A directory has a 16-byte header followed by 8-byte entries. Entry 2 of the directory at
    // 0x18 starts at base + 0x18 + 16 + 16.
    uint64_t entry = base + dirOffset + 16 + uint64_t(index) * 8;
    return entry + 8 <= end && r.U32(entry, id) && r.U32(entry + 4, target);
  }
  bool Counts(uint32_t dirOffset, uint32_t* named, uint32_t* ids) const {
    uint64_t dir = base + dirOffset;
    return dir + 16 <= end && r.U16(dir + 12, named) && r.U16(dir + 14, ids);
  }
  // The subdirectory that entry with the given id leads to (any entry when id is -1).
  bool Descend(uint32_t dirOffset, int64_t wantedId, uint32_t* child, bool wantDirectory) const {
    uint32_t named = 0, ids = 0;
    if (!Counts(dirOffset, &named, &ids)) return false;
    for (uint32_t i = 0; i < named + ids; ++i) {
      uint32_t id = 0, target = 0;
      if (!Entry(dirOffset, i, &id, &target)) return false;
      bool isId = (id & kHighBit) == 0;
      // With wantedId -1, the first entry of either kind is taken. Otherwise named entries are
      // skipped and only an id equal to wantedId counts.
      if (wantedId >= 0 && !(isId && id == uint32_t(wantedId))) continue;
      // A matching entry of the wrong kind, directory or data, ends the search with false instead
      // of trying later entries.
      if (((target & kHighBit) != 0) != wantDirectory) return false;
      *child = target & ~kHighBit;
      return true;
    }
    return false;
  }
};

}  // namespace

PeStatus ReadVersionResource(const ByteSource& file, std::vector<uint8_t>* resource) {
  Reader r(file);
  uint8_t mz[2];
  uint32_t lfanew = 0;
  if (!file.Read(0, mz, 2) || mz[0] != 'M' || mz[1] != 'Z' || !r.U32(0x3C, &lfanew)) {
    return PeStatus::kNotPe;
  }
  uint8_t sig[4];
  if (!file.Read(lfanew, sig, 4) || std::memcmp(sig, "PE\0\0", 4) != 0) return PeStatus::kNotPe;

  const uint64_t coff = uint64_t(lfanew) + 4;
  uint32_t sectionCount = 0, optionalSize = 0, magic = 0;
  if (!r.U16(coff + 2, &sectionCount) || !r.U16(coff + 16, &optionalSize)) return PeStatus::kNotPe;
  const uint64_t optional = coff + 20;
  if (sectionCount > kMaxSections || !r.U16(optional, &magic)) return PeStatus::kNotPe;

  uint32_t directoriesAt = 0;
  if (magic == 0x10B) {
    // Data directories start at 96 in PE32 and at 112 in PE32+. The 32-bit directory count is the
    // word just before them.
    directoriesAt = 96;
  } else if (magic == 0x20B) {
    directoriesAt = 112;
  } else {
    return PeStatus::kNotPe;
  }
  uint32_t directoryCount = 0;
  if (optionalSize < directoriesAt || !r.U32(optional + directoriesAt - 4, &directoryCount)) {
    return PeStatus::kNotPe;
  }

  std::vector<Section> sections;
  // The section table follows the optional header in 40-byte entries. Virtual size is at 8,
  // virtual address at 12, raw size at 16 and raw offset at 20.
  const uint64_t table = optional + optionalSize;
  for (uint32_t i = 0; i < sectionCount; ++i) {
    uint64_t at = table + uint64_t(i) * 40;
    Section s{};
    if (!r.U32(at + 8, &s.virtualSize) || !r.U32(at + 12, &s.virtualAddress) ||
        !r.U32(at + 16, &s.rawSize) || !r.U32(at + 20, &s.rawOffset)) {
      return PeStatus::kNotPe;
    }
    sections.push_back(s);
  }

  // The resource data directory must lie inside the optional header.
  const uint32_t resourceEntry = directoriesAt + kResourceDirectoryIndex * 8;
  if (directoryCount <= kResourceDirectoryIndex || resourceEntry + 8 > optionalSize) {
    return PeStatus::kNoVersion;
  }
  uint32_t resourceRva = 0, resourceSize = 0;
  if (!r.U32(optional + resourceEntry, &resourceRva) || !r.U32(optional + resourceEntry + 4, &resourceSize)) {
    return PeStatus::kNotPe;
  }
  if (resourceRva == 0 || resourceSize == 0) return PeStatus::kNoVersion;
  uint64_t root = 0;
  // Only the root's 16-byte header is checked here; later tree reads are bounded by sectionEnd.
  if (!RvaToOffset(sections, resourceRva, 16, &root)) return PeStatus::kNoVersion;
  uint64_t sectionEnd = 0;
  for (const Section& s : sections) {
    if (resourceRva >= s.virtualAddress && resourceRva - s.virtualAddress < s.rawSize) {
      sectionEnd = uint64_t(s.rawOffset) + s.rawSize;
      break;
    }
  }
  // sectionEnd comes from the first section whose raw data holds resourceRva and is clipped to the
  // file. It stays 0 when no section matches, which makes the tree reads fail.
  if (sectionEnd > file.Size()) sectionEnd = file.Size();

  ResourceTree tree{r, root, sectionEnd};
  uint32_t names = 0, languages = 0, dataEntry = 0;
  // The type level must have the id RT_VERSION. The name level takes the first entry of any kind,
  // and the language level must lead to a data entry, not a directory.
  if (!tree.Descend(0, kRtVersion, &names, true) || !tree.Descend(names, -1, &languages, true) ||
      !tree.Descend(languages, -1, &dataEntry, false)) {
    return PeStatus::kNoVersion;
  }
  uint32_t dataRva = 0, dataSize = 0;
  uint64_t entry = root + dataEntry;
  if (entry + 16 > sectionEnd || !r.U32(entry, &dataRva) || !r.U32(entry + 4, &dataSize)) {
    return PeStatus::kNoVersion;
  }
  // The size is clamped to 0xFFFF because a version block's length is a 16-bit word.
  if (dataSize > 0xFFFF) dataSize = 0xFFFF;
  uint64_t dataOffset = 0;
  if (dataSize == 0 || !RvaToOffset(sections, dataRva, dataSize, &dataOffset)) return PeStatus::kNoVersion;
  resource->resize(dataSize);
  if (!file.Read(dataOffset, resource->data(), dataSize)) {
    resource->clear();
    return PeStatus::kNoVersion;
  }
  return PeStatus::kOk;
}

}  // namespace platform
