/*
 * Builds the command with the same type text from both constructors, so a caller's own name never
 * alters the type; the documentation is empty and setting defaults does nothing.
 */
#include "CommandSeismicHorizons.h"

namespace Kalvor {

CommandSeismicHorizons::CommandSeismicHorizons() : PrestepCmd(QString::fromLatin1(TypeText))
{
  setCommandType(QString::fromLatin1(TypeText));
}

CommandSeismicHorizons::CommandSeismicHorizons(const QString& name) : PrestepCmd(name)
{
  setCommandType(QString::fromLatin1(TypeText));
}

CommandSeismicHorizons::~CommandSeismicHorizons() = default;

QString CommandSeismicHorizons::documentation() const
{
  return QString();
}

void CommandSeismicHorizons::set_default_values()
{}

} // namespace Kalvor
