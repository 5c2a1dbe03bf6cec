/*
 * Makes one map grid of reflector times per reflector of a synthetic truth and stores the grids in
 * a project folder. horizonGrid lays a regular grid over the cube's map extent and samples the
 * nearest trace at each node, leaving holes where no trace is close. storeHorizonGrids builds all
 * grids before it changes the project, so a truth that does not fit the cube throws with the
 * project untouched.
 */
#include "HostHorizonGrids.h"

#include "DBase.h"
#include "DBaseGenericVTKDataSet.h"
#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "EmptyDBaseCategoryGeneric.h"
#include "GenericDBaseCategoryGroup.h"
#include "SeismicCubeGeometry.h"
#include "SyntheticTruth.h"

#include <vtkFloatArray.h>
#include <vtkPointData.h>
#include <vtkStructuredPoints.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Kalvor {

namespace {

using Folder = GenericDBaseCategoryGroup<EmptyDBaseCategoryGeneric>;
using GridObject = DBaseGenericVTKDataSet<vtkStructuredPoints, DBaseGenericVTKDataSet<vtkImageData, DBaseVTKDataSet>>;

// An object of any other type is refused with an exception that names it.
const SeismicCubeGeometry& geometryOf(const DBaseRef<DBaseObject>& cube)
{
  if (cube.is_a(DBaseSeismicCube::staticTypeName()))
    return DBaseRef<DBaseSeismicCube>(cube)->geometry();
  if (cube.is_a(DBaseSeismicBrickCube::staticTypeName()))
    return DBaseRef<DBaseSeismicBrickCube>(cube)->geometry();
  throw std::invalid_argument(QStringLiteral("%1 is no seismic cube").arg(cube.name()).toStdString());
}

} // namespace

