// Volume attributes: the factory, dip variance against a plain computation of
// its formula, and the command's block-by-block run on bricked cubes.

#include "ProjectFixture.h"
#include "RotatedVolume.h"
#include "SurfaceCubes.h"
#include "ThreadCount.h"

#include "CommandException.h"
#include "CommandSeismicVolumeAttributes.h"
#include "DBaseGenericVTKDataSet.h"
#include "DipVariance.h"
#include "DiskSpace.h"
#include "EmptyDBaseCategorySeismicData.h"
#include "ExtractVolume.h"
#include "GenericDBaseCategoryGroup.h"
#include "HuxBlockBoxes.h"
#include "HuxCommandHandlers.h"
#include "HuxVolumeAttributeRun.h"
#include "SeismicVolumeAttributeFactory.h"
#include "TracklineLength.h"
#include "Streamer3DGridReader.h"
#include "StreamerManager.h"

#include <vtkDoubleArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using namespace Kalvor;

namespace {

using SeismicFolder = GenericDBaseCategoryGroup<EmptyDBaseCategorySeismicData>;
// Checks volume attributes in three stages: the factory that makes them by name, the dip variance
// calculation on arrays in memory, and the command that runs it block by block over stored cubes.
// The calculation is compared with a direct sum over each window, and the command with one
// calculation over the whole grid. Arrays are laid out with samples fastest, then crosslines, then
// inlines. The factory, the message handler and the free-space source are shared by the process,
// so tests copy the factory or reset the handlers afterwards.
constexpr float U = HuxVolumeUndefined;

// The formula written out plainly: collect the window's normals (as floats,
// or as doubles for a reference finer than single precision), then their
// mean and the mean squared distance from it. A NaN normal gives NaN.
double plainDipVariance(const std::vector<float>& p, const std::vector<float>& q, int L0, int L1, int L2, int i0,
                        int i1, int i2, int wX, int wY, int wT, bool doubleNormals = false)
{
  // Whole-number halves: 5 gives 2, 1 gives 0 and -5 gives -2. X belongs to the inline axis (i2),
  // Y to crosslines (i1) and T to samples (i0).
  const int hX = wX / 2, hY = wY / 2, hT = wT / 2;
  // A sample closer to a face than the half window is undefined. With 12 samples and a T window of
  // 5, i0 from 2 to 9 passes. A negative window passes this test, but its loops below are empty,
  // so it ends undefined as well.
  if (i0 < hT || i0 >= L0 - hT || i1 < hY || i1 >= L1 - hY || i2 < hX || i2 >= L2 - hX)
    return U;
  std::vector<std::array<double, 3>> normals;
  // Each loop leaves out its upper end, so a window of 5 takes the 4 positions from -2 to +1, and
  // 5 x 5 x 5 averages 64 normals. A window of 1 takes none.
  for (int a = i2 - hX; a < i2 + hX; ++a)
    for (int b = i1 - hY; b < i1 + hY; ++b)
      for (int c = i0 - hT; c < i0 + hT; ++c) {
        const std::size_t k = std::size_t(c) + std::size_t(L0) * (std::size_t(b) + std::size_t(L1) * a);
        // One undefined dip of the two drops the sample. NaN and negative infinity do not compare
        // as greater, so they stay in and are counted.
        if (p[k] > 1.05409e13f || q[k] > 1.05409e13f)
          continue;
        if (doubleNormals) {
          const double nz = 1.0 / std::sqrt(double(p[k]) * p[k] + double(q[k]) * q[k] + 1.0);
          normals.push_back({p[k] * nz, q[k] * nz, nz});
          continue;
        }
        // The arithmetic stays in float on purpose of the comparison: a dip of -3e19 squares to
        // 9e38, past the largest float, so nz becomes 0 and the normal is zero yet still counted.
        const float nz = 1.0f / std::sqrt(p[k] * p[k] + q[k] * q[k] + 1.0f);
        normals.push_back({p[k] * nz, q[k] * nz, nz});
      }
  if (normals.empty())
    return U;
  double m[3] = {0, 0, 0};
  for (const auto& n : normals)
    for (int j = 0; j < 3; ++j)
      m[j] += n[j];
  for (double& v : m)
    v /= double(normals.size());
  double var = 0.0;
  for (const auto& n : normals)
    for (int j = 0; j < 3; ++j)
      var += (n[j] - m[j]) * (n[j] - m[j]);
  // The sum is divided by the full count, not by one less. Normals are at most of length 1, so the
  // result cannot exceed 1.
  return var / double(normals.size());
}

// Smooth dips with a fault-like jump, some samples undefined.
void dipFields(int L0, int L1, int L2, unsigned seed, double holes, std::vector<float>& p, std::vector<float>& q)
{
  // A fixed seed and a fixed loop order give the same field on each run, so a failing position can
  // be found again.
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  p.resize(std::size_t(L0) * L1 * L2);
  q.resize(p.size());
  for (int i2 = 0; i2 < L2; ++i2)
    for (int i1 = 0; i1 < L1; ++i1)
      for (int i0 = 0; i0 < L0; ++i0) {
        const std::size_t k = std::size_t(i0) + std::size_t(L0) * (std::size_t(i1) + std::size_t(L1) * i2);
        // The jump runs diagonally over inlines and crosslines: with 9 crosslines and 7 inlines,
        // traces whose indices add up to more than 8 get 1.5 added to p.
        const bool faulted = i2 + i1 > (L1 + L2) / 2;
        p[k] = float(0.3 * std::sin(0.2 * i0 + 0.1 * i1) + (faulted ? 1.5 : 0.0));
        q[k] = float(-0.2 + 0.05 * i2 + 0.1 * std::cos(0.3 * i0));
        // The first draw decides whether there is a hole, the second which of the two dips loses
        // its value, so both halves of the undefined test are used.
        if (u(rng) < holes)
          (u(rng) < 0.5 ? p[k] : q[k]) = U;
      }
}

void expectSameAsPlain(const Array3D<float>& out, const std::vector<float>& p, const std::vector<float>& q, int wX,
                       int wY, int wT)
{
  const int L0 = out.extent(0), L1 = out.extent(1), L2 = out.extent(2);
  int defined = 0;
  for (int i2 = 0; i2 < L2; ++i2)
    for (int i1 = 0; i1 < L1; ++i1)
      for (int i0 = 0; i0 < L0; ++i0) {
        // The reference is rounded to float first, so the marker compares exactly. The marker and
        // NaN are dealt with before the tolerance check, which means nothing for them.
        const float want = float(plainDipVariance(p, q, L0, L1, L2, i0, i1, i2, wX, wY, wT));
        const float got = out(i0, i1, i2);
        if (want == U) {
          ASSERT_EQ(got, U) << i0 << " " << i1 << " " << i2;
          continue;
        }
        if (std::isnan(want)) {
          ASSERT_TRUE(std::isnan(got)) << got << " at " << i0 << " " << i1 << " " << i2;
          continue;
        }
        ++defined;
        // The tolerance has a fixed and a relative part: for a variance of 0.1 it is 1e-5 + 1e-5 =
        // 2e-5.
        ASSERT_NEAR(got, want, 1e-5f + 1e-4f * want) << i0 << " " << i1 << " " << i2;
      }
  // Where each window is larger than 1 and the grid larger than the window, some sample must be
  // defined; otherwise a calculation that marks all samples undefined could pass.
  if (wX > 1 && wY > 1 && wT > 1 && L0 > wT && L1 > wY && L2 > wX) {
    EXPECT_GT(defined, 0);
  }
}

std::unique_ptr<ISeismicVolumeAttribute> dipVariance()
{
  SeismicVolumeAttributeArgs args;
  return SeismicVolumeAttributeFactory::instance()->createAttribute(QStringLiteral("Dip Variance"), args);
}

} // namespace

