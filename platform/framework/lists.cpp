/*
 * Expands the implementation macro for each of the three list classes.
 */
#include "platform/framework/lists.h"

QUENDEL_IMPLEMENT_COLLECTION(CPtrList, LinkedList)
QUENDEL_IMPLEMENT_COLLECTION(CObList, LinkedList)
QUENDEL_IMPLEMENT_COLLECTION(CStringList, LinkedList)