// The line counts must match because the truth's times are looked up by the cube's trace indices.
// The times are taken to hold one value per trace.
vtkSmartPointer<vtkStructuredPoints> horizonGrid(const SeismicCubeGeometry& g, const SyntheticTruth& truth,
                                                 std::size_t reflector)
{
  if (truth.nInlines != g.nInlines() || truth.nCrosslines != g.nCrosslines() || reflector >= truth.reflectors.size())
    throw std::invalid_argument("The truth does not fit the cube's grid");
  // The map extent of the cube's traces.
  double lo[2] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
  // Starting from inverted limits, the four corner traces set the extent. They are enough as long
  // as map position is linear in the line numbers.
  double hi[2] = {-lo[0], -lo[1]};
  for (int il : {g.inlineRange[0], g.inlineRange[1]})
    for (int xl : {g.crosslineRange[0], g.crosslineRange[1]}) {
      const double p[2] = {g.worldX(il, xl), g.worldY(il, xl)};
      for (int a = 0; a < 2; ++a) {
        lo[a] = std::min(lo[a], p[a]);
        hi[a] = std::max(hi[a], p[a]);
      }
    }
  // A survey along the map axes gets one node per trace; a turned one nodes
  // one shorter line step apart, each taking its nearest trace.
  const double inlineStep = std::hypot(g.transX[0], g.transY[0]) * std::abs(g.inlineRange[2]);
  // The vector per line number times the number step is the distance between neighbouring lines:
  // 12.5 per number and every second line give 25.
  const double crosslineStep = std::hypot(g.transX[1], g.transY[1]) * std::abs(g.crosslineRange[2]);
  double step[2];
  // Here inlines advance along x and crosslines along y; the next branch is the survey turned by
  // 90 degrees, so the steps swap. Any other angle uses the shorter step on both axes, such as
  // 12.5 for steps of 25 and 12.5.
  if (g.transX[1] == 0.0 && g.transY[0] == 0.0) {
    step[0] = inlineStep;
    step[1] = crosslineStep;
  } else if (g.transX[0] == 0.0 && g.transY[1] == 0.0) {
    step[0] = crosslineStep;
    step[1] = inlineStep;
  } else {
    step[0] = step[1] = std::min(inlineStep, crosslineStep);
  }
  // Keeps the divisions below valid when a line step is zero.
  step[0] = std::max(step[0], 1e-9);
  step[1] = std::max(step[1], 1e-9);
  // The small addend absorbs rounding, so an extent of 3.9999999 steps still counts as 4. Adding 1
  // counts the nodes at both ends, giving 5.
  const int nx = static_cast<int>(std::floor((hi[0] - lo[0]) / step[0] + 1e-6)) + 1;
  const int ny = static_cast<int>(std::floor((hi[1] - lo[1]) / step[1] + 1e-6)) + 1;
  // With equal, perpendicular line steps a node is at most 0.71 steps from its nearest trace, so
  // 0.75 keeps nodes within the survey and drops those further out.
  const double reach = 0.75 * std::max(step[0], step[1]);

  auto grid = vtkSmartPointer<vtkStructuredPoints>::New();
  grid->SetDimensions(nx, ny, 1);
  grid->SetOrigin(lo[0], lo[1], 0.0);
  grid->SetSpacing(step[0], step[1], 1.0);
  auto time = vtkSmartPointer<vtkFloatArray>::New();
  time->SetName("TIME");
  time->SetNumberOfValues(vtkIdType(nx) * ny);
  const std::vector<float>& times = truth.reflectors[reflector].times;
  const float hole = std::numeric_limits<float>::infinity();
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      const double x = lo[0] + i * step[0], y = lo[1] + j * step[1];
      const int il = g.inL(x, y, true), xl = g.crL(x, y, true);
      float t = hole;
      // Nodes off the cube (a rotated cube leaves corners of its extent empty) stay holes.
      if (g.hasInline(il) && g.hasCrossline(xl) && std::hypot(g.worldX(il, xl) - x, g.worldY(il, xl) - y) <= reach) {
        // Times lie inline by inline: with 100 crosslines, inline index 2 and crossline index 5
        // read entry 205. Non-finite times leave the node a hole.
        const float v = times[std::size_t(g.inlineIndex(il)) * std::size_t(g.nCrosslines()) + std::size_t(g.crosslineIndex(xl))];
        if (std::isfinite(v))
          t = v;
      }
      // x runs fastest, matching the point order of the VTK grid.
      time->SetValue(vtkIdType(j) * nx + i, t);
    }
  grid->GetPointData()->SetScalars(time);
  return grid;
}

QStringList storeHorizonGrids(const DBaseRef<DBaseObject>& cube, const SyntheticTruth& truth, const QString& folder)
{
  const SeismicCubeGeometry& g = geometryOf(cube);
  std::vector<vtkSmartPointer<vtkStructuredPoints>> grids;
  for (std::size_t k = 0; k < truth.reflectors.size(); ++k)
    grids.push_back(horizonGrid(g, truth, k));
  DBase& project = *cube->dbase();
  DBaseRef<DBaseObject> root = project.root();
  DBaseRef<DBaseObject> parent =
      root.child_exists(folder) ? root.child(folder) : root.create_child(dbase_typename<Folder>(), folder, QString(), false);
  QStringList paths;
  // Names count from 1, so reflector 0 becomes "Horizon 1". A child with that name is removed
  // first, so a repeated run replaces its grids, while higher numbers from an earlier, longer run
  // stay in the folder.
  for (std::size_t k = 0; k < grids.size(); ++k) {
    const QString name = QStringLiteral("Horizon %1").arg(k + 1);
    if (parent.child_exists(name))
      project.remove(parent.child(name));
    DBaseRef<DBaseObject> child = parent.create_child(dbase_typename<GridObject>(), name, QString(), false);
    DBaseRef<DBaseVTKDataSet>(child)->setVtkData(grids[k]);
    paths << child.path_as_string();
  }
  return paths;
}

} // namespace Kalvor
