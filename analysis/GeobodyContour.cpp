/*
 * Runs marching cubes over a cube one brick at a time and turns the collected triangles into poly
 * data. The caller makes a locator first, passes it to the contouring so that the bricks share one
 * point set, then passes the same locator and triangle list to the surface step. Inside the
 * contouring, each brick is read, given its place in the cube by fillBrick, and its samples are
 * handed over as floats. Brick positions run (time, crossline, inline) while the contoured cube's
 * axes run inline first, so the two orders are swapped in fillBrick.
 */
#include "GeobodyContour.h"

#include "DBaseSeismicBrickCube.h"
#include "MarchingCubes.h"
#include "Streamer3DGridReader.h"

#include <vtkCellArray.h>
#include <vtkCleanPolyData.h>
#include <vtkMergePoints.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataConnectivityFilter.h>
#include <vtkQuadricDecimation.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Kalvor {

namespace {

// The cube's geometry, read once for all bricks. The ranges are (first, last, step); tx and ty
// hold the inline factor, the crossline factor and the constant of the map coordinates.
struct CubeFrame {
  int inl[3], crl[3];
  double time[3], tx[3], ty[3];
  explicit CubeFrame(const DBaseSeismicBrickCube& c)
  {
    c.inlineRange(inl);
    c.crosslineRange(crl);
    c.timesliceRange(time);
    c.transX(tx);
    c.transY(ty);
  }
};

DBaseSeismicBrickCube& brickCube(const DBaseRef<DBaseObject>& ref)
{
  DBaseRef<DBaseSeismicBrickCube> cube(ref);
  return *cube.operator->();
}

// Bricks that share no samples (no overlap) leave the cells across each join
// to nobody: a brick is then contoured with one more sample along each axis,
// the first ones of its neighbours (undefined where a neighbour has none).
bool joinsNeighbours(const Info3DGrid& g) { return g.border == 0; }

float sampleOf(const Brick& brick, std::size_t k)
{
  // 8-bit samples keep their stored integer value; no scaling is applied, so the contour value
  // must be in those units.
  return brick.sampleType == Info3DGrid::SAMPLE_FLOAT ? brick.floats()[k] : static_cast<float>(brick.int8s()[k]);
}

// Builds a block of (brickSize + 1) cubed samples, time running fastest. For brickSize 4 the own
// brick fills indices 0 to 3 on each axis and the neighbours supply index 4.
std::vector<float> joinedSamples(Streamer3DGridReader& reader, const Info3DGrid& g, const vec<unsigned int, 3>& pos,
                                 const Brick& own)
{
  const unsigned int b = g.brickSize, e = b + 1;
  const vec<unsigned int, 3> counts = g.brickCount();
  // Starting from the undefined value means that a neighbour beyond the cube, or an undefined one,
  // can simply be skipped below.
  std::vector<float> out(static_cast<std::size_t>(e) * e * e, g.undefValue);
  // d = (time, crossline, inline) offsets of the neighbour, 0 or 1.
  for (unsigned int di = 0; di < 2; ++di)
    for (unsigned int dj = 0; dj < 2; ++dj)
      for (unsigned int dk = 0; dk < 2; ++dk) {
        const vec<unsigned int, 3> q(pos[0] + dk, pos[1] + dj, pos[2] + di);
        if (q[0] >= counts[0] || q[1] >= counts[1] || q[2] >= counts[2])
          continue;
        Brick neighbour;
        const Brick* from = &own;
        if (di || dj || dk) {
          const BrickKey key(0, reader.pos2id(q));
          if (reader.is_undef_brick(key))
            continue;
          neighbour = reader.get_brick(key);
          reader.evict_brick(key);
          from = &neighbour;
        }
        // The own brick whole, of a neighbour only its first layer.
        const unsigned int ni = di ? 1 : b, nj = dj ? 1 : b, nk = dk ? 1 : b;
        for (unsigned int i = 0; i < ni; ++i)
          for (unsigned int j = 0; j < nj; ++j)
            for (unsigned int k = 0; k < nk; ++k)
              out[(static_cast<std::size_t>(i + di * b) * e + (j + dj * b)) * e + (k + dk * b)] =
                  sampleOf(*from, (static_cast<std::size_t>(i) * b + j) * b + k);
      }
  return out;
}

// Sets everything of the contouring input except samples, which the caller must point at memory
// laid out with these strides.
void fillBrick(RotatedCube& r, const CubeFrame& f, const Info3DGrid& g, const vec<unsigned int, 3>& pos)
{
  const int core = static_cast<int>(g.core()), a = static_cast<int>(g.border);
  // The extra sample must match the block size that joinedSamples returns, since the strides are
  // derived from it.
  const int b = static_cast<int>(g.brickSize) + (joinsNeighbours(g) ? 1 : 0);
  // pos is (time, crossline, inline) brick indices.
  r.originInline = f.inl[0] + static_cast<int>(pos[2]) * core * f.inl[2];
  // The origin is the brick's first sample of its own, not the first stored one; the overlap lies
  // before it.
  r.originCrossline = f.crl[0] + static_cast<int>(pos[1]) * core * f.crl[2];
  r.inlineStep = f.inl[2];
  r.crosslineStep = f.crl[2];
  r.originTime = f.time[0] + pos[0] * core * f.time[2];
  r.timeStep = f.time[2];
  r.dims[0] = r.dims[1] = r.dims[2] = b;
  r.overlap = a;
  r.strides[0] = static_cast<std::size_t>(b) * b;
  r.strides[1] = static_cast<std::size_t>(b);
  r.strides[2] = 1;
  std::copy(f.tx, f.tx + 3, r.transX);
  std::copy(f.ty, f.ty + 3, r.transY);
  r.firstInline = f.inl[0];
  r.firstCrossline = f.crl[0];
  r.firstTime = f.time[0];
  const int axisOfPos[3] = {2, 1, 0}; // RotatedCube axis 0 is the inline, pos[2]
  for (int axis = 0; axis < 3; ++axis) {
    const int p = static_cast<int>(pos[axisOfPos[axis]]);
    // With core 60, overlap 2 and 64 samples a side, brick 1 starts at grid index 58. On an axis
    // of 100 samples only min(64, 100 - 58) = 42 of its points are inside the cube. Brick 0 starts
    // at -2.
    const long long start = static_cast<long long>(p) * core - a;
    r.firstIndex[axis] = start;
    r.validPoints[axis] = static_cast<int>(std::min<long long>(b, g.size[axisOfPos[axis]] - start));
  }
}

} // namespace

