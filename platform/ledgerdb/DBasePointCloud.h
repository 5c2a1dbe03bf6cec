#pragma once
// An object type of the host's projects (Point cloud) that the module does not
// look into; it exists for type tests and the command framework's dispatch.

#include "DBaseObject.h"

namespace Kalvor {

class DBasePointCloud : public DBaseObject {
public:
  static QString staticTypeName() { return QStringLiteral("DBasePointCloud"); }
  QString typeName() const override { return staticTypeName(); }
};

} // namespace Kalvor
