// The growable array behind the framework's arrays (CPtrArray, CStringArray, ...).
//
// Indexes run from 0 to GetUpperBound(). GetAt, SetAt, ElementAt, operator[] and
// RemoveAt with an index outside the array, and a negative size or count, throw
// CInvalidArgException*; SetAtGrow and InsertAt grow the array instead. New elements
// are zero (NULL, empty strings). A failed allocation throws CMemoryException*.
#pragma once

#include <utility>
#include <vector>

#include "platform/framework/exceptions.h"
#include "platform/framework/object.h"

namespace platform {

template <class T, class TArg = T>
class DynamicArray : public CObject {
 public:
  DynamicArray() = default;

  int GetSize() const { return static_cast<int>(m_data.size()); }
  int GetUpperBound() const { return GetSize() - 1; }

  // nGrowBy is how many elements to reserve beyond a new size when the array must grow;
  // -1 keeps the current setting, 0 lets the array choose.
  void SetSize(int nNewSize, int nGrowBy = -1) {
    if (nNewSize < 0) AfxThrowInvalidArgException();
    if (nGrowBy >= 0) m_nGrowBy = nGrowBy;
    platform::GuardAllocation([&] {
      if (static_cast<size_t>(nNewSize) > m_data.capacity()) {
        size_t grow = static_cast<size_t>(m_nGrowBy);
        if (grow == 0) {
          grow = m_data.size() / 8;
          grow = grow < 4 ? 4 : (grow > 1024 ? 1024 : grow);
        }
        // No extra room when the array is sized for the first time.
        m_data.reserve(m_data.empty() ? static_cast<size_t>(nNewSize)
                                      : static_cast<size_t>(nNewSize) + grow);
      }
      m_data.resize(static_cast<size_t>(nNewSize));
    });
  }

  void FreeExtra() {
    platform::GuardAllocation([&] { m_data.shrink_to_fit(); });
  }
  void RemoveAll() {
    m_data.clear();
    m_data.shrink_to_fit();
  }

  T GetAt(int nIndex) const { return m_data[Checked(nIndex)]; }
  void SetAt(int nIndex, TArg newElement) { m_data[Checked(nIndex)] = newElement; }
  T& ElementAt(int nIndex) { return m_data[Checked(nIndex)]; }
  const T* GetData() const { return m_data.data(); }
  T* GetData() { return m_data.data(); }

  void SetAtGrow(int nIndex, TArg newElement) {
    if (nIndex < 0) AfxThrowInvalidArgException();
    T value(newElement);  // newElement may refer into the array
    if (nIndex >= GetSize()) SetSize(nIndex + 1);
    m_data[static_cast<size_t>(nIndex)] = std::move(value);
  }
  // Returns the index of the new element.
  int Add(TArg newElement) {
    int nIndex = GetSize();
    SetAtGrow(nIndex, newElement);
    return nIndex;
  }
  // Returns the index of the first element added.
  int Append(const DynamicArray& src) {
    int nOldSize = GetSize();
    std::vector<T> copy = Copied(src.m_data);
    platform::GuardAllocation([&] { m_data.insert(m_data.end(), copy.begin(), copy.end()); });
    return nOldSize;
  }
  void Copy(const DynamicArray& src) {
    if (&src == this) return;
    std::vector<T> copy = Copied(src.m_data);
    m_data.swap(copy);
  }

  T operator[](int nIndex) const { return GetAt(nIndex); }
  T& operator[](int nIndex) { return ElementAt(nIndex); }

  // Inserts nCount copies of newElement before nIndex; an index past the end grows the
  // array to reach it.
  void InsertAt(int nIndex, TArg newElement, int nCount = 1) {
    if (nIndex < 0 || nCount < 0) AfxThrowInvalidArgException();
    if (nCount == 0) return;
    T value(newElement);
    if (nIndex >= GetSize()) {
      SetSize(nIndex + nCount);
      for (int i = 0; i < nCount; ++i) m_data[static_cast<size_t>(nIndex + i)] = value;
      return;
    }
    platform::GuardAllocation([&] { m_data.insert(m_data.begin() + nIndex, static_cast<size_t>(nCount), value); });
  }
  void InsertAt(int nStartIndex, const DynamicArray* pNewArray) {
    if (pNewArray == nullptr || nStartIndex < 0) AfxThrowInvalidArgException();
    if (pNewArray->GetSize() == 0) return;
    std::vector<T> copy = Copied(pNewArray->m_data);
    if (nStartIndex > GetSize()) SetSize(nStartIndex);
    platform::GuardAllocation([&] { m_data.insert(m_data.begin() + nStartIndex, copy.begin(), copy.end()); });
  }
  void RemoveAt(int nIndex, int nCount = 1) {
    if (nIndex < 0 || nCount < 0 || nIndex > GetSize() - nCount) AfxThrowInvalidArgException();
    m_data.erase(m_data.begin() + nIndex, m_data.begin() + nIndex + nCount);
  }

 private:
  size_t Checked(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetSize()) AfxThrowInvalidArgException();
    return static_cast<size_t>(nIndex);
  }
  static std::vector<T> Copied(const std::vector<T>& src) {
    std::vector<T> copy;
    platform::GuardAllocation([&] { copy = src; });
    return copy;
  }

  std::vector<T> m_data;
  int m_nGrowBy = 0;
};

}  // namespace platform
