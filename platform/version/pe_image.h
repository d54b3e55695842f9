// Locating the version resource of a Portable Executable file.
//
// The reader follows MZ -> e_lfanew -> "PE\0\0" -> COFF header -> optional header (PE32 or
// PE32+) -> resource data directory -> section table (RVA to file offset) -> resource tree
// (type RT_VERSION, then the first name, then the first language) -> data entry. Every offset
// and size read from the file is checked against the file before it is used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Random access to the bytes of a file.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual uint64_t Size() const = 0;
  // Copies n bytes at offset into out. Returns false when they are not all there.
  virtual bool Read(uint64_t offset, void* out, size_t n) const = 0;
};

class MemorySource : public ByteSource {
 public:
  MemorySource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint64_t Size() const override { return size_; }
  bool Read(uint64_t offset, void* out, size_t n) const override;

 private:
  const uint8_t* data_;
  size_t size_;
};

enum class PeStatus {
  kOk,          // *resource holds the version resource's bytes
  kNotPe,       // not an MZ/PE file, or its headers are damaged
  kNoVersion,   // a PE file without an RT_VERSION resource (or with a damaged resource tree)
};

// Reads the raw bytes of the first RT_VERSION resource. The bytes are those the data entry
// names, at most 65535 (a version block's length is 16 bits).
PeStatus ReadVersionResource(const ByteSource& file, std::vector<uint8_t>* resource);

}  // namespace platform
