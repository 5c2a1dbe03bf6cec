#pragma once
// An object type of the host's projects (Camera) that the module does not
// look into; it exists for type tests and the command framework's dispatch.

#include "DBaseObject.h"

namespace Kalvor {

class DBaseCamera : public DBaseObject {
public:
  static QString staticTypeName() { return QStringLiteral("DBaseCamera"); }
  QString typeName() const override { return staticTypeName(); }
};

} // namespace Kalvor
