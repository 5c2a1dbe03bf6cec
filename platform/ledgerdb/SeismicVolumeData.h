#pragma once
// Seismic samples in memory, as an import or the synthetic generator hands
// them over before the project stores them: a regular grid of traces (a cube)
// or one row of traces (a 2D line).

#include <cstddef>
#include <vector>

namespace Kalvor {

struct SeismicVolumeData {
  // Line numbering: first, last, step. A 2D line has one inline and its traces
  // numbered 1..n as crosslines.
  int inlineRange[3] = {0, 0, 1};
  int crosslineRange[3] = {0, 0, 1};
  // Time (ms) or depth of the first sample, and the sample interval.
  double firstSample = 0.0;
  double sampleInterval = 4.0;
  int nSamples = 0;
  // World position of trace (inline, crossline): x = transX[0]*il + transX[1]*xl + transX[2].
  double transX[3] = {0.0, 0.0, 0.0};
  double transY[3] = {0.0, 0.0, 0.0};
  // Samples, inline by inline, crossline by crossline, samples fastest.
  std::vector<float> samples;
  // One flag per trace, false where a trace was missing (its samples are 0).
  std::vector<char> live;
  // Per-trace world positions (used by 2D lines; empty for cubes).
  std::vector<double> x, y;

  // Differences of line numbers are taken in 64 bits: they may not fit an int.
  int nInlines() const { return count(inlineRange); }
  int nCrosslines() const { return count(crosslineRange); }
  std::size_t traceIndex(int inlineNo, int crosslineNo) const
  {
    return static_cast<std::size_t>(offset(inlineRange, inlineNo)) * static_cast<std::size_t>(nCrosslines()) +
           static_cast<std::size_t>(offset(crosslineRange, crosslineNo));
  }
  const float* trace(int inlineNo, int crosslineNo) const
  {
    return samples.data() + traceIndex(inlineNo, crosslineNo) * static_cast<std::size_t>(nSamples);
  }

private:
  static long long offset(const int range[3], int lineNo) { return (static_cast<long long>(lineNo) - range[0]) / range[2]; }
  static int count(const int range[3]) { return static_cast<int>(offset(range, range[1]) + 1); }
};

} // namespace Kalvor
