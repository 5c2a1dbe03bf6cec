#include "HuxDatasetParameters.h"

namespace Kalvor {

QString getInfoValue(const QString& info, const QString& key)
{
  const int at = info.indexOf(key, 0, Qt::CaseSensitive);
  if (at < 0 || key.isEmpty())
    return QString();
  const int valueStart = at + key.size() + 1;
  int end = info.indexOf(QLatin1Char(';'), at);
  if (end < 0)
    end = info.size();
  if (valueStart >= end)
    return QString();
  return info.mid(valueStart, end - valueStart);
}

void setInfoValue(QString& info, const QString& key, const QString& value)
{
  const QString entry = key + QLatin1Char(':') + value;
  const int at = key.isEmpty() ? -1 : info.indexOf(key, 0, Qt::CaseSensitive);
  if (at < 0) {
    info += QLatin1Char(';') + entry;
    return;
  }
  int end = info.indexOf(QLatin1Char(';'), at);
  if (end < 0)
    end = info.size();
  info.replace(at, end - at, entry);
}

} // namespace Kalvor
