#pragma once
// The surfaces a surface scan plays: the rows of a surface dataset within a
// time window, ordered by their minimum time, every n-th of them, with
// their grids read by row id.

#include <QList>
#include <QString>

#include <functional>

#include <vtkSmartPointer.h>
#include <vtkStructuredPoints.h>

namespace Kalvor {

class HuxDatabase;

struct HuxScanSurface {
  int id = -1;
  QString name;
  double startTime = 0.0; // the low end of the grid's scalar range
  vtkSmartPointer<vtkStructuredPoints> grid;
};

struct HuxScanRequest {
  QString dataset;
  bool brickCube = false; // only the rows of the whole cube (BRICK_ID -1)
  double startTime = 0.0;
  double endTime = 0.0;
  int interval = 1; // every n-th row
  int minimumSize = 0; // rows of more points only
  bool bottomToTop = true;
};

namespace HuxSurfaceScanList {

// The rows found (before the interval is applied) go to *found when given.
// progress(index) returning false stops the load; what is read stays.
QList<HuxScanSurface> load(HuxDatabase& db, const HuxScanRequest& request,
                           const std::function<bool(int index, int count)>& progress = {}, int* found = nullptr);

// The index of the last pair of neighbouring start times that holds time
// between them (ends included); current when none does.
int indexForTime(const QList<double>& startTimes, double time, int current);

} // namespace HuxSurfaceScanList
} // namespace Kalvor
