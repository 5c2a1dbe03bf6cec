#pragma once
// Names of surface attributes as the module stores them: the point array of
// each surface grid (UTF-8 bytes), the MIN_, MAX_ and AVG_ columns of the
// surface table, and an entry of the dataset's ATTRIBUTES list. The checks
// here are the one rule every page that names an attribute applies.

#include <QByteArray>
#include <QString>
#include <QStringList>

class vtkDataArray;
class vtkDataSet;
class vtkFieldData;

namespace Kalvor {

class HuxDatabase;
class HuxSeismicObject;

// The bytes a grid array of that name carries.
QByteArray huxArrayName(const QString& name);
// An array's name as text: UTF-8, or Latin-1 for arrays written that way before.
QString huxArrayNameText(const char* name);
// The array of that name; an array stored under the name's Latin-1 bytes is found too.
vtkDataArray* huxFindArray(vtkFieldData* data, const QString& name);
// Renames arrays stored under Latin-1 names to their UTF-8 names, so that
// lookups by name find them and a write stores them in UTF-8. Where both
// forms are present, the UTF-8 one is kept.
void huxNormaliseArrayNames(vtkDataSet* data);

// Whether a name holds one of the separators of the dataset parameters and
// their ATTRIBUTES list: "/", ";", "=", ":".
bool huxHoldsListSeparator(const QString& name);
// Why a name cannot name an attribute of a surface dataset; empty when it
// can. The name is taken as it stands (a page that trims does so first).
QString huxAttributeNameRefusal(const QString& name);
// The part of that rule that keeps the stored lists and grids sound (the
// reserved names aside): what every writer of an attribute refuses.
QString huxAttributeNameFormRefusal(const QString& name);
// Why a name cannot be stored beside the attributes of a surface table: its
// MIN_, MAX_ or AVG_ column would be, ignoring case as SQLite does, a column
// the table holds for something else. Empty when the name is new or an
// exact repeat of an attribute of the table.
QString huxAttributeColumnClash(HuxDatabase& db, const QString& table, const QString& name);
// The same on the table's columns as read.
QString huxAttributeColumnClash(const QStringList& columns, const QString& table, const QString& name);
// Why a writer cannot store an attribute of that name in the surface table:
// its form, then its columns. Empty when it can.
QString huxAttributeStoreRefusal(HuxDatabase& db, const QString& table, const QString& name);
// What a page that names an attribute of the surface table says: the name
// rule, then its columns in the table (when the database can be opened).
QString huxAttributePageRefusal(HuxDatabase& db, const QString& table, const QString& name);
QString huxAttributePageRefusal(const HuxSeismicObject& seismic, const QString& table, const QString& name);
// Why a name cannot name a dataset whose name other datasets' parameters
// hold (";" ends an entry, "=" starts its value); empty when it can.
QString huxDatasetNameRefusal(const QString& name);

} // namespace Kalvor
