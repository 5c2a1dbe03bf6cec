/*
 * Maps each snap mode to its display text, which also goes into default dataset names; a value
 * outside the listed modes gives an empty string.
 */
#include "HuxTrackingSettings.h"

namespace Kalvor {

QString snapModeText(HuxSnapMode mode)
{
  switch (mode) {
  case SnapMin:
    return QStringLiteral("Min");
  case SnapMax:
    return QStringLiteral("Max");
  case SnapMinMax:
    return QStringLiteral("MinMax");
  case SnapMinToZero:
    return QStringLiteral("Min to Zero");
  case SnapMaxToZero:
    return QStringLiteral("Max to Zero");
  case SnapZero:
    return QStringLiteral("Zero");
  }
  return QString();
}

} // namespace Kalvor
