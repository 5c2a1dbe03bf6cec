#pragma once
// An object type of the host's projects (Geospatial raster) that the module does not
// look into; it exists for type tests and the command framework's dispatch.

#include "DBaseGeodatabaseObject.h"

namespace Kalvor {

class DBaseGeospatialRaster : public DBaseGeodatabaseObject {
public:
  static QString staticTypeName() { return QStringLiteral("DBaseGeospatialRaster"); }
  QString typeName() const override { return staticTypeName(); }
};

} // namespace Kalvor
