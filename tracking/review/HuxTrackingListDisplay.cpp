/*
 * Loads rows of one dataset from the database and turns them into props in the 3D view or into
 * objects in a project folder. The displays of several rows go through eachRow, which looks after
 * progress, cancelling, naming and the final redraw, while each method supplies the loading and
 * drawing of one row. A row's key is a brick id for a bricked cube, a slice id for other tracked
 * objects and the surface's name for surfaces. Slices and surfaces that load no data are passed
 * over without stopping the rest.
 */
#include "HuxTrackingListDisplay.h"

#include "DBaseGenericVTKDataSet.h"
#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "DBaseTypeName.h"
#include "DBaseVTKDataSet.h"
#include "GridData.h"
#include "HuxAttributeNames.h"
#include "HuxBrickTracking.h"
#include "HuxDatabase.h"
#include "HuxDatasetType.h"
#include "KvDisplayFunctions.h"
#include "KvHostData.h"
#include "KvPropCollection.h"
#include "HuxCubeRotationAngle.h"
#include "HuxDisplay.h"
#include "KvActorHandling.h"
#include "ProgressBar.h"
#include "kvVtkDataPainter.h"

#include <vtkFloatArray.h>
#include <vtkPropCollection.h>
#include <vtkPointData.h>
#include <vtkStructuredPoints.h>

#include <functional>
#include <memory>