bool contourBrickCube(const DBaseRef<DBaseObject>& ref, float value, vtkMergePoints* locator,
                      std::vector<int>& triangles, double* volume, const GeobodyContourProgress& progress)
{
  DBaseSeismicBrickCube& cube = brickCube(ref);
  const CubeFrame frame(cube);
  std::shared_ptr<Streamer3DGridReader> reader = cube.get_brick_reader();
  if (!reader)
    throw std::invalid_argument("The brick file of " + ref.name().toStdString() + " cannot be read");
  const Info3DGrid& g = reader->info();
  if (g.brickSize <= 2 * g.border)
    throw std::invalid_argument("The bricks of " + ref.name().toStdString() + " (size " +
                                std::to_string(g.brickSize) + ", overlap " + std::to_string(g.border) +
                                ") leave no samples of their own");
  const vec<unsigned int, 3> counts = g.brickCount();
  const int nI = static_cast<int>(counts[2]), nJ = static_cast<int>(counts[1]), nK = static_cast<int>(counts[0]);
  if (volume)
    *volume = 0.0;

  // Bricks in contouring order; the next one is asked for while the current
  // one is contoured, so at most two are held.
  std::vector<BrickKey> order;
  // Time runs fastest and inline slowest; the progress call below relies on this to fire once for
  // each inline row.
  for (int i = 0; i < nI; ++i)
    for (int j = 0; j < nJ; ++j)
      for (int k = 0; k < nK; ++k)
        order.emplace_back(0, reader->pos2id(vec<unsigned int, 3>(k, j, i)));
  std::size_t next = 0;
  // Asks for the next defined brick and leaves next just after it. If brick 1 of 0, 1, 2 is
  // undefined, the first call asks for 0 and the second, made while 0 is handled, passes over 1
  // and asks for 2.
  auto prefetchNext = [&] {
    while (next < order.size() && reader->is_undef_brick(order[next]))
      ++next;
    if (next < order.size())
      reader->prefetch(order[next++]);
  };
  prefetchNext();
  double share = 0.0;
  for (std::size_t n = 0; n < order.size(); ++n) {
    const vec<unsigned int, 3> pos = reader->id2pos(order[n]);
    if (pos[1] == 0 && pos[0] == 0 && progress && !progress(static_cast<int>(pos[2]), nI)) {
      // Drop what was asked for ahead.
      for (std::size_t m = n; m < next; ++m) {
        reader->get_brick(order[m]);
        reader->evict_brick(order[m]);
      }
      // Triangles appended so far stay in the list, while the volume keeps the 0 set at the start.
      return false;
    }
    if (reader->is_undef_brick(order[n]))
      continue;
    // Comes before the current brick is fetched, so that the next one can load during the
    // contouring.
    prefetchNext();
    const Brick brick = reader->get_brick(order[n]);
    reader->evict_brick(order[n]);
    if (joinsNeighbours(g)) {
      const std::vector<float> samples = joinedSamples(*reader, g, pos, brick);
      RotatedCube r;
      fillBrick(r, frame, g, pos);
      r.samples = samples.data();
      marchingCubes(r, value, locator, triangles, volume ? &share : nullptr);
      continue;
    }
    if (brick.sampleType != Info3DGrid::SAMPLE_FLOAT) {
      // The samples must be floats, so an 8-bit brick is widened into a buffer that lives until
      // the contouring returns.
      std::vector<float> samples(g.brickSamples());
      for (std::size_t s = 0; s < samples.size(); ++s)
        samples[s] = static_cast<float>(brick.int8s()[s]);
      RotatedCube r;
      fillBrick(r, frame, g, pos);
      r.samples = samples.data();
      marchingCubes(r, value, locator, triangles, volume ? &share : nullptr);
      continue;
    }
    RotatedCube r;
    fillBrick(r, frame, g, pos);
    // Float bricks are used in place; brick has to stay alive during the call.
    r.samples = brick.floats();
    marchingCubes(r, value, locator, triangles, volume ? &share : nullptr);
  }
  if (volume) {
    // Distance on the map between neighbouring inlines: step 2 with factors 3 and 4 gives hypot(6,
    // 8) = 10. The volume's sign, which depends on the surface's orientation, is dropped below.
    const double dIl = std::hypot(frame.inl[2] * frame.tx[0], frame.inl[2] * frame.ty[0]);
    const double dXl = std::hypot(frame.crl[2] * frame.tx[1], frame.crl[2] * frame.ty[1]);
    *volume = std::fabs(share) * dIl * dXl * frame.time[2];
  }
  return true;
}

