#pragma once
// What a synthetic cube or line was made of: for every reflector its
// polarity and its time on every trace (NaN where it lies outside the
// traces' time range). Written to and read from a plain text file:
//   hux-synthetic-truth 1
//   inlines <first> <count> crosslines <first> <count> reflectors <n>
//   reflector <k> <peak|trough> <coefficient>
//   <one line per inline: the reflector's time on each crossline, "nan" where absent>
//   ... for each reflector

#include <string>
#include <vector>

namespace Kalvor {

class SyntheticTruth {
public:
  struct Reflector {
    bool peak = true;
    double coefficient = 1.0;
    std::vector<float> times; // inline by inline, crossline fastest
  };

  int firstInline = 1, nInlines = 0;
  int firstCrossline = 1, nCrosslines = 0;
  std::vector<Reflector> reflectors;

  float time(std::size_t reflector, int inlineNo, int crosslineNo) const
  {
    return reflectors[reflector].times[std::size_t(inlineNo - firstInline) * std::size_t(nCrosslines) +
                                       std::size_t(crosslineNo - firstCrossline)];
  }
  // Throw std::runtime_error naming the file on failure.
  void write(const std::string& path) const;
  static SyntheticTruth read(const std::string& path);
};

} // namespace Kalvor
