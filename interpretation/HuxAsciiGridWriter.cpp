/*
 * Turns one grid into text rows, one for each node it keeps, with fields padded to a common width.
 * columnList gives the names a dialog can offer; write takes the chosen ones from columns, looks
 * up their arrays once and then goes through the nodes. The header and the array fields follow the
 * order of columns, while the position fields are written in the fixed order INLINE, CROSSLINE, X,
 * Y, so columns has to keep that order too.
 */
#include "HuxAsciiGridWriter.h"

#include "HuxAttributeNames.h"
#include "UndefinedValue.h"

#include <QFile>
#include <QTextStream>
#include <vtkDataArray.h>
#include <vtkFloatArray.h>
#include <vtkPointData.h>
#include <vtkStructuredPoints.h>

#include <cmath>

namespace Kalvor {

namespace {

const QStringList& positionColumns()
{
  static const QStringList columns{QStringLiteral("INLINE"), QStringLiteral("CROSSLINE"), QStringLiteral("X"),
                                   QStringLiteral("Y")};
  return columns;
}

// False means no cutting: a text longer than 15 characters is kept whole and moves the rest of its
// row to the right.
QString field(const QString& text) { return text.leftJustified(15, QLatin1Char(' '), false); }

} // namespace

QStringList HuxAsciiGridWriter::columnList(const std::vector<vtkStructuredPoints*>& grids)
{
  QStringList list = positionColumns();
  for (vtkStructuredPoints* grid : grids) {
    if (!grid)
      continue;
    vtkPointData* data = grid->GetPointData();
    for (int i = 0; i < data->GetNumberOfArrays(); ++i) {
      const char* raw = data->GetArrayName(i);
      QString name = huxArrayNameText(raw);
      if (name == QLatin1String("Rotation Angle"))
        continue;
      if (name == QLatin1String("scalars"))
        name = QStringLiteral("TWT");
      if (!list.contains(name))
        list.append(name);
    }
  }
  return list;
}

bool HuxAsciiGridWriter::write(vtkStructuredPoints* grid, const HuxSeismicObject& object, const QString& path,
                               const std::function<void(int)>& progress) const
{
  if (!grid)
    return false;
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate))
    return false;
  auto* active = vtkFloatArray::SafeDownCast(grid->GetPointData()->GetScalars());
  if (!active)
    return false;

  const bool lines = object.isCube();
  // Degrees to radians. Without a cube the angle is 0, and the formulas below give back the node's
  // own x and y.
  const double a = (lines ? object.geometry.angle : 0.0) * 3.14159265359 / 180.0;
  const bool wantInline = columns.contains(QStringLiteral("INLINE"));
  const bool wantCrossline = columns.contains(QStringLiteral("CROSSLINE"));
  const bool wantX = columns.contains(QStringLiteral("X"));
  const bool wantY = columns.contains(QStringLiteral("Y"));
  // A grid without one of the arrays writes the undefined text in its column.
  std::vector<vtkDataArray*> arrays;
  for (const QString& column : columns) {
    if (positionColumns().contains(column))
      continue;
    const QString name = column == QLatin1String("TWT") ? QStringLiteral("scalars") : column;
    arrays.push_back(huxFindArray(grid->GetPointData(), name));
  }

  QTextStream out(&file);
  if (!omitHeader) {
    for (const QString& column : columns)
      out << field(column);
    out << '\n';
  }
  double origin[3];
  grid->GetOrigin(origin);
  const vtkIdType count = grid->GetNumberOfPoints();
  for (vtkIdType id = 0; id < count; ++id) {
    if (progress)
      progress(int(id));
    // The active scalars alone decide whether a row is left out; an undefined value in another
    // array still gets its row, with undefinedText in that field. Progress is told before this
    // test, so skipped nodes count too.
    if (!exportUndefined && isUndefined(active->GetValue(id)))
      continue;
    double p[3];
    grid->GetPoint(id, p);
    // Rotates the node about the grid's origin. With the origin at (100, 200), an angle of 90
    // degrees and a node at (110, 200), x is about 100 and y about 210.
    const double x = std::cos(a) * (p[0] - origin[0]) + origin[0] - std::sin(a) * (p[1] - origin[1]);
    const double y = std::sin(a) * (p[0] - origin[0]) + origin[1] + std::cos(a) * (p[1] - origin[1]);
    if (lines && wantInline)
      out << field(QString::number(object.geometry.inL(x, y)));
    if (lines && wantCrossline)
      out << field(QString::number(object.geometry.crL(x, y)));
    if (wantX)
      out << field(QString::number(x, 'f', 6));
    if (wantY)
      out << field(QString::number(y, 'f', 6));
    for (vtkDataArray* array : arrays) {
      const double value = array ? array->GetComponent(id, 0) : 0.0;
      out << field(!array || isUndefined(value) ? undefinedText : QString::number(value, 'g', 6));
    }
    out << '\n';
  }
  if (progress)
    progress(int(count));
  return true;
}

} // namespace Kalvor
