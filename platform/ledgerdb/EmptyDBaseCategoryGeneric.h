#pragma once
// Category tag of generic folders.

#include <QString>

namespace Kalvor {

struct EmptyDBaseCategoryGeneric {
  static QString name() { return QStringLiteral("EmptyDBaseCategoryGeneric"); }
};

} // namespace Kalvor
