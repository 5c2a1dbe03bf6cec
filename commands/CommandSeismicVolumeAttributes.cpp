/*
 * Gives the command its type, its named cube references and its window limits. Callers list the
 * reference names, then set each by name; the window sizes are stored unchecked and judged only
 * when windowSizeProblem() is called.
 */
#include "CommandSeismicVolumeAttributes.h"

#include <utility>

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

// The names must match those of referenceNames() letter for letter. The general reference is
// converted to a bricked cube reference here, and any other name is passed to the base class.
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

// Reports only the first bad size, in the order X, Y, T. Both limits are allowed: 3 and 21 pass,
// while a Y of 2 gives "Window size Y is 2: it must be from 3 to 21 samples."
QString CommandSeismicVolumeAttributes::windowSizeProblem() const
{
  const std::pair<const char*, int> sizes[] = {{"X", windowSizeX_}, {"Y", windowSizeY_}, {"T", windowSizeT_}};
  for (const auto& size : sizes)
    if (size.second < MinWindowSize || size.second > MaxWindowSize)
      return QStringLiteral("Window size %1 is %2: it must be from %3 to %4 samples.")
          .arg(QLatin1String(size.first))
          .arg(size.second)
          .arg(MinWindowSize)
          .arg(MaxWindowSize);
  return QString();
}

void CommandSeismicVolumeAttributes::set_default_values()
{
  // Resets the window alone; category, names and references keep their values.
  windowSizeX_ = windowSizeY_ = windowSizeT_ = 5;
}

} // namespace Kalvor
