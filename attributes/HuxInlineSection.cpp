/*
 * Reads an inline, whole or cut to a range of samples, from either kind of cube and records where
 * it lies in the cube's index space. The reader picks the cube type, fetches the image and lets
 * locate derive the offsets and sizes from the image's origin and extent. Windows are then
 * evaluated in cube indices, straight from float samples or through a slower path for other scalar
 * types.
 */
#include "HuxInlineSection.h"

#include "HuxRmsWindow.h"

#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "Ma.h"
#include "SeismicCubeGeometry.h"

#include <vtkDataArray.h>
#include <vtkFloatArray.h>
#include <vtkPointData.h>

#include <algorithm>
#include <cmath>

namespace Kalvor {

namespace {

void locate(HuxInlineSection& section, const SeismicCubeGeometry& g)
{
  if (!section.image)
    return;
  double origin[3];
  section.image->GetOrigin(origin);
  // Origins are floating-point times and line numbers, so the quotient is rounded: 99.9999 must
  // become index 100, not 99.
  section.firstSample = static_cast<int>(std::lround((origin[0] - g.timesliceRange[0]) / g.timesliceRange[2]));
  section.firstTrace = static_cast<int>(std::lround((origin[1] - g.crosslineRange[0]) / g.crosslineRange[2]));
  int extent[6];
  section.image->GetExtent(extent);
  section.sampleCount = extent[1] - extent[0] + 1;
  section.traceCount = extent[3] - extent[2] + 1;
  auto* floats = vtkFloatArray::SafeDownCast(section.image->GetPointData()->GetScalars());
  // Points into the image's own memory, so it is valid only while the section holds that image.
  section.samples = floats ? floats->GetPointer(0) : nullptr;
}

} // namespace

bool HuxInlineSection::rmsOfScalars(vtkIdType base, int from, int to, std::vector<double>& buffer,
                                    double& value) const
{
  // Grown only: resizing down and up again would clear it each time.
  if (buffer.size() < static_cast<std::size_t>(to - from))
    buffer.resize(static_cast<std::size_t>(to - from));
  double* out = buffer.data();
  vtkDataArray* scalars = image->GetPointData()->GetScalars();
  for (int s = from; s < to; ++s)
    *out++ = scalars->GetComponent(base + s, 0);
  // The buffer may be longer than this window, so the count is passed explicitly. The caller has
  // ensured from < to.
  value = Ma::rms(to - from, buffer.data());
  return true;
}

HuxInlineSection readInlineSection(const DBaseRef<DBaseObject>& cube, int inlineNo, int firstSample, int lastSample)
{
  HuxInlineSection section;
  const bool windowed = firstSample >= 0 && lastSample >= firstSample;
  // A null object fails both casts and leaves the section without an image.
  DBaseObject* held = cube.object();
  if (auto* regular = dynamic_cast<DBaseSeismicCube*>(held)) {
    const SeismicCubeGeometry& g = regular->geometry();
    if (!windowed) {
      section.image = regular->iline(inlineNo);
    } else {
      // Half a step either way: the window's ends are sample times.
      const double half = 0.5 * g.timesliceRange[2];
      // With samples at 0, 4, 8 and so on, samples 10..12 ask for 38..50: that includes 40 and 48
      // despite rounding, but not 36 or 52.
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
  // An image without scalars counts as unreadable, so callers need to test only the image before
  // calling rms, which relies on the scalars being there.
  if (section.image && !section.image->GetPointData()->GetScalars())
    section.image = nullptr;
  return section;
}

} // namespace Kalvor