TEST(VolumeAttributeFactory, NamesByCategoryReplacementAndUnknownNames)
{
  // This is the process's own instance, so the test reads from it but installs nothing in it.
  SeismicVolumeAttributeFactory* f = SeismicVolumeAttributeFactory::instance();
  EXPECT_TRUE(f->attributeNames(ISeismicVolumeAttribute::ComplexTrace).isEmpty());
  EXPECT_EQ(f->attributeNames(ISeismicVolumeAttribute::Structural), QList<QString>{"Dip Variance"});
  EXPECT_EQ(f->attributeNames(ISeismicVolumeAttribute::TracklineBased), QList<QString>{"Trackline Length"});
  EXPECT_EQ(volumeAttributeCategoryNames(),
            (QStringList{"Complex Trace Attributes", "Structural", "Trackline based"}));

  SeismicVolumeAttributeArgs args;
  EXPECT_EQ(dipVariance()->inputMask(), 6);
  EXPECT_EQ(f->createAttribute(QStringLiteral("Trackline Length"), args)->inputMask(), 25);

  // A copy, so the process's factory keeps its entries.
  SeismicVolumeAttributeFactory copy(*f);
  // Installing under a name that exists replaces the entry and moves it to the new category, where
  // it no longer shows under the old one.
  copy.install(&createTracklineLength, QStringLiteral("Dip Variance"), ISeismicVolumeAttribute::TracklineBased);
  EXPECT_TRUE(copy.attributeNames(ISeismicVolumeAttribute::Structural).isEmpty());
  EXPECT_EQ(copy.attributeNames(ISeismicVolumeAttribute::TracklineBased),
            (QList<QString>{"Dip Variance", "Trackline Length"}));
  // 25 is the mask of Trackline Length seen above, so the old name now calls the newly installed
  // creator.
  EXPECT_EQ(copy.createAttribute(QStringLiteral("Dip Variance"), args)->inputMask(), 25);
  SeismicVolumeAttributeFactory moved(std::move(copy));
  // Moving takes the entries along, and the source must be left empty but usable.
  EXPECT_TRUE(copy.attributeNames(ISeismicVolumeAttribute::TracklineBased).isEmpty());
  EXPECT_EQ(moved.attributeNames(ISeismicVolumeAttribute::TracklineBased).size(), 2);

  try {
    f->createAttribute(QStringLiteral("Coherence"), args);
    FAIL() << "an unknown name was accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("Coherence"), std::string::npos);
  }
}

TEST(DipVariance, MatchesThePlainFormulaAtEdgesAndHoles)
{
  const struct {
    int L0, L1, L2;
    int wX, wY, wT;
    double holes;
  } cases[] = {
      {12, 9, 7, 5, 5, 5, 0.0},  {12, 9, 7, 5, 5, 5, 0.15}, {11, 10, 9, 3, 5, 7, 0.1},
      {10, 8, 9, 4, 2, 6, 0.1},  {9, 9, 9, 1, 3, 3, 0.0},   {6, 7, 8, 7, 7, 7, 0.05},
      {5, 4, 3, 11, 11, 11, 0.0}, // window larger than the grid: nothing defined
      {27, 23, 22, 21, 21, 21, 0.1}, {25, 24, 9, 3, 21, 5, 0.2}, // the largest windows, 8000 samples
      {40, 6, 5, 2, 3, 9, 0.3},  {9, 9, 9, 5, 5, -5, 0.0}, // a negative window: nothing defined
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.L0 << "x" << c.L1 << "x" << c.L2 << " window " << c.wX << "," << c.wY
                                    << "," << c.wT << " holes " << c.holes);
    std::vector<float> p, q;
    dipFields(c.L0, c.L1, c.L2, 7u, c.holes, p, q);
    // A fills the amplitude argument and is given no values: dip variance works from the two dips.
    Array3D<float> P(c.L0, c.L1, c.L2, p.data()), Q(c.L0, c.L1, c.L2, q.data()), A(c.L0, c.L1, c.L2),
        out(c.L0, c.L1, c.L2);
    dipVariance()->compute(A, P, Q, c.wX, c.wY, c.wT, out);
    expectSameAsPlain(out, p, q, c.wX, c.wY, c.wT);
  }
}

