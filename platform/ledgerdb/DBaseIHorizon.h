#pragma once
// An object type of the host's projects (Interpreted horizon) that the module does not
// look into; it exists for type tests and the command framework's dispatch.

#include "DBaseObject.h"

namespace Kalvor {

class DBaseIHorizon : public DBaseObject {
public:
  static QString staticTypeName() { return QStringLiteral("DBaseIHorizon"); }
  QString typeName() const override { return staticTypeName(); }
};

} // namespace Kalvor
