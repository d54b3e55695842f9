/*
 * Gathers strings into blocks keyed by language and block id as they are added, then writes each
 * block as one RT_STRING resource.
 */
#include "tools/rc/string_table.h"

namespace rc {

void StringTable::Add(uint16_t id, uint16_t language, std::u16string text, uint16_t memory_flags,
                      const Location& where) {
  // The limit is 0xFFFF because Emit stores each string's length in a single 16-bit word.
  if (text.size() > 0xFFFF) throw Error(where, "string " + std::to_string(id) + " is too long");
  // Id 37 lands in block (37 >> 4) + 1 = 3, slot 37 & 15 = 5; id 65535 gives block 4096, which
  // still fits.
  uint16_t block_id = static_cast<uint16_t>((id >> 4) + 1);
  auto [it, created] = blocks_.try_emplace({language, block_id});
  Block& block = it->second;
  // Only the block's first string sets its memory flags and reported location; flags passed with
  // later strings are ignored.
  if (created) {
    block.memory_flags = memory_flags;
    block.first = where;
  }
  int slot = id & 15;
  if (block.strings[slot]) {
    const Location& first = block.where[slot];
    throw Error(where, "string id " + std::to_string(id) + " is already defined at " + first.file +
                           ":" + std::to_string(first.line));
  }
  block.strings[slot] = std::move(text);
  block.where[slot] = where;
}

void StringTable::Emit(std::vector<CompiledResource>* out) const {
  for (const auto& [key, block] : blocks_) {
    ByteWriter data;
    for (const auto& s : block.strings) {
      // Each block writes all sixteen entries, so an unused slot becomes a zero length with no
      // text.
      if (!s) {
        data.Word(0);
        continue;
      }
      data.Word(static_cast<uint16_t>(s->size()));
      for (char16_t c : *s) data.Word(c);
    }
    CompiledResource r;
    r.type = NameOrId::Ordinal(kRtString);
    r.name = NameOrId::Ordinal(key.second);
    r.language = key.first;
    r.memory_flags = block.memory_flags;
    r.data = data.Take();
    r.where = block.first;
    out->push_back(std::move(r));
  }
}

}  // namespace rc
