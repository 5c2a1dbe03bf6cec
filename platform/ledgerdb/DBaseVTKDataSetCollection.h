#pragma once
// An object type of the host's projects (VTK data set collection) that the module does not
// look into; it exists for type tests and the command framework's dispatch.

#include "DBaseObject.h"

namespace Kalvor {

class DBaseVTKDataSetCollection : public DBaseObject {
public:
  static QString staticTypeName() { return QStringLiteral("DBaseVTKDataSetCollection"); }
  QString typeName() const override { return staticTypeName(); }
};

} // namespace Kalvor
