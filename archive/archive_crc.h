// The archive entry checksum.
//
// A CRC-32 table (reflected polynomial 0xEDB88320) driven by a rule of its own: start
// value 0, no final inversion, and per byte
//     crc = T[(crc ^ b) & 0xFF] ^ ((crc >> 6) & 0x00FFFFFF)
// The shift is 6, not 8, so the result is not the standard CRC-32 and archives must be
// checked with exactly this rule ("abc" gives 0x3E105F31).
#pragma once

#include <cstddef>

#include "platform/kernel/types.h"

class ArchiveCrc {
 public:
  ArchiveCrc() : m_dwCrc(0) {}

  // Adds `count` bytes to the running value.
  void Update(const void* data, size_t count) { m_dwCrc = Update(m_dwCrc, data, count); }
  DWORD GetValue() const { return m_dwCrc; }
  void Reset() { m_dwCrc = 0; }

  // The value of `count` bytes.
  static DWORD Compute(const void* data, size_t count) { return Update(0, data, count); }
  // `crc` advanced over `count` bytes.
  static DWORD Update(DWORD crc, const void* data, size_t count);
  // `crc` advanced over one byte, by the rule above.
  static DWORD Step(DWORD crc, BYTE b);
  // Entry n of the CRC-32 table.
  static DWORD TableEntry(BYTE n);

 private:
  DWORD m_dwCrc;
};