TEST(DipVariance, ConstantDipsFlatNormalsAndEmptyWindows)
{
  const int L = 8;
  Array3D<float> A(L, L, L), out(L, L, L);
  Array3D<float> P(L, L, L), Q(L, L, L);
  for (std::size_t k = 0; k < P.size(); ++k) {
    P.data()[k] = 0.7f;
    Q.data()[k] = -1.3f;
  }
  dipVariance()->compute(A, P, Q, 5, 5, 5, out);
  // Equal normals have no spread, so what remains is rounding.
  EXPECT_NEAR(out(4, 4, 4), 0.0f, 1e-6f);
  EXPECT_EQ(out(1, 4, 4), U); // closer than the half window to a face

  // Half the window flat (normal (0, 0, 1)), half at dip 1 (normal (1,0,1)/sqrt 2).
  for (int i2 = 0; i2 < L; ++i2)
    for (int i1 = 0; i1 < L; ++i1)
      for (int i0 = 0; i0 < L; ++i0) {
        P(i0, i1, i2) = i0 < 4 ? 0.0f : 1.0f;
        Q(i0, i1, i2) = 0.0f;
      }
  // The window of 4 at sample 4 covers samples 2 to 5, two flat and two dipping, so both normals
  // have the same weight.
  dipVariance()->compute(A, P, Q, 4, 4, 4, out);
  const double s = 1.0 / std::sqrt(2.0);
  const double mx = 0.5 * s, mz = 0.5 * (1.0 + s);
  // With s = 0.7071 the mean is (0.3536, 0, 0.8536), and each normal lies at a squared distance of
  // 0.125 + 0.0214 from it, so the variance is about 0.1464.
  const double want = 0.5 * (mx * mx + (1 - mz) * (1 - mz)) + 0.5 * ((s - mx) * (s - mx) + (s - mz) * (s - mz));
  EXPECT_NEAR(out(4, 4, 4), want, 1e-6);

  // Every sample undefined, and windows of size 1.
  for (std::size_t k = 0; k < P.size(); ++k)
    P.data()[k] = 2e13f;
  // 2e13 lies above the undefined level. Q still holds zeros, so this also shows that one
  // undefined dip is enough.
  dipVariance()->compute(A, P, Q, 5, 5, 5, out);
  EXPECT_EQ(out(4, 4, 4), U);
  for (std::size_t k = 0; k < P.size(); ++k)
    P.data()[k] = 0.1f;
  // The dips are valid again, but a window of 1 has a half of 0 and so holds no sample: the whole
  // output must be undefined, faces and inside alike.
  dipVariance()->compute(A, P, Q, 1, 1, 1, out);
  for (std::size_t k = 0; k < out.size(); ++k)
    ASSERT_EQ(out.data()[k], U);
}

TEST(DipVariance, NanInfiniteAndHugeDipsCountAsInADirectSum)
{
  // A NaN or a negative infinite dip is counted and makes its windows NaN; a
  // positive infinite one is above the undefined level; a dip so large that
  // its squared length overflows a float gives a zero normal that still counts.
  const int L0 = 16, L1 = 11, L2 = 12;
  std::vector<float> p, q;
  dipFields(L0, L1, L2, 5u, 0.05, p, q);
  const auto at = [&](int i0, int i1, int i2) {
    return std::size_t(i0) + std::size_t(L0) * (std::size_t(i1) + std::size_t(L1) * i2);
  };
  p[at(3, 3, 3)] = std::numeric_limits<float>::quiet_NaN();
  q[at(12, 8, 9)] = -std::numeric_limits<float>::infinity();
  p[at(8, 5, 6)] = std::numeric_limits<float>::infinity();
  p[at(9, 2, 8)] = -3e19f;
  q[at(10, 7, 2)] = -1e30f;
  q[at(2, 9, 10)] = 1e13f; // below the undefined level: a steep but ordinary dip
  const int windows[][3] = {{5, 5, 5}, {3, 5, 7}, {7, 3, 4}};
  for (const auto& w : windows) {
    SCOPED_TRACE(testing::Message() << w[0] << "," << w[1] << "," << w[2]);
    Array3D<float> P(L0, L1, L2, p.data()), Q(L0, L1, L2, q.data()), A(L0, L1, L2), one(L0, L1, L2),
        eight(L0, L1, L2);
    {
      ThreadCount t(1);
      dipVariance()->compute(A, P, Q, w[0], w[1], w[2], one);
    }
    {
      ThreadCount t(8);
      dipVariance()->compute(A, P, Q, w[0], w[1], w[2], eight);
    }
    expectSameAsPlain(one, p, q, w[0], w[1], w[2]);
    // Comparing bytes also covers the NaN results, which would not compare equal to themselves as
    // floats.
    EXPECT_EQ(std::memcmp(one.data(), eight.data(), one.size() * sizeof(float)), 0);
  }
  // The zero normal: seven flat normals and a zero one have the mean
  // (0, 0, 7/8) and the variance (7 / 64 + 49 / 64) / 8.
  std::vector<float> flat(27, 0.0f), zero(27, 0.0f);
  // Index 1 is sample 1 of the first trace. The window of 2 at (1, 1, 1) takes positions 0 and 1
  // on each axis, so this sample is one of its 8.
  flat[1] = -3e19f;
  Array3D<float> P(3, 3, 3, flat.data()), Q(3, 3, 3, zero.data()), A(3, 3, 3), out(3, 3, 3);
  dipVariance()->compute(A, P, Q, 2, 2, 2, out);
  EXPECT_NEAR(out(1, 1, 1), 7.0 / 64.0, 1e-7);
}

