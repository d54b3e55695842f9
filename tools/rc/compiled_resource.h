// One compiled resource as the 32-bit .RES layout holds it: type and name (each an
// ordinal or a UTF-16 name), memory flags, language, and the data in its documented
// format.
#pragma once

#include <cstdint>
#include <string>

#include "tools/rc/byte_writer.h"
#include "tools/rc/error.h"

namespace rc {

// Resource types.
constexpr uint16_t kRtCursor = 1;
constexpr uint16_t kRtBitmap = 2;
constexpr uint16_t kRtIcon = 3;
constexpr uint16_t kRtMenu = 4;
constexpr uint16_t kRtDialog = 5;
constexpr uint16_t kRtString = 6;
constexpr uint16_t kRtGroupCursor = 12;
constexpr uint16_t kRtGroupIcon = 14;
constexpr uint16_t kRtVersion = 16;

// Memory flags of the resource header.
constexpr uint16_t kMemMoveable = 0x0010;
constexpr uint16_t kMemPure = 0x0020;
constexpr uint16_t kMemPreload = 0x0040;
constexpr uint16_t kMemDiscardable = 0x1000;

// English (United States): MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US).
constexpr uint16_t kDefaultLanguage = 0x0409;

// An ordinal or a name, as resource headers and dialog templates store them.
struct NameOrId {
  enum class Kind { None, Ordinal, Name };
  Kind kind = Kind::None;
  uint16_t ordinal = 0;
  std::u16string name;

  static NameOrId Ordinal(uint16_t id) {
    NameOrId n;
    n.kind = Kind::Ordinal;
    n.ordinal = id;
    return n;
  }
  static NameOrId Named(std::u16string text) {
    NameOrId n;
    n.kind = Kind::Name;
    n.name = std::move(text);
    return n;
  }

  // 0xFFFF and the ordinal, the name and a zero terminator, or a single zero for None.
  void Write(ByteWriter& out) const {
    if (kind == Kind::Ordinal) {
      out.Word(0xFFFF);
      out.Word(ordinal);
    } else if (kind == Kind::Name) {
      out.String(name);
    } else {
      out.Word(0);
    }
  }

  bool operator==(const NameOrId& o) const {
    return kind == o.kind && ordinal == o.ordinal && name == o.name;
  }
};

struct CompiledResource {
  NameOrId type;
  NameOrId name;
  uint16_t memory_flags = kMemMoveable | kMemPure | kMemDiscardable;
  uint16_t language = kDefaultLanguage;
  uint32_t version = 0;
  uint32_t characteristics = 0;
  Bytes data;
  Location where;  // the statement that made it
};

}  // namespace rc
