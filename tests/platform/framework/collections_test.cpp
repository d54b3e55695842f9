/*
 * Exercises the framework's collection classes through their public calls: hash maps keyed by
 * WORD, string and pointer, the linked pointer and string lists, and the growable arrays. The
 * helpers WordKeys and Values walk a container by POSITION and check every entry they visit, so a
 * test built on them checks iteration and contents together. Values are small integers turned into
 * pointers by P and are only compared. Bad positions, bad indexes and reads from an empty
 * container are expected to throw, as EXPECT_INVALID_ARG checks, and the array tests also confirm
 * that a failed call leaves the contents as they were.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/framework/framework.h"
#include "expect_exception.h"
#include "test_machine.h"

namespace {

// Makes a fake pointer from an integer so it can be stored as a map or list value; it is compared,
// never dereferenced.
void* P(uintptr_t v) { return reinterpret_cast<void*>(v); }

// The keys of a word map in iteration order, each checked against its value.
std::vector<WORD> WordKeys(const CMapWordToPtr& map) {
  std::vector<WORD> keys;
  POSITION pos = map.GetStartPosition();
  while (pos != nullptr) {
    WORD key;
    void* value;
    map.GetNextAssoc(pos, key, value);
    EXPECT_EQ(value, P(key + 1000u)) << key;
    keys.push_back(key);
  }
  return keys;
}

TEST(MapTest, LookupSetAtReplaceAndRemove) {
  // The constructor argument is the block size, which the iteration test varies.
  CMapWordToPtr map(10);
  void* value = P(1);
  EXPECT_TRUE(map.IsEmpty());
  EXPECT_FALSE(map.Lookup(7, value));
  EXPECT_EQ(value, P(1));  // untouched on a miss
  map.SetAt(7, P(70));
  map.SetAt(7, P(71));  // replaces
  map[65534] = P(2);    // the built-in destination -2 as a 16-bit key
  EXPECT_EQ(map.GetCount(), 2);
  ASSERT_TRUE(map.Lookup(7, value));
  EXPECT_EQ(value, P(71));
  // static_cast<WORD>(-2) wraps to 65534, so this finds the entry that operator[] added above.
  ASSERT_TRUE(map.Lookup(static_cast<WORD>(-2), value));
  EXPECT_EQ(value, P(2));
  EXPECT_EQ(map[9], nullptr);  // operator[] adds a NULL value
  EXPECT_EQ(map.GetCount(), 3);
  EXPECT_TRUE(map.RemoveKey(9));
  // The second RemoveKey finds nothing left to remove and returns FALSE.
  EXPECT_FALSE(map.RemoveKey(9));
  EXPECT_FALSE(map.Lookup(9, value));
  map.RemoveAll();
  EXPECT_EQ(map.GetCount(), 0);
  EXPECT_EQ(map.GetStartPosition(), nullptr);
  map.SetAt(1, P(1));  // usable again after RemoveAll
  EXPECT_EQ(map.GetCount(), 1);
}

TEST(MapTest, IterationCoversEveryKeyOnceWhateverTheBlockSize) {
  // Zero and a negative block size are included to show the map still works with them.
  for (int blockSize : {1, 3, 10, 64, 0, -5}) {
    CMapWordToPtr map(blockSize);
    std::set<WORD> expected;
    for (int i = 0; i < 300; ++i) {
      // 37 and 1000 share no factor, so the 300 keys are all distinct; for example i = 27 gives
      // 999.
      WORD key = static_cast<WORD>(i * 37 % 1000);
      map.SetAt(key, P(key + 1000u));
      expected.insert(key);
    }
    std::vector<WORD> keys = WordKeys(map);
    EXPECT_EQ(std::set<WORD>(keys.begin(), keys.end()), expected) << "block " << blockSize;
    // The size is compared as well because converting to a set would hide a key that was delivered
    // twice.
    EXPECT_EQ(keys.size(), expected.size()) << "block " << blockSize;

    for (WORD key : expected) {
      // The even keys are removed outside any walk; the next walk must then deliver only odd keys,
      // and GetCount must match the number delivered.
      if (key % 2 == 0) map.RemoveKey(key);
    }
    for (WORD key : WordKeys(map)) EXPECT_EQ(key % 2, 1) << "block " << blockSize;
    EXPECT_EQ(static_cast<size_t>(map.GetCount()), WordKeys(map).size());
  }
}

TEST(MapTest, OrderIsAFunctionOfKeysAndInsertionHistory) {
  // Each build inserts the same nine keys in the same order and varies only the block size and,
  // when hashSize is not zero, the table size set while the map is still empty.
  auto build = [](int blockSize, UINT hashSize) {
    CMapWordToPtr map(blockSize);
    if (hashSize != 0) map.InitHashTable(hashSize);
    for (WORD key : {5, 300, 17, 1, 2000, 33, 16, 0, 48})
      map.SetAt(key, P(key + 1000u));
    return WordKeys(map);
  };
  std::vector<WORD> reference = build(10, 0);
  EXPECT_EQ(build(1, 0), reference);  // the block size does not change the order
  // An explicit table of 17 buckets is expected to give the same order as the default.
  EXPECT_EQ(build(10, 17), reference);
  // A second build with the same arguments must repeat the order, so the order cannot depend on
  // where nodes happen to be allocated.
  EXPECT_EQ(build(10, 0), reference);
  EXPECT_EQ(reference.size(), 9u);
}

TEST(MapTest, InitHashTableKeepsExistingEntries) {
  CMapStringToPtr map;
  for (int i = 0; i < 50; ++i) {
    CString key;
    key.Format("key%d", i);
    map.SetAt(key, P(i + 1u));
  }
  // The table is resized while it holds 50 entries; every one must still be found by Lookup with
  // its own value.
  map.InitHashTable(101);
  EXPECT_EQ(map.GetHashTableSize(), 101u);
  EXPECT_EQ(map.GetCount(), 50);
  for (int i = 0; i < 50; ++i) {
    CString key;
    key.Format("key%d", i);
    void* value = nullptr;
    EXPECT_TRUE(map.Lookup(key, value)) << static_cast<LPCSTR>(key);
    EXPECT_EQ(value, P(i + 1u));
  }
}

TEST(MapTest, RemovingTheDeliveredKeyDuringIteration) {
  CMapStringToString map(2);
  for (const char* key : {"alpha", "beta", "gamma", "delta", "epsilon"}) map[key] = key;
  int seen = 0;
  POSITION pos = map.GetStartPosition();
  while (pos != nullptr) {
    CString key, value;
    map.GetNextAssoc(pos, key, value);
    EXPECT_EQ(key, value);
    // The entry just returned is removed while the walk goes on; pos already points past it, and
    // the walk must still visit each of the five keys exactly once.
    EXPECT_TRUE(map.RemoveKey(key));
    ++seen;
  }
  EXPECT_EQ(seen, 5);
  EXPECT_TRUE(map.IsEmpty());
}

TEST(MapTest, StringKeysAreCaseSensitive) {
  CMapStringToString map;
  map.SetAt("Key", "upper");
  map.SetAt("key", "lower");
  // The empty string is a key of its own, separate from the other two.
  map.SetAt("", "empty");
  EXPECT_EQ(map.GetCount(), 3);
  CString value;
  ASSERT_TRUE(map.Lookup("Key", value));
  EXPECT_EQ(value, "upper");
  ASSERT_TRUE(map.Lookup("key", value));
  EXPECT_EQ(value, "lower");
  EXPECT_FALSE(map.Lookup("KEY", value));
  ASSERT_TRUE(map.Lookup("", value));
  EXPECT_EQ(value, "empty");
  // operator[] on a missing key inserts an empty value, which raises the count to 4.
  EXPECT_TRUE(map["new"].IsEmpty());
  EXPECT_EQ(map.GetCount(), 4);
}

TEST(MapTest, ObjectMapsHoldPointersWithoutOwningThem) {
  CMapWordToOb map(10);
  CMapStringToOb byName;
  // a and b live on the stack, so a map that deleted its values at the end of scope would destroy
  // objects it does not own.
  CUserException a, b;
  map.SetAt(102, &a);
  map.SetAt(104, &b);
  byName.SetAt("a", &a);
  CObject* found = nullptr;
  ASSERT_TRUE(map.Lookup(104, found));
  EXPECT_EQ(found, &b);
  ASSERT_TRUE(byName.Lookup("a", found));
  EXPECT_EQ(found, &a);
  CMapPtrToPtr byAddress;
  byAddress.SetAt(&a, &b);
  void* target = nullptr;
  ASSERT_TRUE(byAddress.Lookup(&a, target));
  EXPECT_EQ(target, &b);
}

TEST(MapTest, BadPositionsThrow) {
  CMapWordToPtr map;
  POSITION pos = nullptr;
  WORD key;
  void* value;
  EXPECT_INVALID_ARG(map.GetNextAssoc(pos, key, value));
  // On an empty map even the start position has no first entry to deliver.
  pos = BEFORE_START_POSITION;
  EXPECT_INVALID_ARG(map.GetNextAssoc(pos, key, value));  // an empty map has no first
}

// The list's values from head to tail, and checked against a walk from tail to head.
std::vector<uintptr_t> Values(const CPtrList& list) {
  // The backward walk inserts each value at the front, so the two vectors match only if the
  // forward and backward links agree; the count is checked against them too.
  std::vector<uintptr_t> forward, backward;
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
    forward.push_back(reinterpret_cast<uintptr_t>(list.GetNext(pos)));
  for (POSITION pos = list.GetTailPosition(); pos != nullptr;)
    backward.insert(backward.begin(), reinterpret_cast<uintptr_t>(list.GetPrev(pos)));
  EXPECT_EQ(forward, backward);
  EXPECT_EQ(static_cast<size_t>(list.GetCount()), forward.size());
  return forward;
}

TEST(ListTest, InsertionOrder) {
  // Trace: [2], [1 2], [1 2 3], [1 2 25 3], [1 2 25 3 4], [1 15 2 25 3 4], then 0 at the head and
  // 5 at the tail.
  CPtrList list(10);
  list.AddTail(P(2));
  list.AddHead(P(1));
  POSITION three = list.AddTail(P(3));
  list.InsertBefore(three, P(25));
  list.InsertAfter(three, P(4));
  list.InsertAfter(list.GetHeadPosition(), P(15));
  list.InsertBefore(nullptr, P(0));  // NULL: at the head
  list.InsertAfter(nullptr, P(5));   // NULL: at the tail
  EXPECT_EQ(Values(list), (std::vector<uintptr_t>{0, 1, 15, 2, 25, 3, 4, 5}));
  EXPECT_EQ(list.GetHead(), P(0));
  EXPECT_EQ(list.GetTail(), P(5));
  EXPECT_EQ(list.GetAt(three), P(3));
  // Position three was kept across the later inserts and still names the same node, so its value 3
  // becomes 30 in place.
  list.SetAt(three, P(30));
  EXPECT_EQ(list.RemoveHead(), P(0));
  EXPECT_EQ(list.RemoveTail(), P(5));
  EXPECT_EQ(Values(list), (std::vector<uintptr_t>{1, 15, 2, 25, 30, 4}));
}

TEST(ListTest, RemoveAtDuringIteration) {
  for (int blockSize : {1, 4, 10}) {
    CPtrList list(blockSize);
    for (uintptr_t i = 1; i <= 20; ++i) list.AddTail(P(i));
    POSITION pos = list.GetHeadPosition();
    while (pos != nullptr) {
      // The position is saved before GetNext advances pos, so RemoveAt deletes the node just read
      // while pos already names the node after it.
      POSITION current = pos;
      void* value = list.GetNext(pos);
      if (reinterpret_cast<uintptr_t>(value) % 3 != 0) list.RemoveAt(current);
    }
    EXPECT_EQ(Values(list), (std::vector<uintptr_t>{3, 6, 9, 12, 15, 18})) << blockSize;
    while (!list.IsEmpty()) list.RemoveAt(list.GetTailPosition());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    list.AddTail(P(7));  // reusable after the last node went
    EXPECT_EQ(Values(list), (std::vector<uintptr_t>{7}));
  }
}

TEST(ListTest, FindAndFindIndex) {
  CPtrList list;
  for (uintptr_t v : {4, 8, 4, 9}) list.AddTail(P(v));
  POSITION first = list.Find(P(4));
  ASSERT_NE(first, nullptr);
  // A Find given a start position begins after that position, so it finds the second 4, at index
  // 2, and a search after the second 4 finds nothing.
  POSITION second = list.Find(P(4), first);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(list.Find(P(4), second), nullptr);
  EXPECT_EQ(list.Find(P(5)), nullptr);
  EXPECT_EQ(list.FindIndex(0), first);
  EXPECT_EQ(list.FindIndex(2), second);
  EXPECT_EQ(list.GetAt(list.FindIndex(3)), P(9));
  // Indexes outside 0..3, including negative ones, give nullptr instead of throwing.
  EXPECT_EQ(list.FindIndex(4), nullptr);
  EXPECT_EQ(list.FindIndex(-1), nullptr);

  CStringList names;
  names.AddTail("one");
  names.AddTail(CString("two"));
  CString search("two");
  POSITION pos = names.Find(search);  // compares text, not addresses
  ASSERT_NE(pos, nullptr);
  EXPECT_EQ(names.GetAt(pos), "two");
  // Text comparison is case sensitive, so "TWO" is not found.
  EXPECT_EQ(names.Find("TWO"), nullptr);
}

TEST(ListTest, AddingAListToItself) {
  CPtrList list;
  for (uintptr_t v : {1, 2, 3}) list.AddTail(P(v));
  // Appending a list to itself copies only its three original values, giving six; the count does
  // not run away.
  list.AddTail(&list);
  EXPECT_EQ(Values(list), (std::vector<uintptr_t>{1, 2, 3, 1, 2, 3}));
  CPtrList other;
  other.AddTail(P(9));
  other.AddHead(&list);
  EXPECT_EQ(Values(other), (std::vector<uintptr_t>{1, 2, 3, 1, 2, 3, 9}));
  // Prepending other to itself doubles its 7 values to 14; index 7 is the first value of the old
  // list, which is 1.
  other.AddHead(&other);
  EXPECT_EQ(other.GetCount(), 14);
  EXPECT_EQ(other.GetAt(other.FindIndex(7)), P(1));
}

TEST(ListTest, EmptyListAndNullPositionsThrow) {
  CPtrList list;
  POSITION pos = nullptr;
  // Every call here is on an empty list or has a null position or a null list to add, and each is
  // expected to throw.
  EXPECT_INVALID_ARG(list.RemoveHead());
  EXPECT_INVALID_ARG(list.RemoveTail());
  EXPECT_INVALID_ARG(list.GetHead());
  EXPECT_INVALID_ARG(list.GetNext(pos));
  EXPECT_INVALID_ARG(list.GetAt(nullptr));
  EXPECT_INVALID_ARG(list.RemoveAt(nullptr));
  EXPECT_INVALID_ARG(list.AddTail(static_cast<CPtrList*>(nullptr)));
}

TEST(ArrayTest, SizeGrowAndIndexes) {
  CPtrArray array;
  EXPECT_EQ(array.GetSize(), 0);
  EXPECT_EQ(array.GetUpperBound(), -1);
  array.SetSize(3, 8);
  EXPECT_EQ(array.GetSize(), 3);
  EXPECT_EQ(array.GetAt(2), nullptr);  // new elements are NULL
  array.SetAt(1, P(11));
  // SetAtGrow past the end raises the size to 6 and fills indexes 3 and 4 with NULL.
  array.SetAtGrow(5, P(55));
  EXPECT_EQ(array.GetSize(), 6);
  EXPECT_EQ(array.GetAt(4), nullptr);
  EXPECT_EQ(array[5], P(55));
  array[0] = P(1);
  EXPECT_EQ(array.ElementAt(0), P(1));
  // Add returns the index of the new element, 6, after indexes 0 to 5.
  EXPECT_EQ(array.Add(P(66)), 6);
  array.SetSize(2);  // shrinking keeps the front
  EXPECT_EQ(array.GetSize(), 2);
  EXPECT_EQ(array[1], P(11));
  array.RemoveAll();
  EXPECT_EQ(array.GetSize(), 0);
}

TEST(ArrayTest, InsertAndRemove) {
  CWordArray array;
  for (WORD v : {1, 2, 3}) array.Add(v);
  // Two copies of 9 go in at index 1: [1 2 3] becomes [1 9 9 2 3].
  array.InsertAt(1, 9, 2);
  EXPECT_EQ(array.GetSize(), 5);
  const WORD expected[] = {1, 9, 9, 2, 3};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(array[i], expected[i]) << i;
  array.InsertAt(7, 4);  // past the end: grows with zeros between
  EXPECT_EQ(array.GetSize(), 8);
  EXPECT_EQ(array[5], 0);
  EXPECT_EQ(array[7], 4);
  // Removing the two 9s leaves [1 2 3 0 0 4], size 6.
  array.RemoveAt(1, 2);
  EXPECT_EQ(array.GetSize(), 6);
  EXPECT_EQ(array[1], 2);
  CWordArray more;
  more.Add(100);
  more.Add(101);
  // The array becomes [100 101 1 2 3 0 0 4]; Append then returns 8, the index where the appended
  // values start, and the size becomes 10.
  array.InsertAt(0, &more);
  EXPECT_EQ(array[0], 100);
  EXPECT_EQ(array[2], 1);
  EXPECT_EQ(array.Append(more), 8);
  EXPECT_EQ(array.GetSize(), 10);
  // Copy replaces the whole contents, so only more's two values remain.
  array.Copy(more);
  EXPECT_EQ(array.GetSize(), 2);
}

TEST(ArrayTest, OutOfRangeThrowsAndChangesNothing) {
  CDWordArray array;
  array.Add(5);
  EXPECT_INVALID_ARG(array.GetAt(1));
  EXPECT_INVALID_ARG(array.GetAt(-1));
  EXPECT_INVALID_ARG(array.SetAt(1, 0));
  EXPECT_INVALID_ARG(array.ElementAt(2));
  // Removing two elements from a one-element array goes past the end; the final checks show that
  // none of the failing calls changed the array.
  EXPECT_INVALID_ARG(array.RemoveAt(0, 2));
  EXPECT_INVALID_ARG(array.RemoveAt(-1));
  EXPECT_INVALID_ARG(array.SetSize(-1));
  EXPECT_INVALID_ARG(array.SetAtGrow(-1, 0));
  // The cast selects the overload taking a value; a plain 0 could also convert to an array
  // pointer.
  EXPECT_INVALID_ARG(array.InsertAt(-1, static_cast<DWORD>(0)));
  EXPECT_EQ(array.GetSize(), 1);
  EXPECT_EQ(array[0], 5u);
}

TEST(ArrayTest, StringArrayAddsItsOwnElements) {
  CStringArray array;
  array.Add("first");
  // Each Add passes a pointer into element 0 while the array may move its elements.
  for (int i = 0; i < 100; ++i) array.Add(array.ElementAt(0));
  array.InsertAt(0, array.ElementAt(50));
  array.SetAtGrow(200, array.ElementAt(1));
  EXPECT_EQ(array.GetSize(), 201);
  EXPECT_EQ(array[0], "first");
  EXPECT_EQ(array[100], "first");
  EXPECT_TRUE(array[150].IsEmpty());
  EXPECT_EQ(array[200], "first");
}

}  // namespace
