// The registry in memory: a tree of keys, each with its values in the order they were first
// written and its subkeys kept sorted. Key and value names compare without regard to case
// (code page 1252) and keep the case they were created with. Value data are kept byte for byte.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/types.h"

namespace platform {

struct RegistryValueData {
  std::string name;  // "" is the key's default value
  DWORD type = 0;
  std::vector<uint8_t> data;
};

class RegistryNode {
 public:
  explicit RegistryNode(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }

  // Subkeys.
  RegistryNode* Find(const std::string& name) const;
  RegistryNode* FindOrCreate(const std::string& name);  // keeps the case of an existing key
  bool Remove(const std::string& name);                  // false when there is no such key
  const std::vector<std::unique_ptr<RegistryNode>>& Children() const { return children_; }

  // The node at a path of names below this one, or null.
  RegistryNode* Walk(const std::vector<std::string>& path);
  // The same, with the keys that are missing on the way created.
  RegistryNode* WalkOrCreate(const std::vector<std::string>& path);

  // Values.
  const RegistryValueData* FindValue(const std::string& name) const;
  void SetValue(const std::string& name, DWORD type, std::vector<uint8_t> data);
  bool RemoveValue(const std::string& name);
  const std::vector<RegistryValueData>& Values() const { return values_; }

 private:
  std::string name_;
  std::vector<RegistryValueData> values_;
  std::vector<std::unique_ptr<RegistryNode>> children_;
};

// Name comparison of the registry: without regard to case, in code page 1252.
bool SameRegistryName(const std::string& a, const std::string& b);

// Splits "A\B\C" into its names. Returns false for a path that starts with a backslash or has
// an empty name inside it; one trailing backslash is allowed. An empty path gives no names.
bool SplitRegistryPath(const std::string& path, std::vector<std::string>* names);

}  // namespace platform
