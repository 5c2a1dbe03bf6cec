#pragma once
// Connects the workspace's "mhi"/"mlo" to project objects: a name that is no
// workspace data set is looked up in the loaded projects, as a path
// ("/Seismic/Cube", or "project/Seismic/Cube") or as the first object of that
// name. Cubes show their middle inline, 2D lines their section, data sets
// themselves (grids of times as surfaces).

#include "DBaseRef.h"

#include <QString>

namespace Kalvor {

void registerHostProjectDisplay();

// The project object a name gives, looked up as "mhi" does; null when none.
DBaseRef<DBaseObject> hostObjectFromName(const QString& name);

} // namespace Kalvor
