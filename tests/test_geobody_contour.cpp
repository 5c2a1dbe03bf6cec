// The geobody contour brick by brick and its smoothing: the enclosed volume
// of a sphere on a rotated survey with unequal line spacings, a surface
// closed across brick borders, the nearest piece, decimation, empty results
// and refusals.

#include "EmptyDBaseCategoryGeneric.h"
#include "GenericDBaseCategoryGroup.h"
#include "GeobodyContour.h"
#include "GeobodySmoothing.h"
#include "ProjectFixture.h"
#include "SurfaceCubes.h"

#include <vtkFeatureEdges.h>
#include <vtkMassProperties.h>
#include <vtkMergePoints.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <QFile>

#include <cmath>
#include <limits>

using namespace Kalvor;

namespace {

constexpr double kPi = 3.14159265358979323846;
const double kAngle = 30.0 * kPi / 180.0;

struct Ball {
  double centre[3]; // world x, y, time
  double radius;
};

// A survey rotated by 30 degrees, inlines 12.5 m apart (inline step 2),
// crosslines 10 m apart, 4 ms samples; each sample holds its distance to the
// nearest ball centre less that ball's radius plus 100, so the contour at 100
// is the balls' surface.
SeismicVolumeData ballsVolume(const std::vector<Ball>& balls, int ni, int nj, int nk)
{
  SeismicVolumeData v;
  v.inlineRange[0] = 301;
  v.inlineRange[2] = 2;
  v.inlineRange[1] = 301 + 2 * (ni - 1);
  v.crosslineRange[0] = 40;
  v.crosslineRange[2] = 1;
  v.crosslineRange[1] = 40 + nj - 1;
  v.firstSample = 200.0;
  v.sampleInterval = 4.0;
  v.nSamples = nk;
  v.transX[0] = 6.25 * std::cos(kAngle);
  v.transX[1] = -10.0 * std::sin(kAngle);
  v.transX[2] = 1000.0;
  v.transY[0] = 6.25 * std::sin(kAngle);
  v.transY[1] = 10.0 * std::cos(kAngle);
  v.transY[2] = 3000.0;
  for (int i = 0; i < ni; ++i)
    for (int j = 0; j < nj; ++j)
      for (int k = 0; k < nk; ++k) {
        const double il = v.inlineRange[0] + i * 2.0, xl = v.crosslineRange[0] + j;
        const double p[3] = {v.transX[0] * il + v.transX[1] * xl + v.transX[2],
                             v.transY[0] * il + v.transY[1] * xl + v.transY[2], v.firstSample + k * 4.0};
        double best = std::numeric_limits<double>::max();
        for (const Ball& b : balls)
          best = std::min(best, std::hypot(std::hypot(p[0] - b.centre[0], p[1] - b.centre[1]), p[2] - b.centre[2]) -
                                    b.radius);
        v.samples.push_back(float(best + 100.0));
      }
  v.live.assign(std::size_t(ni) * nj, 1);
  return v;
}

// The world position of (inline index, crossline index, sample index).
Ball ballAt(const SeismicVolumeData& v, double i, double j, double k, double radius)
{
  const double il = v.inlineRange[0] + i * v.inlineRange[2], xl = v.crosslineRange[0] + j;
  return Ball{{v.transX[0] * il + v.transX[1] * xl + v.transX[2], v.transY[0] * il + v.transY[1] * xl + v.transY[2],
               v.firstSample + k * v.sampleInterval},
              radius};
}

struct Contour {
  bool complete = false;
  double volume = -1.0;
  vtkSmartPointer<vtkMergePoints> locator;
  std::vector<int> triangles;
};

Contour contour(const DBaseRef<DBaseObject>& cube, float value, bool volume = true)
{
  Contour c;
  c.locator = geobodyContourLocator(cube);
  c.complete = contourBrickCube(cube, value, c.locator, c.triangles, volume ? &c.volume : nullptr);
  return c;
}

vtkIdType openEdges(vtkPolyData* surface)
{
  auto edges = vtkSmartPointer<vtkFeatureEdges>::New();
  edges->SetInputData(surface);
  edges->BoundaryEdgesOn();
  edges->NonManifoldEdgesOn();
  edges->FeatureEdgesOff();
  edges->ManifoldEdgesOff();
  edges->Update();
  return edges->GetOutput()->GetNumberOfCells();
}

class GeobodyContour : public ProjectFixture {
protected:
  DBaseRef<DBaseObject> store(const SeismicVolumeData& v, const QString& name, unsigned int brickSize = 12)
  {
    return brickCubeFromVolume(project().root(), name, v, brickSize);
  }
};

TEST_F(GeobodyContour, SphereVolumeOnARotatedSurveyWithinTwoPercent)
{
  // Radius 150: 12 inline, 15 crossline and 37.5 sample steps, over several bricks.
  const int ni = 30, nj = 36, nk = 84;
  SeismicVolumeData probe = ballsVolume({}, ni, nj, nk);
  const Ball ball = ballAt(probe, 14.6, 17.3, 41.2, 150.0);
  const DBaseRef<DBaseObject> cube = store(ballsVolume({ball}, ni, nj, nk), "balls");
  const Contour c = contour(cube, 100.0f);
  ASSERT_TRUE(c.complete);
  const double expected = 4.0 / 3.0 * kPi * std::pow(150.0, 3);
  EXPECT_NEAR(c.volume, expected, 0.02 * expected);

  // The points of neighbouring bricks merged: the surface is closed, and its
  // own enclosed volume agrees.
  const vtkSmartPointer<vtkPolyData> raw = geobodyContourSurface(c.locator, c.triangles, {false, {}, false});
  EXPECT_EQ(openEdges(raw), 0);
  auto mass = vtkSmartPointer<vtkMassProperties>::New();
  mass->SetInputData(raw);
  mass->Update();
  EXPECT_NEAR(mass->GetVolume(), c.volume, 1e-6 * c.volume);
  // Points lie on the ball in world coordinates.
  double worst = 0.0;
  for (vtkIdType p = 0; p < raw->GetNumberOfPoints(); ++p) {
    double x[3];
    raw->GetPoint(p, x);
    worst = std::max(worst, std::fabs(std::hypot(std::hypot(x[0] - ball.centre[0], x[1] - ball.centre[1]),
                                                 x[2] - ball.centre[2]) -
                                      150.0));
  }
  EXPECT_LT(worst, 2.0);
}

// A plane across every brick join, on bricks with and without a shared
// border: each plane is one rectangle of whole cells, its area the product
// of its sides and its open edges its perimeter's cell sides. The plane of
// constant inline crosses the crossline and time joins, the plane of
// constant time the inline and crossline joins.
TEST_F(GeobodyContour, PlanesAcrossBrickJoinsWhateverTheBorder)
{
  const int ni = 20, nj = 19, nk = 30;
  // Inlines 12.5 m apart, crosslines 10 m, samples 4 ms (ballsVolume's survey).
  const double dIl = 12.5, dXl = 10.0, dT = 4.0;
  const struct {
    const char* name;
    int axis; // 0 inline index, 2 sample index: the value
    double level;
    double area;
    vtkIdType open;
  } planes[] = {
      {"inline", 0, 9.5, (nj - 1) * dXl * (nk - 1) * dT, 2 * ((nj - 1) + (nk - 1))},
      {"time", 2, 16.5, (ni - 1) * dIl * (nj - 1) * dXl, 2 * ((ni - 1) + (nj - 1))},
  };
  for (const unsigned int border : {0u, 1u})
    for (const auto& plane : planes) {
      SCOPED_TRACE(testing::Message() << plane.name << " border " << border);
      SeismicVolumeData v = ballsVolume({}, ni, nj, nk);
      std::size_t n = 0;
      for (int i = 0; i < ni; ++i)
        for (int j = 0; j < nj; ++j)
          for (int k = 0; k < nk; ++k)
            v.samples[n++] = float(plane.axis == 0 ? i : k);
      const DBaseRef<DBaseObject> cube = brickCubeFromVolume(
          project().root(), QStringLiteral("%1%2").arg(QLatin1String(plane.name)).arg(border), v, 8, border);
      const Contour c = contour(cube, float(plane.level), false);
      ASSERT_TRUE(c.complete);
      const vtkSmartPointer<vtkPolyData> raw = geobodyContourSurface(c.locator, c.triangles, {false, {}, false});
      auto mass = vtkSmartPointer<vtkMassProperties>::New();
      mass->SetInputData(raw);
      mass->Update();
      // Points are stored as floats.
      EXPECT_NEAR(mass->GetSurfaceArea(), plane.area, 1e-5 * plane.area);
      EXPECT_EQ(openEdges(raw), plane.open);
      // Two triangles per cell of the rectangle.
      EXPECT_EQ(raw->GetNumberOfPolys(), 2 * plane.area / (plane.axis == 0 ? dXl * dT : dIl * dXl));
    }
}

TEST_F(GeobodyContour, NearestPieceDecimationAndSmoothing)
{
  const int ni = 24, nj = 30, nk = 40;
  SeismicVolumeData probe = ballsVolume({}, ni, nj, nk);
  const Ball a = ballAt(probe, 6.0, 7.0, 12.0, 45.0), b = ballAt(probe, 17.0, 22.0, 28.0, 45.0);
  const DBaseRef<DBaseObject> cube = store(ballsVolume({a, b}, ni, nj, nk), "two");
  const Contour c = contour(cube, 100.0f);
  const vtkSmartPointer<vtkPolyData> both = geobodyContourSurface(c.locator, c.triangles, {false, {}, false});

  GeobodyContourOptions nearest;
  nearest.connectivity = true;
  nearest.decimate = false;
  std::copy(b.centre, b.centre + 3, nearest.closestPoint);
  const vtkSmartPointer<vtkPolyData> one = geobodyContourSurface(c.locator, c.triangles, nearest);
  ASSERT_GT(one->GetNumberOfPolys(), 0);
  EXPECT_LT(one->GetNumberOfPolys(), both->GetNumberOfPolys() * 3 / 4);
  double centre[3] = {0, 0, 0};
  for (vtkIdType p = 0; p < one->GetNumberOfPoints(); ++p)
    for (int d = 0; d < 3; ++d)
      centre[d] += one->GetPoint(p)[d] / double(one->GetNumberOfPoints());
  EXPECT_LT(std::hypot(std::hypot(centre[0] - b.centre[0], centre[1] - b.centre[1]), centre[2] - b.centre[2]), 5.0);

  const vtkSmartPointer<vtkPolyData> decimated = geobodyContourSurface(c.locator, c.triangles, {});
  EXPECT_GT(decimated->GetNumberOfPolys(), 0);
  EXPECT_LT(decimated->GetNumberOfPolys(), both->GetNumberOfPolys());

  // Relaxation 0 leaves every point; a positive one moves them.
  const vtkSmartPointer<vtkPolyData> still = smoothGeobody(both, 0.0, 200);
  const vtkSmartPointer<vtkPolyData> moved = smoothGeobody(both, 0.1, 40);
  ASSERT_EQ(still->GetNumberOfPoints(), both->GetNumberOfPoints());
  double stillShift = 0.0, movedShift = 0.0;
  for (vtkIdType p = 0; p < both->GetNumberOfPoints(); ++p) {
    double x[3], y[3], z[3];
    both->GetPoint(p, x);
    still->GetPoint(p, y);
    moved->GetPoint(p, z);
    stillShift = std::max(stillShift, std::hypot(std::hypot(x[0] - y[0], x[1] - y[1]), x[2] - y[2]));
    movedShift = std::max(movedShift, std::hypot(std::hypot(x[0] - z[0], x[1] - z[1]), x[2] - z[2]));
  }
  EXPECT_EQ(stillShift, 0.0);
  EXPECT_GT(movedShift, 0.1);
}

TEST_F(GeobodyContour, EmptyResults)
{
  const int ni = 10, nj = 10, nk = 20;
  SeismicVolumeData probe = ballsVolume({}, ni, nj, nk);
  const DBaseRef<DBaseObject> cube = store(ballsVolume({ballAt(probe, 5, 5, 10, 20.0)}, ni, nj, nk), "ball");
  // A value no sample crosses.
  Contour c = contour(cube, -5.0f);
  EXPECT_TRUE(c.complete);
  EXPECT_TRUE(c.triangles.empty());
  EXPECT_EQ(c.volume, 0.0);
  EXPECT_EQ(geobodyContourSurface(c.locator, c.triangles, {})->GetNumberOfPolys(), 0);

  // A cube of undefined bricks only.
  DBaseRef<DBaseSeismicBrickCube> empty =
      DBaseSeismicBrickCube::create(project().root(), "empty", SeismicCubeGeometry::fromVolume(probe), "empty");
  CreateInputParams params;
  params.filename = empty->kvfPath().toStdString();
  params.size = vec<unsigned int, 3>(unsigned(nk), unsigned(nj), unsigned(ni));
  params.brickSize = 8;
  params.border = 1;
  Streamer3DGridWriter writer;
  writer.create(params);
  writer.close();
  c = contour(empty, 1.0f);
  EXPECT_TRUE(c.complete);
  EXPECT_TRUE(c.triangles.empty());
  EXPECT_EQ(c.volume, 0.0);
}

TEST_F(GeobodyContour, CancelAndRefusals)
{
  const int ni = 30, nj = 10, nk = 10;
  SeismicVolumeData v = ballsVolume({}, ni, nj, nk);
  const DBaseRef<DBaseObject> cube = store(ballsVolume({ballAt(v, 15, 5, 5, 30.0)}, ni, nj, nk), "ball");
  std::vector<int> rows;
  auto locator = geobodyContourLocator(cube);
  std::vector<int> triangles;
  EXPECT_FALSE(contourBrickCube(cube, 100.0f, locator, triangles, nullptr, [&rows](int row, int count) {
    rows.push_back(row);
    EXPECT_EQ(count, 3);
    return row < 1;
  }));
  EXPECT_EQ(rows, (std::vector<int>{0, 1}));

  // Another kind of object, and a cube whose file is gone.
  const DBaseRef<DBaseObject> folder = project().root().create_child(
      GenericDBaseCategoryGroup<EmptyDBaseCategoryGeneric>::staticTypeName(), "folder");
  EXPECT_THROW(contour(folder, 1.0f), std::exception);
  QFile::remove(DBaseRef<DBaseSeismicBrickCube>(cube)->kvfPath());
  EXPECT_THROW(contour(cube, 1.0f), std::invalid_argument);
}

} // namespace
