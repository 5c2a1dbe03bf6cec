#pragma once
// An object type of the host's projects (SDE raster) that the module does not
// look into; it exists for type tests and the command framework's dispatch.

#include "DBaseGeodatabaseObject.h"

namespace Kalvor {

class DBaseArcSDERaster : public DBaseGeodatabaseObject {
public:
  static QString staticTypeName() { return QStringLiteral("DBaseArcSDERaster"); }
  QString typeName() const override { return staticTypeName(); }
};

} // namespace Kalvor
