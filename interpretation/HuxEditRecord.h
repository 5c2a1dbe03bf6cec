#pragma once
// One change of the set of grids on the interpretation map: the grids it
// takes off and those it puts on, in order. Records refer to grids; the
// window owns them.

#include <QList>

namespace Kalvor {

class Plot2DItem;

struct HuxEditRecord {
  QList<Plot2DItem*> removed;
  QList<Plot2DItem*> added;
};

} // namespace Kalvor
