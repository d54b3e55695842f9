// The REGEDIT4 text format, as the registry editor writes and imports it:
//
//   REGEDIT4
//   <blank line>
//   [HKEY_LOCAL_MACHINE\Software\Example]
//   @="the default value"
//   "Text"="C:\\Path with \"quotes\""
//   "Number"=dword:0000000a
//   "Bytes"=hex:00,00,00,10
//   "List"=hex(7):61,00,62,00,00,00
//
// Lines end in CR LF. Text values are REG_SZ strings that end in their one terminating zero and
// hold no other zero and no line break; every other REG_SZ (no terminating zero, embedded zeros)
// is written as hex(1) so that its bytes come back unchanged. REG_DWORD of four bytes is dword:,
// REG_BINARY hex:, every other type hex(N): with N in hexadecimal. Hex lists longer than the
// line continue after ",\" on the next line, indented by two spaces, so that no line passes 80
// columns. Each key is one block: its header, its values, a blank line.
#pragma once

#include <string>

#include "platform/advapi/registry_tree.h"

namespace platform {

// The key blocks of a subtree, without the "REGEDIT4" header: node is written under the full
// name `path` (for example "HKEY_LOCAL_MACHINE\Software"), then its subkeys. With
// skipEmptyTop the node's own header is left out when it has no values.
std::string FormatRegedit4Keys(const RegistryNode& node, const std::string& path, bool skipEmptyTop);

// A whole file: "REGEDIT4", a blank line, then the keys of root named rootName.
std::string FormatRegedit4(const RegistryNode& root, const std::string& rootName);

struct Regedit4Error {
  int line = 0;         // 1-based line of the fault
  std::string message;  // what is wrong there
};

// Reads a whole file into root, whose keys must all lie under rootName (compared without
// regard to case). Returns true on success; on failure *error names the line and the fault,
// and root holds what was read before it.
bool ParseRegedit4(const std::string& text, const std::string& rootName, RegistryNode* root,
                   Regedit4Error* error);

}  // namespace platform
