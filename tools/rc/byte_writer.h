// A growing little-endian byte buffer: the building block of every binary layout the
// compiler writes (resource headers, dialog templates, string blocks, version records).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rc {

using Bytes = std::vector<uint8_t>;

class ByteWriter {
 public:
  void Byte(uint8_t v) { bytes_.push_back(v); }
  void Word(uint16_t v) {
    Byte(static_cast<uint8_t>(v));
    Byte(static_cast<uint8_t>(v >> 8));
  }
  void Dword(uint32_t v) {
    Word(static_cast<uint16_t>(v));
    Word(static_cast<uint16_t>(v >> 16));
  }
  // UTF-16 code units followed by a zero terminator.
  void String(const std::u16string& s) {
    for (char16_t c : s) Word(c);
    Word(0);
  }
  void Append(const Bytes& b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }
  // Pads with zeros to the next multiple of four bytes.
  void AlignDword() {
    while (bytes_.size() % 4 != 0) Byte(0);
  }
  // Overwrites a WORD written earlier (lengths known only after the children).
  void PatchWord(size_t at, uint16_t v) {
    bytes_[at] = static_cast<uint8_t>(v);
    bytes_[at + 1] = static_cast<uint8_t>(v >> 8);
  }

  size_t size() const { return bytes_.size(); }
  const Bytes& bytes() const { return bytes_; }
  Bytes Take() { return std::move(bytes_); }

 private:
  Bytes bytes_;
};

}  // namespace rc
