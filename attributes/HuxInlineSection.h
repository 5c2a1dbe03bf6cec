#pragma once
// An inline section of a seismic cube or bricked cube, with the cube's sample
// and crossline index at which it starts, so that a window of the section
// can stand in for the whole inline.

#include "DBaseObject.h"
#include "DBaseRef.h"

#include <vtkImageData.h>
#include <vtkSmartPointer.h>

#include <vector>

namespace Kalvor {

struct HuxRmsWindow;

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
  bool rms(const HuxRmsWindow& window, int trace, std::vector<double>& buffer, double& value) const;
};

// The whole inline of a cube or bricked cube, or only its samples
// firstSample..lastSample when both are given (lastSample >= firstSample >= 0).
// A null image when the inline cannot be read or the object is no cube.
HuxInlineSection readInlineSection(const DBaseRef<DBaseObject>& cube, int inlineNo, int firstSample = -1,
                                   int lastSample = -1);

} // namespace Kalvor
