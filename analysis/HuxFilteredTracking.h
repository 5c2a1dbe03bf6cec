#pragma once
// Stores the tracklines a filter passes as a tracking dataset of the 2D line
// they came from, whole or not at all.

#include "HuxSeismicObject.h"

#include <QString>

class vtkPolyData;

namespace Kalvor {

// Stores filtered as the tracking dataset name of line (named lineName),
// with the parameters of source. Empty when stored; otherwise why nothing
// was stored (an earlier dataset of that name kept as it was). A failed
// write throws with its reason and leaves the earlier dataset too.
QString storeFilteredTracking(const HuxSeismicObject& line, const QString& lineName, const QString& source,
                              QString name, vtkPolyData* filtered);

} // namespace Kalvor
