/*
 * Turns the stored trackings of one dataset into a list of line meshes in film order. For slices
 * stored whole, load fetches the keys that ids builds from the database. For a bricked cube,
 * loadBricks makes one appender for each wanted line, collectBricks sorts the pieces from the
 * brick records into them, and the joined meshes are returned.
 */
#include "HuxTrackingScanLoader.h"

#include "HuxBrickTracking.h"
#include "HuxDatabase.h"
#include "Streamer3DGridBase.h"

#include <QtDebug>
#include <vtkAppendPolyData.h>

#include <algorithm>
#include <cstdlib>

namespace Kalvor {

namespace {

QString pair(int a, int b) { return QStringLiteral("%1-%2").arg(a).arg(b); }

} // namespace

// Counts both ends: 100 to 200 by 10 gives 11, and so does 100 to 205, as the division drops the
// rest.
int HuxTrackingScanLoader::positions() const { return step <= 0 ? 0 : std::abs((end - start) / step) + 1; }

std::vector<vtkSmartPointer<vtkPolyData>> HuxTrackingScanLoader::loadBricks(
    HuxDatabase& db, const HuxSeismicObject& cube, const Streamer3DGridBase& grid, int axisStart,
    const std::function<bool(int brick)>& proceed) const
{
  const int n = positions();
  std::vector<vtkSmartPointer<vtkAppendPolyData>> appenders;
  for (int e = 0; e < n; ++e)
    appenders.push_back(vtkSmartPointer<vtkAppendPolyData>::New());
  if (type == 2 || type == 3)
    qDebug() << (type == 2 ? "inline diag track movie is not implemented"
                           : "crossline diag track movie is not implemented");
  else if (n > 0)
    collectBricks(db, cube, grid, axisStart, proceed, appenders);
  std::vector<vtkSmartPointer<vtkPolyData>> slices;
  for (const auto& appender : appenders) {
    if (appender->GetNumberOfInputConnections(0) > 0) {
      appender->Update();
      slices.push_back(appender->GetOutput());
    } else {
      // An empty mesh holds the place, so that entry i remains line start + i * step.
      slices.push_back(vtkSmartPointer<vtkPolyData>::New());
    }
  }
  return slices;
}

void HuxTrackingScanLoader::collectBricks(HuxDatabase& db, const HuxSeismicObject& cube,
                                          const Streamer3DGridBase& grid, int axisStart,
                                          const std::function<bool(int brick)>& proceed,
                                          std::vector<vtkSmartPointer<vtkAppendPolyData>>& appenders) const
{
  const int core = int(grid.info().core());
  const int bricks = int(grid.info().bricks.size());
  // Only types 0 and 1 get here, since loadBricks keeps the diagonals out.
  const unsigned axis = type == 0 ? Info3DGrid::DIM_INLINE : Info3DGrid::DIM_CROSSLINE;
  const int lineStep = std::max(1, type == 0 ? inlineStep : crosslineStep);
  for (int b = 0; b < bricks; ++b) {
    const int first = int(grid.id2pos(BrickKey(0, unsigned(b)))[axis]) * core * lineStep + axisStart;
    if (first + core * lineStep < start || first > end)
      continue;
    if (proceed && !proceed(b))
      break;
    HuxBrickTracking record;
    db.loadBrickTracking(dataset, b, type, record);
    for (const auto& entry : record.slices()) {
      const int j = entry.first;
      const int line = first + j * lineStep;
      if (j < 0 || j >= core || line < start || line > end || (line - start) % step != 0)
        continue;
      appenders[std::size_t((line - start) / step)]->AddInputData(record.sliceDisplayData(cube, j));
    }
  }
}

std::vector<QString> HuxTrackingScanLoader::ids() const
{
  std::vector<QString> out;
  // A step of 0 would keep the loops below from ending.
  if (step <= 0)
    return out;
  // The film's step is in inlines; along the first inline the diagonals
  // start on every crossline of the cube's lattice instead.
  const int crosslineStride = std::max(1, step / std::max(1, inlineStep)) * std::max(1, crosslineStep);
  // Goes down the first inline and then along the first crossline, starting one step on so that
  // the corner is not repeated: inlines 100 to 120 and crosslines 200 to 220, both by 10, give
  // 100-220, 100-210, 100-200, 110-200, 120-200.
  if (type == 2) {
    for (int c = crosslineEnd; c >= crosslineStart; c -= crosslineStride)
      out.push_back(pair(start, c));
    for (int i = start + step; i <= end; i += step)
      out.push_back(pair(i, crosslineStart));
  } else if (type == 3) {
    for (int c = crosslineStart; c <= crosslineEnd; c += crosslineStride)
      out.push_back(pair(start, c));
    for (int i = start + step; i <= end; i += step)
      out.push_back(pair(i, crosslineEnd));
  } else {
    for (int i = start; i <= end; i += step)
      out.push_back(QString::number(i));
  }
  return out;
}

std::vector<vtkSmartPointer<vtkPolyData>> HuxTrackingScanLoader::load(
    HuxDatabase& db, const std::function<void(const QString&)>& found) const
{
  std::vector<vtkSmartPointer<vtkPolyData>> slices;
  // An id without data adds no entry, so the result can be shorter than ids().
  for (const QString& id : ids())
    if (vtkSmartPointer<vtkPolyData> poly = db.loadVtkData(dataset, id, QStringLiteral("SLICE_ID"))) {
      slices.push_back(poly);
      if (found)
        found(id);
    }
  return slices;
}

} // namespace Kalvor
