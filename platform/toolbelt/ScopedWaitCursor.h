#pragma once
// The application's wait cursor for the lifetime of the object.

namespace Kalvor {

class ScopedWaitCursor {
public:
  ScopedWaitCursor();
  ~ScopedWaitCursor();
  ScopedWaitCursor(const ScopedWaitCursor&) = delete;
  ScopedWaitCursor& operator=(const ScopedWaitCursor&) = delete;
};

} // namespace Kalvor