vtkSmartPointer<vtkMergePoints> geobodyContourLocator(const DBaseRef<DBaseObject>& ref)
{
  const CubeFrame f(brickCube(ref));
  // The x and y bounds start inverted so that the first corner replaces them; the time ends are
  // ordered in case the range runs downwards.
  double bounds[6] = {1e300, -1e300, 1e300, -1e300, std::min(f.time[0], f.time[1]), std::max(f.time[0], f.time[1])};
  for (int il : {f.inl[0], f.inl[1]})
    for (int xl : {f.crl[0], f.crl[1]}) {
      // The map is affine, so the extremes of x and y lie at the four corners.
      const double x = f.tx[0] * il + f.tx[1] * xl + f.tx[2], y = f.ty[0] * il + f.ty[1] * xl + f.ty[2];
      bounds[0] = std::min(bounds[0], x);
      bounds[1] = std::max(bounds[1], x);
      bounds[2] = std::min(bounds[2], y);
      bounds[3] = std::max(bounds[3], y);
    }
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  auto locator = vtkSmartPointer<vtkMergePoints>::New();
  // Has to happen before the first insertion. vtkMergePoints joins only points with identical
  // coordinates, so bricks share a point when both give the same floats.
  locator->InitPointInsertion(points, bounds);
  return locator;
}

vtkSmartPointer<vtkPolyData> geobodyContourSurface(vtkMergePoints* locator, const std::vector<int>& triangles,
                                                   const GeobodyContourOptions& options)
{
  auto poly = vtkSmartPointer<vtkPolyData>::New();
  poly->SetPoints(locator->GetPoints());
  auto cells = vtkSmartPointer<vtkCellArray>::New();
  cells->AllocateEstimate(static_cast<vtkIdType>(triangles.size() / 3), 3);
  // An incomplete triple at the end is ignored: 7 ids make 2 triangles.
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const vtkIdType ids[3] = {triangles[t], triangles[t + 1], triangles[t + 2]};
    cells->InsertNextCell(3, ids);
  }
  poly->SetPolys(cells);
  vtkSmartPointer<vtkPolyData> result = poly;
  if (options.connectivity) {
    auto connectivity = vtkSmartPointer<vtkPolyDataConnectivityFilter>::New();
    connectivity->SetInputData(result);
    connectivity->SetExtractionModeToClosestPointRegion();
    connectivity->SetClosestPoint(const_cast<double*>(options.closestPoint));
    connectivity->Update();
    result = connectivity->GetOutput();
  }
  // Runs after the connectivity filter because that one can leave points no triangle uses;
  // cleaning drops them.
  auto clean = vtkSmartPointer<vtkCleanPolyData>::New();
  clean->SetInputData(result);
  clean->Update();
  result = clean->GetOutput();
  // An empty surface, as when the value is never crossed, skips the decimation.
  if (options.decimate && result->GetNumberOfPolys() > 0) {
    auto decimate = vtkSmartPointer<vtkQuadricDecimation>::New();
    decimate->SetInputData(result);
    decimate->Update();
    result = decimate->GetOutput();
  }
  return result;
}

} // namespace Kalvor
