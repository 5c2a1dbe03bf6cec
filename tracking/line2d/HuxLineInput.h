#pragma once
// What the line tracker reads of one 2D seismic line: its amplitude image
// (dimension 0 samples, dimension 1 traces), the world position of every
// trace and its time axis.

#include <vtkImageData.h>
#include <vtkSmartPointer.h>

#include <vector>

namespace Kalvor {

struct HuxLineInput {
  vtkSmartPointer<vtkImageData> seismic;
  // Trace i (from 0) stands at (x[i], y[i]).
  std::vector<double> x;
  std::vector<double> y;
  double firstSampleTime = 0.0; // ms
  double zMax = 0.0;            // ms
  unsigned int sampleInterval = 4000; // microseconds
};

} // namespace Kalvor
