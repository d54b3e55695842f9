// The framework's collections: maps, lists and arrays.
#pragma once

#include "platform/framework/arrays.h"
#include "platform/framework/lists.h"
#include "platform/framework/maps.h"
