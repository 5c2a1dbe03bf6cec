// Accuracy and time of the gridding methods on the test's scattered samples
// of two Gaussian bumps (200 x 200 nodes, 2 000 points); compare with
// scripts/gridding_accuracy.py for scipy's griddata.
#include "GaussianScatter.h"
#include "LocalGridding.h"
#include "MBA.h"
#include "SplineGridding.h"
#include "UndefinedValue.h"

#include <chrono>
#include <cstdio>
#include <functional>

using namespace Kalvor;
namespace G = GaussianScatter;

namespace {

// Grids one set of scattered samples with several methods and prints a line of error, undefined
// nodes and time for each. Every method reaches report() as a callable returning the node values
// with i varying fastest. Fitting and evaluation both run inside the clock, while the error is
// worked out after it stops.
void report(const char* name, const std::function<std::vector<double>()>& run)
{
  const auto start = std::chrono::steady_clock::now();
  const auto values = run();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  int undefined = 0;
  const double rms = G::rms(values, &undefined, [](double v) { return isUndefined(v); });
  std::printf("%-26s RMS %9.5f  undefined %5d  %9.1f ms\n", name, rms, undefined, ms);
}

} // namespace

int main()
{
  const auto points = G::samples();
  for (int levels = 6; levels <= 12; ++levels) {
    char name[64];
    std::snprintf(name, sizeof name, "multilevel B-spline L=%d", levels);
    report(name, [&] {
      MBA::SurfaceInterpolator mba;
      mba.build(points, 1, 1, 1e-6, levels);
      std::vector<double> v(static_cast<size_t>(G::Nodes) * G::Nodes);
      // The interpolator gives one value per call, so the nodes are filled here; the other methods
      // fill the whole grid themselves.
      for (int j = 0; j < G::Nodes; ++j)
        for (int i = 0; i < G::Nodes; ++i)
          v[static_cast<size_t>(i + j * G::Nodes)] = mba.z(G::X0 + i * G::Dx, G::Y0 + j * G::Dy);
      return v;
    });
  }
  for (int kind : {0, 1})
    report(kind ? "spline (cubic)" : "spline (thin plate)", [&] {
      std::vector<double> v;
      // The first parameter picks the kernel: 0 is the thin plate, 1 the cubic.
      SplineGridding::grid(points, G::X0, G::Y0, G::Dx, G::Dy, G::Nodes, G::Nodes, {{double(kind), 0.0}}, nullptr,
                           v);
      return v;
    });
  for (int method : {1, 0})
    report(method ? "local plane" : "inverse distance", [&] {
      std::vector<double> v;
      // Only the first parameter differs between the two runs, 1 for the local plane and 0 for
      // inverse distance.
      LocalGridding::grid(points, G::X0, G::Y0, G::Dx, G::Dy, G::Nodes, G::Nodes,
                          {{double(method), 3, 12, 8, 40, 2.0, 0, 1, 1}}, nullptr, v);
      return v;
    });
  return 0;
}
