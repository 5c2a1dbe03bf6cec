#pragma once
#include <QPixmap>
#include <QString>

namespace Kalvor {

// An icon of the resources at the screen's pixel ratio.
QPixmap dpiPixmap(const QString& resource);

} // namespace Kalvor
