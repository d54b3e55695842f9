// Allocation failures: this program replaces the global allocator with one that can be
// told to fail, and checks that the framework turns a failure into CMemoryException*
// and leaves the object as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "platform/framework/framework.h"
#include "expect_exception.h"
#include "test_machine.h"

namespace {
// -1: never fail; n >= 0: the allocation after n more succeed fails.
long g_failAfter = -1;

void* Allocate(std::size_t size) {
  if (g_failAfter >= 0 && g_failAfter-- == 0) throw std::bad_alloc();
  void* p = std::malloc(size != 0 ? size : 1);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Runs body with the next allocation failing; true when CMemoryException* came out.
template <class F>
bool FailsWithMemoryException(F body) {
  g_failAfter = 0;
  bool thrown = framework_test::ThrowsKindOf(body, RUNTIME_CLASS(CMemoryException));
  g_failAfter = -1;
  return thrown;
}

TEST(MemoryTest, FailedAllocationsThrowAndChangeNothing) {
  CString s("short");
  const std::string longText(100, 'x');
  EXPECT_TRUE(FailsWithMemoryException([&] { s += longText.c_str(); }));
  EXPECT_EQ(s, "short");
  EXPECT_TRUE(FailsWithMemoryException([&] { s.Format("%s%s", "long text that", " needs room"); }));
  EXPECT_EQ(s, "short");
  EXPECT_TRUE(FailsWithMemoryException([&] { s.Replace("o", "0000000000000000000000000"); }));
  EXPECT_EQ(s, "short");

  CMapStringToString map(4);
  map.SetAt("kept", "value");
  for (int i = 0; i < 3; ++i) map.SetAt(CString('k', i + 1), "v");  // fills the first block
  int before = map.GetCount();
  EXPECT_TRUE(FailsWithMemoryException([&] { map.SetAt("new", "value"); }));
  EXPECT_EQ(map.GetCount(), before);
  CString value;
  EXPECT_TRUE(map.Lookup("kept", value));
  EXPECT_FALSE(map.Lookup("new", value));

  CPtrList list(1);
  list.AddTail(static_cast<void*>(&list));
  EXPECT_TRUE(FailsWithMemoryException([&] { list.AddTail(static_cast<void*>(nullptr)); }));
  EXPECT_EQ(list.GetCount(), 1);

  CPtrArray array;
  array.Add(&array);
  EXPECT_TRUE(FailsWithMemoryException([&] { array.SetSize(1000); }));
  EXPECT_EQ(array.GetSize(), 1);
  EXPECT_EQ(array[0], &array);
}

}  // namespace
