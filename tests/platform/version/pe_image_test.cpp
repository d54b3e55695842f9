// Reading the version resource out of PE files: well-formed files of each kind, files that are
// no PE at all, and damaged files (truncations, byte flips, hostile header values), none of
// which may be read past its end.
#include "platform/version/pe_image.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/version/version_block.h"
#include "tools/pe/pe_writer.h"

namespace platform {
namespace {

// Wraps the bytes in a MemorySource so that each case exercises the same entry point as a file on
// disk.
PeStatus Read(const std::vector<uint8_t>& bytes, std::vector<uint8_t>* resource) {
  MemorySource source(bytes.data(), bytes.size());
  return ReadVersionResource(source, resource);
}

// Assembles four bytes as a little-endian dword, the byte order of PE headers and version blocks.
uint32_t Dword(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// Writes v little-endian over the four bytes at `at`, the inverse of Dword.
void Put32(std::vector<uint8_t>* b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*b)[at + i] = uint8_t(v >> (8 * i));
}

pe::PeOptions Options(bool pe32plus, bool dll, bool withVersion, pe::VersionNumber version) {
  pe::PeOptions o;
  o.pe32plus = pe32plus;
  o.dll = dll;
  o.withVersion = withVersion;
  o.fileVersion = version;
  o.productVersion = version;
  o.strings = {{"CompanyName", "Telvaro"}, {"FileVersion", version.ToString()}};
  return o;
}

TEST(PeImage, ReadsTheVersionOfEachKindOfFile) {
  struct Case {
    const char* what;
    pe::PeOptions options;
    PeStatus status;
  } cases[] = {
      {"PE32 DLL", Options(false, true, true, {4, 0, 0, 1}), PeStatus::kOk},
      {"PE32 application", Options(false, false, true, {4, 0, 1, 0}), PeStatus::kOk},
      {"PE32+ DLL", Options(true, true, true, {65535, 2, 3, 65534}), PeStatus::kOk},
      {"PE32 without a version", Options(false, true, false, {1, 0, 0, 0}), PeStatus::kNoVersion},
      {"PE32+ without a version", Options(true, false, false, {1, 0, 0, 0}), PeStatus::kNoVersion},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> resource;
    // An ASSERT stops the whole test on a wrong status, because the checks that follow assume a
    // resource was read.
    ASSERT_EQ(Read(pe::BuildPe(c.options), &resource), c.status);
    if (c.status != PeStatus::kOk) continue;
    EXPECT_EQ(resource, pe::BuildVersionInfo(c.options));
    VersionBlock root;
    ASSERT_TRUE(FindVersionBlock(resource.data(), resource.size(), "\\", &root));
    // 52 bytes is the fixed-file-info structure: thirteen dwords. Its signature comes first, then
    // the structure version, then the file version's high dword at +8 and low dword at +12.
    ASSERT_EQ(root.valueBytes, 52u);
    EXPECT_EQ(Dword(resource, root.valueOffset), 0xFEEF04BDu);
    EXPECT_EQ(Dword(resource, root.valueOffset + 8), c.options.fileVersion.MostSignificant());
    EXPECT_EQ(Dword(resource, root.valueOffset + 12), c.options.fileVersion.LeastSignificant());
  }
}

TEST(PeImage, DamagedOrForeignFilesHaveNoVersion) {
  std::vector<uint8_t> pe = pe::BuildPe(Options(false, true, true, {1, 2, 3, 4}));
  const pe::PeLayout layout = pe::LayoutOf(Options(false, true, true, {1, 2, 3, 4}));
  // Each case gets its own copy of the built file with one or two dwords overwritten. A second
  // offset of 0 means no second patch, so offset 0 cannot be a second target.
  auto patched = [&](size_t at, uint32_t value, size_t at2 = 0, uint32_t value2 = 0) {
    std::vector<uint8_t> b = pe;
    Put32(&b, at, value);
    if (at2) Put32(&b, at2, value2);
    return b;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    PeStatus status;
  } cases[] = {
      {"empty file", {}, PeStatus::kNotPe},
      {"text file", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o', '\r', '\n'}, PeStatus::kNotPe},
      {"MZ alone", std::vector<uint8_t>{'M', 'Z'}, PeStatus::kNotPe},
      {"e_lfanew past the end", patched(0x3C, 0x7FFFFFF0), PeStatus::kNotPe},
      {"e_lfanew at 0xFFFFFFFF", patched(0x3C, 0xFFFFFFFF), PeStatus::kNotPe},
      {"wrong PE signature", patched(layout.peHeader, 0x00004550 ^ 0x100), PeStatus::kNotPe},
      {"unknown optional header magic", patched(layout.optionalHeader, 0x0107), PeStatus::kNotPe},
      {"65535 sections", patched(layout.peHeader + 4, 0xFFFF014C), PeStatus::kNotPe},
      {"optional header too small for the directories",
       patched(layout.peHeader + 4 + 16, (Dword(pe, layout.peHeader + 20) & 0xFFFF0000) | 64),
       PeStatus::kNotPe},
      {"no resource directory entry", patched(layout.optionalHeader + 92, 2), PeStatus::kNoVersion},
      {"resource RVA outside every section", patched(layout.optionalHeader + 96 + 16, 0x7FFF0000),
       PeStatus::kNoVersion},
      {"section raw data past the end", patched(layout.sectionTable + 20, 0x7FFFFF00), PeStatus::kNoVersion},
      {"section raw size of 4 GB, the data still in the file", patched(layout.sectionTable + 16, 0xFFFFFFFF),
       PeStatus::kOk},
      {"section file data ends before the version data (the rest is zero fill)",
       patched(layout.sectionTable + 16, 0x60), PeStatus::kNoVersion},
      {"type entry points out of the section", patched(layout.resourceSection + 20, 0x8FFFFFF0),
       PeStatus::kNoVersion},
      {"type entry names data instead of a directory", patched(layout.resourceSection + 20, 24),
       PeStatus::kNoVersion},
      {"data entry size of 4 GB", patched(layout.resourceSection + 76, 0xFFFFFFFF), PeStatus::kNoVersion},
      {"data entry RVA outside the section", patched(layout.resourceSection + 72, 0x00100000),
       PeStatus::kNoVersion},
      {"directory of 65535 entries, none for versions",
       patched(layout.resourceSection + 12, 0xFFFF0000, layout.resourceSection + 16, 17), PeStatus::kNoVersion},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> resource;
    EXPECT_EQ(Read(c.bytes, &resource), c.status);
  }
}

TEST(PeImage, TruncatedFilesNeverReadPastTheirEnd) {
  for (bool pe32plus : {false, true}) {
    pe::PeOptions options = Options(pe32plus, true, true, {4, 0, 1, 0});
    const std::vector<uint8_t> full = pe::BuildPe(options);
    const pe::PeLayout layout = pe::LayoutOf(options);
    for (size_t size = 0; size <= full.size(); ++size) {
      // A copy of exactly `size` bytes, so that a read past it is a fault the sanitizer sees.
      std::vector<uint8_t> cut(full.begin(), full.begin() + size);
      std::vector<uint8_t> resource;
      PeStatus status = Read(cut, &resource);
      // A prefix reads successfully only once it reaches the end of the version data. Every
      // shorter size must fail cleanly, including sizes that cut off only the resource bytes.
      ASSERT_EQ(status == PeStatus::kOk, size >= layout.versionData + layout.versionSize) << "size " << size;
    }
  }
}

TEST(PeImage, RandomByteFlipsNeverCrash) {
  pe::PeOptions options = Options(false, true, true, {4, 0, 1, 0});
  const std::vector<uint8_t> pristine = pe::BuildPe(options);
  const pe::PeLayout layout = pe::LayoutOf(options);
  // A fixed seed makes every round, and so any failure, reproducible.
  std::mt19937 random(20240611);
  // The interesting bytes: the headers and the resource directory with its version block.
  std::uniform_int_distribution<size_t> where(0, layout.versionData + layout.versionSize - 1);
  std::uniform_int_distribution<int> count(1, 8), bit(0, 7);
  int stillRead = 0;
  for (int round = 0; round < 4000; ++round) {
    std::vector<uint8_t> bytes = pristine;
    // Each round flips 1 to 8 single bits, possibly the same byte twice, which can undo an earlier
    // flip.
    for (int n = count(random); n > 0; --n) bytes[where(random)] ^= uint8_t(1 << bit(random));
    std::vector<uint8_t> resource;
    if (Read(bytes, &resource) == PeStatus::kOk) {
      ++stillRead;
      // A version resource's length is a 16-bit field, so no successful read may return more than
      // 65535 bytes.
      ASSERT_LE(resource.size(), 0xFFFFu);
      // Whatever came out, walking it stays inside it.
      VersionBlock block;
      // The result is ignored. The lookup only has to finish without reading outside the buffer.
      FindVersionBlock(resource.data(), resource.size(), "\\StringFileInfo\\040904b0\\CompanyName", &block);
      ForEachVersionBlock(resource.data(), resource.size(), [&](const VersionBlock& b) {
        ASSERT_LE(b.valueOffset + b.valueBytes, resource.size());
      });
    }
  }
  // Flips in the DOS stub and padding leave the file readable: the damage is not all-or-nothing.
  EXPECT_GT(stillRead, 0);
}

}  // namespace
}  // namespace platform
