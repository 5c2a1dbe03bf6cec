// Pick classes: outlines, time windows, slice images, crossline access,
// double passes, picked slices with their "SP" array, and the brick picks'
// slices per brick, cube coordinates and clipping.

#include "TrackingJobFixture.h"

#include "HuxPickBrickCubeCrl.h"
#include "HuxPickBrickCubeCrlDia.h"
#include "HuxPickBrickCubeInl.h"
#include "HuxPickCubeCrl.h"
#include "HuxPickCubeCrlDia.h"
#include "HuxPickCubeInl.h"
#include "HuxPickCubeInlDia.h"
#include "HuxSliceImage.h"

#include "Streamer3DGridReader.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vtkFloatArray.h>
#include <vtkPointData.h>

using namespace Kalvor;

namespace {

// The loop condition tests the pointer and its scalars before it asks for the point count, so null
// poly data or a set without active scalars gives an empty list instead of a crash.
std::vector<double> scalars(vtkPolyData* p)
{
  std::vector<double> out;
  for (vtkIdType i = 0; p && p->GetPointData()->GetScalars() && i < p->GetNumberOfPoints(); ++i)
    out.push_back(p->GetPointData()->GetScalars()->GetTuple1(i));
  return out;
}

} // namespace

class PickClasses : public TrackingJobFixture {};

TEST_F(PickClasses, OutlinesFollowTheLinesAndTheDiagonalWalks)
{
  SeismicVolumeData v = namedSamplesVolume(100, 200, 1, 10, 60, 2, 5);
  const auto cube = storeCube(v, "cube", true);
  HuxPickCubeInl inl(cube, "");
  EXPECT_EQ(inl.sliceOutline(150)->GetNumberOfPoints(), 26); // crosslines 10, 12, ..., 60
  // The active scalar of each outline point is its crossline number, so index 1 holds 10 + 2 = 12.
  EXPECT_EQ(scalars(inl.sliceOutline(150))[1], 12.0);
  // Held in a variable because p below points into the outline and must not outlive it.
  const vtkSmartPointer<vtkPolyData> outline = inl.sliceOutline(150);
  const double* p = outline->GetPoint(0);
  // x grows by 25 per inline and y by 12.5 per crossline: inline 150 and crossline 10 give (4750,
  // 5125). z is the time of the first sample.
  EXPECT_DOUBLE_EQ(p[0], 25.0 * 150 + 1000.0);
  EXPECT_DOUBLE_EQ(p[1], 12.5 * 10 + 5000.0);
  EXPECT_DOUBLE_EQ(p[2], 100.0);

  SeismicVolumeData w = namedSamplesVolume(100, 200, 1, 48, 60, 1, 5);
  const auto unit = storeCube(w, "unit", true);
  HuxPickCubeCrlDia crlDia(unit, "");
  // The crossline diagonal steps to higher inlines and lower crosslines: 50, 49, 48 is three cells
  // before the volume's edge. Its scalars count the cells from 1 and are not crossline numbers.
  EXPECT_EQ(scalars(crlDia.diagonalOutline(100, 50)), (std::vector<double>{1, 2, 3}));
  HuxPickCubeInlDia inlDia(unit, "");
  EXPECT_EQ(inlDia.diagonalOutline(100, 61)->GetNumberOfPoints(), 0);  // crossline past the last
  EXPECT_EQ(inlDia.diagonalOutline(250, 55)->GetNumberOfPoints(), 1);  // inline past the last: first cell only
  // The inline diagonal raises both numbers, and here the inlines run out first: 195 to 200 is six
  // cells, ending at crossline 55 of 60.
  EXPECT_EQ(inlDia.diagonalOutline(195, 50)->GetNumberOfPoints(), 6);
}

TEST_F(PickClasses, TimeRangeNarrowsOnlyWhereAsked)
{
  const auto cube = storeCube(namedSamplesVolume(1, 3, 1, 1, 4, 1, 50), "cube", true); // 100 .. 296 ms by 4
  // Each range is start, end and step. It is clamped to the cube's 100 to 296 ms, and a step finer
  // than the 4 ms sampling is raised to 4, while a coarser one such as 8 is kept. A request that
  // covers the whole cube does not count as a window.
  const struct { double range[3]; double expect[3]; bool window; } cases[] = {
      {{0, 400, 2}, {100, 296, 4}, false},
      {{120, 400, 2}, {120, 296, 4}, true},
      {{0, 200, 8}, {100, 200, 8}, true},
  };
  for (const auto& c : cases) {
    HuxPickCubeInl pick(cube, "");
    pick.setTimeRange(c.range);
    for (int k = 0; k < 3; ++k)
      EXPECT_DOUBLE_EQ(pick.timeRange()[k], c.expect[k]);
    EXPECT_EQ(pick.timeWindow(), c.window);
  }
  // A pick without a cube must come back from tracking with no data rather than fail.
  HuxPickCube none(DBaseRef<DBaseObject>(), "Inline2");
  none.trackPickedSlice();
  EXPECT_FALSE(none.data());
}

