// POSITION: the opaque cursor of the framework's lists and maps.
#pragma once

struct POSITION__ {
  int unused;
};
typedef POSITION__* POSITION;

// The position GetStartPosition returns before the first element of a map.
#define BEFORE_START_POSITION (reinterpret_cast<POSITION>(static_cast<intptr_t>(-1)))
