#pragma once
// A folder of a project's tree; the category tag tells generic folders from
// seismic data folders.

#include "DBaseCategoryGroup.h"

namespace Kalvor {

template <class Category>
class GenericDBaseCategoryGroup : public DBaseCategoryGroup {
public:
  static QString staticTypeName()
  {
    return QStringLiteral("GenericDBaseCategoryGroup<%1>").arg(Category::name());
  }
  QString typeName() const override { return staticTypeName(); }
};

} // namespace Kalvor
