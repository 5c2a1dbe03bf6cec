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
