// Declares and implements one of the framework's collection classes: a collection
// template with the element types filled in, a runtime class, and the constructor that
// takes the number of nodes to allocate at a time.
#pragma once

#include "platform/framework/object.h"

// The base (the template with its arguments) comes last, commas and all.
#define QUENDEL_DECLARE_COLLECTION(class_name, ...) \
  class class_name : public __VA_ARGS__ {           \
    DECLARE_DYNAMIC(class_name)                     \
   public:                                          \
    explicit class_name(int nBlockSize = 10);       \
    ~class_name() override;                         \
  };

// `base` is the template's own name (HashMap, LinkedList).
#define QUENDEL_IMPLEMENT_COLLECTION(class_name, base)          \
  IMPLEMENT_DYNAMIC(class_name, CObject)                        \
  class_name::class_name(int nBlockSize) : base(nBlockSize) {}  \
  class_name::~class_name() = default;
