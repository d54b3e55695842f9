// The doubly linked list behind the framework's lists (CPtrList, CObList, CStringList).
//
// A POSITION is a node; it stays valid until that node is removed, so a loop may remove
// the element it has just passed. Functions given a NULL position, and RemoveHead /
// RemoveTail / GetHead / GetTail on an empty list, throw CInvalidArgException*.
#pragma once

#include "platform/framework/exceptions.h"
#include "platform/framework/node_pool.h"
#include "platform/framework/object.h"
#include "platform/framework/position.h"

namespace platform {

// T is the stored element, TArg the type elements are passed as.
template <class T, class TArg = T>
class LinkedList : public CObject {
 public:
  explicit LinkedList(int nBlockSize = 10) : m_pool(nBlockSize) {}
  ~LinkedList() override { RemoveAll(); }

  int GetCount() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0; }

  T& GetHead() { return NonEmpty(m_pNodeHead)->data; }
  const T& GetHead() const { return NonEmpty(m_pNodeHead)->data; }
  T& GetTail() { return NonEmpty(m_pNodeTail)->data; }
  const T& GetTail() const { return NonEmpty(m_pNodeTail)->data; }

  T RemoveHead() {
    Node* node = NonEmpty(m_pNodeHead);
    T value = node->data;
    Unlink(node);
    return value;
  }
  T RemoveTail() {
    Node* node = NonEmpty(m_pNodeTail);
    T value = node->data;
    Unlink(node);
    return value;
  }

  POSITION AddHead(TArg newElement) { return Link(newElement, nullptr, m_pNodeHead); }
  POSITION AddTail(TArg newElement) { return Link(newElement, m_pNodeTail, nullptr); }
  // Add copies of every element of another list.
  void AddHead(const LinkedList* pNewList) {
    if (pNewList == nullptr) AfxThrowInvalidArgException();
    // Walking backwards keeps the other list's order in front of this one; the count is
    // fixed up front, so a list may be added to itself.
    int n = pNewList->GetCount();
    POSITION pos = pNewList->GetTailPosition();
    for (int i = 0; i < n; ++i) AddHead(pNewList->GetPrev(pos));
  }
  void AddTail(const LinkedList* pNewList) {
    if (pNewList == nullptr) AfxThrowInvalidArgException();
    int n = pNewList->GetCount();  // fixed up front, so a list may be added to itself
    POSITION pos = pNewList->GetHeadPosition();
    for (int i = 0; i < n; ++i) AddTail(pNewList->GetNext(pos));
  }

  void RemoveAll() {
    for (Node* node = m_pNodeHead; node != nullptr;) {
      Node* next = node->pNext;
      m_pool.Delete(node);
      node = next;
    }
    m_pool.Clear();
    m_pNodeHead = m_pNodeTail = nullptr;
    m_nCount = 0;
  }

  POSITION GetHeadPosition() const { return ToPosition(m_pNodeHead); }
  POSITION GetTailPosition() const { return ToPosition(m_pNodeTail); }

  // Return the element at rPosition and move rPosition to the next (previous) one,
  // NULL past the end.
  T& GetNext(POSITION& rPosition) { return Step(rPosition, true)->data; }
  const T& GetNext(POSITION& rPosition) const { return Step(rPosition, true)->data; }
  T& GetPrev(POSITION& rPosition) { return Step(rPosition, false)->data; }
  const T& GetPrev(POSITION& rPosition) const { return Step(rPosition, false)->data; }

  T& GetAt(POSITION position) { return FromPosition(position)->data; }
  const T& GetAt(POSITION position) const { return FromPosition(position)->data; }
  void SetAt(POSITION pos, TArg newElement) { FromPosition(pos)->data = newElement; }
  void RemoveAt(POSITION position) { Unlink(FromPosition(position)); }

  POSITION InsertBefore(POSITION position, TArg newElement) {
    if (position == nullptr) return AddHead(newElement);
    Node* node = FromPosition(position);
    return Link(newElement, node->pPrev, node);
  }
  POSITION InsertAfter(POSITION position, TArg newElement) {
    if (position == nullptr) return AddTail(newElement);
    Node* node = FromPosition(position);
    return Link(newElement, node, node->pNext);
  }

  // The first element equal to searchValue after startAfter (from the head when NULL),
  // or NULL.
  POSITION Find(TArg searchValue, POSITION startAfter = nullptr) const {
    Node* node = startAfter == nullptr ? m_pNodeHead : FromPosition(startAfter)->pNext;
    for (; node != nullptr; node = node->pNext) {
      if (node->data == searchValue) return ToPosition(node);
    }
    return nullptr;
  }
  // The position of the nIndex-th element (from 0), or NULL when there is none.
  POSITION FindIndex(int nIndex) const {
    if (nIndex < 0 || nIndex >= m_nCount) return nullptr;
    Node* node = m_pNodeHead;
    while (nIndex-- > 0) node = node->pNext;
    return ToPosition(node);
  }

 private:
  struct Node {
    explicit Node(TArg value) : data(value) {}
    Node* pNext = nullptr;
    Node* pPrev = nullptr;
    T data;
  };

  static POSITION ToPosition(Node* node) { return reinterpret_cast<POSITION>(node); }
  static Node* FromPosition(POSITION position) {
    if (position == nullptr) AfxThrowInvalidArgException();
    return reinterpret_cast<Node*>(position);
  }
  // The node at rPosition; rPosition moves on to the next (bForward) or previous one.
  static Node* Step(POSITION& rPosition, bool bForward) {
    Node* node = FromPosition(rPosition);
    rPosition = ToPosition(bForward ? node->pNext : node->pPrev);
    return node;
  }
  static Node* NonEmpty(Node* node) {
    if (node == nullptr) AfxThrowInvalidArgException();
    return node;
  }

  POSITION Link(TArg value, Node* prev, Node* next) {
    Node* node = m_pool.New(value);
    node->pPrev = prev;
    node->pNext = next;
    (prev != nullptr ? prev->pNext : m_pNodeHead) = node;
    (next != nullptr ? next->pPrev : m_pNodeTail) = node;
    ++m_nCount;
    return ToPosition(node);
  }

  void Unlink(Node* node) {
    (node->pPrev != nullptr ? node->pPrev->pNext : m_pNodeHead) = node->pNext;
    (node->pNext != nullptr ? node->pNext->pPrev : m_pNodeTail) = node->pPrev;
    m_pool.Delete(node);
    if (--m_nCount == 0) RemoveAll();
  }

  Node* m_pNodeHead = nullptr;
  Node* m_pNodeTail = nullptr;
  int m_nCount = 0;
  NodePool<Node> m_pool;
};

}  // namespace platform
