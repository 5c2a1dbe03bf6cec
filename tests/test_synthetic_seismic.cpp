// The synthetic seismic generator: its truth matches the generated extrema,
// faults offset layers, noise has the asked level, seeds repeat, and the
// truth file reads back.

#include "SyntheticSeismic.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

using namespace Kalvor;

namespace {

// Index of the largest (peak) or smallest sample within +-3 of k.
int extremumNear(const float* trace, int n, int k, bool peak)
{
  // Until the loop starts, best is k, so k itself has to be a valid index into the trace. The
  // strict comparisons keep k when nothing nearby beats it, so a flat stretch returns k. The
  // window is cut at the trace ends: k = 1 searches samples 0 to 4.
  int best = k;
  for (int m = std::max(0, k - 3); m <= std::min(n - 1, k + 3); ++m)
    if (peak ? trace[m] > trace[best] : trace[m] < trace[best])
      best = m;
  return best;
}

// Callers depend on these header values: with il = 40 and xl = 30, valid line numbers are inlines
// 100 to 139 and crosslines 300 to 329.
SyntheticSeismic model(int il, int xl, int ns)
{
  SyntheticSeismic s;
  s.nInlines = il;
  s.nCrosslines = xl;
  s.nSamples = ns;
  s.firstInline = 100;
  s.firstCrossline = 300;
  s.firstSample = 200.0;
  s.addDefaultModel();
  return s;
}

TEST(SyntheticSeismic, TruthMatchesTheExtrema)
{
  for (double snr : {0.0, 8.0}) {
    SyntheticSeismic s = model(40, 30, 200);
    s.snr = snr;
    SyntheticTruth truth;
    const SeismicVolumeData v = s.generateCube(truth);
    ASSERT_EQ(v.nInlines(), 40);
    ASSERT_EQ(v.nCrosslines(), 30);
    // Stops the test here because reflectors 0 and 1 are indexed next.
    ASSERT_EQ(truth.reflectors.size(), 4u);
    EXPECT_TRUE(truth.reflectors[0].peak);
    EXPECT_FALSE(truth.reflectors[1].peak);
    int checked = 0, missed = 0;
    // Steps of 3 inlines and 2 crosslines give 14 x 15 positions, so 840 checks over the four
    // reflectors.
    for (std::size_t r = 0; r < truth.reflectors.size(); ++r)
      for (int il = 100; il < 140; il += 3)
        for (int xl = 300; xl < 330; xl += 2) {
          const float t = truth.time(r, il, xl);
          // NaN marks a reflector absent from a trace, and it must not reach the rounding below.
          ASSERT_FALSE(std::isnan(t));
          // Turns a time into a sample index. With the first sample at 200 ms and a 4 ms interval,
          // 300 ms becomes sample 25.
          const int k = int(std::lround((t - v.firstSample) / v.sampleInterval));
          const int e = extremumNear(v.trace(il, xl), v.nSamples, k, truth.reflectors[r].peak);
          ++checked;
          // The search reaches three samples but only one is tolerated, so an extremum two or
          // three samples off counts as missed.
          missed += std::abs(e - k) > 1;
        }
    EXPECT_EQ(missed, 0) << "of " << checked << " at SNR " << snr;
  }
}

TEST(SyntheticSeismic, FaultOffsetsLayers)
{
  SyntheticSeismic s;
  s.nInlines = 20;
  s.nCrosslines = 10;
  s.nSamples = 100;
  SyntheticReflector flat;
  flat.t0 = 152.0;
  // A negative coefficient makes a trough, hence peak = false in the searches below.
  flat.coefficient = -1.0;
  s.reflectors.push_back(flat);
  SyntheticFault f;
  // The fault lies between indices 9 and 10. Inline numbers start at 1 here, so inline 10 stays at
  // 152 ms and inline 11 moves to 152 + 24 = 176 ms.
  f.offset = 9.5; // inline indices 10.. move
  f.throwMs = 24.0;
  s.faults.push_back(f);
  SyntheticTruth truth;
  const SeismicVolumeData v = s.generateCube(truth);
  for (int xl = 1; xl <= 10; ++xl) {
    EXPECT_FLOAT_EQ(truth.time(0, 10, xl), 152.0f);
    EXPECT_FLOAT_EQ(truth.time(0, 11, xl), 176.0f);
    EXPECT_EQ(extremumNear(v.trace(10, xl), 100, 38, false), 38); // 152 ms / 4
    EXPECT_EQ(extremumNear(v.trace(11, xl), 100, 44, false), 44); // 176 ms / 4
  }
}

TEST(SyntheticSeismic, NoiseHasTheAskedLevel)
{
  SyntheticSeismic clean = model(30, 30, 150);
  // The copy has the same layers, so subtracting the two cubes leaves only the noise.
  SyntheticSeismic noisy = clean;
  noisy.snr = 2.5;
  noisy.seed = 99;
  SyntheticTruth truth;
  const SeismicVolumeData a = clean.generateCube(truth), b = noisy.generateCube(truth);
  double signal = 0.0, noise = 0.0;
  for (std::size_t k = 0; k < a.samples.size(); ++k) {
    signal += double(a.samples[k]) * a.samples[k];
    const double d = double(b.samples[k]) - a.samples[k];
    noise += d * d;
  }
  // Both sums run over the same samples, so the root of their ratio equals the ratio of the RMS
  // values.
  EXPECT_NEAR(std::sqrt(signal / noise), 2.5, 0.05);
}

TEST(SyntheticSeismic, SameSeedSameCube)
{
  SyntheticSeismic s = model(15, 12, 80);
  s.snr = 3.0;
  s.seed = 5;
  SyntheticTruth truth;
  // Both cubes come from one object, so a first run must leave nothing behind that changes the
  // second.
  const SeismicVolumeData a = s.generateCube(truth), b = s.generateCube(truth);
  EXPECT_EQ(a.samples, b.samples);
  s.seed = 6;
  EXPECT_NE(s.generateCube(truth).samples, a.samples);
}

TEST(SyntheticSeismic, LinesHavePositions)
{
  SyntheticSeismic s = model(1, 50, 100);
  SyntheticTruth truth;
  const SeismicVolumeData v = s.generateLine(truth);
  EXPECT_EQ(v.nInlines(), 1);
  EXPECT_EQ(v.nCrosslines(), 50);
  ASSERT_EQ(v.x.size(), 50u);
  // The distance is measured in x and y together, so the direction of the line does not matter.
  EXPECT_DOUBLE_EQ(std::hypot(v.x[1] - v.x[0], v.y[1] - v.y[0]), 25.0);
  EXPECT_EQ(truth.nInlines, 1);
  EXPECT_EQ(truth.reflectors[0].times.size(), 50u);
}

TEST(SyntheticSeismic, TruthFileReadsBack)
{
  SyntheticSeismic s = model(6, 5, 60);
  SyntheticReflector deep;
  deep.t0 = 5000.0; // below the last sample: absent everywhere
  s.reflectors.push_back(deep);
  SyntheticTruth truth;
  s.generateCube(truth);
  QTemporaryDir dir;
  const std::string p = QDir(dir.path()).filePath("truth.txt").toStdString();
  truth.write(p);
  const SyntheticTruth back = SyntheticTruth::read(p);
  EXPECT_EQ(back.firstInline, 100);
  EXPECT_EQ(back.nCrosslines, 5);
  ASSERT_EQ(back.reflectors.size(), truth.reflectors.size());
  for (std::size_t r = 0; r < truth.reflectors.size(); ++r) {
    EXPECT_EQ(back.reflectors[r].peak, truth.reflectors[r].peak);
    for (std::size_t k = 0; k < truth.reflectors[r].times.size(); ++k) {
      const float a = truth.reflectors[r].times[k], b = back.reflectors[r].times[k];
      // NaN never compares equal, even to itself, so absent times need their own check.
      if (std::isnan(a))
        EXPECT_TRUE(std::isnan(b));
      else
        EXPECT_FLOAT_EQ(a, b);
    }
  }
  // Index 4 is the deep reflector, added after the four of the default model.
  EXPECT_TRUE(std::isnan(back.time(4, 100, 300)));

  // The temporary stream closes at the end of this statement, so the text is on disk before it is
  // read. Its last row ends in a letter where a number belongs.
  std::ofstream(p) << "hux-synthetic-truth 1\ninlines 1 2 crosslines 1 2 reflectors 1\nreflector 0 peak 1\n1 2 x\n";
  EXPECT_THROW(SyntheticTruth::read(p), std::runtime_error);
  EXPECT_THROW(SyntheticTruth::read(p + ".none"), std::runtime_error);
}

TEST(SyntheticSeismic, RejectsImpossibleSizes)
{
  SyntheticSeismic s;
  SyntheticTruth truth;
  s.nSamples = 1;
  EXPECT_THROW(s.generateCube(truth), std::invalid_argument);
  // Restores a usable sample count so that the zero frequency is what gets refused next.
  s.nSamples = 10;
  s.peakFrequency = 0.0;
  EXPECT_THROW(s.generateCube(truth), std::invalid_argument);
}

} // namespace
