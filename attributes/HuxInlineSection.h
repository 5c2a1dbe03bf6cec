#pragma once
// An inline section of a seismic cube or bricked cube, with the cube's sample
// and crossline index at which it starts, so that a window of the section
// can stand in for the whole inline.

#include "HuxRmsWindow.h"

#include "DBaseObject.h"
#include "DBaseRef.h"

#include <vtkImageData.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Kalvor {

struct HuxInlineSection {
  vtkSmartPointer<vtkImageData> image; // samples along dimension 0, crosslines along 1
  int firstSample = 0;
  int firstTrace = 0;
  // The image's extent and float samples (null for other scalar types),
  // taken once so that each window costs only its samples.
  int sampleCount = 0;
  int traceCount = 0;
  const float* samples = nullptr;

  // RMS of the window's samples on the trace of crossline index trace (both
  // in the cube's indices) that lie inside the section; false when none does.
  // Inline: the sweep takes one for every point.
  bool rms(const HuxRmsWindow& window, int trace, std::vector<double>& buffer, double& value) const
  {
    const int column = trace - firstTrace;
    if (column < 0 || column >= traceCount)
      return false;
    const vtkIdType base = static_cast<vtkIdType>(column) * sampleCount;
    // The window's samples that lie in the section.
    const int from = std::max(window.firstSample - firstSample, 0);
    const int to = std::min(window.firstSample + window.count - firstSample, sampleCount);
    if (from >= to)
      return false;
    if (!samples)
      return rmsOfScalars(base, from, to, buffer, value);
    // Ma::rms's sums, straight from the section's floats.
    const float* in = samples + base;
    double sum = 0.0;
    for (int s = from; s < to; ++s) {
      const double v = in[s];
      sum += v * v;
    }
    value = std::sqrt(sum / (to - from));
    return true;
  }

private:
  bool rmsOfScalars(vtkIdType base, int from, int to, std::vector<double>& buffer, double& value) const;
};

// The whole inline of a cube or bricked cube, or only its samples
// firstSample..lastSample when both are given (lastSample >= firstSample >= 0).
// A null image when the inline cannot be read or the object is no cube.
HuxInlineSection readInlineSection(const DBaseRef<DBaseObject>& cube, int inlineNo, int firstSample = -1,
                                   int lastSample = -1);

} // namespace Kalvor
