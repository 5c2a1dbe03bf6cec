// The trackline attribute steps on a line of the F3 section's size (951
// traces of 242 samples, 25 m apart): 5000 random tracklines of 2 to 600
// points (a fixed seed), as the line tracker leaves on F3. Prints the time of
// the neighbourhood grids, of the end points with both lap passes, and of
// the value table with one percentile threshold per attribute.

#include "HuxTracklineAttributes.h"
#include "HuxTracklineLaps.h"
#include "TracklineAttributeValues.h"

#include <chrono>
#include <cstdio>
#include <random>

using namespace Kalvor;

namespace {

double secondsSince(std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main()
{
  const HuxTracklineLine line = HuxTracklineLine::straight(951, 25.0, 0.35, 0.0, 4.0, 242);
  std::mt19937 random(11);
  std::uniform_int_distribution<int> length(2, 600), start(0, 950);
  std::uniform_real_distribution<double> time(0.0, 964.0), dip(-0.3, 0.3);
  QList<HuxHorizon> tracklines;
  long points = 0;
  for (int l = 0; l < 5000; ++l) {
    HuxHorizon h;
    const int k0 = start(random), n = std::min(length(random), 951 - k0);
    const double t0 = time(random), d = dip(random);
    for (int i = 0; i < n; ++i)
      h.append(HuxPoint(0, k0 + i, std::clamp(t0 + d * i, 0.0, 964.0), 1.0f));
    points += n;
    tracklines << h;
  }
  std::printf("%lld tracklines, %ld points\n", (long long)tracklines.size(), points);

  auto t = std::chrono::steady_clock::now();
  HuxTracklineGrid density(line.traceCount(), line.nSamples);
  const std::vector<float> variance = tracklineDensityAndDtVariance(tracklines, 11, 11, line, density, {});
  std::printf("density and dip variance (11 x 11 windows): %.3f s\n", secondsSince(t));

  t = std::chrono::steady_clock::now();
  auto ends = tracklineEndPoints(line, tracklines, 150, 40);
  std::vector<double> onlap, downlap;
  tracklineLapAttribute(line, tracklines, ends.second, onlap, 150, 2000.0, 40, false);
  tracklineLapAttribute(line, tracklines, ends.second, downlap, 150, 2000.0, 40, true);
  std::printf("end points and both lap passes (%lld ends): %.3f s\n", (long long)ends.second->GetNumberOfPoints(),
              secondsSince(t));

  t = std::chrono::steady_clock::now();
  TracklineAttributeValues values;
  values.resize(tracklines.size(), 18);
  for (int l = 0; l < tracklines.size(); ++l)
    for (int a = 0; a < 18; ++a)
      values.setValue(l, a, float(tracklines[l].size() * (a + 1)) + variance[std::size_t(l)]);
  values.updateRanges();
  values.buildHistograms();
  float sum = 0.0f;
  for (int a = 0; a < 18; ++a)
    sum += values.valueAtFraction(a, 0.37f, TracklineAttributeValues::Histogram);
  std::printf("value table, histograms and 18 percentiles: %.4f s (check %g)\n", secondsSince(t), double(sum));
  return 0;
}
