#pragma once
#include <QPixmap>

namespace Kalvor {

class HuxSurfaceElement;

// What the pool shows for an entry: a group's folder, a plain entry's grid
// symbol (as a 32-bit RGB picture of the symbol's size), nothing for an entry
// without a grid.
QPixmap elementPixmap(const HuxSurfaceElement& element);

} // namespace Kalvor
