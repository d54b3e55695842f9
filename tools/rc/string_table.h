// String tables: strings gathered by id and written as RT_STRING blocks of sixteen
// length-counted UTF-16 strings; block n + 1 holds the ids 16n to 16n + 15.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/rc/compiled_resource.h"

namespace rc {

class StringTable {
 public:
  // Adds one string. Throws Error at `where` when the id already has a string in this
  // language or the text is longer than a block entry can count (65535 code units).
  void Add(uint16_t id, uint16_t language, std::u16string text, uint16_t memory_flags,
           const Location& where);

  // Appends one RT_STRING resource per block that holds a string, ordered by
  // language, then block.
  void Emit(std::vector<CompiledResource>* out) const;

 private:
  struct Block {
    std::array<std::optional<std::u16string>, 16> strings;
    std::array<Location, 16> where;
    uint16_t memory_flags = 0;
    Location first;
  };
  std::map<std::pair<uint16_t, uint16_t>, Block> blocks_;  // (language, block id)
};

}  // namespace rc
