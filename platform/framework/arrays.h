// The framework's arrays, on the growable array of dynamic_array.h.
#pragma once

#include "platform/framework/cstring.h"
#include "platform/framework/dynamic_array.h"

// Derives each class from DynamicArray with the given element and argument types, adding a runtime
// class and an out-of-line constructor and destructor.
#define QUENDEL_DECLARE_ARRAY(class_name, element, argument)         \
  class class_name : public platform::DynamicArray<element, argument> { \
    DECLARE_DYNAMIC(class_name)                                         \
   public:                                                              \
    class_name();                                                       \
    ~class_name() override;                                             \
  };

// CStringArray stores CString elements but takes LPCSTR as its argument type; every other array
// uses one type for both.
QUENDEL_DECLARE_ARRAY(CPtrArray, void*, void*)
QUENDEL_DECLARE_ARRAY(CObArray, CObject*, CObject*)
QUENDEL_DECLARE_ARRAY(CStringArray, CString, LPCSTR)
QUENDEL_DECLARE_ARRAY(CByteArray, BYTE, BYTE)
QUENDEL_DECLARE_ARRAY(CWordArray, WORD, WORD)
QUENDEL_DECLARE_ARRAY(CDWordArray, DWORD, DWORD)
QUENDEL_DECLARE_ARRAY(CUIntArray, UINT, UINT)

#undef QUENDEL_DECLARE_ARRAY
