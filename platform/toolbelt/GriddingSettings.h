#pragma once
// The settings of a gridding method as the dialog hands them over: an
// ordered list of numbers whose meaning each method documents.

#include <array>
#include <cstddef>
#include <vector>

namespace Kalvor {

struct GriddingPoint {
  double x, y, z;
};

struct GriddingSettings {
  std::vector<double> values;

  // The setting at index, or fallback when the list is shorter.
  double at(std::size_t index, double fallback) const
  {
    return index < values.size() ? values[index] : fallback;
  }
};

} // namespace Kalvor