TEST(DipVariance, NearlyParallelNormalsKeepTheirSmallVariance)
{
  // Dips that wander by 1e-5: variances near 1e-11, far below what single
  // precision sums resolve; against the formula in doubles.
  const int L0 = 20, L1 = 9, L2 = 8;
  std::vector<float> p(std::size_t(L0) * L1 * L2), q(p.size());
  for (std::size_t k = 0; k < p.size(); ++k) {
    p[k] = float(0.8 + 1e-5 * std::sin(0.7 * double(k)));
    q[k] = float(-0.4 + 1e-5 * std::cos(1.3 * double(k)));
  }
  Array3D<float> P(L0, L1, L2, p.data()), Q(L0, L1, L2, q.data()), A(L0, L1, L2), out(L0, L1, L2);
  dipVariance()->compute(A, P, Q, 5, 3, 7, out);
  int checked = 0;
  // The limits leave out the half windows: 2 inlines, 1 crossline and 3 samples at each end, so
  // each sample visited must be defined.
  for (int i2 = 2; i2 < L2 - 2; ++i2)
    for (int i1 = 1; i1 < L1 - 1; ++i1)
      for (int i0 = 3; i0 < L0 - 3; ++i0) {
        // The reference uses double normals here, because float rounding in the normals themselves
        // could be noticed against such small variances.
        const double want = plainDipVariance(p, q, L0, L1, L2, i0, i1, i2, 5, 3, 7, true);
        // The tolerance is a share of the expected value, so that value must be clearly above zero
        // for the comparison to mean something.
        ASSERT_GT(want, 1e-13);
        ASSERT_NEAR(out(i0, i1, i2), want, 1e-3 * want) << i0 << " " << i1 << " " << i2;
        ++checked;
      }
  // (20 - 6) x (9 - 2) x (8 - 4) samples; the count shows that the loops really ran over the
  // inside of the grid.
  EXPECT_EQ(checked, 14 * 7 * 4);
}

TEST(DipVariance, OneAndEightThreadsGiveTheSameBytes)
{
  const int L0 = 30, L1 = 14, L2 = 17;
  std::vector<float> p, q;
  dipFields(L0, L1, L2, 3u, 0.1, p, q);
  Array3D<float> P(L0, L1, L2, p.data()), Q(L0, L1, L2, q.data()), A(L0, L1, L2), one(L0, L1, L2),
      eight(L0, L1, L2);
  {
    ThreadCount t(1);
    dipVariance()->compute(A, P, Q, 5, 3, 7, one);
  }
  {
    ThreadCount t(8);
    dipVariance()->compute(A, P, Q, 5, 3, 7, eight);
  }
  // The demand is equal bytes, not close values: splitting the work among threads must not change
  // the order of sums in a way that shows.
  EXPECT_EQ(std::memcmp(one.data(), eight.data(), one.size() * sizeof(float)), 0);
}

TEST(VolumeAttributeBlocks, ExtractionBoxesAndOffsets)
{
  const vec<unsigned int, 3> size(20u, 30u, 40u), margin(2u, 5u, 1u);
  const struct {
    unsigned int s, e;       // along every axis
    unsigned int start[3];   // expected extraction start
    unsigned int end[3];
    unsigned int offset[3];
  } cases[] = {
      {0, 8, {0, 0, 0}, {10, 13, 9}, {0, 0, 0}},     // at the grid's start
      {3, 11, {1, 0, 2}, {13, 16, 12}, {2, 3, 1}},   // nearer the face than one margin
      {6, 14, {4, 1, 5}, {16, 19, 15}, {2, 5, 1}},   // inside
      {14, 20, {12, 9, 13}, {20, 25, 21}, {2, 5, 1}}, // time ends at the grid's end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.s);
    InputDataRange r;
    r.start = vec<unsigned int, 3>(c.s, c.s, c.s);
    r.end = vec<unsigned int, 3>(c.e, c.e, c.e);
    // The box is the block widened by the margin and cut at the grid, and the offset is where the
    // block begins inside it. For 3 to 11 with margins 2, 5, 1 the start is 1, 0, 2: the second
    // axis has just 3 samples before the block, so its offset is 3, not 5.
    const HuxBlockExtraction box = blockExtraction(r, margin, size);
    for (int a = 0; a < 3; ++a) {
      EXPECT_EQ(box.start[a], c.start[a]) << a;
      EXPECT_EQ(box.end[a], c.end[a]) << a;
      EXPECT_EQ(box.offset[a], c.offset[a]) << a;
      EXPECT_EQ(box.start[a] + box.offset[a], c.s) << a; // output sample on its input sample
    }
  }
}

namespace {

// Holds a cube with its two dip cubes, and a command set up for Dip Variance on them. The dips are
// also kept as plain float fields, so that a test can compute the expected output over the whole
// grid. Messages from the command are gathered in told.
class VolumeRun : public ProjectFixture {
protected:
  void SetUp() override
  {
    ProjectFixture::SetUp();
    folder = project().root().create_child(dbase_typename<SeismicFolder>(), QStringLiteral("Seismic"));
    // Odd sizes, steps other than 1, a rotated survey; bricks of 8 with a
    // border of 1 so blocks start 1 sample from the cube's faces.
    VolumeShape g{13, 11, 23};
    g.il0 = 100;
    g.ilStep = 2;
    g.xl0 = 7;
    g.xlStep = 3;
    g.angleDegrees = 30.0;
    std::vector<float> p, q;
    dipFields(g.samples, g.crosslines, g.inlines, 11u, 0.05, p, q);
    pField = p;
    qField = q;
    const auto at = [&](const std::vector<float>& f) {
      // The field is captured by reference, so it has to outlive the building of the cube; the
      // members pField and qField are passed for that reason. The index follows the layout of
      // dipFields.
      return [&f, g](int i, int c, int s) { return double(f[std::size_t(s) + std::size_t(g.samples) * (c + std::size_t(g.crosslines) * i)]); };
    };
    // Amplitudes at the cube's undefined value (the largest float) on part
    // of an inline: the run takes no dips there.
    cube = brickCubeFromVolume(folder, QStringLiteral("cube"), rotatedVolume(g, [](int i, int c, int s) {
                                 return i == 4 && s < 12 ? double(std::numeric_limits<float>::max())
                                                         : 2.0 + std::sin(0.3 * s + 0.1 * i + 0.2 * c);
                               }));
    itd = brickCubeFromVolume(cube, QStringLiteral("InlTimeDip"), rotatedVolume(g, at(pField)));
    ctd = brickCubeFromVolume(cube, QStringLiteral("CrlTimeDip"), rotatedVolume(g, at(qField)));
    command.setAttributeName(QStringLiteral("Dip Variance"));
    command.setOutputName(QStringLiteral("DipVariance"));
    command.setITDRef(itd);
    command.setCTDRef(ctd);
    shape = g;
    // The handler is shared by the process and captures this fixture, which is why TearDown takes
    // it out before the fixture goes.
    setVolumeAttributeInform([this](const QString& title, const QString& text) { told << title + ": " + text; });
  }
  void TearDown() override
  {
    setVolumeAttributeInform({});
    ProjectFixture::TearDown();
  }

