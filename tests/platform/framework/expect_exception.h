// Checking for the framework's exceptions, which are thrown as pointers and must be
// released with Delete() by whoever catches them.
#pragma once

#include <gtest/gtest.h>

#include "platform/framework/framework.h"

namespace framework_test {

// Runs body; true when it threw a CException* of class cls (or derived). Whatever
// was thrown is released.
template <class F>
bool ThrowsKindOf(F body, CRuntimeClass* cls) {
  try {
    body();
  } catch (CException* e) {
    bool kind = e->IsKindOf(cls) != FALSE;
    e->Delete();
    return kind;
  }
  return false;
}

}  // namespace framework_test

#define EXPECT_THROWS_KIND(expression, class_name)                                         \
  EXPECT_TRUE(framework_test::ThrowsKindOf([&] { (void)(expression); }, RUNTIME_CLASS(class_name))) \
      << #expression

#define EXPECT_INVALID_ARG(expression) EXPECT_THROWS_KIND(expression, CInvalidArgException)
