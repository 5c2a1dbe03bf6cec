#pragma once
// Category tag of seismic data folders.

#include <QString>

namespace Kalvor {

struct EmptyDBaseCategorySeismicData {
  static QString name() { return QStringLiteral("EmptyDBaseCategorySeismicData"); }
};

} // namespace Kalvor
