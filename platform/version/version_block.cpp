/*
 * Parses and walks the blocks of a version resource held in a byte buffer. ParseVersionBlock
 * decodes one block's header, key and value span, clipping them to the block. VersionRootLength
 * accepts the data only when the root block parses and is keyed VS_VERSION_INFO. FindVersionBlock
 * and ForEachVersionBlock both start from that root length and step through children at
 * 32-bit-aligned offsets: the first follows one path part per level, the second visits every block
 * depth first.
 */
#include "platform/version/version_block.h"

#include <cstring>

namespace platform {
namespace {

size_t Align4(size_t v) { return (v + 3) & ~size_t(3); }

uint32_t Word(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }

char16_t FoldAscii(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }

bool SameKey(const std::u16string& key, const char* part, size_t n) {
  if (key.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (FoldAscii(key[i]) != FoldAscii(char16_t(static_cast<unsigned char>(part[i])))) return false;
  }
  return true;
}

void Visit(const uint8_t* data, const VersionBlock& parent, int depth,
           const std::function<void(const VersionBlock&)>& visit) {
  if (depth > 8) return;  // real resources nest three deep; anything deeper is damage
  const size_t end = parent.offset + parent.length;
  // The scan stops when fewer than 6 bytes, one header, are left in the parent. A child that fails
  // to parse ends the scan of that parent.
  for (size_t at = parent.childrenOffset; at + 6 <= end;) {
    VersionBlock child;
    if (!ParseVersionBlock(data, end, at, &child)) return;
    visit(child);
    Visit(data, child, depth + 1, visit);
    at = Align4(at + child.length);
  }
}

}  // namespace

bool ParseVersionBlock(const uint8_t* data, size_t size, size_t offset, VersionBlock* block) {
  if (offset > size || size - offset < 6) return false;
  const uint8_t* p = data + offset;
  const size_t length = Word(p);
  // The block must be at least its own header and fit in the bytes that remain.
  if (length < 6 || length > size - offset) return false;
  const size_t valueLength = Word(p + 2);
  VersionBlock b;
  b.offset = offset;
  b.length = length;
  b.type = Word(p + 4);
  size_t at = 6;
  bool terminated = false;
  while (at + 2 <= length) {
    char16_t c = char16_t(Word(p + at));
    at += 2;
    if (c == 0) {
      terminated = true;
      break;
    }
    b.key.push_back(c);
  }
  if (!terminated) return false;
  at = Align4(at);
  if (at > length) at = length;
  // For text blocks, wValueLength counts UTF-16 characters, so it is doubled. The result is
  // clipped to the block: 10 characters with 12 bytes left give 12.
  size_t bytes = b.type == 1 ? valueLength * 2 : valueLength;
  if (bytes > length - at) bytes = length - at;
  b.valueOffset = offset + at;
  b.valueBytes = bytes;
  b.childrenOffset = offset + Align4(at + bytes);
  *block = std::move(b);
  return true;
}

size_t VersionRootLength(const uint8_t* data, size_t size) {
  VersionBlock root;
  if (!ParseVersionBlock(data, size, 0, &root) || root.key != u"VS_VERSION_INFO") return 0;
  return root.length;
}

bool FindVersionBlock(const uint8_t* data, size_t size, const char* path, VersionBlock* block) {
  VersionBlock current;
  size = VersionRootLength(data, size);
  if (size == 0 || !ParseVersionBlock(data, size, 0, &current)) return false;
  const char* part = path;
  // An empty path or "\" leaves current at the root. Repeated backslashes are skipped.
  while (*part) {
    if (*part == '\\') {
      ++part;
      continue;
    }
    size_t n = std::strcspn(part, "\\");
    bool found = false;
    const size_t end = current.offset + current.length;
    for (size_t at = current.childrenOffset; at + 6 <= end;) {
      VersionBlock child;
      // Children are parsed only within the current block's own length.
      if (!ParseVersionBlock(data, end, at, &child)) break;
      if (SameKey(child.key, part, n)) {
        current = std::move(child);
        found = true;
        break;
      }
      at = Align4(at + child.length);
    }
    if (!found) return false;
    part += n;
  }
  *block = std::move(current);
  return true;
}

void ForEachVersionBlock(const uint8_t* data, size_t size, const std::function<void(const VersionBlock&)>& visit) {
  VersionBlock root;
  size = VersionRootLength(data, size);
  if (size && ParseVersionBlock(data, size, 0, &root)) Visit(data, root, 0, visit);
}

}  // namespace platform
