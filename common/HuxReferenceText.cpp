#include "HuxReferenceText.h"

namespace Kalvor {

namespace {

const QString kProjectSeparator = QStringLiteral(" : ");

} // namespace

QString projectFromReference(const QString& text)
{
  if (text.isEmpty())
    return QString();
  const QStringList parts = text.split(kProjectSeparator, Qt::KeepEmptyParts, Qt::CaseSensitive);
  return parts.size() == 2 ? parts[0] : QString();
}

QStringList objectPathFromReference(const QString& text)
{
  if (text.isEmpty())
    return QStringList();
  const QStringList parts = text.split(kProjectSeparator, Qt::KeepEmptyParts, Qt::CaseSensitive);
  if (parts.size() != 2)
    return QStringList();
  QStringList path = parts[1].split(QLatin1Char('/'), Qt::SkipEmptyParts);
  path.prepend(QStringLiteral("/"));
  return path;
}

QString textAfterArrow(const QString& text)
{
  if (text.isEmpty())
    return QString();
  const QStringList parts = text.split(QStringLiteral("->"), Qt::KeepEmptyParts);
  return parts.size() == 2 ? parts[1] : QString();
}

void splitDigits(const QString& text, QString& word, int& number)
{
  QString digits;
  for (const QChar c : text)
    if (c.isDigit())
      digits += c;
  bool ok = false;
  number = digits.toInt(&ok);
  if (!ok)
    number = 0;
  word = text;
  if (!digits.isEmpty())
    word.remove(digits, Qt::CaseSensitive);
}

} // namespace Kalvor
