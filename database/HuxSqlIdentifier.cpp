#include "HuxSqlIdentifier.h"

#include <stdexcept>

namespace Kalvor {

QString huxQuoteIdentifier(const QString& name)
{
  // SQLite would end the statement's text at the NUL and answer with a parse error.
  if (name.contains(QChar(0)))
    throw std::runtime_error(QStringLiteral("The name \"%1\" holds a NUL character, which no name in the module "
                                            "database can hold.")
                                 .arg(QString(name).replace(QChar(0), QStringLiteral("\\0")))
                                 .toStdString());
  QString quoted = name;
  quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace Kalvor
