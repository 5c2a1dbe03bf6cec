// The line tracker on real sections and on synthetic lines of known truth:
// strong events come out as long continuous horizons, no extremum is used
// twice, the thread count changes nothing, and one tracked section is drawn
// to a picture for a look by eye.
//
// Files read (HUX_TEST_DATA_DIR, see its README.md):
//  - f3d178Sub2.dat: a real F3 section, raw big-endian float32, 951 traces of
//    242 samples, samples fastest; taken as 4 ms, traces 25 m apart;
//  - volve10r12-full-twt-arb.sgy, volve10r12-full-z-il10117sub.sgy: two real
//    Volve lines, imported as 2D lines.

#include "HuxSlice.h"
#include "LineTrackerFixtures.h"
#include "SegyImport.h"
#include "SyntheticSeismic.h"

#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <set>

using namespace Kalvor;
using namespace LineTrackerFixtures;

namespace {

const std::string DataDir = HUX_TEST_DATA_DIR;

bool exists(const std::string& path)
{
  return QFileInfo::exists(QString::fromStdString(path));
}

HuxLineInput f3Section()
{
  const std::vector<float> v = readBigEndianFloats(DataDir + "/f3d178Sub2.dat");
  const int traces = 951, samples = 242;
  Traces t(static_cast<std::size_t>(traces), std::vector<float>(static_cast<std::size_t>(samples)));
  for (int i = 0; i < traces; ++i)
    std::copy_n(v.begin() + std::ptrdiff_t(i) * samples, samples, t[std::size_t(i)].begin());
  return line(t, 4.0, 0.0, 25.0);
}

HuxLineInput volveLine(const std::string& file)
{
  SegyImport import;
  return lineFromVolume(import.importLine(DataDir + "/" + file));
}

int traceCount(const HuxLineInput& in)
{
  return in.seismic->GetDimensions()[1];
}

HuxSlice trackLine(const HuxLineInput& in, int snapMode, int lookAhead = 15)
{
  HuxLineTracker t;
  t.setLine(in);
  t.setDip(constantDip(in));
  t.setSnapMask(HuxLineTracker::snapMaskFromMode(snapMode));
  t.setTimeTolerance(10.0f);
  t.setLookAhead(lookAhead);
  HuxSlice slice(-1, -1);
  slice.setTrackingType(5);
  QString message;
  EXPECT_TRUE(t.run(message, &slice)) << message.toStdString();
  return slice;
}

// Horizons of one snap mode that span at least share of the traces.
int spanningHorizons(const HuxSlice& slice, int traces, int snapMode, double share)
{
  int n = 0;
  for (const HuxHorizon& h : slice.horizons())
    n += h.snapMode() == snapMode && h.size() >= share * traces;
  return n;
}

int longestHorizon(const HuxSlice& slice, int snapMode)
{
  int n = 0;
  for (const HuxHorizon& h : slice.horizons())
    if (h.snapMode() == snapMode)
      n = std::max(n, h.size());
  return n;
}

// Of the tracked extrema whose |amplitude| is in the line's top tenth, the
// share that lies on horizons spanning at least 80% of the traces.
double strongExtremaOnSpanningHorizons(const HuxSlice& slice, int traces)
{
  std::vector<float> amplitudes;
  for (const HuxHorizon& h : slice.horizons())
    for (const HuxPoint& p : h.points())
      if (p.amplitude() != 0.0f)
        amplitudes.push_back(std::fabs(p.amplitude()));
  if (amplitudes.empty())
    return 0.0;
  std::sort(amplitudes.begin(), amplitudes.end());
  const float threshold = amplitudes[amplitudes.size() * 9 / 10];
  int strong = 0, spanning = 0;
  for (const HuxHorizon& h : slice.horizons())
    for (const HuxPoint& p : h.points())
      if (std::fabs(p.amplitude()) >= threshold) {
        ++strong;
        spanning += h.size() >= 0.8 * traces;
      }
  return double(spanning) / strong;
}

void expectContinuousAndUnshared(const HuxSlice& slice)
{
  EXPECT_EQ(sameKindCrossings(slice), 0);
  std::map<int, std::set<std::pair<int, double>>> used; // snap mode -> (trace, time)
  int shared = 0;
  for (const HuxHorizon& h : slice.horizons()) {
    for (int i = 1; i < h.size(); ++i)
      ASSERT_EQ(h.points()[i].crossline(), h.points()[i - 1].crossline() + 1) << h.name();
    for (const HuxPoint& p : h.points())
      shared += !used[h.snapMode()].insert({p.crossline(), p.time()}).second;
  }
  EXPECT_EQ(shared, 0);
}

bool sameHorizons(const HuxSlice& a, const HuxSlice& b)
{
  if (a.size() != b.size())
    return false;
  for (int h = 0; h < a.size(); ++h) {
    const HuxHorizon& x = a.horizons()[h];
    const HuxHorizon& y = b.horizons()[h];
    if (x.name() != y.name() || x.snapMode() != y.snapMode() || x.size() != y.size())
      return false;
    for (int i = 0; i < x.size(); ++i)
      if (x.points()[i].crossline() != y.points()[i].crossline() || x.points()[i].time() != y.points()[i].time() ||
          x.points()[i].amplitude() != y.points()[i].amplitude())
        return false;
  }
  return true;
}

// Amplitudes in grey, horizons of at least minLength points in red (peaks)
// and blue (troughs), twice the sample resolution in time.
QImage picture(const HuxLineInput& in, const HuxSlice& slice, int minLength)
{
  int dims[3];
  in.seismic->GetDimensions(dims);
  vtkDataArray* s = in.seismic->GetPointData()->GetScalars();
  double range[2];
  s->GetRange(range);
  const double scale = std::max(std::fabs(range[0]), std::fabs(range[1])) * 0.5;
  QImage img(dims[1], 2 * dims[0], QImage::Format_RGB32);
  for (int i = 0; i < dims[1]; ++i)
    for (int y = 0; y < 2 * dims[0]; ++y) {
      const double a = s->GetTuple1(vtkIdType(i) * dims[0] + y / 2) / scale;
      const int g = std::clamp(int(127.5 + 127.5 * a), 0, 255);
      img.setPixel(i, y, qRgb(g, g, g));
    }
  QPainter painter(&img);
  const double dt = in.sampleInterval / 1000.0;
  for (const HuxHorizon& h : slice.horizons()) {
    if (h.size() < minLength)
      continue;
    painter.setPen(QPen(h.snapMode() == 2 ? QColor(230, 30, 30) : QColor(30, 80, 240), 1));
    for (int i = 1; i < h.size(); ++i) {
      const HuxPoint& p = h.points()[i - 1];
      const HuxPoint& q = h.points()[i];
      painter.drawLine(QPointF(p.crossline(), 2 * (p.time() - in.firstSampleTime) / dt),
                       QPointF(q.crossline(), 2 * (q.time() - in.firstSampleTime) / dt));
    }
  }
  return img;
}

} // namespace

