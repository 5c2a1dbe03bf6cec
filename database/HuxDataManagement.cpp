/*
 * Runs maintenance tasks on the module database of one object, each through a short-lived
 * HuxScopedDatabase of its own, so no connection is kept between calls. A dataset's parameters are
 * a text of pieces split by semicolons, and for surface datasets the ATTRIBUTES entry lists array
 * names that must match the arrays inside the stored grids. Removing or renaming an attribute
 * therefore changes both places. Collecting slices first reads the line range from the parameters,
 * then loads and appends the slices one by one.
 */
#include "HuxDataManagement.h"

#include "HuxAttributeNames.h"

#include "HuxTrackingParameters.h"

#include "HuxDatabaseFiles.h"
#include "HuxDatasetParameters.h"
#include "HuxDatasetType.h"
#include "HuxScopedDatabase.h"

#include <QCoreApplication>
#include <vtkAppendPolyData.h>
#include <vtkPointData.h>

#include <stdexcept>

namespace Kalvor {

namespace {

const QString Attributes = QStringLiteral("ATTRIBUTES");

HuxScopedDatabase& opened(HuxScopedDatabase& db)
{
  // Skips the integrity check, which reads through the whole file and would slow down each small
  // operation.
  db.open(false);
  return db;
}

QString joinAttributes(const QStringList& pieces)
{
  // Every name gets a leading slash and empty pieces are dropped: "A", "" and "B" give "/A/B".
  // Splitting that again yields an empty first piece, which readers of the list have to skip.
  QString value;
  for (const QString& piece : pieces)
    if (!piece.isEmpty())
      value += QStringLiteral("/%1").arg(piece);
  return value;
}


// Applies change to every surface grid of the dataset that holds the array,
// in ascending MIN_TIME order, and writes the changed grids back.
void forEachGridWith(HuxDatabase& db, const QString& dataset, const QString& array,
                     const std::function<void(vtkPointData*)>& change)
{
  const QByteArray name = array.toUtf8();
  for (const QString& surface : db.orderedKeys(dataset, QStringLiteral("MIN_TIME"), true, SurfaceDataset)) {
    vtkSmartPointer<vtkStructuredPoints> grid = db.loadSurfaceVtkData(dataset, surface);
    if (!grid || !grid->GetPointData()->GetArray(name.constData()))
      continue;
    // The change works on the loaded grid in place; it reaches the file only through the update
    // under the same surface key.
    change(grid->GetPointData());
    db.updateSurfaceVtkData(dataset, surface, grid);
  }
}

} // namespace

QStringList HuxDataManagement::datasetNames() const
{
  HuxScopedDatabase db(m_object);
  return opened(db).datasetNames();
}

HuxDatasetDescription HuxDataManagement::describe(const QString& dataset) const
{
  HuxScopedDatabase db(m_object);
  opened(db);
  const QString params = db.parameters(dataset);
  HuxDatasetDescription d;
  // Parameters "a;b" become the lines "a" and "b", followed by the record line.
  for (const QString& piece : params.split(QLatin1Char(';')))
    d.text += piece + QLatin1Char('\n');
  d.text += QStringLiteral("Number of record: %1").arg(db.maxId(dataset));
  const int type = db.datasetType(dataset);
  if (type == SurfaceDataset) {
    const QStringList pieces = getInfoValue(params, Attributes).split(QLatin1Char('/'));
    for (const QString& piece : pieces)
      if (!piece.isEmpty())
        d.attributes << piece;
    // The leading slash counts here: "/A" splits into two pieces and turns the controls on, while
    // an empty entry splits into one empty piece and leaves them off.
    d.attributeControls = pieces.size() > 1;
  }
  d.canSend = type == InlineTracking || type == CrosslineTracking;
  return d;
}

QString HuxDataManagement::annotate(const QString& dataset, const QString& note) const
{
  HuxScopedDatabase db(m_object);
  opened(db);
  // A note that holds a semicolon itself will show as several lines in describe().
  const QString params = db.parameters(dataset) + QLatin1Char(';') + note;
  db.setParameters(dataset, params);
  return params;
}

void HuxDataManagement::removeDataset(const QString& dataset) const
{
  HuxScopedDatabase db(m_object);
  opened(db).removeDataset(dataset);
}

void HuxDataManagement::removeAttribute(const QString& dataset, const QString& attribute) const
{
  HuxScopedDatabase db(m_object);
  opened(db);
  const QByteArray name = attribute.toUtf8();
  // The grids come before the parameters: if a write throws, the name is still listed and the
  // removal can be repeated, since grids already without the array are skipped.
  forEachGridWith(db, dataset, attribute, [&name](vtkPointData* data) { data->RemoveArray(name.constData()); });
  QString params = db.parameters(dataset);
  QStringList pieces = getInfoValue(params, Attributes).split(QLatin1Char('/'));
  pieces.removeOne(attribute);
  setInfoValue(params, Attributes, joinAttributes(pieces));
  db.setParameters(dataset, params);
}

void HuxDataManagement::renameAttribute(const QString& dataset, const QString& from, const QString& to) const
{
  HuxScopedDatabase db(m_object);
  opened(db);
  QString params = db.parameters(dataset);
  QStringList pieces = getInfoValue(params, Attributes).split(QLatin1Char('/'));
  // Two arrays of one name in a grid could no longer be told apart.
  if (pieces.contains(to))
    throw std::runtime_error(QStringLiteral("Attribute %1 already exists.").arg(to).toStdString());
  // The rule of every page that names an attribute.
  const QString refused = huxAttributeNameRefusal(to);
  if (!refused.isEmpty())
    throw std::runtime_error(refused.toStdString());
  pieces.removeOne(from);
  // The renamed attribute moves to the end of the list: renaming A to C in "/A/B" gives "/B/C".
  pieces << to;
  setInfoValue(params, Attributes, joinAttributes(pieces));
  db.setParameters(dataset, params);
  const QByteArray oldName = from.toUtf8();
  const QByteArray newName = to.toUtf8();
  forEachGridWith(db, dataset, from, [&](vtkPointData* data) {
    data->GetArray(oldName.constData())->SetName(newName.constData());
  });
}

void HuxDataManagement::shrink() const
{
  HuxScopedDatabase db(m_object);
  opened(db).vacuum();
}

bool HuxDataManagement::deleteFile(QString* reason) const
{
  // Works from the file name alone and opens no connection, as one opened here would itself keep
  // the file in use.
  return HuxDatabaseFiles::remove(HuxDatabase::fileName(m_object), reason);
}

HuxDataManagement::SliceRange HuxDataManagement::sliceRange(const QString& dataset, int* type) const
{
  HuxScopedDatabase db(m_object);
  opened(db);
  const int kind = db.datasetType(dataset);
  if (type)
    *type = kind;
  SliceRange range;
  // Other kinds return the default range, 0 to -1 with step 0, though the type has already been
  // reported to the caller.
  if (kind != InlineTracking && kind != CrosslineTracking)
    return range;
  const HuxTrackingParameters params = HuxTrackingParameters::fromText(db.parameters(dataset));
  const HuxTrackingParameters::Range& lines = kind == InlineTracking ? params.inlines : params.crosslines;
  range.start = lines.start;
  range.end = lines.end;
  range.step = lines.step;
  return range;
}

vtkSmartPointer<vtkPolyData> HuxDataManagement::collectSlices(const QString& dataset, const Progress& progress) const
{
  int type = NoDataset;
  // This call opens and closes its own connection before the one below is opened.
  const SliceRange range = sliceRange(dataset, &type);
  if (type != InlineTracking && type != CrosslineTracking)
    return nullptr;
  HuxScopedDatabase db(m_object);
  opened(db);
  auto appender = vtkSmartPointer<vtkAppendPolyData>::New();
  int found = 0;
  // A step of 0 or less would never reach the end.
  for (int i = range.start; range.step > 0 && i <= range.end; i += range.step) {
    // Asked before each load, also for positions without a slice. Cancelling drops what was
    // collected so far. A range of 100 to 112 with step 5 visits 100, 105 and 110.
    if (progress && !progress(i))
      return nullptr;
    if (vtkSmartPointer<vtkPolyData> slice = db.loadVtkData(dataset, QStringLiteral("%1").arg(i),
                                                             QStringLiteral("SLICE_ID"))) {
      appender->AddInputData(slice);
      ++found;
    }
  }
  // Empty poly data tells "no slices found" apart from the null that means cancelled or wrong
  // kind.
  if (found == 0)
    return vtkSmartPointer<vtkPolyData>::New();
  appender->Update();
  // The smart pointer takes its own reference, so the output outlives the appender that made it.
  vtkSmartPointer<vtkPolyData> all = appender->GetOutput();
  return all;
}

} // namespace Kalvor
