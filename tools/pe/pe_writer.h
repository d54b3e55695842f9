// Writer of minimal, valid Portable Executable files: headers, one ".rsrc" section and,
// optionally, a version resource (VS_VERSIONINFO) with a given file and product version and
// a StringFileInfo table. The files have no code; they exist to carry a version record for
// tests and for the demonstration product.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pe {

struct VersionNumber {
  uint16_t major = 0;
  uint16_t minor = 0;
  uint16_t build = 0;
  uint16_t revision = 0;

  // The file version's most and least significant 32-bit halves, as VS_FIXEDFILEINFO holds them.
  uint32_t MostSignificant() const { return (uint32_t(major) << 16) | minor; }
  uint32_t LeastSignificant() const { return (uint32_t(build) << 16) | revision; }
  std::string ToString() const;
};

// Parses "a.b.c.d" (one to four decimal numbers, each 0-65535; missing parts are 0).
// Returns false, leaving *out unchanged, on anything else.
bool ParseVersionNumber(const std::string& text, VersionNumber* out);

struct PeOptions {
  bool pe32plus = false;  // PE32+ (x86-64) headers instead of PE32 (i386)
  bool dll = true;        // IMAGE_FILE_DLL in the characteristics
  bool withVersion = true;
  VersionNumber fileVersion{1, 0, 0, 0};
  VersionNumber productVersion{1, 0, 0, 0};
  uint16_t language = 0x0409;  // resource language, and the string table's language
  uint16_t codePage = 1200;    // the string table's code page (1200: Unicode)
  // StringFileInfo entries in order ("CompanyName", "FileVersion", ...), UTF-8 text.
  std::vector<std::pair<std::string, std::string>> strings;
};

// The VS_VERSIONINFO block alone, as it is stored in the resource section.
std::vector<uint8_t> BuildVersionInfo(const PeOptions& options);

// A whole PE image file.
std::vector<uint8_t> BuildPe(const PeOptions& options);

// File offsets of interesting places in a file made by BuildPe, for tests that damage it.
struct PeLayout {
  uint32_t peHeader;          // "PE\0\0"
  uint32_t optionalHeader;
  uint32_t sectionTable;
  uint32_t resourceSection;   // file offset of the .rsrc raw data
  uint32_t versionData;       // file offset of VS_VERSIONINFO (0 without one)
  uint32_t versionSize;
};
PeLayout LayoutOf(const PeOptions& options);

// Writes bytes to a host file beside its final name, then renames it into place.
// Returns true on success; on failure nothing remains under either name.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace pe