// The F3 section crosses a wide fault zone near its middle that offsets the
// strong deep events by a hundred milliseconds and more, and its shallow
// events split into close doublets here and there: no horizon spans 80% of
// it, but the strongest events run over more than half of it.
TEST(LineTrackerData, F3SectionLongHorizonsWithoutSharedExtrema)
{
  if (!exists(DataDir + "/f3d178Sub2.dat"))
    GTEST_SKIP() << "no F3 section in " << DataDir;
  const HuxLineInput in = f3Section();
  const HuxSlice slice = trackLine(in, 3);
  const int traces = traceCount(in);
  std::cout << "F3: " << slice.size() << " horizons; longest trough " << longestHorizon(slice, 1) << ", peak "
            << longestHorizon(slice, 2) << " of " << traces << " traces\n";
  expectContinuousAndUnshared(slice);
  for (int mode : {1, 2})
    EXPECT_GE(longestHorizon(slice, mode), traces / 2) << "snap mode " << mode;

  const QImage img = picture(in, slice, 100);
  EXPECT_TRUE(img.save("line_tracker_f3.png"));
}

TEST(LineTrackerData, VolveLinesStrongEventsRunAcrossTheLine)
{
  for (const char* file : {"volve10r12-full-twt-arb.sgy", "volve10r12-full-z-il10117sub.sgy"}) {
    SCOPED_TRACE(file);
    if (!exists(DataDir + "/" + file))
      GTEST_SKIP() << "no Volve line " << file << " in " << DataDir;
    const HuxLineInput in = volveLine(file);
    const HuxSlice slice = trackLine(in, 3);
    const int traces = traceCount(in);
    expectContinuousAndUnshared(slice);
    const double strong = strongExtremaOnSpanningHorizons(slice, traces);
    std::cout << file << ": " << slice.size() << " horizons; spanning 80% of " << traces << " traces: "
              << spanningHorizons(slice, traces, 1, 0.8) << " trough, " << spanningHorizons(slice, traces, 2, 0.8)
              << " peak horizons; strongest tenth of the extrema on them: " << int(std::lround(100 * strong))
              << "%\n";
    for (int mode : {1, 2})
      EXPECT_GE(spanningHorizons(slice, traces, mode, 0.8), 20) << "snap mode " << mode;
    EXPECT_GE(strong, 0.4);
    if (std::string(file).find("twt") != std::string::npos) {
      EXPECT_TRUE(picture(in, slice, 50).save("line_tracker_volve_twt.png"));
    }
  }
}