namespace Kalvor {

namespace {

using PolyObject = DBaseGenericVTKDataSet<vtkPolyData, DBaseVTKDataSet>;
using GridObject =
    DBaseGenericVTKDataSet<vtkStructuredPoints, DBaseGenericVTKDataSet<vtkImageData, DBaseVTKDataSet>>;

bool isBrickCube(const DBaseRef<DBaseObject>& object)
{
  return object.is_a(dbase_typename<DBaseSeismicBrickCube>());
}

// A bricked cube counts as a cube here, so code that treats the two differently must also ask
// isBrickCube.
bool isCube(const DBaseRef<DBaseObject>& object)
{
  return object.is_a(dbase_typename<DBaseSeismicCube>()) || isBrickCube(object);
}

// Keeps only extrema of the unexpected sign: troughs (mode 1) at or above zero, peaks (mode 2) at
// or below it. A trough of +120 is added and one of -80 skipped; an amplitude of exactly 0 is kept
// for both kinds.
void appendExtrema(kvVtkDataPainter& painter, const QList<HuxHorizon>& horizons, bool positive, const double tx[3],
                   const double ty[3])
{
  const int mode = positive ? 1 : 2;
  for (const HuxHorizon& h : horizons) {
    if (h.snapMode() != mode)
      continue;
    for (const HuxPoint& p : h.points()) {
      if (positive ? p.amplitude() < 0.0f : p.amplitude() > 0.0f)
        continue;
      // Inline and crossline numbers become map coordinates by an affine transform: with tx = {25,
      // 0, 1000}, inline 10 lies at x = 1250.
      const double x = tx[0] * p.iline() + tx[1] * p.crossline() + tx[2];
      const double y = ty[0] * p.iline() + ty[1] * p.crossline() + ty[2];
      painter.appendPoint(x, y, p.time(), p.amplitude(), 1);
    }
  }
}

// The rows shown one by one under a progress window with Cancel (the event
// loop runs between rows) and the view drawn once at the end. Each display
// is named for the Displayed list: `name(key)`.
void eachRow(const QStringList& keys, const std::function<QString(const QString&)>& name,
             const std::function<PropHolder(const QString&)>& show)
{
  // A single row gets no progress window and so cannot be cancelled.
  std::unique_ptr<ProgressBar> progress;
  if (keys.size() > 1) {
    progress = std::make_unique<ProgressBar>();
    progress->set_total_number_of_steps(int(keys.size()));
  }
  {
    // The batch ends with this inner block, so the notification below comes after it is closed.
    const HuxDisplayBatch batch;
    for (int i = 0; i < keys.size(); ++i) {
      if (progress) {
        progress->set_progress(i);
        // Cancelling keeps the rows already shown, and the view is still notified.
        if (progress->was_canceled())
          break;
      }
      // An empty holder means the row drew nothing, so there is nothing to name.
      if (PropHolder shown = show(keys[i]))
        shown->setObjectName(name(keys[i]));
    }
  }
  notifyDisplayChanged();
}

} // namespace

QString HuxTrackingListDisplay::rowName(const QString& key) const
{
  return isBrickCube(m_object) ? QStringLiteral("%1 : brick %2").arg(m_dataset, key)
                               : QStringLiteral("%1 : %2").arg(m_dataset, key);
}

QString HuxTrackingListDisplay::keyColumn() const
{
  // Must agree with how the rows are keyed, since the selected keys are looked up in this column.
  return isBrickCube(m_object) ? QStringLiteral("BRICK_ID") : QStringLiteral("SLICE_ID");
}

void HuxTrackingListDisplay::showSlices(const QStringList& keys, const QColor& colour)
{
  const QString column = keyColumn();
  eachRow(keys, [this](const QString& key) { return rowName(key); },
          [&](const QString& key) {
            PropHolder holder;
            // A row without data leaves the holder empty, which eachRow passes over.
            if (vtkSmartPointer<vtkPolyData> poly = m_db.loadVtkData(m_dataset, key, column))
              displayDataSet(poly, holder, &colour, 1);
            return holder;
          });
}

void HuxTrackingListDisplay::showLine(const QColor& colour)
{
  // The tracking of a 2D line is a single row keyed by the object's name, so no selected keys are
  // needed.
  vtkSmartPointer<vtkPolyData> poly = m_db.loadVtkData(m_dataset, m_object.name(), QStringLiteral("SLICE_ID"));
  if (!poly)
    return;
  PropHolder holder;
  displayDataSet(poly, holder, &colour, 1);
  if (holder) {
    holder->setObjectName(QStringLiteral("%1 : %2").arg(m_dataset, m_object.name()));
    notifyDisplayChanged();
  }
  Mhi(QStringLiteral("2DSeismicTracking"), poly, 0);
}

void HuxTrackingListDisplay::showSurfaces(const QStringList& keys, const QString& attribute, const QColor& colour)
{
  // The angle belongs to the cube, not to a surface, so it is read once for all rows.
  const double angle = cubeRotationAngle(m_object);
  const auto name = [this, &attribute](const QString& key) {
    const QString row = QStringLiteral("%1 : %2").arg(m_dataset, key);
    return attribute.isEmpty() ? row : row + QStringLiteral(" (%1)").arg(attribute);
  };
  eachRow(keys, name, [&](const QString& key) {
    PropHolder holder;
    vtkSmartPointer<vtkStructuredPoints> grid = m_db.loadSurfaceVtkData(m_dataset, key);
    // A named attribute is drawn without the fixed colour; without one the whole surface takes
    // that colour. A grid that did not load matches neither branch.
    if (grid && !attribute.isEmpty())
      displayImageAttribute(grid, holder, attribute, angle, nullptr);
    else if (grid)
      displayImage(grid, holder, angle, &colour);
    return holder;
  });
}

void HuxTrackingListDisplay::showExtrema(const QStringList& keys, bool positive, const QColor& colour,
                                         int trackingType)
{
  // The points are placed by the cube's geometry, so other objects show nothing.
  if (!isCube(m_object))
    return;
  const HuxSeismicObject object(m_object);
  const HuxCubeGeometry& geometry = object.cubeGeometry();
  kvVtkDataPainter painter(0);
  const QString kind = positive ? QStringLiteral("positive troughs") : QStringLiteral("negative peaks");
  eachRow(keys, [this, &kind](const QString& key) { return rowName(key) + QStringLiteral(" (%1)").arg(kind); },
          [&](const QString& key) {
    QList<HuxHorizon> horizons;
    if (isBrickCube(m_object)) {
      // Brick rows hold whole records, keyed by brick.
      HuxBrickTracking record;
      m_db.loadBrickTracking(m_dataset, key.toInt(), trackingType, record);
      record.horizons(horizons);
    } else {
      horizons = m_db.loadSlice(m_dataset, key).horizons();
    }
    appendExtrema(painter, horizons, positive, geometry.transX, geometry.transY);
    painter.endCell(-1);
    PropHolder holder;
    displayPoints(painter.getVtkPolyData(true), holder, &colour, 5);
    return holder;
  });
}

QStringList HuxTrackingListDisplay::attributeNames(const QString& surface)
{
  QStringList names;
  vtkSmartPointer<vtkStructuredPoints> grid = m_db.loadSurfaceVtkData(m_dataset, surface);
  // The grid is tested in the loop condition, so a surface that did not load gives an empty list.
  for (int i = 0; grid && i < grid->GetPointData()->GetNumberOfArrays(); ++i) {
    const QString name = huxArrayNameText(grid->GetPointData()->GetArrayName(i));
    // The array called "scalars" is left out of the attributes offered.
    if (name != QLatin1String("scalars"))
      names << name;
  }
  return names;
}

// Creates one child of the folder for each row with data and returns the children's names, so the
// list can be shorter than keys.
QStringList HuxTrackingListDisplay::sendToFolder(const QStringList& keys, int datasetType,
                                                 const DBaseRef<DBaseObject>& folder)
{
  QStringList given;
  for (const QString& key : keys) {
    vtkSmartPointer<vtkDataSet> data;
    QString type;
    if (datasetType == SurfaceDataset) {
      // The grid's nodes lie in the survey's unrotated frame: its rotation
      // goes with it, or a rotated survey's surface lands elsewhere.
      GridData raster(m_db.loadSurfaceVtkData(m_dataset, key));
      raster.setRotationAngleDegrees(cubeRotationAngle(m_object));
      data = raster.getVtkStructuredPoints();
      // The type has to match the data stored in the child below: a structured grid for surfaces,
      // polydata for trackings.
      type = dbase_typename<GridObject>();
    } else {
      data = m_db.loadVtkData(m_dataset, key, keyColumn());
      type = dbase_typename<PolyObject>();
    }
    // A row without readable data makes no object.
    if (!data)
      continue;
    // The child is created only once the data is known to exist, so a failed load leaves no empty
    // object in the folder.
    DBaseRef<DBaseObject> child = folder.create_child(type, key, QString(), true);
    DBaseRef<DBaseVTKDataSet>(child)->setVtkData(data);
    given << child.name();
  }
  // Marked once after the loop, even when no row gave an object.
  folder.mark_modified();
  return given;
}

} // namespace Kalvor
