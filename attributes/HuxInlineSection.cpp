#include "HuxInlineSection.h"

#include "HuxRmsWindow.h"

#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "Ma.h"
#include "SeismicCubeGeometry.h"

#include <vtkDataArray.h>
#include <vtkFloatArray.h>
#include <vtkPointData.h>

#include <cmath>

namespace Kalvor {

namespace {

void locate(HuxInlineSection& section, const SeismicCubeGeometry& g)
{
  if (!section.image)
    return;
  double origin[3];
  section.image->GetOrigin(origin);
  section.firstSample = static_cast<int>(std::lround((origin[0] - g.timesliceRange[0]) / g.timesliceRange[2]));
  section.firstTrace = static_cast<int>(std::lround((origin[1] - g.crosslineRange[0]) / g.crosslineRange[2]));
}

} // namespace

bool HuxInlineSection::rms(const HuxRmsWindow& window, int trace, std::vector<double>& buffer, double& value) const
{
  int extent[6];
  image->GetExtent(extent);
  const int nSamples = extent[1] - extent[0] + 1;
  const int column = trace - firstTrace;
  if (column < 0 || column > extent[3] - extent[2])
    return false;
  vtkDataArray* scalars = image->GetPointData()->GetScalars();
  const vtkIdType base = static_cast<vtkIdType>(column) * nSamples;
  auto* floats = vtkFloatArray::SafeDownCast(scalars);
  const float* samples = floats ? floats->GetPointer(base) : nullptr;
  buffer.clear();
  for (int m = 0; m < window.count; ++m) {
    const int s = window.firstSample + m - firstSample;
    if (s >= 0 && s < nSamples)
      buffer.push_back(samples ? samples[s] : scalars->GetComponent(base + s, 0));
  }
  if (buffer.empty())
    return false;
  value = Ma::rms(static_cast<int>(buffer.size()), buffer.data());
  return true;
}

HuxInlineSection readInlineSection(const DBaseRef<DBaseObject>& cube, int inlineNo, int firstSample, int lastSample)
{
  HuxInlineSection section;
  const bool windowed = firstSample >= 0 && lastSample >= firstSample;
  DBaseObject* held = cube.object();
  if (auto* regular = dynamic_cast<DBaseSeismicCube*>(held)) {
    const SeismicCubeGeometry& g = regular->geometry();
    if (!windowed) {
      section.image = regular->iline(inlineNo);
    } else {
      // Half a step either way: the window's ends are sample times.
      const double half = 0.5 * g.timesliceRange[2];
      section.image = regular->iline(inlineNo, g.crosslineRange[0], g.crosslineRange[1], g.crosslineRange[2],
                                     g.sampleTime(firstSample) - half, g.sampleTime(lastSample) + half);
    }
    locate(section, g);
  } else if (auto* bricks = dynamic_cast<DBaseSeismicBrickCube*>(held)) {
    const SeismicCubeGeometry& g = bricks->geometry();
    if (!windowed) {
      section.image = bricks->iline(inlineNo);
    } else {
      const double half = 0.5 * g.timesliceRange[2];
      section.image = bricks->iline(inlineNo, g.crosslineRange[0], g.crosslineRange[1],
                                    g.sampleTime(firstSample) - half, g.sampleTime(lastSample) + half);
    }
    locate(section, g);
  }
  if (section.image && !section.image->GetPointData()->GetScalars())
    section.image = nullptr;
  return section;
}

} // namespace Kalvor
