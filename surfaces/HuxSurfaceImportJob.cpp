/*
 * Turns the children of a project folder into surfaces of one dataset, in a worker thread.
 * importAll checks the inputs, opens the database and a transaction, and calls importChild for the
 * children. importChild gathers samples through accept, derives the line deltas and hands the
 * surface to store, which writes through m_database. That pointer is set only while importAll
 * runs, so importChild depends on being called from there. The transaction is committed when at
 * least one surface was stored and rolled back when none was.
 */
#include "HuxSurfaceImportJob.h"

#include "DBase.h"
#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "DBaseVTKDataSet.h"
#include "EmptyDBaseCategoryGeneric.h"
#include "GenericDBaseCategoryGroup.h"
#include "HuxDatasetType.h"
#include "HuxJobOutput.h"
#include "HuxScopedDatabase.h"
#include "HuxSurface.h"
#include "HuxSurfaceTrackingInputs.h"
#include "JobProgressEventType.h"
#include "LocalOrigo.h"
#include "Projects.h"
#include "HuxReferenceText.h"

#include <boost/bind/bind.hpp>
#include <boost/function.hpp>

#include <vtkDataArray.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkStructuredPoints.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <stdexcept>

namespace Kalvor {

namespace {

using Folder = GenericDBaseCategoryGroup<EmptyDBaseCategoryGeneric>;

// A reference names a project and a path inside it, the text the input page composes. An unknown
// project gives a null reference.
DBaseRef<DBaseObject> resolve(const QString& text)
{
  const ProjectHolder holder = Projects::project(projectFromReference(text));
  if (!holder.isValid())
    return DBaseRef<DBaseObject>();
  return holder.project().get_ref(objectPathFromReference(text));
}

SeismicCubeGeometry geometryOf(const DBaseRef<DBaseObject>& seismic)
{
  if (DBaseSeismicCube* cube = dynamic_cast<DBaseSeismicCube*>(seismic.get()))
    return cube->geometry();
  return DBaseRef<DBaseSeismicBrickCube>(seismic)->geometry();
}

// The samples kept, on the cube's lattice, and the lines they use.
struct Collected {
  // Ordered and free of duplicates, so lineDelta can take the gaps between neighbours and finds
  // them positive.
  std::set<int> inlines, crosslines;
  // Inline first, then crossline. Point sets leave both at 0; grids fill them from their spacing.
  int initialDelta[2] = {0, 0};
};

// Drops a sample outside the cube, the range ends themselves being inside, and moves the rest down
// to the cube's lattice. With inlines 100 to 200 in steps of 4, inline 107 becomes 100 + (7 / 4) *
// 4 = 104. The range test has to come first: it keeps the differences at 0 or more, where integer
// division rounds down.
void accept(HuxSurface& surface, Collected& c, const SeismicCubeGeometry& g, int il, int xl, double time)
{
  const int* ir = g.inlineRange;
  const int* xr = g.crosslineRange;
  const double* tr = g.timesliceRange;
  if (il < ir[0] || il > ir[1] || xl < xr[0] || xl > xr[1] || time < tr[0] || time > tr[1])
    return;
  il = ir[0] + ((il - ir[0]) / ir[2]) * ir[2];
  xl = xr[0] + ((xl - xr[0]) / xr[2]) * xr[2];
  surface.addPoint(HuxPoint(il, xl, time));
  c.inlines.insert(il);
  c.crosslines.insert(xl);
}

// The largest delta whose lattice holds every line used: the greatest common
// divisor of the gaps. A larger one (the first gap alone, or one from the
// grid's spacing) would merge or drop the nodes between its lattice lines.
int lineDelta(const std::set<int>& lines, int initial)
{
  if (lines.size() < 2)
    return initial;
  int delta = 0;
  for (auto it = std::next(lines.begin()); it != lines.end(); ++it)
    delta = std::gcd(delta, *it - *std::prev(it));
  return delta;
}

// The spacing of a grid in cube lines, on the cube's lattice: used only where
// the grid's nodes leave fewer than two lines.
int spacingDelta(double spacing, double lineLength, int step)
{
  // Keeps the division below from meeting a step of 0.
  step = std::max(1, step);
  // Written as a negation so that a NaN length is caught along with zero and negative ones.
  if (!(lineLength > 0.0))
    return step;
  const int lines = int(std::lround(std::fabs(spacing) / lineLength));
  return std::max(step, (lines / step) * step);
}

// Zero stands for unusable text: no number, a number too large for int, or one below 1.
int positiveInt(const QString& text)
{
  bool ok = false;
  const int value = text.toInt(&ok);
  return ok && value > 0 ? value : 0;
}

} // namespace

HuxSurfaceImportJob::HuxSurfaceImportJob(JobWizard* wizard, QObject* parent) : JobWorker(wizard, parent), m_wizard(wizard)
{
}

HuxSurfaceImportJob::~HuxSurfaceImportJob() = default;

void HuxSurfaceImportJob::run()
{
  runReportingErrors([this] { importAll(); });
}

void HuxSurfaceImportJob::importAll()
{
  // Checked before the database is opened, so a bad entry changes nothing.
  if (inputs.userGridding && (positiveInt(inputs.deltaInline) < 1 || positiveInt(inputs.deltaCrossline) < 1)) {
    updateRunningInfo(QStringLiteral("Delta Inline and Delta Crossline must be whole numbers of at least 1"));
    return;
  }
  // The dialog uses the same job object for repeated runs, so the deltas of the last run must not
  // enter this one's divisors.
  m_datasetDelta[0] = m_datasetDelta[1] = 0;
  const DBaseRef<DBaseObject> folder = resolve(inputs.interpretation);
  if (!folder.is_a(Folder::staticTypeName())) {
    updateRunningInfo(QStringLiteral("%1 is not a folder of interpretation data").arg(inputs.interpretation));
    return;
  }
  HuxScopedDatabase database(inputs.seismic);
  if (!database.open(false))
    throw std::runtime_error("The module database of the seismic object cannot be opened");
  if (const QString clash = huxOutputNameClash(database, inputs.output, SurfaceDataset); !clash.isEmpty()) {
    updateRunningInfo(clash + QStringLiteral(" No surface is imported."));
    return;
  }
  // The earlier dataset stays until every surface is stored.
  HuxTransaction transaction(database);
  // Created inside the transaction, so the rollback below can undo it when no surface was stored.
  database.createSurfaceTable(inputs.output);
  m_database = &database;
  // database is a local, so m_database must not outlive this call. The destructor clears the
  // pointer on each way out, exceptions included, and runs before the transaction and the database
  // are destroyed.
  struct Release {
    HuxDatabase*& held;
    ~Release() { held = nullptr; }
  } release{m_database};
  boost::function<bool(DBaseRef<DBaseObject>)> import =
      boost::bind(&HuxSurfaceImportJob::importChild, this, boost::placeholders::_1, inputs.seismic);
  int stored = 0;
  folder.for_each_child([&](DBaseRef<DBaseObject> child) {
    // A child of another kind is reported; the others still go in.
    try {
      // Only a DBaseException is confined to its child; another exception leaves the loop and
      // skips the commit.
      const bool done = import(child);
      stored += done ? 1 : 0;
      return done;
    } catch (const DBaseException& error) {
      updateRunningInfo(QStringLiteral("%1: %2").arg(child.path_as_string(), QString::fromUtf8(error.what())));
      return false;
    }
  });
  if (stored == 0) {
    transaction.rollback();
    updateRunningInfo(noSurfaceStoredMessage(
        database, inputs.output,
        QStringLiteral("No surface was imported: %1 holds no point set or grid with VTK data.").arg(inputs.interpretation)));
    return;
  }
  transaction.commit();
}

bool HuxSurfaceImportJob::importChild(DBaseRef<DBaseObject> child, DBaseRef<DBaseObject> seismic)
{
  vtkSmartPointer<vtkDataSet> data = DBaseRef<DBaseVTKDataSet>(child)->getVtkData();
  if (!data) {
    updateRunningInfo(QStringLiteral("VTK data is not available"));
    return false;
  }
  HuxSurface surface;
  surface.setName(child.path_as_string().toUtf8().toStdString());
  const SeismicCubeGeometry g = geometryOf(seismic);
  updateRunningInfo(child.path_as_string());

  Collected c;
  if (vtkPolyData* poly = vtkPolyData::SafeDownCast(data)) {
    // Points are stored relative to a local origin, which has to be added back before the cube's
    // geometry can turn x and y into lines. The z value is taken as the time.
    double origin[3] = {0.0, 0.0, 0.0};
    getLocalOrigo(poly, origin);
    const vtkIdType n = poly->GetNumberOfPoints();
    for (vtkIdType i = 0; i < n; ++i) {
      updateRunningProgress(int(100 * (i + 1) / n), JobProgressInStep);
      double p[3];
      poly->GetPoint(i, p);
      const double x = p[0] + origin[0], y = p[1] + origin[1], z = p[2] + origin[2];
      accept(surface, c, g, g.inL(x, y, false), g.crL(x, y, false), z);
    }
  } else if (vtkStructuredPoints* grid = vtkStructuredPoints::SafeDownCast(data)) {
    int dims[3];
    double spacing[3], origin[3];
    grid->GetDimensions(dims);
    grid->GetSpacing(spacing);
    grid->GetOrigin(origin);
    // The grid's x spacing is measured against the cube's inline vector and its y spacing against
    // the crossline vector.
    c.initialDelta[0] = spacingDelta(spacing[0], std::hypot(g.transX[0], g.transX[1]), g.inlineRange[2]);
    c.initialDelta[1] = spacingDelta(spacing[1], std::hypot(g.transY[0], g.transY[1]), g.crosslineRange[2]);
    vtkDataArray* scalars = grid->GetPointData()->GetScalars();
    for (int i = 0; i < dims[0]; ++i) {
      for (int j = 0; j < dims[1] && scalars; ++j) {
        // VTK runs x fastest: in a grid 10 nodes wide, node i = 3, j = 2 has index 2 * 10 + 3 =
        // 23. The first scalar component is the time, and without scalars the inner loop does not
        // run.
        const float time = float(scalars->GetComponent(vtkIdType(j) * dims[0] + i, 0));
        const double x = origin[0] + i * spacing[0], y = origin[1] + j * spacing[1];
        accept(surface, c, g, g.inL(x, y, false), g.crL(x, y, false), time);
      }
      updateRunningProgress(100 * (i + 1) / dims[0], JobProgressInStep);
    }
  }

  // These deltas describe the surface's grid only; the points keep the cube lattice positions
  // accept gave them. importAll has already refused entries below 1.
  if (inputs.userGridding) {
    surface.deltaInline = positiveInt(inputs.deltaInline);
    surface.deltaCrossline = positiveInt(inputs.deltaCrossline);
  } else {
    // A delta the data leave at 0 becomes the cube's line step.
    surface.deltaInline = std::max(lineDelta(c.inlines, c.initialDelta[0]), 0);
    surface.deltaCrossline = std::max(lineDelta(c.crosslines, c.initialDelta[1]), 0);
    // Reached by a point set that uses fewer than two inlines, since its initial delta is 0 and
    // there is no gap to measure.
    if (surface.deltaInline < 1)
      surface.deltaInline = g.inlineRange[2];
    if (surface.deltaCrossline < 1)
      surface.deltaCrossline = g.crosslineRange[2];
  }
  updateRunningInfo(QStringLiteral("storing..."));
  store(seismic, surface);
  return true;
}

// The dataset has one pair of deltas for all its surfaces. They are the
// greatest common divisors of the deltas of the surfaces stored so far, so
// every surface read back keeps each of its points on its own grid node.
void HuxSurfaceImportJob::store(const DBaseRef<DBaseObject>& seismic, HuxSurface& surface)
{
  // The first surface sets the value, as gcd(0, 4) is 4; a second one with delta 6 lowers it to 2.
  m_datasetDelta[0] = std::gcd(m_datasetDelta[0], surface.deltaInline);
  m_datasetDelta[1] = std::gcd(m_datasetDelta[1], surface.deltaCrossline);
  (void)seismic;
  HuxDatabase& database = *m_database;
  // Written again with each surface, because a later one can lower the deltas the earlier ones
  // were stored under.
  database.setParameters(inputs.output, QStringLiteral("DATASET_TYPE=SURFACE;") +
                                            QStringLiteral("DELTA_INLINE=%1;DELTA_CROSSLINE=%2;")
                                                .arg(m_datasetDelta[0])
                                                .arg(m_datasetDelta[1]));
  database.saveSurface(inputs.output, surface, nullptr, false, -1);
}

} // namespace Kalvor
