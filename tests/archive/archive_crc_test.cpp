/*
 * Checks ArchiveCrc against fixed checksums and table entries, and against a table-driven rule
 * rebuilt here. It runs the checksum three ways: whole through Compute, in pieces through Update
 * and GetValue, and a byte at a time through Step.
 */
#include "archive/archive_crc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// The rule written out once more, byte by byte, from its definition.
DWORD Reference(const std::vector<BYTE>& data) {
  DWORD table[256];
  for (DWORD n = 0; n < 256; ++n) {
    DWORD c = n;
    // Each entry comes from eight shifts of its index, folding in 0xEDB88320 whenever the low bit
    // is set; the same indices 1 and 255 are checked against ArchiveCrc::TableEntry below.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  // The running value starts at 0 and is returned unchanged, so empty input gives 0. For "a" it is
  // just table[0x61], since the shifted zero start adds nothing.
  DWORD crc = 0;
  for (BYTE b : data) crc = table[(crc ^ b) & 0xFF] ^ ((crc >> 6) & 0x00FFFFFF);
  return crc;
}

TEST(ArchiveCrcTest, KnownValues) {
  struct Case {
    const char* input;
    DWORD expected;
  };
  const Case cases[] = {
      {"", 0},
      {"a", 0x3AB551CE},
      {"abc", 0x3E105F31},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ArchiveCrc::Compute(c.input, std::strlen(c.input)), c.expected) << c.input;
  }
  EXPECT_EQ(ArchiveCrc::TableEntry(1), 0x77073096u);
  EXPECT_EQ(ArchiveCrc::TableEntry(255), 0x2D02EF8Du);
}

// The eight-at-a-time path must agree with the byte rule for every length and however
// the bytes are split between calls.
TEST(ArchiveCrcTest, AgreesWithByteRuleAcrossLengthsAndSplits) {
  std::mt19937 random(7);
  // The lengths sit on and around multiples of 8 and of powers of two, so full eight-byte blocks,
  // leftover bytes and no leftover at all are each met.
  for (size_t length : {1u, 7u, 8u, 9u, 15u, 16u, 17u, 31u, 32u, 33u, 63u, 64u, 1000u, 1023u,
                        1024u, 1025u, 2047u, 2048u, 4096u, 65537u}) {
    std::vector<BYTE> data(length);
    for (BYTE& b : data) b = static_cast<BYTE>(random());
    const DWORD expected = Reference(data);
    EXPECT_EQ(ArchiveCrc::Compute(data.data(), data.size()), expected) << length;

    ArchiveCrc pieces;
    size_t at = 0;
    while (at < length) {
      // Pieces run from 0 to 22 bytes, so some Update calls are empty and eight-byte blocks
      // straddle calls.
      size_t n = std::min<size_t>(length - at, random() % 23);
      pieces.Update(data.data() + at, n);
      at += n;
    }
    EXPECT_EQ(pieces.GetValue(), expected) << length;

    DWORD stepped = 0;
    for (BYTE b : data) stepped = ArchiveCrc::Step(stepped, b);
    EXPECT_EQ(stepped, expected) << length;
  }
}

}  // namespace