  std::vector<float> readAll(const DBaseRef<DBaseSeismicBrickCube>& c)
  {
    auto reader = c->get_brick_reader();
    EXPECT_TRUE(reader);
    auto image = extract_volume(*reader, vec<unsigned int, 3>(0u, 0u, 0u), reader->info().size);
    auto* values = vtkDoubleArray::SafeDownCast(image->GetPointData()->GetScalars());
    // The stored floats were widened to double for the image. Narrowing them again gives back the
    // same floats, so tests can compare with equality.
    return std::vector<float>(values->GetPointer(0), values->GetPointer(0) + values->GetNumberOfTuples());
  }

  DBaseRef<DBaseObject> folder;
  DBaseRef<DBaseSeismicBrickCube> cube, itd, ctd;
  CommandSeismicVolumeAttributes command;
  std::vector<float> pField, qField;
  VolumeShape shape{1, 1, 1};
  QStringList told;
};

} // namespace

TEST_F(VolumeRun, BlockByBlockEqualsTheWholeGridAndTheRangeSkipsUndefined)
{
  // A time window of 13 reaches past blocks that start 5 samples into the
  // cube. One thread runs the 24 blocks in six batches, three threads in
  // two, each batch written while the next computes: every block lands in
  // its place.
  const struct {
    std::array<int, 3> w;
    int threads;
  } runs[] = {{{5, 5, 5}, 1}, {{3, 7, 5}, 3}, {{3, 3, 13}, 1}, {{3, 3, 13}, 3}};
  for (const auto& run : runs) {
    const std::array<int, 3>& w = run.w;
    // Packs the run into one number for the trace: window 5, 5, 5 with one thread shows as 5551.
    SCOPED_TRACE(w[0] * 1000 + w[1] * 100 + w[2] * 10 + run.threads);
    command.setWindowSizeX(w[0]);
    command.setWindowSizeY(w[1]);
    command.setWindowSizeT(w[2]);
    // Each run gets a name of its own, such as DipVariance3_13_1 and DipVariance3_13_3, because an
    // output whose folder exists is refused.
    command.setOutputName(QStringLiteral("DipVariance%1_%2_%3").arg(w[1]).arg(w[2]).arg(run.threads));
    {
      ThreadCount t(run.threads);
      execute_item_cmd<DBaseSeismicBrickCube, CommandSeismicVolumeAttributes>(cube, &command);
    }
    DBaseRef<DBaseSeismicBrickCube> out(cube.child(command.getOutputName()));
    ASSERT_FALSE(out.null());
    EXPECT_TRUE(out.child_exists(QStringLiteral("outline")));
    // The window sizes, kept with the output as its attributes.
    EXPECT_EQ(out.get_attribute(QStringLiteral("Window size X")).toUInt(), unsigned(w[0]));
    EXPECT_EQ(out.get_attribute(QStringLiteral("Window size Y")).toUInt(), unsigned(w[1]));
    EXPECT_EQ(out.get_attribute(QStringLiteral("Window size T")).toUInt(), unsigned(w[2]));

    const std::vector<float> got = readAll(out);
    const int L0 = shape.samples, L1 = shape.crosslines, L2 = shape.inlines;
    ASSERT_EQ(got.size(), std::size_t(L0) * L1 * L2);
    // Each block sees only half a window around it, which is all a sample needs.
    std::vector<float> p = pField, q = qField;
    // Does to the reference what the run does by itself: both dips become undefined on inline 4,
    // samples 0 to 11, where the amplitudes are undefined.
    for (int i1 = 0; i1 < L1; ++i1)
      for (int i0 = 0; i0 < 12; ++i0)
        p[std::size_t(i0) + std::size_t(L0) * (i1 + std::size_t(L1) * 4)] =
            q[std::size_t(i0) + std::size_t(L0) * (i1 + std::size_t(L1) * 4)] = U;
    Array3D<float> P(L0, L1, L2, p.data()), Q(L0, L1, L2, q.data()), A(L0, L1, L2), whole(L0, L1, L2);
    dipVariance()->compute(A, P, Q, w[0], w[1], w[2], whole);
    float lo = 1e30f, hi = -1e30f;
    for (std::size_t k = 0; k < got.size(); ++k) {
      // Equality, not a tolerance: a sample's value must not depend on the block it was computed
      // in.
      ASSERT_EQ(got[k], whole.data()[k]) << k;
      if (got[k] != U) {
        lo = std::min(lo, got[k]);
        hi = std::max(hi, got[k]);
      }
    }
    float range[2];
    out->amplitudeRange(range);
    EXPECT_EQ(range[0], lo);
    EXPECT_EQ(range[1], hi);
    // A variance of unit normals cannot pass 1, so a large maximum would mean that the undefined
    // marker got into the range.
    EXPECT_LT(hi, 10.0f);
  }
  EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
}

