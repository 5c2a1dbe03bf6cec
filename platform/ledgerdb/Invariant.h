#pragma once
// Base of the host's value types that can check their own consistency.

namespace Kalvor {

class Invariant {
public:
  virtual ~Invariant() = default;
  virtual bool assert_invariant() const { return true; }
};

} // namespace Kalvor