TEST(LineTrackerData, ThreadCountChangesNothing)
{
  if (!exists(DataDir + "/f3d178Sub2.dat"))
    GTEST_SKIP() << "no F3 section in " << DataDir;
  const HuxLineInput in = f3Section();
  for (int mode : {3, 6}) {
    omp_set_num_threads(1);
    const HuxSlice one = trackLine(in, mode);
    omp_set_num_threads(8);
    const HuxSlice eight = trackLine(in, mode);
    EXPECT_GT(one.size(), 0);
    EXPECT_TRUE(sameHorizons(one, eight)) << "snap mode " << mode;
  }
}

TEST(LineTrackerData, SyntheticLinesFollowTheirTruth)
{
  for (double snr : {0.0, 4.0}) {
    SCOPED_TRACE(snr);
    SyntheticSeismic s;
    s.nCrosslines = 300;
    s.nSamples = 250;
    s.snr = snr;
    s.seed = 7;
    s.addDefaultModel();
    SyntheticTruth truth;
    const HuxLineInput in = lineFromVolume(s.generateLine(truth));
    const HuxSlice slice = trackLine(in, 3);
    expectContinuousAndUnshared(slice);
    for (std::size_t r = 0; r < truth.reflectors.size(); ++r) {
      const int mode = truth.reflectors[r].peak ? 2 : 1;
      // Traces where a horizon of the reflector's kind lies on it within half a sample.
      std::set<int> covered;
      for (const HuxHorizon& h : slice.horizons())
        if (h.snapMode() == mode && h.size() >= 20)
          for (const HuxPoint& p : h.points()) {
            const float t = truth.time(r, truth.firstInline, truth.firstCrossline + p.crossline());
            if (std::fabs(p.time() - t) <= 0.5 * s.sampleInterval)
              covered.insert(p.crossline());
          }
      const double share = double(covered.size()) / s.nCrosslines;
      std::cout << "synthetic SNR " << snr << " reflector " << r << ": " << int(std::lround(100 * share))
                << "% of traces tracked on the truth\n";
      EXPECT_GE(share, snr == 0.0 ? 0.95 : 0.8) << "reflector " << r;
    }
  }
}