TEST_F(VolumeRun, BlockBoxesEqualPlainExtractionsReadingEachBrickAtMostTwice)
{
  // A cube whose first inlines are dead (their bricks are undefined), bricks
  // of 8 with a border of 1 (cores of 6): margins inside the border, past
  // it, of 5 (just inside the neighbours' cores) and past the neighbours
  // (every brick then comes through the cache).
  VolumeShape g{17, 13, 20};
  g.angleDegrees = 135.0;
  SeismicVolumeData v = rotatedVolume(g, [](int i, int c, int s) { return 1.0 + i + 0.01 * c - 0.001 * s; });
  // One live flag per trace, with crosslines running fastest. Clearing them for inlines 0 to 6
  // makes those traces dead over their full length.
  for (int i = 0; i < 7; ++i)
    for (int c = 0; c < g.crosslines; ++c)
      v.live[std::size_t(i) * std::size_t(g.crosslines) + std::size_t(c)] = 0;
  const auto dead = brickCubeFromVolume(folder, QStringLiteral("dead"), v);
  const std::string path = dead->kvfPath().toStdString();
  Streamer3DGridReader reader(path);
  const struct {
    vec<unsigned int, 3> margin;
    bool twice;
  } cases[] = {{{1u, 1u, 1u}, true}, {{2u, 0u, 3u}, true}, {{5u, 5u, 5u}, true}, {{6u, 2u, 1u}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.margin[0] << "," << c.margin[1] << "," << c.margin[2]);
    // The writer is created just to get its list of blocks. Size, brick size and border are the
    // input's, so there is one block for each input brick, as checked below.
    CreateInputParams params;
    params.filename = (QDir(dirPath()).filePath(QStringLiteral("blocks.kvf"))).toStdString();
    params.size = reader.info().size;
    params.brickSize = reader.info().brickSize;
    params.border = reader.info().border;
    std::vector<InputDataRange> blocks;
    StreamerManager::get_instance().open_3dgrid_writer_slice_by_slice()->create(params, blocks);
    ASSERT_EQ(blocks.size(), reader.info().bricks.size());

    // The counter runs for the whole process, so the reads of this case are the difference. It is
    // taken before the boxes are made, so reads made in their constructor count too.
    const std::size_t before = BrickCache::readsInProcess();
    HuxBlockBoxes boxes(path, c.margin, reader.info(), 3);
    for (std::size_t first = 0; first < blocks.size(); first += 5) {
      const std::size_t end = std::min(blocks.size(), first + 5);
      // Blocks go in batches of five, the last one shorter. prepare has to come before the fills
      // of its batch, and release follows once the batch is compared, with the key of its last
      // block.
      HuxBlockBoxes::prepare({&boxes}, blocks, first, end);
      for (std::size_t j = first; j < end; ++j) {
        const HuxBlockExtraction box = blockExtraction(blocks[j], c.margin, reader.info().size);
        // The first factor is widened to size_t, so the product is not computed in unsigned int.
        std::vector<float> got(std::size_t(box.end[0] - box.start[0]) * (box.end[1] - box.start[1]) *
                               (box.end[2] - box.start[2]));
        boxes.fill(blocks[j], box, got.data());
        auto image = extract_volume(reader, box.start, box.end);
        const double* want = vtkDoubleArray::SafeDownCast(image->GetPointData()->GetScalars())->GetPointer(0);
        for (std::size_t k = 0; k < got.size(); ++k)
          ASSERT_EQ(got[k], float(want[k])) << "block " << j << " sample " << k;
      }
      boxes.release(blocks[end - 1].key.second);
    }
    const std::size_t reads = BrickCache::readsInProcess() - before;
    // With a margin of 6 on one axis the box goes past the neighbouring bricks' cores, and the
    // bound of two reads for each brick is not asked for.
    if (c.twice) {
      EXPECT_LE(reads, 2 * blocks.size());
    }
  }
}

TEST_F(VolumeRun, DipsInOtherBricksGiveTheSameCube)
{
  // The same crossline dips in bricks of 16 instead of 8: their bricks are
  // not the blocks', so they come through the cache; the output is the same.
  const auto at = [this](int i, int c, int s) {
    return double(qField[std::size_t(s) + std::size_t(shape.samples) * (c + std::size_t(shape.crosslines) * i)]);
  };
  const auto other = brickCubeFromVolume(cube, QStringLiteral("CrlTimeDip16"), rotatedVolume(shape, at), 16);
  std::vector<float> outputs[2];
  for (int k = 0; k < 2; ++k) {
    command.setWindowSizeX(5);
    command.setWindowSizeY(3);
    command.setWindowSizeT(7);
    // The crossline dip cube is the one input that differs between the two runs; sizes, inline
    // dips and thread count stay the same.
    command.setCTDRef(k == 0 ? ctd : other);
    command.setOutputName(QStringLiteral("DipVariance%1").arg(k));
    ThreadCount t(3);
    execute_item_cmd<DBaseSeismicBrickCube, CommandSeismicVolumeAttributes>(cube, &command);
    DBaseRef<DBaseSeismicBrickCube> out(cube.child(command.getOutputName()));
    ASSERT_FALSE(out.null());
    outputs[k] = readAll(out);
  }
  ASSERT_EQ(outputs[0].size(), std::size_t(shape.samples) * shape.crosslines * shape.inlines);
  EXPECT_EQ(std::memcmp(outputs[0].data(), outputs[1].data(), outputs[0].size() * sizeof(float)), 0);
  EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
}

