#pragma once
// A stopwatch on the steady clock, for the tracker's developer timings.

#include <chrono>

namespace Kalvor {

class HighResTimer {
public:
  void start() { start_ = std::chrono::steady_clock::now(); }
  // Seconds since the last start.
  double elapsed() const
  {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

} // namespace Kalvor
