/*
 * Gives the command its type text, names its attribute types and supplies its help text.
 */
#include "CommandSeismicSurfaceAttributes.h"

namespace Kalvor {

CommandSeismicSurfaceAttributes::CommandSeismicSurfaceAttributes() : PrestepCmd(QString::fromLatin1(TypeText))
{
  setCommandType(QString::fromLatin1(TypeText));
}

CommandSeismicSurfaceAttributes::CommandSeismicSurfaceAttributes(const QString& name) : PrestepCmd(name)
{
  setCommandType(QString::fromLatin1(TypeText));
}

CommandSeismicSurfaceAttributes::~CommandSeismicSurfaceAttributes() = default;

QString CommandSeismicSurfaceAttributes::attributeTypeString(int type)
{
  // The order is the meaning of attributeType_, so a new name belongs at the end, and the 5 in the
  // range check must grow with it. Type 1 gives "RMS"; -1 and 5 give an empty string.
  static const char* const names[] = {"Amplitude", "RMS", "Facies", "Amplitude Anomaly", "User defined"};
  return type >= 0 && type < 5 ? QString::fromLatin1(names[type]) : QString();
}

QString CommandSeismicSurfaceAttributes::documentation() const
{
  return QStringLiteral("Creates Seismic Surface Attributes from an input Seismic Brick Cube.\n"
                        "The Seismic Surface Attributes cubes have the same geometry as the input Seismic Brick Cube "
                        "and are children of the input Seismic Brick Cube in the project tree.");
}

// Leaves the members as they are; their start values come from the class's initialisers.
void CommandSeismicSurfaceAttributes::set_default_values()
{}

} // namespace Kalvor