TEST_F(VolumeRun, RefusalsLeaveNothingBehind)
{
  // An existing output folder: a message, no child.
  QDir().mkpath(DBaseSeismicBrickCube::folderFor(project(), QStringLiteral("DipVariance")));
  execute_item_cmd<DBaseSeismicBrickCube, CommandSeismicVolumeAttributes>(cube, &command);
  // This refusal comes as a message through the handler and not as an exception, so the call
  // returns and the missing child shows that it stopped.
  EXPECT_FALSE(cube.child_exists(QStringLiteral("DipVariance")));
  ASSERT_EQ(told.size(), 1);
  EXPECT_TRUE(told[0].startsWith("Attribute: Directory ")) << told[0].toStdString();
  EXPECT_TRUE(told[0].endsWith(" exists."));

  // A name no attribute has: a clear error and no folder.
  command.setAttributeName(QStringLiteral("Coherence"));
  command.setOutputName(QStringLiteral("Other"));
  EXPECT_THROW((execute_item_cmd<DBaseSeismicBrickCube, CommandSeismicVolumeAttributes>(cube, &command)),
               CommandException);
  EXPECT_FALSE(QFileInfo::exists(DBaseSeismicBrickCube::folderFor(project(), QStringLiteral("Other"))));

  // A cube outside a seismic folder.
  auto loose = brickCubeFromVolume(project().root(), QStringLiteral("loose"),
                                   rotatedVolume(VolumeShape{3, 3, 10}, [](int, int, int) { return 1.0; }));
  // The valid attribute name is put back, so that the failure comes from where the cube lies and
  // not from the name.
  command.setAttributeName(QStringLiteral("Dip Variance"));
  EXPECT_ANY_THROW((execute_item_cmd<DBaseSeismicBrickCube, CommandSeismicVolumeAttributes>(loose, &command)));

  // Dip Variance without its dips computes nothing: refused, no folder.
  for (const bool inlineDips : {false, true}) {
    // The first round leaves out the inline dips, the second the crossline dips, so having one of
    // the two is not enough either way.
    command.setITDRef(inlineDips ? itd : DBaseRef<DBaseSeismicBrickCube>());
    command.setCTDRef(inlineDips ? DBaseRef<DBaseSeismicBrickCube>() : ctd);
    command.setOutputName(QStringLiteral("NoDips"));
    try {
      execute_item_cmd<DBaseSeismicBrickCube, CommandSeismicVolumeAttributes>(cube, &command);
      ADD_FAILURE() << "ran without dips";
    } catch (const CommandException& e) {
      EXPECT_STREQ(e.what(), "Dip Variance needs the inline and the crossline time dip cubes (itdRef, ctdRef).");
    }
    EXPECT_FALSE(cube.child_exists(QStringLiteral("NoDips")));
    EXPECT_FALSE(QFileInfo::exists(DBaseSeismicBrickCube::folderFor(project(), QStringLiteral("NoDips"))));
  }
  // The second round left this reference null. It is set again so that the next refusal is about
  // the grid alone.
  command.setCTDRef(ctd);

  // Dips of another grid.
  command.setITDRef(loose);
  // The loose cube is 3 x 3 x 10, while the input is 13 x 11 x 23.
  command.setOutputName(QStringLiteral("Third"));
  EXPECT_THROW((execute_item_cmd<DBaseSeismicBrickCube, CommandSeismicVolumeAttributes>(cube, &command)),
               CommandException);
  EXPECT_FALSE(cube.child_exists(QStringLiteral("Third")));
}

// The output takes the room of the input's brick file: a disk with less is
// refused before the output's folder is made; one with just that room runs.
TEST_F(VolumeRun, AnOutputTheDiskCannotHoldIsRefusedBeforeItsFolderIsMade)
{
  // The free-space source is shared by the process. A destructor puts it back even when an ASSERT
  // leaves the test early.
  struct Restore {
    ~Restore() { setFreeDiskBytesSource({}); }
  } restore;
  const qint64 input = QFileInfo(cube->kvfPath()).size();
  ASSERT_GT(input, 0);
  const struct {
    qint64 free;
    // The last two cases sit on either side of the limit: one byte less than the input's file is
    // refused, and exactly its size runs.
    bool runs;
  } cases[] = {{0, false}, {input / 2, false}, {input - 1, false}, {input, true}};
  int k = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.free);
    setFreeDiskBytesSource([&](const QString&) { return c.free; });
    const QString name = QStringLiteral("Dv%1").arg(k++);
    command.setOutputName(name);
    told.clear();
    try {
      execute_item_cmd<DBaseSeismicBrickCube, CommandSeismicVolumeAttributes>(cube, &command);
      // Reached when the command did not throw; in a case that should be refused, this line
      // reports it.
      EXPECT_TRUE(c.runs);
      EXPECT_TRUE(cube.child_exists(name)) << told.join('\n').toStdString();
    } catch (const CommandException& e) {
      EXPECT_FALSE(c.runs) << e.what();
      // Megabytes are 1e6 bytes with one decimal. One byte short, both numbers can read the same:
      // 1234567 and 1234566 bytes both show as 1.2.
      const QString expected = QStringLiteral("The volume attribute cube needs about %1 MB, but only %2 MB are free on its disk")
                                   .arg(QString::number(double(input) / 1e6, 'f', 1), QString::number(double(c.free) / 1e6, 'f', 1));
      EXPECT_EQ(QString::fromUtf8(e.what()), expected);
      EXPECT_FALSE(cube.child_exists(name));
      EXPECT_FALSE(QFileInfo::exists(DBaseSeismicBrickCube::folderFor(project(), name)));
    }
  }
}

TEST_F(VolumeRun, TracklineLengthLeavesEverySampleUndefined)
{
  command.setAttributeName(QStringLiteral("Trackline Length"));
  command.setOutputName(QStringLiteral("TracklineLength"));
  execute_item_cmd<DBaseSeismicBrickCube, CommandSeismicVolumeAttributes>(cube, &command);
  DBaseRef<DBaseSeismicBrickCube> out(cube.child(QStringLiteral("TracklineLength")));
  ASSERT_FALSE(out.null());
  for (float v : readAll(out))
    ASSERT_EQ(v, U);
  // The attributes are stored with the object: read back from a reopened project.
  command.setWindowSizeX(3);
  // 21 is wider than the 11 crosslines; the run still finishes and stores its sizes. Three
  // different sizes show that none is stored under another's name.
  command.setWindowSizeY(21);
  command.setWindowSizeT(7);
  command.setOutputName(QStringLiteral("Sizes"));
  execute_item_cmd<DBaseSeismicBrickCube, CommandSeismicVolumeAttributes>(cube, &command);
  Projects::closeAll();
  // The fixture's pointer is moved to the reopened project. The cube and dip references made in
  // SetUp belong to the closed one, so what follows is looked up again by name.
  m_project = &Projects::open(path()).project();
  const DBaseRef<DBaseObject> sizes =
      project().root().child(QStringLiteral("Seismic")).child(QStringLiteral("cube")).child(QStringLiteral("Sizes"));
  ASSERT_FALSE(sizes.null());
  EXPECT_EQ(sizes.get_attribute(QStringLiteral("Window size X")).toUInt(), 3u);
  EXPECT_EQ(sizes.get_attribute(QStringLiteral("Window size Y")).toUInt(), 21u);
  EXPECT_EQ(sizes.get_attribute(QStringLiteral("Window size T")).toUInt(), 7u);
  // An attribute that was not stored gives an invalid value, so the numbers above were really read
  // back.
  EXPECT_FALSE(sizes.get_attribute(QStringLiteral("Window size Z")).isValid());
  out = DBaseRef<DBaseSeismicBrickCube>(sizes.parent().child(QStringLiteral("TracklineLength")));
  ASSERT_FALSE(out.null());

  // No defined value: the range is the undefined marker's, not the start values.
  float range[2];
  out->amplitudeRange(range);
  EXPECT_EQ(range[0], U);
  EXPECT_EQ(range[1], U);
}

