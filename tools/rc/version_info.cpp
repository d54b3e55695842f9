/*
 * Serializes a VersionInfo into VS_VERSIONINFO bytes: a header with the fixed file info, then each
 * child node written recursively by WriteNode. Every structure writes a zero wLength, writes its
 * contents, then patches that word with the byte count from its start, so each length covers all
 * nested children. The file date fields are always zero.
 */
#include "tools/rc/version_info.h"

#include "tools/rc/error.h"

namespace rc {

namespace {

constexpr uint32_t kFixedSignature = 0xFEEF04BD;
constexpr uint32_t kFixedStrucVersion = 0x00010000;

void WriteNode(ByteWriter& out, const VersionNode& node, const Location& where) {
  // Aligning before recording start puts any padding into the parent's length rather than this
  // node's.
  out.AlignDword();
  size_t start = out.size();
  out.Word(0);  // wLength, patched below
  uint16_t value_length = 0;
  if (node.is_text)
    value_length = static_cast<uint16_t>(node.text.size() + 1);
  else if (!node.is_block)
    value_length = static_cast<uint16_t>(node.binary.size());
  out.Word(value_length);
  out.Word(node.is_block || node.is_text ? 1 : 0);  // wType: 1 text, 0 binary
  out.String(node.key);
  out.AlignDword();
  if (node.is_text) {
    out.String(node.text);
  } else if (!node.is_block) {
    out.Append(node.binary);
  }
  for (const VersionNode& child : node.children) WriteNode(out, child, where);
  size_t length = out.size() - start;
  // Checked only after the children are written, because their bytes are part of this length.
  if (length > 0xFFFF) throw Error(where, "version record block is too long");
  out.PatchWord(start, static_cast<uint16_t>(length));
}

}  // namespace

Bytes SerializeVersionInfo(const VersionInfo& info, const Location& where) {
  ByteWriter out;
  out.Word(0);   // wLength, patched below
  out.Word(52);  // wValueLength: sizeof(VS_FIXEDFILEINFO)
  out.Word(0);   // wType: binary
  out.String(u"VS_VERSION_INFO");
  out.AlignDword();
  out.Dword(kFixedSignature);
  out.Dword(kFixedStrucVersion);
  out.Dword(info.file_version_ms);
  out.Dword(info.file_version_ls);
  out.Dword(info.product_version_ms);
  out.Dword(info.product_version_ls);
  out.Dword(info.file_flags_mask);
  out.Dword(info.file_flags);
  out.Dword(info.file_os);
  out.Dword(info.file_type);
  out.Dword(info.file_subtype);
  out.Dword(0);  // dwFileDateMS
  out.Dword(0);  // dwFileDateLS
  for (const VersionNode& child : info.children) WriteNode(out, child, where);
  if (out.size() > 0xFFFF) throw Error(where, "version record is too long");
  out.PatchWord(0, static_cast<uint16_t>(out.size()));
  return out.Take();
}

}  // namespace rc
