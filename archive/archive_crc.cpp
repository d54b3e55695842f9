#include "archive/archive_crc.h"

namespace {

// The byte rule is linear over GF(2) in the state and the input byte, so a group of bytes
// can be taken at once: the state after the group is the XOR of one table lookup per byte
// of the old state (the state run through as many zero bytes) and one lookup per input
// byte (that byte followed by the zero bytes left to the end of the group). Twenty
// independent loads per sixteen bytes instead of a chain of sixteen dependent ones.
constexpr int kGroup = 16;

struct Tables {
  DWORD base[256];           // the CRC-32 table
  DWORD state[4][256];       // byte j of the state, after a group
  DWORD input[kGroup][256];  // input byte i of a group, after the rest of the group

  Tables() {
    for (DWORD n = 0; n < 256; ++n) {
      DWORD c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      base[n] = c;
    }
    for (int j = 0; j < 4; ++j) {
      for (DWORD v = 0; v < 256; ++v) state[j][v] = Run(v << (8 * j), -1, 0);
    }
    for (int i = 0; i < kGroup; ++i) {
      for (DWORD v = 0; v < 256; ++v) input[i][v] = Run(0, i, static_cast<BYTE>(v));
    }
  }

  DWORD Step(DWORD crc, BYTE b) const {
    return base[(crc ^ b) & 0xFF] ^ ((crc >> 6) & 0x00FFFFFFu);
  }

  // A group's steps from `crc`, with `b` at position `at` and zero bytes elsewhere.
  DWORD Run(DWORD crc, int at, BYTE b) const {
    for (int k = 0; k < kGroup; ++k) crc = Step(crc, k == at ? b : 0);
    return crc;
  }
};

const Tables& GetTables() {
  static const Tables tables;  // built once per process, on first use
  return tables;
}

}  // namespace

DWORD ArchiveCrc::TableEntry(BYTE n) { return GetTables().base[n]; }

DWORD ArchiveCrc::Step(DWORD crc, BYTE b) { return GetTables().Step(crc, b); }

DWORD ArchiveCrc::Update(DWORD crc, const void* data, size_t count) {
  const Tables& t = GetTables();
  const BYTE* p = static_cast<const BYTE*>(data);
  while (count >= kGroup) {
    // Written out: the compiler does not unroll the loop at -O2.
    const DWORD in = t.input[0][p[0]] ^ t.input[1][p[1]] ^ t.input[2][p[2]] ^
                     t.input[3][p[3]] ^ t.input[4][p[4]] ^ t.input[5][p[5]] ^
                     t.input[6][p[6]] ^ t.input[7][p[7]] ^ t.input[8][p[8]] ^
                     t.input[9][p[9]] ^ t.input[10][p[10]] ^ t.input[11][p[11]] ^
                     t.input[12][p[12]] ^ t.input[13][p[13]] ^ t.input[14][p[14]] ^
                     t.input[15][p[15]];
    crc = t.state[0][crc & 0xFF] ^ t.state[1][(crc >> 8) & 0xFF] ^
          t.state[2][(crc >> 16) & 0xFF] ^ t.state[3][crc >> 24] ^ in;
    p += kGroup;
    count -= kGroup;
  }
  while (count-- > 0) crc = t.Step(crc, *p++);
  return crc;
}
