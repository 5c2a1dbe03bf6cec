#include "HuxAttributeNames.h"

#include "HuxDatabase.h"
#include "HuxScopedDatabase.h"
#include "HuxUtf8.h"

#include <QFileInfo>

#include <vtkDataArray.h>
#include <vtkDataSet.h>
#include <vtkFieldData.h>
#include <vtkPointData.h>

namespace Kalvor {

namespace {

// The grid's stored form writes a name byte by byte, as %XX where a byte is
// no plain printable character, and its reader takes at most 255 of those
// characters: a longer name makes the whole grid unreadable.
constexpr int MaxStoredNameLength = 255;

int storedNameLength(const QByteArray& bytes)
{
  int length = 0;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    length += (b < 33 || b > 126 || b == '"' || b == '%') ? 3 : 1;
  }
  return length;
}

// SQLite's rule for identifiers: ASCII letters match in either case, any other character only itself.
bool sameIdentifier(const QString& a, const QString& b)
{
  if (a.size() != b.size())
    return false;
  for (int i = 0; i < a.size(); ++i) {
    const ushort x = a[i].unicode(), y = b[i].unicode();
    if (x == y)
      continue;
    if (x >= 128 || y >= 128 || QChar(x).toLower() != QChar(y).toLower())
      return false;
  }
  return true;
}

QByteArray latin1Form(const QString& name)
{
  const QByteArray bytes = name.toLatin1();
  if (QString::fromLatin1(bytes) != name || bytes == name.toUtf8())
    return QByteArray();
  return bytes;
}

} // namespace

QByteArray huxArrayName(const QString& name) { return name.toUtf8(); }

QString huxArrayNameText(const char* name)
{
  return name ? huxFromStoredText(name, int(qstrlen(name))) : QString();
}

vtkDataArray* huxFindArray(vtkFieldData* data, const QString& name)
{
  if (!data)
    return nullptr;
  if (vtkDataArray* array = data->GetArray(huxArrayName(name).constData()))
    return array;
  const QByteArray latin1 = latin1Form(name);
  return latin1.isEmpty() ? nullptr : data->GetArray(latin1.constData());
}

void huxNormaliseArrayNames(vtkDataSet* data)
{
  vtkPointData* points = data ? data->GetPointData() : nullptr;
  if (!points)
    return;
  for (int i = points->GetNumberOfArrays() - 1; i >= 0; --i) {
    const char* name = points->GetArrayName(i);
    if (!name || huxIsUtf8(name, int(qstrlen(name))))
      continue;
    const QByteArray utf8 = huxArrayName(QString::fromLatin1(name));
    if (points->GetAbstractArray(utf8.constData()))
      points->RemoveArray(i);
    else
      points->GetAbstractArray(i)->SetName(utf8.constData());
  }
}

bool huxHoldsListSeparator(const QString& name)
{
  for (const QChar c : name)
    if (c == QLatin1Char('/') || c == QLatin1Char(';') || c == QLatin1Char('=') || c == QLatin1Char(':'))
      return true;
  return false;
}

QString huxAttributeNameRefusal(const QString& name)
{
  const QString refused = huxAttributeNameFormRefusal(name);
  if (!refused.isEmpty())
    return refused;
  // Arrays that every surface grid holds.
  for (const char* reserved : {"TIME", "AMP", "ABSAMP"})
    if (sameIdentifier(name, QLatin1String(reserved)))
      return QStringLiteral("The name %1 is reserved: please choose another one.").arg(name);
  return QString();
}

QString huxAttributeNameFormRefusal(const QString& name)
{
  if (name.trimmed().isEmpty())
    return QStringLiteral("Please give the attribute a name.");
  if (name.trimmed() != name || huxHoldsListSeparator(name))
    return QStringLiteral("The attribute name %1 holds a space at either end or one of / ; = :.").arg(name);
  for (const QChar c : name)
    if (c.unicode() < 32 || c.unicode() == 127)
      return QStringLiteral("The attribute name %1 holds a control character.").arg(name);
  if (storedNameLength(huxArrayName(name)) > MaxStoredNameLength)
    return QStringLiteral("The attribute name %1 is too long: surface grids hold names of up to %2 characters, "
                          "where a space, \" or % counts 3 and a character outside ASCII 6 to 12.")
        .arg(name, QString::number(MaxStoredNameLength));
  return QString();
}

QString huxAttributeColumnClash(HuxDatabase& db, const QString& table, const QString& name)
{
  return huxAttributeColumnClash(db.tableColumns(table), table, name);
}

QString huxAttributeColumnClash(const QStringList& columns, const QString& table, const QString& name)
{
  int exact = 0;
  QString exactColumn, other;
  for (const char* prefix : {"MIN_", "MAX_", "AVG_"}) {
    const QString wanted = QLatin1String(prefix) + name;
    for (const QString& column : columns) {
      if (!sameIdentifier(column, wanted))
        continue;
      if (column != wanted) {
        if (other.isEmpty())
          other = column;
      } else if (exact++ == 0) {
        exactColumn = column;
      }
    }
  }
  // All three columns: the attribute's own, written again.
  if (other.isEmpty() && (exact == 0 || exact == 3))
    return QString();
  return QStringLiteral("The name %1 would share the column %2 of the surface dataset %3 (column names ignore "
                        "case): please choose another name.")
      .arg(name, other.isEmpty() ? exactColumn : other, table);
}

QString huxAttributeStoreRefusal(HuxDatabase& db, const QString& table, const QString& name)
{
  const QString refused = huxAttributeNameFormRefusal(name);
  return refused.isEmpty() ? huxAttributeColumnClash(db, table, name) : refused;
}

QString huxAttributePageRefusal(HuxDatabase& db, const QString& table, const QString& name)
{
  const QString refused = huxAttributeNameRefusal(name);
  return refused.isEmpty() ? huxAttributeColumnClash(db, table, name) : refused;
}

QString huxAttributePageRefusal(const HuxSeismicObject& seismic, const QString& table, const QString& name)
{
  const QString refused = huxAttributeNameRefusal(name);
  // A page looks without making a file: no file, no columns.
  if (!refused.isEmpty() || table.isEmpty() || seismic.isNull() || !QFileInfo::exists(HuxDatabase::fileName(seismic)))
    return refused;
  try {
    HuxScopedDatabase db(seismic);
    db.open(false);
    return huxAttributeColumnClash(db, table, name);
  } catch (const std::exception&) {
    // The run reports what keeps it from the file.
    return QString();
  }
}

QString huxDatasetNameRefusal(const QString& name)
{
  if (name.contains(QLatin1Char(';')) || name.contains(QLatin1Char('=')))
    return QStringLiteral("The dataset name %1 holds one of ; =, which other datasets' parameters cannot hold: "
                          "please choose another name.")
        .arg(name);
  return QString();
}

} // namespace Kalvor
