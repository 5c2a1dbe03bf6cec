#include "HuxDatasetParameters.h"

namespace Kalvor {

namespace {

// The first entry whose key is exactly key: at the start of the text or
// after a ";", followed by its separator, a ";" or the end. A key inside a
// longer key or inside a value is no match. -1 when there is none.
int entryOf(const QString& info, const QString& key)
{
  if (key.isEmpty())
    return -1;
  for (int at = info.indexOf(key, 0, Qt::CaseSensitive); at >= 0;
       at = info.indexOf(key, at + 1, Qt::CaseSensitive)) {
    const int after = at + key.size();
    const bool starts = at == 0 || info[at - 1] == QLatin1Char(';');
    const bool ends = after == info.size() || info[after] == QLatin1Char('=') || info[after] == QLatin1Char(':') ||
                      info[after] == QLatin1Char(';');
    if (starts && ends)
      return at;
  }
  return -1;
}

} // namespace

QString getInfoValue(const QString& info, const QString& key)
{
  const int at = entryOf(info, key);
  if (at < 0)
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
  const int at = entryOf(info, key);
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
