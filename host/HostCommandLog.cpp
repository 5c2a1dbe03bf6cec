/*
 * Keeps one list for the whole process, storing commands as separate words and joining them only
 * when they are read as text.
 */
#include "HostCommandLog.h"

namespace Kalvor {

HostCommandLog& HostCommandLog::instance()
{
  static HostCommandLog log;
  return log;
}

void HostCommandLog::record(const QStringList& words) { m_entries.append(words); }

QStringList HostCommandLog::commands() const
{
  QStringList joined;
  for (const QStringList& words : m_entries)
    joined.append(words.join(QLatin1Char(' ')));
  return joined;
}

} // namespace Kalvor
