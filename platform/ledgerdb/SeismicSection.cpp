/*
 * Builds VTK images of vertical sections and time slices, and picks the samples and lines that go
 * into them. Callers usually need sampleWindow or linesInWindow first, to turn times and line
 * numbers into what the image builders take. The images carry line numbers and times in their
 * origin and spacing, and sectionAmplitudes uses these to find its way back from a crossline and
 * time to a stored value. That lookup expects the layout makeSection gives when tracesFirst is
 * false.
 */
#include "SeismicSection.h"

#include "SeismicCubeGeometry.h"

#include <algorithm>
#include <cmath>
#include <vtkFloatArray.h>
#include <vtkPointData.h>

namespace Kalvor {

// Every pointer must reach at least s1 + 1 samples. The values are copied, so the traces need not
// outlive the call.
vtkSmartPointer<vtkImageData> makeSection(const std::vector<const float*>& traces, int s0, int s1, bool tracesFirst,
                                          double firstLine, double lineStep, double firstTime, double timeStep)
{
  const int nTraces = static_cast<int>(traces.size());
  // Both s0 and s1 are included.
  const int nSamples = s1 - s0 + 1;
  if (nTraces == 0 || nSamples <= 0)
    return nullptr;
  auto image = vtkSmartPointer<vtkImageData>::New();
  auto scalars = vtkSmartPointer<vtkFloatArray>::New();
  scalars->SetName("amplitude");
  scalars->SetNumberOfValues(static_cast<vtkIdType>(nTraces) * nSamples);
  float* out = scalars->GetPointer(0);
  if (tracesFirst) {
    image->SetDimensions(nTraces, nSamples, 1);
    image->SetOrigin(firstLine, firstTime, 0.0);
    image->SetSpacing(lineStep, timeStep, 1.0);
    // VTK stores dimension 0 fastest, so the samples of one trace lie nTraces apart: with 3
    // traces, sample 2 of trace 1 goes to 2 * 3 + 1 = 7.
    for (int t = 0; t < nTraces; ++t)
      for (int s = 0; s < nSamples; ++s)
        out[static_cast<std::size_t>(s) * nTraces + t] = traces[t][s0 + s];
  } else {
    image->SetDimensions(nSamples, nTraces, 1);
    image->SetOrigin(firstTime, firstLine, 0.0);
    image->SetSpacing(timeStep, lineStep, 1.0);
    // Samples are the fastest dimension here, so each trace is one contiguous block; the end
    // pointer is one past s1.
    for (int t = 0; t < nTraces; ++t)
      std::copy(traces[t] + s0, traces[t] + s1 + 1, out + static_cast<std::size_t>(t) * nSamples);
  }
  image->GetPointData()->SetScalars(scalars);
  return image;
}

bool sampleWindow(const SeismicCubeGeometry& geometry, double tmin, double tmax, int& s0, int& s1)
{
  const int n = geometry.nSamples();
  const double t0 = geometry.timesliceRange[0];
  const double dt = geometry.timesliceRange[2];
  if (n <= 0 || dt <= 0.0)
    return false;
  if (tmin > tmax)
    std::swap(tmin, tmax);
  // Rounds inwards, so that just samples inside the window remain: with samples every 4 ms from 0,
  // a window of 10 to 21 gives 3 to 5, that is 12 to 20 ms. The small tolerance keeps a sample
  // lying exactly on a limit when the division is slightly off.
  const double lo = std::ceil((tmin - t0) / dt - 1e-6);
  const double hi = std::floor((tmax - t0) / dt + 1e-6);
  s0 = static_cast<int>(std::max(0.0, lo));
  s1 = static_cast<int>(std::min(double(n - 1), hi));
  // A window entirely before or after the axis ends up with s0 above s1. The two indices are
  // meaningful only when the result is true.
  return s0 <= s1;
}

int nearestSample(const SeismicCubeGeometry& geometry, double time)
{
  const double dt = geometry.timesliceRange[2];
  if (geometry.nSamples() <= 0 || dt <= 0.0 || !std::isfinite(time))
    return -1;
  // A time up to almost half an interval outside the axis still finds the end sample: at 4 ms from
  // 0, -1.9 gives 0 but -2 gives -1.
  const long index = std::lround((time - geometry.timesliceRange[0]) / dt);
  return index < 0 || index >= geometry.nSamples() ? -1 : static_cast<int>(index);
}

vtkSmartPointer<vtkImageData> makeTimeslice(const SeismicCubeGeometry& geometry, int sample, float** values)
{
  const int nIl = geometry.nInlines(), nXl = geometry.nCrosslines();
  if (nIl <= 0 || nXl <= 0 || sample < 0)
    return nullptr;
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(nXl, nIl, 1);
  image->SetOrigin(geometry.crosslineRange[0], geometry.inlineRange[0], geometry.sampleTime(sample));
  image->SetSpacing(geometry.crosslineRange[2], geometry.inlineRange[2], 1.0);
  auto scalars = vtkSmartPointer<vtkFloatArray>::New();
  scalars->SetName("amplitude");
  // The values are not initialised. The caller must write all of them, crosslines fastest, so
  // inline index i and crossline index c go to i * nXl + c.
  scalars->SetNumberOfValues(static_cast<vtkIdType>(nIl) * nXl);
  *values = scalars->GetPointer(0);
  // The image now shares ownership of the array, so the pointer in values stays usable as long as
  // the image keeps it.
  image->GetPointData()->SetScalars(scalars);
  return image;
}

std::vector<int> linesInWindow(const int range[3], int first, int last, int step)
{
  std::vector<int> lines;
  if (range[2] == 0)
    return lines;
  if (first > last)
    std::swap(first, last);
  // The sign of step is irrelevant because the window is walked upwards; 0 stands for the axis's
  // own step.
  step = std::abs(step);
  if (step == 0)
    step = std::abs(range[2]);
  const int lo = std::min(range[0], range[1]);
  const int hi = std::max(range[0], range[1]);
  long start = first;
  // Moves up in whole steps, so the lines stay in phase with first: from 3 by 4 on an axis
  // starting at 10, the walk begins at 11.
  if (start < lo)
    start += (static_cast<long>(lo) - start + step - 1) / step * step;
  for (long l = start; l <= std::min(last, hi); l += step)
    if ((l - range[0]) % range[2] == 0)
      lines.push_back(static_cast<int>(l));
  return lines;
}

bool sectionAmplitudes(vtkImageData* section, const QList<int>& crosslines,
                       const QList<double>& times, QList<float>& values, bool interpolate)
{
  if (!section || crosslines.size() != times.size() || !section->GetPointData()->GetScalars())
    return false;
  vtkDataArray* scalars = section->GetPointData()->GetScalars();
  int dims[3];
  section->GetDimensions(dims);
  double origin[3], spacing[3];
  section->GetOrigin(origin);
  section->GetSpacing(spacing);
  if (dims[0] < 1 || dims[1] < 1 || spacing[0] == 0.0 || spacing[1] == 0.0)
    return false;
  QList<float> read;
  read.reserve(crosslines.size());
  for (int k = 0; k < crosslines.size(); ++k) {
    const double tracePos = (crosslines[k] - origin[1]) / spacing[1];
    const int trace = std::clamp(static_cast<int>(std::lround(tracePos)), 0, dims[1] - 1);
    const double samplePos = std::clamp((times[k] - origin[0]) / spacing[0], 0.0, double(dims[0] - 1));
    const vtkIdType base = static_cast<vtkIdType>(trace) * dims[0];
    if (!interpolate) {
      read << static_cast<float>(scalars->GetComponent(base + std::lround(samplePos), 0));
      continue;
    }
    // At the last sample both indices are equal and the fraction is 0, so nothing past the trace
    // is read. Between samples, time 10 on a 4 ms axis from 0 is position 2.5 and averages samples
    // 2 and 3.
    const int s = std::min(static_cast<int>(samplePos), dims[0] - 1);
    const int s1 = std::min(s + 1, dims[0] - 1);
    const double f = samplePos - s;
    read << static_cast<float>((1.0 - f) * scalars->GetComponent(base + s, 0) +
                               f * scalars->GetComponent(base + s1, 0));
  }
  values = read;
  return true;
}

} // namespace Kalvor
