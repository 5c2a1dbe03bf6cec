#pragma once
// A cube of any line steps, time axis and rotation whose samples come from a
// function of the trace indexes and the sample: 25 m between inline numbers
// and 12.5 m between crossline numbers, the inline direction at the angle.

#include "SeismicVolumeData.h"

#include <cmath>
#include <functional>

struct VolumeShape {
  int inlines, crosslines, samples;
  int il0 = 1, ilStep = 1, xl0 = 1, xlStep = 1;
  double angleDegrees = 0.0;
  double tStart = 0.0, tStep = 4.0;
};

inline Kalvor::SeismicVolumeData rotatedVolume(const VolumeShape& g,
                                               const std::function<double(int i, int c, int s)>& sample)
{
  Kalvor::SeismicVolumeData v;
  v.inlineRange[0] = g.il0;
  v.inlineRange[1] = g.il0 + (g.inlines - 1) * g.ilStep;
  v.inlineRange[2] = g.ilStep;
  v.crosslineRange[0] = g.xl0;
  v.crosslineRange[1] = g.xl0 + (g.crosslines - 1) * g.xlStep;
  v.crosslineRange[2] = g.xlStep;
  v.firstSample = g.tStart;
  v.sampleInterval = g.tStep;
  v.nSamples = g.samples;
  const double a = g.angleDegrees * M_PI / 180.0;
  v.transX[0] = 25.0 * std::cos(a);
  v.transX[1] = -12.5 * std::sin(a);
  v.transX[2] = 1000.0;
  v.transY[0] = 25.0 * std::sin(a);
  v.transY[1] = 12.5 * std::cos(a);
  v.transY[2] = 5000.0;
  for (int i = 0; i < g.inlines; ++i)
    for (int c = 0; c < g.crosslines; ++c)
      for (int s = 0; s < g.samples; ++s)
        v.samples.push_back(static_cast<float>(sample(i, c, s)));
  v.live.assign(static_cast<std::size_t>(g.inlines * g.crosslines), 1);
  return v;
}
