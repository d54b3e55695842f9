#include "archive/archive_crc.h"

namespace {

// The byte rule is linear over GF(2) in the state and the input byte, so a group of bytes
// can be taken at once: the state after the group is the XOR of one table lookup per byte
// of the old state (the state run through as many zero bytes) and one lookup per input
// byte (that byte followed by the zero bytes left to the end of the group). Twenty
// independent loads per sixteen bytes instead of a chain of sixteen dependent ones.
//
// What is left of the chain (the state's four lookups per group) is then the limit, so
// long runs are taken as two lanes of kLane bytes at once: the second lane starts from 0,
// and the first lane's state is carried over the second lane's length (its run through
// kLane zero bytes, again one lookup per state byte) and added in.
constexpr int kGroup = 16;
constexpr size_t kLane = 512;

struct Tables {
  DWORD base[256];           // the CRC-32 table
  DWORD state[4][256];       // byte j of the state, after a group
  DWORD input[kGroup][256];  // input byte i of a group, after the rest of the group
  DWORD lane[4][256];        // byte j of the state, after kLane zero bytes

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
    for (int j = 0; j < 4; ++j) {
      for (DWORD v = 0; v < 256; ++v) {
        DWORD c = v << (8 * j);
        for (size_t k = 0; k < kLane / kGroup; ++k) c = Carry(state, c);
        lane[j][v] = c;
      }
    }
  }

  // The state `c` through a table set such as `state` or `lane`.
  static DWORD Carry(const DWORD (&by)[4][256], DWORD c) {
    return by[0][c & 0xFF] ^ by[1][(c >> 8) & 0xFF] ^ by[2][(c >> 16) & 0xFF] ^ by[3][c >> 24];
  }

  // The state after the group of kGroup bytes at `p`. Written out: the compiler does not
  // unroll a loop here at -O2.
  DWORD Group(DWORD c, const BYTE* p) const {
    const DWORD in = input[0][p[0]] ^ input[1][p[1]] ^ input[2][p[2]] ^ input[3][p[3]] ^
                     input[4][p[4]] ^ input[5][p[5]] ^ input[6][p[6]] ^ input[7][p[7]] ^
                     input[8][p[8]] ^ input[9][p[9]] ^ input[10][p[10]] ^ input[11][p[11]] ^
                     input[12][p[12]] ^ input[13][p[13]] ^ input[14][p[14]] ^ input[15][p[15]];
    return Carry(state, c) ^ in;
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
  while (count >= 2 * kLane) {
    DWORD first = crc, second = 0;
    for (size_t i = 0; i < kLane; i += kGroup) {
      first = t.Group(first, p + i);
      second = t.Group(second, p + kLane + i);
    }
    crc = Tables::Carry(t.lane, first) ^ second;
    p += 2 * kLane;
    count -= 2 * kLane;
  }
  while (count >= kGroup) {
    crc = t.Group(crc, p);
    p += kGroup;
    count -= kGroup;
  }
  while (count-- > 0) crc = t.Step(crc, *p++);
  return crc;
}
