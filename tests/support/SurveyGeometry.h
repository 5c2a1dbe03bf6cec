#pragma once
// Survey geometries as they come on real data: map-coordinate origins,
// turned and mirrored lattices, line steps above 1 and surface grids coarser
// than the cube. World positions are computed here from the survey's own
// description (origin, bin sizes, angle, handedness), not through the
// module's geometry helpers, so tests can check those helpers' results.

#if __has_include("HuxCubeGeometry.h")
#include "HuxCubeGeometry.h"
#endif

#if __has_include("SeismicVolumeData.h")
#include "SeismicVolumeData.h"
#endif

#include <cmath>
#include <functional>
#include <string>
#include <vector>

struct SurveyCase {
  double x0 = 0.0, y0 = 0.0; // world position of the first inline and crossline
  double angle = 0.0;        // degrees from world x to the inline axis
  bool mirrored = false;     // crosslines run clockwise of the inline axis
  int ilStep = 1, xlStep = 1;
  int deltaFactor = 1; // a surface's delta in cube steps
  int firstIl = 100, firstXl = 200;
  int nIl = 9, nXl = 10;        // lines of the cube
  double ilBin = 25.0;          // metres between neighbouring inlines of the cube
  double xlBin = 12.5;          // and crosslines

  int lastIl() const { return firstIl + (nIl - 1) * ilStep; }
  int lastXl() const { return firstXl + (nXl - 1) * xlStep; }
  int deltaIl() const { return ilStep * deltaFactor; }
  int deltaXl() const { return xlStep * deltaFactor; }

  // World position of a line pair, by rotating the survey's own axes.
  double worldX(double il, double xl) const
  {
    const double a = angle * M_PI / 180.0;
    const double u = (il - firstIl) / ilStep * ilBin;
    const double v = (mirrored ? -1.0 : 1.0) * (xl - firstXl) / xlStep * xlBin;
    return x0 + u * std::cos(a) - v * std::sin(a);
  }
  double worldY(double il, double xl) const
  {
    const double a = angle * M_PI / 180.0;
    const double u = (il - firstIl) / ilStep * ilBin;
    const double v = (mirrored ? -1.0 : 1.0) * (xl - firstXl) / xlStep * xlBin;
    return y0 + u * std::sin(a) + v * std::cos(a);
  }

  // The cube's lattice as the module holds it (HuxCubeGeometry, or the
  // host's cube geometry of the same fields).
  template <class Geometry>
  void fill(Geometry& g) const
  {
    g.inlineRange[0] = firstIl;
    g.inlineRange[1] = lastIl();
    g.inlineRange[2] = ilStep;
    g.crosslineRange[0] = firstXl;
    g.crosslineRange[1] = lastXl();
    g.crosslineRange[2] = xlStep;
    g.timeRange[0] = 0.0;
    g.timeRange[1] = 400.0;
    g.timeRange[2] = 4.0;
    // One line number along each axis, and the map through the first line pair.
    const double a = angle * M_PI / 180.0, sign = mirrored ? -1.0 : 1.0;
    g.transX[0] = ilBin / ilStep * std::cos(a);
    g.transY[0] = ilBin / ilStep * std::sin(a);
    g.transX[1] = -sign * xlBin / xlStep * std::sin(a);
    g.transY[1] = sign * xlBin / xlStep * std::cos(a);
    g.transX[2] = x0 - firstIl * g.transX[0] - firstXl * g.transX[1];
    g.transY[2] = y0 - firstIl * g.transY[0] - firstXl * g.transY[1];
    g.angle = angle;
    g.mustFlipY = mirrored;
  }
#if __has_include("HuxCubeGeometry.h")
  Kalvor::HuxCubeGeometry geometry() const
  {
    Kalvor::HuxCubeGeometry g;
    fill(g);
    return g;
  }
#endif

  std::string label() const
  {
    return "origin (" + std::to_string(x0) + ", " + std::to_string(y0) + ") angle " + std::to_string(angle) +
           (mirrored ? " mirrored" : "") + " steps " + std::to_string(ilStep) + "/" + std::to_string(xlStep) +
           " delta x" + std::to_string(deltaFactor);
  }
};

// Every combination: origins (0, 0) and a map coordinate, angles 0, 30, 60
// and 135 degrees, mirrored and not, inline step 1 and 2, crossline step 1
// and 3, surface deltas of one, two and three cube steps.
inline std::vector<SurveyCase> surveyCases()
{
  std::vector<SurveyCase> out;
  const double origins[2][2] = {{0.0, 0.0}, {419680.46, 6722924.21}};
  for (const auto& o : origins)
    for (double angle : {0.0, 30.0, 60.0, 135.0})
      for (bool mirrored : {false, true})
        for (int ilStep : {1, 2})
          for (int xlStep : {1, 3})
            for (int factor : {1, 2, 3}) {
              SurveyCase c;
              c.x0 = o[0];
              c.y0 = o[1];
              c.angle = angle;
              c.mirrored = mirrored;
              c.ilStep = ilStep;
              c.xlStep = xlStep;
              c.deltaFactor = factor;
              out.push_back(c);
            }
  return out;
}

// The map-coordinate survey, turned and mirrored, with unequal steps.
inline SurveyCase utmSurvey()
{
  SurveyCase c;
  c.x0 = 419680.46;
  c.y0 = 6722924.21;
  c.angle = 30.0;
  c.mirrored = true;
  c.ilStep = 2;
  c.xlStep = 3;
  c.deltaFactor = 1;
  return c;
}

#if __has_include("SeismicVolumeData.h") && __has_include("HuxCubeGeometry.h")
// The case's cube: samples from t0 by dt, each the function's value of the
// trace's line numbers and the sample's index.
inline Kalvor::SeismicVolumeData surveyVolume(const SurveyCase& c, int samples, double t0, double dt,
                                              const std::function<float(int il, int xl, int s)>& sample)
{
  Kalvor::SeismicVolumeData v;
  v.inlineRange[0] = c.firstIl; v.inlineRange[1] = c.lastIl(); v.inlineRange[2] = c.ilStep;
  v.crosslineRange[0] = c.firstXl; v.crosslineRange[1] = c.lastXl(); v.crosslineRange[2] = c.xlStep;
  v.firstSample = t0;
  v.sampleInterval = dt;
  v.nSamples = samples;
  const Kalvor::HuxCubeGeometry g = c.geometry();
  for (int k = 0; k < 3; ++k) {
    v.transX[k] = g.transX[k];
    v.transY[k] = g.transY[k];
  }
  v.samples.reserve(std::size_t(c.nIl) * c.nXl * samples);
  for (int il = c.firstIl; il <= c.lastIl(); il += c.ilStep)
    for (int xl = c.firstXl; xl <= c.lastXl(); xl += c.xlStep)
      for (int s = 0; s < samples; ++s)
        v.samples.push_back(sample(il, xl, s));
  v.live.assign(std::size_t(c.nIl) * c.nXl, 1);
  return v;
}
#endif
