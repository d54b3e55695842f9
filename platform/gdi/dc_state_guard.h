// Saves a device context's state on construction and restores it on destruction, so
// every path out of a drawing routine leaves the context as it found it.
#pragma once

#include "platform/gdi/gdi.h"

namespace platform {

class DcStateGuard {
 public:
  explicit DcStateGuard(HDC dc) : dc_(dc), level_(SaveDC(dc)) {}
  ~DcStateGuard() {
    if (level_ > 0) RestoreDC(dc_, level_);
  }
  DcStateGuard(const DcStateGuard&) = delete;
  DcStateGuard& operator=(const DcStateGuard&) = delete;
  // False when the state could not be saved (a bad handle).
  bool Saved() const { return level_ > 0; }

 private:
  HDC dc_;
  int level_;
};

}  // namespace platform
