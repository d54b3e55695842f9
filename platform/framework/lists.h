// The framework's lists, on the linked list of linked_list.h. The constructor's argument
// is the number of nodes allocated at a time. CStringList compares strings exactly.
#pragma once

#include "platform/framework/collection_class.h"
#include "platform/framework/cstring.h"
#include "platform/framework/linked_list.h"

QUENDEL_DECLARE_COLLECTION(CPtrList, platform::LinkedList<void*>)
QUENDEL_DECLARE_COLLECTION(CObList, platform::LinkedList<CObject*>)
QUENDEL_DECLARE_COLLECTION(CStringList, platform::LinkedList<CString, LPCSTR>)
