/*
 * Sets up the command so that its type is the fixed type text even when the caller supplies
 * another name; its documentation is empty and its defaults step changes nothing.
 */
#include "CommandSeismicExtrema.h"

namespace Kalvor {

CommandSeismicExtrema::CommandSeismicExtrema() : PrestepCmd(QString::fromLatin1(TypeText))
{
  setCommandType(QString::fromLatin1(TypeText));
}

CommandSeismicExtrema::CommandSeismicExtrema(const QString& name) : PrestepCmd(name)
{
  setCommandType(QString::fromLatin1(TypeText));
}

CommandSeismicExtrema::~CommandSeismicExtrema() = default;

QString CommandSeismicExtrema::documentation() const
{
  return QString();
}

void CommandSeismicExtrema::set_default_values()
{}

} // namespace Kalvor
