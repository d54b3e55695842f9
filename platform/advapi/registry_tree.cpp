/*
 * Implements the key tree. Subkeys sit in a vector that stays sorted because each new key is
 * inserted at its lower_bound, and values sit in a vector in the order they were first set. Every
 * lookup is a linear scan using the code-page comparison, so its cost grows with the number of
 * siblings.
 */
#include "platform/advapi/registry_tree.h"

#include <algorithm>

#include "platform/kernel/codepage.h"

namespace platform {

bool SameRegistryName(const std::string& a, const std::string& b) {
  return AnsiEqualNoCase(a, b);
}

// Example: "A\B\" gives "A" (start 0, end 1), then "B" (start 2, end 3). Start then reaches 4, the
// size, so the trailing backslash is accepted. "\A" fails at once because end equals start at 0.
bool SplitRegistryPath(const std::string& path, std::vector<std::string>* names) {
  names->clear();
  size_t start = 0;
  while (start < path.size()) {
    size_t end = path.find('\\', start);
    if (end == std::string::npos) end = path.size();
    if (end == start) return false;  // leading backslash or two in a row
    names->push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return true;
}

RegistryNode* RegistryNode::Find(const std::string& name) const {
  for (const auto& child : children_) {
    if (SameRegistryName(child->name_, name)) return child.get();
  }
  return nullptr;
}

// Find runs first, so an existing key named in another case is returned unchanged. A new key goes
// before the first child that does not sort below it under AnsiCompare, which keeps Children()
// sorted for enumeration.
RegistryNode* RegistryNode::FindOrCreate(const std::string& name) {
  if (RegistryNode* existing = Find(name)) return existing;
  auto at = std::lower_bound(children_.begin(), children_.end(), name,
                             [](const std::unique_ptr<RegistryNode>& child, const std::string& n) {
                               return AnsiCompare(child->name_, n, true) < 0;
                             });
  return children_.insert(at, std::make_unique<RegistryNode>(name))->get();
}

// The children are owned through unique_ptr, so erasing a child destroys its whole subtree with
// it.
bool RegistryNode::Remove(const std::string& name) {
  for (auto it = children_.begin(); it != children_.end(); ++it) {
    if (SameRegistryName((*it)->name_, name)) {
      children_.erase(it);
      return true;
    }
  }
  return false;
}

// An empty path returns this node itself. Walk stops at the first name that has no match.
RegistryNode* RegistryNode::Walk(const std::vector<std::string>& path) {
  RegistryNode* node = this;
  for (const std::string& name : path) {
    node = node->Find(name);
    if (!node) return nullptr;
  }
  return node;
}

RegistryNode* RegistryNode::WalkOrCreate(const std::vector<std::string>& path) {
  RegistryNode* node = this;
  for (const std::string& name : path) node = node->FindOrCreate(name);
  return node;
}

const RegistryValueData* RegistryNode::FindValue(const std::string& name) const {
  for (const RegistryValueData& v : values_) {
    if (SameRegistryName(v.name, name)) return &v;
  }
  return nullptr;
}

// An existing value keeps its position and the case of its original name; only its type and data
// are replaced.
void RegistryNode::SetValue(const std::string& name, DWORD type, std::vector<uint8_t> data) {
  for (RegistryValueData& v : values_) {
    if (SameRegistryName(v.name, name)) {
      v.type = type;
      v.data = std::move(data);
      return;
    }
  }
  values_.push_back(RegistryValueData{name, type, std::move(data)});
}

bool RegistryNode::RemoveValue(const std::string& name) {
  for (auto it = values_.begin(); it != values_.end(); ++it) {
    if (SameRegistryName(it->name, name)) {
      values_.erase(it);
      return true;
    }
  }
  return false;
}

}  // namespace platform
