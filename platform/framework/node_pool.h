// The node store of the framework's lists and maps: nodes are carved out of blocks of
// a caller-chosen size (the collections' nBlockSize) and recycled through a free list,
// so that adding and removing elements allocates only once per block.
#pragma once

#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/framework/exceptions.h"

namespace platform {

template <class Node>
class NodePool {
 public:
  // A block size below 1 is taken as 10, the framework's default.
  explicit NodePool(int nBlockSize) : m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}
  NodePool(const NodePool&) = delete;
  NodePool& operator=(const NodePool&) = delete;

  // Constructs a node from args. Throws CMemoryException* when no block can be had;
  // an exception from the node's constructor leaves the pool as it was.
  template <class... Args>
  Node* New(Args&&... args) {
    if (m_free == nullptr) Grow();
    Slot* slot = m_free;
    Slot* next = slot->next;  // the node is built over the link
    Node* node;
    try {
      node = ::new (static_cast<void*>(slot->storage)) Node(std::forward<Args>(args)...);
    } catch (...) {
      slot->next = next;
      throw;
    }
    m_free = next;
    return node;
  }

  // Destroys a node made by New and keeps its slot for reuse.
  void Delete(Node* node) {
    node->~Node();
    Slot* slot = reinterpret_cast<Slot*>(node);
    slot->next = m_free;
    m_free = slot;
  }

  // Releases every block. All nodes must have been destroyed with Delete first.
  void Clear() {
    m_blocks.clear();
    m_free = nullptr;
  }

  int GetBlockSize() const { return m_nBlockSize; }

 private:
  union Slot {
    Slot* next;
    alignas(Node) unsigned char storage[sizeof(Node)];
  };

  void Grow() {
    platform::GuardAllocation([&] {
      m_blocks.reserve(m_blocks.size() + 1);
      m_blocks.emplace_back(new Slot[static_cast<size_t>(m_nBlockSize)]);
    });
    // Hand out the block's slots in order, first slot first.
    Slot* block = m_blocks.back().get();
    for (int i = m_nBlockSize - 1; i >= 0; --i) {
      block[i].next = m_free;
      m_free = &block[i];
    }
  }

  int m_nBlockSize;
  std::vector<std::unique_ptr<Slot[]>> m_blocks;
  Slot* m_free = nullptr;
};

}  // namespace platform