TEST_F(PickClasses, SliceImagesRunTheirFirstAxisFastest)
{
  // The outputs start filled so that the checks show they were cleared, not merely left alone.
  std::vector<float> a{9.0f};
  unsigned nx = 7, ny = 7;
  sliceDataFromImage(nullptr, a, nx, ny);
  EXPECT_TRUE(a.empty());
  EXPECT_EQ(nx + ny, 0u);
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(3, 2, 1);
  auto values = vtkSmartPointer<vtkFloatArray>::New();
  // Two rows of three: the first axis counts 0, 1, 2 and the second adds 10.
  for (float f : {0.f, 1.f, 2.f, 10.f, 11.f, 12.f})
    values->InsertNextValue(f);
  image->GetPointData()->SetScalars(values);
  sliceDataFromImage(image, a, nx, ny);
  EXPECT_EQ(a, (std::vector<float>{0, 1, 2, 10, 11, 12}));
  EXPECT_EQ(nx, 3u);
  EXPECT_EQ(ny, 2u);

  // A crossline pick reads traces by inline, samples fastest.
  const auto cube = storeCube(namedSamplesVolume(1, 3, 1, 1, 4, 1, 5), "cube", true);
  HuxPickCubeCrl crl(cube, "");
  // 100 to 116 ms by 4 is five samples, and three inlines make 15 values. Index 5 + 3 skips the
  // first trace and lands on sample 3 of inline 2.
  crl.sliceData(a, nx, ny, 2, -1, 100, 116);
  ASSERT_EQ(a.size(), 15u);
  EXPECT_EQ(a[5 + 3], namedSample(2, 2, 3));
  const auto plain = storeCube(namedSamplesVolume(1, 3, 1, 1, 4, 1, 5), "plain", false);
  HuxPickCubeCrl noAccess(plain, "");
  // The vector and both sizes still hold the last slice here, so a cube without crossline access
  // must reset all three.
  noAccess.sliceData(a, nx, ny, 2, -1, 100, 116);
  EXPECT_TRUE(a.empty());
  EXPECT_EQ(nx + ny, 0u);
}

TEST_F(PickClasses, DoublePassesAndThePickedSlicesSpArray)
{
  const auto cube = storeCube(makeVolume(6, 14, 80, 0.0), "cube", true);
  HuxPickCubeInl pick(cube, "");
  pick.setSnapMode(3);
  HuxSlice slice(3, -1);
  pick.trackSlice(&slice);
  // Mode 3 is run as a pass in mode 1 and a pass in mode 2, and the pick must show mode 3 again
  // afterwards.
  EXPECT_EQ(pick.snapMode(), 3);
  std::set<int> modes;
  for (const HuxHorizon& h : slice.horizons())
    modes.insert(h.snapMode());
  EXPECT_EQ(modes, (std::set<int>{1, 2}));
  // Kept as a reference so that the pointer comparison below proves the displayed object was not
  // replaced by the second, undisplayed slice.
  const vtkSmartPointer<vtkPolyData> shown = pick.data();
  ASSERT_TRUE(shown);
  HuxSlice other(4, -1);
  pick.trackSliceNoDisplay(&other);
  EXPECT_EQ(pick.data(), shown);

  // The info text alone tells the pick which slice type and number to track.
  for (const char* info : {"Inline3", "Crossline5"}) {
    HuxPickCube picked(cube, info);
    picked.setSnapMode(2);
    picked.trackPickedSlice();
    ASSERT_TRUE(picked.data()) << info;
    vtkDataArray* sp = picked.data()->GetPointData()->GetArray("SP");
    ASSERT_TRUE(sp);
    EXPECT_EQ(sp->GetNumberOfTuples(), picked.data()->GetNumberOfPoints());
    EXPECT_GE(sp->GetRange()[0], 1.0);
  }
  // The combined mode leaves a picked slice without data, unlike the single mode above.
  HuxPickCube minMax(cube, "Inline3");
  minMax.setSnapMode(3);
  minMax.trackPickedSlice();
  EXPECT_FALSE(minMax.data());
}

