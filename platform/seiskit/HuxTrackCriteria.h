#pragma once
// How horizons are followed from trace to trace. The defaults are those the
// criteria editor starts with. met() refuses the events a run does not follow:
// without `camels` a trough must be negative and a peak positive.

#include <string>

namespace Kalvor {

class HuxTrackCriteria {
public:
  unsigned int direction = 2; // 0 increasing trace numbers, 1 decreasing, 2 both ways
  bool camels = true;         // also follow positive troughs and negative peaks
  bool gradient = true;       // project the next time along the horizon's recent dip
  bool backtrack = false;     // a step stands only when tracking back lands on the previous point
  bool deletion = false;      // drop horizons by length at the end
  int deleteLonger = 0;       // 0 drops those shorter than deletionLimit, 1 those longer
  int deletionLimit = 10;     // points (one per trace)

  // True when an event of this amplitude may not be taken in this snap mode.
  bool met(int snapMode, float amplitude) const
  {
    if (camels)
      return false;
    if (snapMode == 1)
      return amplitude >= 0.0f;
    if (snapMode == 2)
      return amplitude <= 0.0f;
    return false;
  }

  // Every field as "KEY=value;" entries that fromString reads back.
  std::string asString() const;
  // Reads the entries of asString out of a longer parameter text; absent
  // keys keep their defaults. Throws std::runtime_error on a bad value.
  static HuxTrackCriteria fromString(const std::string& text);
};

} // namespace Kalvor
