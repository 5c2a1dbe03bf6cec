// The core library's 2D line pick on a synthetic line stored in a project:
// the reflectors' peaks and troughs against the generator's truth, both
// passes of the combined modes, display data at the traces' positions, and a
// dip guide of the wrong size left unused.

#include "DBase.h"
#include "DBaseSeismicLine.h"
#include "HuxPickLine.h"
#include "Projects.h"
#include "SyntheticSeismic.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vtkPolyData.h>

#include <cmath>
#include <set>

using namespace Kalvor;

namespace {

class PickLine : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(dir.isValid());
    DBase& project = Projects::open(dir.filePath("lines.db"), true).project();
    synthetic.nCrosslines = 200;
    synthetic.nSamples = 250;
    synthetic.snr = 5.0;
    synthetic.peakFrequency = 30.0;
    synthetic.addDefaultModel();
    line = DBaseSeismicLine::createFromVolume(project.root(), "Line", synthetic.generateLine(truth));
  }
  void TearDown() override { Projects::closeAll(); }

  HuxSlice track(int snapMode, bool guiding = false)
  {
    HuxPickLine pick(line, QString(), std::string());
    pick.setSnapMode(snapMode);
    pick.setGuiding(guiding);
    HuxSlice slice;
    pick.track2DLine(&slice);
    data = pick.data();
    return slice;
  }

  // Share of the reflector's traces whose true time has a tracked point of
  // the reflector's polarity within a quarter sample.
  double onTruth(const HuxSlice& slice, std::size_t reflector) const
  {
    const double dt = synthetic.sampleInterval;
    int hit = 0, total = 0;
    const int wanted = truth.reflectors[reflector].peak ? 2 : 1;
    for (int trace = 0; trace < synthetic.nCrosslines; ++trace) {
      const float t = truth.time(reflector, truth.firstInline, truth.firstCrossline + trace);
      if (std::isnan(t))
        continue;
      ++total;
      bool found = false;
      for (const HuxHorizon& h : slice.horizons())
        if (h.snapMode() == wanted) {
          const HuxPoint p = h.getPoint(0, trace);
          found = found || (p.time() >= 0 && std::abs(p.time() - t) <= 0.25 * dt);
        }
      hit += found;
    }
    return total ? double(hit) / total : 0.0;
  }

  QTemporaryDir dir;
  SyntheticSeismic synthetic;
  SyntheticTruth truth;
  DBaseRef<DBaseSeismicLine> line;
  vtkSmartPointer<vtkPolyData> data;
};

TEST_F(PickLine, TracksEveryReflectorOnItsTrueTime)
{
  const HuxSlice slice = track(3);
  EXPECT_EQ(slice.trackingType(), 5);
  for (std::size_t r = 0; r < truth.reflectors.size(); ++r)
    EXPECT_GE(onTruth(slice, r), 0.95) << "reflector " << r;
}

TEST_F(PickLine, CombinedModesRunBothPasses)
{
  const struct {
    int mode;
    std::set<int> kinds;
  } cases[] = {{1, {1}}, {2, {2}}, {3, {1, 2}}, {6, {4, 5}}};
  for (const auto& c : cases) {
    std::set<int> kinds;
    const HuxSlice slice = track(c.mode);
    for (const HuxHorizon& h : slice.horizons())
      kinds.insert(h.snapMode());
    EXPECT_EQ(kinds, c.kinds) << "mode " << c.mode;
  }
}

TEST_F(PickLine, DisplayDataStandsAtTheTraces)
{
  const HuxSlice slice = track(2);
  ASSERT_GT(slice.size(), 0);
  ASSERT_TRUE(data);
  const HuxPoint& first = slice.horizons().first().points().first();
  double p[3];
  data->GetPoint(0, p);
  EXPECT_DOUBLE_EQ(p[0], line->x(unsigned(first.crossline() + 1)));
  EXPECT_DOUBLE_EQ(p[1], line->y(unsigned(first.crossline() + 1)));
  EXPECT_DOUBLE_EQ(p[2], first.time());
}

TEST_F(PickLine, GuidingWithoutAFittingDipTracksAsUnguided)
{
  const QByteArray plain = track(3).toByteArray();
  EXPECT_EQ(track(3, true).toByteArray(), plain);
}

} // namespace
