/*
 * Looks up a command's settings by name and converts their texts to typed values. The lookups
 * accept a name without its closing "_", so "width" also finds "width_". A caller gets the
 * property from the index first, because its type decides how the text is parsed.
 */
#include "CommandProperties.h"

#include "AbstractCommand.h"

namespace Kalvor {

int commandPropertyIndex(const AbstractCommand& command, const QString& name)
{
  // Property indices run from the base class down to the derived one, so any index below
  // AbstractCommand's count is inherited or its own and is answered with -1.
  const QMetaObject* meta = command.metaObject();
  int index = meta->indexOfProperty(name.toLatin1().constData());
  if (index < 0 && !name.endsWith(QLatin1Char('_')))
    index = meta->indexOfProperty((name + QLatin1Char('_')).toLatin1().constData());
  // objectName and the like are not the command's settings.
  return index >= AbstractCommand::staticMetaObject.propertyCount() ? index : -1;
}

QString commandReferenceName(const AbstractCommand& command, const QString& name)
{
  const QStringList names = command.referenceNames();
  for (const QString& candidate : {name, name + QLatin1Char('_')})
    if (names.contains(candidate))
      return candidate;
  return QString();
}

bool commandPropertyValue(const QMetaProperty& property, const QString& text, QVariant& value)
{
  bool ok = true;
  // Numbers and booleans ignore outer blanks, while the default case stores the untrimmed text. On
  // failure value has already been overwritten, so callers must test the result first.
  const QString t = text.trimmed();
  switch (property.userType()) {
  case QMetaType::Int:
    value = t.toInt(&ok);
    break;
  case QMetaType::Float:
    value = t.toFloat(&ok);
    break;
  case QMetaType::Double:
    value = t.toDouble(&ok);
    break;
  case QMetaType::Bool:
    ok = t == QLatin1String("true") || t == QLatin1String("false") || t == QLatin1String("1") ||
         t == QLatin1String("0");
    value = t == QLatin1String("true") || t == QLatin1String("1");
    break;
  default:
    value = text;
  }
  return ok;
}

} // namespace Kalvor
