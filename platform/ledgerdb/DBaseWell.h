#pragma once
// An object type of the host's projects (Well) that the module does not
// look into; it exists for type tests and the command framework's dispatch.

#include "DBaseObject.h"

namespace Kalvor {

class DBaseWell : public DBaseObject {
public:
  static QString staticTypeName() { return QStringLiteral("DBaseWell"); }
  QString typeName() const override { return staticTypeName(); }
};

} // namespace Kalvor
