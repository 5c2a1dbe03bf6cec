#pragma once
// The horizons of one inline of a bricked cube, merged from the inline
// tracking records of the bricks that hold that inline.

#include "DBaseRef.h"

#include <QString>

namespace Kalvor {

class DBaseSeismicBrickCube;
class HuxDatabase;
class HuxSlice;

// out gets ids (inline, 0) and the horizons; an inline outside the cube's
// range leaves it empty without reading a record. The database must be open
// on the cube's module database; table is a brick tracking table. Throws
// DBaseNullRefException for a vanished cube.
void collectInlineHorizons(DBaseRef<DBaseSeismicBrickCube> cube, HuxDatabase* database, const QString& table,
                           int inlineNo, HuxSlice& out);

} // namespace Kalvor
