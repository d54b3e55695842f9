/*
 * Defines, through one macro, the runtime class, constructor and destructor of every array class
 * declared in arrays.h.
 */
#include "platform/framework/arrays.h"

// The runtime class names CObject as its base.
#define QUENDEL_IMPLEMENT_ARRAY(class_name) \
  IMPLEMENT_DYNAMIC(class_name, CObject)    \
  class_name::class_name() = default;       \
  class_name::~class_name() = default;

QUENDEL_IMPLEMENT_ARRAY(CPtrArray)
QUENDEL_IMPLEMENT_ARRAY(CObArray)
QUENDEL_IMPLEMENT_ARRAY(CStringArray)
QUENDEL_IMPLEMENT_ARRAY(CByteArray)
QUENDEL_IMPLEMENT_ARRAY(CWordArray)
QUENDEL_IMPLEMENT_ARRAY(CDWordArray)
QUENDEL_IMPLEMENT_ARRAY(CUIntArray)
