#pragma once
// An object type of the host's projects (Volumetrics model) that the module does not
// look into; it exists for type tests and the command framework's dispatch.

#include "DBaseCategoryGroup.h"

namespace Kalvor {

class DBaseVolumetricsModel : public DBaseCategoryGroup {
public:
  static QString staticTypeName() { return QStringLiteral("DBaseVolumetricsModel"); }
  QString typeName() const override { return staticTypeName(); }
};

} // namespace Kalvor
