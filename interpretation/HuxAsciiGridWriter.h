#pragma once
// Text files of surface grids, one per grid: the inline and crossline of each
// node on a seismic object, its world X and Y, and chosen point arrays, in
// columns 15 characters wide.

#include "HuxSeismicObject.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class vtkStructuredPoints;

namespace Kalvor {

struct HuxAsciiGridWriter {
  // The checked columns in column-list order: "INLINE", "CROSSLINE", "X",
  // "Y" and array names ("TWT" for the active "scalars").
  QStringList columns;
  bool omitHeader = false;
  bool exportUndefined = false;
  QString undefinedText = QStringLiteral("1e38");

  // "INLINE", "CROSSLINE", "X", "Y", then the arrays of every grid in order,
  // "scalars" shown as "TWT", "Rotation Angle" left out, each name once.
  static QStringList columnList(const std::vector<vtkStructuredPoints*>& grids);

  // Writes the grid to path; false (nothing or an empty file written) when
  // the file cannot be opened or the grid has no float active scalars.
  // progress is told each node index, then the node count.
  bool write(vtkStructuredPoints* grid, const HuxSeismicObject& object, const QString& path,
             const std::function<void(int)>& progress = {}) const;
};

} // namespace Kalvor
