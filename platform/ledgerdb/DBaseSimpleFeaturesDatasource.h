#pragma once
// An object type of the host's projects (Simple features data source) that the module does not
// look into; it exists for type tests and the command framework's dispatch.

#include "DBaseGeodatabaseObject.h"

namespace Kalvor {

class DBaseSimpleFeaturesDatasource : public DBaseGeodatabaseObject {
public:
  static QString staticTypeName() { return QStringLiteral("DBaseSimpleFeaturesDatasource"); }
  QString typeName() const override { return staticTypeName(); }
};

} // namespace Kalvor
