#include "HuxSqlIdentifier.h"

namespace Kalvor {

QString huxQuoteIdentifier(const QString& name)
{
  QString quoted = name;
  quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace Kalvor
