#pragma once
// An object type of the host's projects (Well tops) that the module does not
// look into; it exists for type tests and the command framework's dispatch.

#include "DBaseObject.h"

namespace Kalvor {

class DBaseWellTops : public DBaseObject {
public:
  static QString staticTypeName() { return QStringLiteral("DBaseWellTops"); }
  QString typeName() const override { return staticTypeName(); }
};

} // namespace Kalvor
