// The hash table behind the framework's maps (CMapWordToPtr, CMapStringToString, ...).
//
// Keys hash into a fixed number of buckets (17 unless InitHashTable says otherwise); a
// new key goes to the front of its bucket's chain. Iteration walks the buckets in order
// and each chain from its front, so the order is a fixed function of the keys, the
// table size and the order of insertion.
#pragma once

#include <new>
#include <vector>

#include "platform/framework/exceptions.h"
#include "platform/framework/node_pool.h"
#include "platform/framework/object.h"
#include "platform/framework/position.h"

namespace platform {

// Traits supply: Key (stored), KeyArg (passed), Value, ValueArg,
// static UINT Hash(KeyArg) and static bool Equal(const Key&, KeyArg).
template <class Traits>
class HashMap : public CObject {
 public:
  using Key = typename Traits::Key;
  using KeyArg = typename Traits::KeyArg;
  using Value = typename Traits::Value;
  using ValueArg = typename Traits::ValueArg;

  static constexpr UINT kDefaultHashTableSize = 17;

  explicit HashMap(int nBlockSize = 10) : m_pool(nBlockSize) {}
  ~HashMap() override { RemoveAll(); }

  int GetCount() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0; }

  // Returns TRUE and copies the value when the key is present; FALSE otherwise.
  BOOL Lookup(KeyArg key, Value& rValue) const {
    const Assoc* assoc = Find(key, Traits::Hash(key));
    if (assoc == nullptr) return FALSE;
    rValue = assoc->value;
    return TRUE;
  }

  // The value stored under key, added (empty or NULL) when the key is new.
  Value& operator[](KeyArg key) {
    UINT nHash = Traits::Hash(key);
    Assoc* assoc = Find(key, nHash);
    if (assoc != nullptr) return assoc->value;
    if (m_buckets.empty()) AllocateBuckets();
    assoc = m_pool.New(key, nHash);
    Assoc*& head = m_buckets[nHash % m_nHashTableSize];
    assoc->pNext = head;
    head = assoc;
    ++m_nCount;
    return assoc->value;
  }

  void SetAt(KeyArg key, ValueArg newValue) { (*this)[key] = newValue; }

  // Returns TRUE when the key was present and is now removed.
  BOOL RemoveKey(KeyArg key) {
    if (m_buckets.empty()) return FALSE;
    UINT nHash = Traits::Hash(key);
    for (Assoc** link = &m_buckets[nHash % m_nHashTableSize]; *link != nullptr;
         link = &(*link)->pNext) {
      Assoc* assoc = *link;
      if (assoc->nHashValue == nHash && Traits::Equal(assoc->key, key)) {
        *link = assoc->pNext;
        m_pool.Delete(assoc);
        if (--m_nCount == 0) RemoveAll();
        return TRUE;
      }
    }
    return FALSE;
  }

  void RemoveAll() {
    for (Assoc* head : m_buckets) {
      while (head != nullptr) {
        Assoc* next = head->pNext;
        m_pool.Delete(head);
        head = next;
      }
    }
    m_buckets.clear();
    m_buckets.shrink_to_fit();
    m_pool.Clear();
    m_nCount = 0;
  }

  // NULL for an empty map, otherwise a position before the first association.
  POSITION GetStartPosition() const { return m_nCount == 0 ? nullptr : BEFORE_START_POSITION; }

  // Delivers the association at rNextPosition and advances it (NULL after the last).
  // Throws CInvalidArgException* for a NULL position. Removing the association just
  // delivered keeps rNextPosition valid.
  void GetNextAssoc(POSITION& rNextPosition, Key& rKey, Value& rValue) const {
    if (rNextPosition == nullptr || m_nCount == 0) AfxThrowInvalidArgException();
    const Assoc* assoc;
    if (rNextPosition == BEFORE_START_POSITION)
      assoc = FirstFrom(0);
    else
      assoc = reinterpret_cast<const Assoc*>(rNextPosition);
    if (assoc == nullptr) AfxThrowInvalidArgException();
    const Assoc* next = assoc->pNext;
    if (next == nullptr) next = FirstFrom(assoc->nHashValue % m_nHashTableSize + 1);
    rNextPosition = reinterpret_cast<POSITION>(const_cast<Assoc*>(next));
    rKey = assoc->key;
    rValue = assoc->value;
  }

  UINT GetHashTableSize() const { return m_nHashTableSize; }

  // Sets the number of buckets (a prime a little above the expected count works best).
  // Associations already present are redistributed.
  void InitHashTable(UINT nHashSize, BOOL bAllocNow = TRUE) {
    if (nHashSize == 0) nHashSize = 1;
    std::vector<Assoc*> old;
    old.swap(m_buckets);
    m_nHashTableSize = nHashSize;
    if (bAllocNow || !old.empty()) AllocateBuckets();
    for (Assoc* head : old) {
      while (head != nullptr) {
        Assoc* next = head->pNext;
        Assoc*& bucket = m_buckets[head->nHashValue % m_nHashTableSize];
        head->pNext = bucket;
        bucket = head;
        head = next;
      }
    }
  }

  int GetBlockSize() const { return m_pool.GetBlockSize(); }

 private:
  struct Assoc {
    Assoc(KeyArg k, UINT nHash) : nHashValue(nHash), key(k) {}
    Assoc* pNext = nullptr;
    UINT nHashValue;
    Key key;
    Value value{};
  };

  void AllocateBuckets() {
    platform::GuardAllocation([&] { m_buckets.assign(m_nHashTableSize, nullptr); });
  }

  Assoc* Find(KeyArg key, UINT nHash) const {
    if (m_buckets.empty()) return nullptr;
    for (Assoc* assoc = m_buckets[nHash % m_nHashTableSize]; assoc != nullptr;
         assoc = assoc->pNext) {
      if (assoc->nHashValue == nHash && Traits::Equal(assoc->key, key)) return assoc;
    }
    return nullptr;
  }

  const Assoc* FirstFrom(UINT nBucket) const {
    for (UINT i = nBucket; i < m_buckets.size(); ++i) {
      if (m_buckets[i] != nullptr) return m_buckets[i];
    }
    return nullptr;
  }

  std::vector<Assoc*> m_buckets;  // empty until the first association
  UINT m_nHashTableSize = kDefaultHashTableSize;
  int m_nCount = 0;
  NodePool<Assoc> m_pool;
};

}  // namespace platform
