// The host's time dips on planar dipping reflectors cut by a fault.

#include "ProjectFixture.h"
#include "RotatedVolume.h"
#include "SurfaceCubes.h"

#include "EmptyDBaseCategorySeismicData.h"
#include "ExtractVolume.h"
#include "GenericDBaseCategoryGroup.h"
#include "HostTimeDips.h"
#include "Streamer3DGridReader.h"

#include <vtkDoubleArray.h>
#include <vtkPointData.h>

#include <cmath>

using namespace Kalvor;

namespace {

using SeismicFolder = GenericDBaseCategoryGroup<EmptyDBaseCategorySeismicData>;

// Reads the whole bricked cube through its brick reader into one flat vector. The values are
// copied out, so they outlive the image, which goes when the function returns.
std::vector<double> readAll(const DBaseRef<DBaseSeismicBrickCube>& c)
{
  auto reader = c->get_brick_reader();
  auto image = extract_volume(*reader, vec<unsigned int, 3>(0u, 0u, 0u), reader->info().size);
  auto* v = vtkDoubleArray::SafeDownCast(image->GetPointData()->GetScalars());
  return std::vector<double>(v->GetPointer(0), v->GetPointer(0) + v->GetNumberOfTuples());
}

class TimeDips : public ProjectFixture {};

} // namespace

TEST_F(TimeDips, PlanarReflectorsWithinFivePercentAwayFromTheFault)
{
  const struct {
    double a, b; // dips in samples per inline and per crossline trace
    double tStep;
    int ilStep;
  } cases[] = {{0.6, -0.4, 4.0, 1}, {-0.3, 0.8, 2.0, 2}, {0.0, 0.5, 4.0, 1}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(n);
    VolumeShape g{20, 18, 64};
    g.tStep = c.tStep;
    g.ilStep = c.ilStep;
    g.angleDegrees = 20.0;
    const int faultAt = 10;
    auto folder = project().root().create_child(dbase_typename<SeismicFolder>(), QStringLiteral("Seismic"));
    // The cosine repeats every 9 samples and has a crest where s = a*i + b*x + shift, so a
    // reflector sinks by a samples per inline trace and b per crossline trace.
    auto cube = brickCubeFromVolume(folder, QStringLiteral("cube%1").arg(n++), rotatedVolume(g, [&](int i, int x, int s) {
      const double shift = i >= faultAt ? 3.0 : 0.0; // the fault throws the reflectors 3 samples down
      return std::cos(2.0 * M_PI * (s - c.a * i - c.b * x - shift) / 9.0);
    }));
    const auto dips = writeTimeDips(cube);
    EXPECT_EQ(dips.first.name(), QStringLiteral("InlTimeDip"));
    EXPECT_EQ(dips.second.name(), QStringLiteral("CrlTimeDip"));
    // The second case has a = -0.3 and b = 0.8 at 2 ms, so -0.6 and 1.6 ms are wanted. Its inline
    // step of 2 does not enter, because the dip is per trace and not per line number.
    const std::vector<double> p = readAll(dips.first), q = readAll(dips.second);
    // ms per trace: samples per trace times the sample interval.
    const double wantP = c.a * c.tStep, wantQ = c.b * c.tStep;
    int checked = 0;
    // Only inlines 4, 5, 14 and 15 are left, as 6 to 13 are too near the fault. With 10 crosslines
    // and 52 samples each that makes 2080 checks.
    for (int i = 4; i < g.inlines - 4; ++i) {
      if (std::abs(i - faultAt) <= 3 || std::abs(i + 1 - faultAt) <= 3)
        continue;
      for (int x = 4; x < g.crosslines - 4; ++x)
        for (int s = 6; s < g.samples - 6; ++s) {
          // Samples run fastest, then crosslines, then inlines.
          const std::size_t k = std::size_t(s) + std::size_t(g.samples) * (x + std::size_t(g.crosslines) * i);
          // The tolerance comes from the larger of the two dips. In the third case wantP is 0, and
          // five percent of it would leave no room at all; so 0.1 ms is allowed, from wantQ = 2.
          ASSERT_NEAR(p[k], wantP, 0.05 * std::max(std::fabs(wantP), std::fabs(wantQ))) << i << " " << x << " " << s;
          ASSERT_NEAR(q[k], wantQ, 0.05 * std::max(std::fabs(wantP), std::fabs(wantQ))) << i << " " << x << " " << s;
          ++checked;
        }
    }
    EXPECT_GT(checked, 1000);
    // A second run would overwrite them: it is refused.
    EXPECT_THROW(writeTimeDips(cube), std::runtime_error);
  }
}
