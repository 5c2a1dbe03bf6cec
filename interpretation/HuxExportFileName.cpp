/*
 * Makes file names for exports out of grid names and chosen names by replacing or adding
 * characters.
 */
#include "HuxExportFileName.h"

#include <QDir>

namespace Kalvor {

QString exportFileName(const QString& gridName)
{
  QString name;
  name.reserve(gridName.size());
  for (const QChar c : gridName)
    name.append(c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control ? QLatin1Char('_') : c);
  // Starts true, so an empty name counts as dots and becomes "_"; "../x" is ".._x" by now and
  // stays so.
  bool onlyDots = true;
  for (const QChar c : name)
    onlyDots = onlyDots && c == QLatin1Char('.');
  if (onlyDots)
    name = QString(qMax(1, name.size()), QLatin1Char('_'));
  return name;
}

QString exportFilePath(const QString& folder, const QString& gridName)
{
  return folder + QDir::separator() + exportFileName(gridName);
}

QString pdfFileName(const QString& chosen)
{
  // An empty choice stays empty, so a caller can still tell that the question was cancelled.
  if (chosen.isEmpty() || chosen.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
    return chosen;
  return chosen + QStringLiteral(".pdf");
}

} // namespace Kalvor