// A true zero is an amplitude: only dead traces (and the undefined value)
// take the dips out of the window.
TEST_F(VolumeRun, ZeroAmplitudesAreValuesAndDeadTracesAreNot)
{
  SeismicVolumeData v = rotatedVolume(shape, [](int i, int, int s) { return i == 4 && s < 12 ? 0.0 : 1.0; });
  // Inline 7 is dead from crossline 3 on, and inline 9 at crossline 5 alone: a run of dead traces
  // and a single one among live neighbours.
  const auto dead = [](int i, int c) { return (i == 7 && c > 2) || (i == 9 && c == 5); };
  for (int i = 0; i < shape.inlines; ++i)
    for (int c = 0; c < shape.crosslines; ++c)
      if (dead(i, c))
        v.live[std::size_t(i) * shape.crosslines + c] = 0;
  const auto zeros = brickCubeFromVolume(folder, QStringLiteral("zeros"), v);
  command.setOutputName(QStringLiteral("ZeroDips"));
  command.setWindowSizeX(5);
  command.setWindowSizeY(3);
  command.setWindowSizeT(5);
  // The command still uses the fixture's dip cubes. They have the same grid as this input, which
  // has no dips of its own.
  execute_item_cmd<DBaseSeismicBrickCube, CommandSeismicVolumeAttributes>(zeros, &command);
  DBaseRef<DBaseSeismicBrickCube> out(zeros.child(QStringLiteral("ZeroDips")));
  ASSERT_FALSE(out.null());
  const std::vector<float> got = readAll(out);
  const int L0 = shape.samples, L1 = shape.crosslines, L2 = shape.inlines;
  // The dips, undefined on the dead traces only.
  std::vector<float> p = pField, q = qField;
  // A dead trace loses its dips over its full length. The zeros on inline 4 get no such treatment
  // here, so taking them as undefined in the run would change the variances around them and fail
  // the comparison.
  for (int i2 = 0; i2 < L2; ++i2)
    for (int i1 = 0; i1 < L1; ++i1)
      if (dead(i2, i1))
        for (int i0 = 0; i0 < L0; ++i0)
          p[std::size_t(i0) + std::size_t(L0) * (i1 + std::size_t(L1) * i2)] =
              q[std::size_t(i0) + std::size_t(L0) * (i1 + std::size_t(L1) * i2)] = U;
  Array3D<float> P(L0, L1, L2, p.data()), Q(L0, L1, L2, q.data()), A(L0, L1, L2), whole(L0, L1, L2);
  dipVariance()->compute(A, P, Q, 5, 3, 5, whole);
  ASSERT_EQ(got.size(), std::size_t(L0) * L1 * L2);
  for (std::size_t k = 0; k < got.size(); ++k)
    ASSERT_EQ(got[k], whole.data()[k]) << k;
  // Inside the zeros the window is whole: a defined variance there.
  const std::size_t atZero = 6 + std::size_t(L0) * (5 + std::size_t(L1) * 4);
  EXPECT_LT(got[atZero], 10.0f);
}

TEST_F(VolumeRun, PlainCubesGetAFreshDipCubeEachRun)
{
  SeismicVolumeData v = rotatedVolume(VolumeShape{4, 5, 12}, [](int i, int c, int s) { return i + c + s; });
  DBaseRef<DBaseSeismicCube> plain = DBaseSeismicCube::createFromVolume(folder, QStringLiteral("plain"), v);
  execute_item_cmd<DBaseSeismicCube, CommandSeismicVolumeAttributes>(plain, &command);
  // The second run on the same input must not fail on the first one's output: it takes the next
  // free name, DIP1, in the project and in the folder beside the project file.
  execute_item_cmd<DBaseSeismicCube, CommandSeismicVolumeAttributes>(plain, &command);
  ASSERT_TRUE(folder.child_exists(QStringLiteral("DIP")));
  ASSERT_TRUE(folder.child_exists(QStringLiteral("DIP1")));
  const QDir beside = QFileInfo(project().filename()).absoluteDir();
  EXPECT_TRUE(beside.exists(QStringLiteral("DIP")));
  EXPECT_TRUE(beside.exists(QStringLiteral("DIP1")));
  DBaseRef<DBaseSeismicCube> dip(folder.child(QStringLiteral("DIP")));
  float range[2];
  dip->amplitudeRange(range);
  // The range is the full span of angles in degrees, although the dips' image holds no data yet.
  EXPECT_EQ(range[0], -90.0f);
  EXPECT_EQ(range[1], 90.0f);
  // Its two empty children: the outline and the dips' image "DiP".
  for (const char* name : {"DIP", "DIP1"}) {
    const DBaseRef<DBaseObject> made = folder.child(QString::fromLatin1(name));
    EXPECT_TRUE(made.child_exists(QStringLiteral("outline"))) << name;
    const DBaseRef<DBaseObject> image = made.child(QStringLiteral("DiP"));
    ASSERT_FALSE(image.null()) << name;
    EXPECT_TRUE(image.is_a(dbase_typename<DBaseGenericVTKDataSet<vtkImageData, DBaseVTKDataSet>>())) << name;
    EXPECT_FALSE(DBaseRef<DBaseVTKDataSet>(image)->getVtkData()) << name;
  }
}
