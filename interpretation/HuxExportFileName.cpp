#include "HuxExportFileName.h"

#include "HuxDialogHooks.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace Kalvor {

QString exportFileName(const QString& gridName)
{
  QString name;
  name.reserve(gridName.size());
  for (const QChar c : gridName)
    name.append(c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control ? QLatin1Char('_') : c);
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

ExistingFile askBeforeReplacing(const HuxDialogHooks& hooks, const QString& title, const QString& path)
{
  const QFileInfo file(path);
  if (!file.exists())
    return ExistingFile::Write;
  HuxMessage message;
  message.title = title;
  message.text = QStringLiteral("The file %1 exists already in %2.\nReplace it?")
                     .arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath()));
  message.buttons = QStringList{QStringLiteral("Replace"), QStringLiteral("Skip"), QStringLiteral("Cancel")};
  message.defaultButton = 1;
  // A message that cannot be shown replaces nothing.
  const int answer = hooks.message ? hooks.message(message) : 2;
  return answer == 0 ? ExistingFile::Write : answer == 1 ? ExistingFile::Skip : ExistingFile::Cancel;
}

QString pdfFileName(const QString& chosen)
{
  if (chosen.isEmpty() || chosen.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
    return chosen;
  return chosen + QStringLiteral(".pdf");
}

} // namespace Kalvor
