/*
 * Reworks a dataset one surface at a time: load, grid through the host if an option asks for it,
 * snap if asked, save under the output name. Gridding comes before snapping, so the snap works on
 * the points that come back from the grid. All surfaces go through one transaction, and an
 * exception from any step leaves it uncommitted.
 */
#include "HuxSurfacePostProcess.h"

#include "DBaseSeismicBrickCube.h"
#include "GridData.h"
#include "HuxDatasetType.h"
#include "HuxHostCommands.h"
#include "HuxJobOutput.h"
#include "HuxScopedDatabase.h"
#include "HuxSurface.h"
#include "HuxSurfaceSnap.h"

#include <stdexcept>

namespace Kalvor {

namespace {

void grid(HuxSurface& surface, int mode, const HuxSeismicObject& cube, double angle)
{
  GridData raster(surface.toStructuredPoints(cube));
  raster.setRotationAngleDegrees(angle);
  vtkSmartPointer<vtkStructuredPoints> gridded = hostGridDataSet(mode, raster.getVtkStructuredPoints());
  if (!gridded)
    throw std::runtime_error(
        QStringLiteral("The host could not grid the surface %1").arg(QString::fromStdString(surface.name())).toStdString());
  surface.fromGrid(gridded, cube);
}

} // namespace

int HuxSurfacePostProcess::griddingMode(const HuxSurfacePostProcessOptions& options)
{
  // Tested first: with both flags set the next test would match too and return 1, losing the
  // interpolation.
  if (options.extrapolate && options.interpolate)
    return 2;
  if (options.extrapolate)
    return 1;
  return options.interpolate ? 0 : -1;
}

int HuxSurfacePostProcess::run(const DBaseRef<DBaseObject>& seismic, const QString& dataset,
                                const DBaseRef<DBaseObject>& backsnapSeismic,
                                const HuxSurfacePostProcessOptions& options, const Progress& progress)
{
  const double angle = DBaseRef<DBaseSeismicBrickCube>(seismic)->calculateAngle();
  const HuxSeismicObject cube(seismic);
  HuxScopedDatabase database(seismic);
  if (!database.open(false))
    throw std::runtime_error("The module database of the seismic object cannot be opened");
  const QString out = outputName(dataset);
  // The name check and the listing of surfaces come before the transaction, so a refused name or
  // an empty source ends the run before any table is created.
  huxRequireOutputName(database, out, SurfaceDataset, {dataset});
  const QStringList names = database.distinctSliceIds(dataset, SurfaceDataset);
  const int n = names.size();
  // An empty output would replace the earlier one: nothing is written.
  if (n == 0)
    return 0;
  // One transaction: a run that stops leaves the earlier output as it was.
  HuxTransaction transaction(database);
  database.createSurfaceTable(out);
  database.setParameters(out, database.parameters(dataset));
  const int mode = griddingMode(options);
  int written = 0;
  for (int i = 0; i < n; ++i) {
    // With three surfaces the calls are (0, 3), (1, 3) and (2, 3). A stop at i = 2 leaves surfaces
    // 0 and 1 written, and they are committed below.
    if (!progress(i, n))
      break;
    HuxSurface surface = database.loadSurface(dataset, names[i]);
    // Mode 0 is a real mode, interpolation only, so the test must let zero through.
    if (mode >= 0)
      grid(surface, mode, cube, angle);
    if (options.backsnap)
      snapSurfaceToExtrema(surface, backsnapSeismic, options.maxShift);
    database.saveSurface(out, surface, nullptr, false, -1);
    ++written;
  }
  progress(n, n);
  if (written > 0) // cancelled before the first surface: the transaction is rolled back
    transaction.commit();
  return written;
}

} // namespace Kalvor