TEST_F(PickClasses, BrickPicksTrackTheSlicesOfTheirBrickInCubeCoordinates)
{
  // 150 inlines from 1, bricks of 64 with border 2: core 60.
  const SeismicVolumeData v = makeVolume(150, 70, 60, 0.0);
  const auto bricks = storeBricks(v, "bricks", 64, 2);
  EXPECT_THROW(HuxPickBrickCubeInl(storeCube(v, "cube", false), ""), DBaseException);
  auto reader = bricks->get_brick_reader();
  const Info3DGrid grid = reader->info();
  // A brick tracks its 60 core lines plus the first line of the next brick, hence keys 0 to 60.
  // Step 7 gives 0, 7, ..., 56, nine slices. The third brick starts at inline 121 and has only 30
  // left. Diagonals over 61 by 61 lines number 61 + 61 - 1 = 121.
  const struct { int type; unsigned position[3]; int step; size_t slices; int lastKey; } cases[] = {
      {0, {0, 0, 0}, 1, 61, 60}, {0, {0, 0, 0}, 7, 9, 56}, {0, {0, 0, 2}, 1, 30, 29}, {3, {0, 0, 0}, 1, 121, 120}};
  for (const auto& c : cases) {
    const vec<unsigned int, 3> pos(c.position[0], c.position[1], c.position[2]);
    const Brick brick = reader->get_brick(BrickKey(0, reader->pos2id(pos)));
    std::unique_ptr<HuxPickBrickCube> pick;
    if (c.type == 0)
      pick = std::make_unique<HuxPickBrickCubeInl>(bricks, "");
    else
      pick = std::make_unique<HuxPickBrickCubeCrlDia>(bricks, "");
    pick->setSliceStep(c.step);
    pick->setBrickPosition(pos);
    pick->setSeismicBrick(&brick);
    pick->setGrid(&grid);
    pick->setSnapMode(2);
    HuxBrickTracking out;
    pick->trackAll(out);
    ASSERT_EQ(out.slices().size(), c.slices);
    EXPECT_EQ(out.slices().rbegin()->first, c.lastKey);
    // The last position index counts bricks along the inlines: brick 0 starts at inline 1 and
    // brick 2 at 121.
    const int I0 = 1 + int(c.position[2]) * 60;
    for (const auto& [k, slice] : out.slices())
      for (const HuxHorizon& h : slice->horizons()) {
        EXPECT_GE(h.size(), 2);
        for (const HuxPoint& p : h.points()) {
          EXPECT_GE(p.iline(), I0);
          // The next brick's first inline is allowed, but not past the volume: 61 for brick 0, and
          // 150 rather than 181 for brick 2.
          EXPECT_LE(p.iline(), std::min(I0 + 60, 150));
          EXPECT_LE(p.crossline(), 61);
          if (c.type == 0) {
            EXPECT_EQ(p.iline(), I0 + k);
          }
        }
      }
  }

  // Index fields (5, 2) of an inline slice with border 2: inline I0 + 5, crossline C0.
  HuxPickBrickCubeInl pick(bricks, "");
  pick.setGrid(&grid);
  pick.setBrickPosition(vec<unsigned int, 3>(1u, 1u, 0u));
  HuxSlice slice(5, -1);
  HuxHorizon h;
  h.append(HuxPoint(5, 2, 8.0));
  h.append(HuxPoint(5, 3, 8.0));
  h.append(HuxPoint(5, 64, 8.0)); // beyond the next brick's first crossline
  slice.horizons().append(h);
  pick.toCubeCoordinates(slice);
  // Only the crossline and the time have the border taken off; the slice number 5 is already
  // counted from the core's first inline, 1.
  EXPECT_EQ(slice.horizons()[0].points()[0].iline(), 6);
  EXPECT_EQ(slice.horizons()[0].points()[0].crossline(), 61);
  // Time 8 is two samples into the brick, which is the border, so the point sits on the first core
  // sample: 60 * 4 = 240 ms.
  EXPECT_DOUBLE_EQ(slice.horizons()[0].points()[0].time(), 8.0 + (60 - 2) * 4.0);
  pick.clipToBrick(slice);
  ASSERT_EQ(slice.horizons().size(), 1);
  // Index 64 became crossline 61 + 62 = 123, past the limit of 121, so that point alone is cut.
  EXPECT_EQ(slice.horizons()[0].size(), 2);
  // With one point left the horizon is too short to keep, and clipping drops it whole.
  slice.horizons()[0].points().removeLast();
  pick.clipToBrick(slice);
  EXPECT_TRUE(slice.horizons().isEmpty());
}
