#include "CommandSeismicVolumeAttributes.h"

namespace Kalvor {

CommandSeismicVolumeAttributes::CommandSeismicVolumeAttributes() : PrestepCmd(QString::fromLatin1(TypeText))
{
  setCommandType(QString::fromLatin1(TypeText));
}

CommandSeismicVolumeAttributes::CommandSeismicVolumeAttributes(const QString& name) : PrestepCmd(name)
{
  setCommandType(QString::fromLatin1(TypeText));
}

CommandSeismicVolumeAttributes::~CommandSeismicVolumeAttributes() = default;

QStringList CommandSeismicVolumeAttributes::referenceNames() const
{
  return {QStringLiteral("itdRef_"), QStringLiteral("ctdRef_")};
}

void CommandSeismicVolumeAttributes::setReference(const QString& name, const DBaseRef<DBaseObject>& object)
{
  if (name == QLatin1String("itdRef_"))
    itdRef_ = DBaseRef<DBaseSeismicBrickCube>(object);
  else if (name == QLatin1String("ctdRef_"))
    ctdRef_ = DBaseRef<DBaseSeismicBrickCube>(object);
  else
    PrestepCmd::setReference(name, object);
}

QString CommandSeismicVolumeAttributes::documentation() const
{
  return QStringLiteral("Creates Seismic Volume Attributes from an input Seismic Brick Cube.\n"
                        "The Seismic Volume Attributes cubes have the same geometry as the input Seismic Brick Cube "
                        "and are children of the input Seismic Brick Cube in the project tree.");
}

void CommandSeismicVolumeAttributes::set_default_values()
{
  windowSizeX_ = windowSizeY_ = windowSizeT_ = 5;
}

} // namespace Kalvor
