#include "HuxAttributeTarget.h"

#include "HuxAttributeNames.h"
#include "HuxDatabase.h"
#include "HuxNumericHelpers.h"
#include "HuxSqlIdentifier.h"
#include "HuxSurface.h"
#include "HuxSurfaceRecordPoints.h"

#include "VtkByteArray.h"

#include <vtkPointData.h>
#include <vtkType.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace Kalvor {

namespace {

int positiveOr1(int delta) { return delta > 0 ? delta : 1; }


// The array's bytes and columns on the target's row; grids held by VTK go
// the way they always went.
class TargetWriter {
public:
  TargetWriter(HuxDatabase& db, const QString& table) : m_db(db), m_table(table) {}

  void store(const HuxAttributeTarget& target)
  {
    const HuxGridBytes* bytes = target.gridBytes();
    if (bytes && bytes->withArray(huxArrayName(target.attribute), target.array->GetPointer(0), m_buffer)) {
      if (!m_update || m_attribute != target.attribute) {
        m_update = m_db.prepareSurfaceGridUpdate(m_table, target.attribute);
        m_attribute = target.attribute;
      }
      double range[3] = {0.0, 0.0, 0.0};
      scalarRange(target.array, range);
      m_db.updateSurfaceGridRow(*m_update, target.row, m_buffer, range);
      return;
    }
    vtkSmartPointer<vtkStructuredPoints> grid = target.grid;
    if (!grid && bytes)
      grid = vtkStructuredPoints::SafeDownCast(QByteArrayToVTKDataSet(bytes->bytes()));
    if (!grid)
      return;
    huxNormaliseArrayNames(grid);
    grid->GetPointData()->AddArray(target.array);
    m_db.updateSurfaceVtkDataById(m_table, target.row, grid);
    m_db.updateSurfaceAttributesById(m_table, target.row, grid, {target.attribute});
  }

private:
  HuxDatabase& m_db;
  QString m_table;
  QString m_attribute;
  QByteArray m_buffer; // bound to m_update without a copy: it must outlive it
  std::unique_ptr<HuxStatement> m_update;
};

// A grown row leaves its old record's pages free. Zeroing them (the
// library's default here) would send every one through the log and the
// checkpoint a second time; "fast" still clears deleted content on the
// table's own pages at no extra writing. The caller's setting comes back.
class FastSecureDelete {
public:
  explicit FastSecureDelete(HuxDatabase& db) : m_db(db)
  {
    const HuxTablePtr mode = db.query(QStringLiteral("PRAGMA secure_delete"));
    if (!mode || mode->rowCount != 1)
      return;
    m_previous = mode->cell(0);
    db.exec(QStringLiteral("PRAGMA secure_delete=FAST"));
  }
  ~FastSecureDelete()
  {
    bool number = false;
    const int previous = m_previous.toInt(&number);
    if (!number)
      return;
    try {
      m_db.exec(QStringLiteral("PRAGMA secure_delete=%1").arg(previous));
    } catch (...) {
    }
  }
  FastSecureDelete(const FastSecureDelete&) = delete;
  FastSecureDelete& operator=(const FastSecureDelete&) = delete;

private:
  HuxDatabase& m_db;
  QString m_previous;
};

void storeAll(HuxDatabase& db, const QString& table, const HuxAttributeTarget* const* targets, std::size_t count)
{
  if (count == 0)
    return;
  const FastSecureDelete fast(db);
  // A savepoint nests in a transaction the caller may hold.
  db.exec(QStringLiteral("SAVEPOINT hux_attribute_store"));
  try {
    {
      TargetWriter writer(db, table);
      for (std::size_t k = 0; k < count; ++k)
        writer.store(*targets[k]);
    }
    db.exec(QStringLiteral("RELEASE hux_attribute_store"));
  } catch (...) {
    try {
      db.exec(QStringLiteral("ROLLBACK TO hux_attribute_store"));
      db.exec(QStringLiteral("RELEASE hux_attribute_store"));
    } catch (...) {
    }
    throw;
  }
}

} // namespace

HuxAttributeTarget::HuxAttributeTarget(int surfaceRow, const QString& surfaceName,
                                       vtkSmartPointer<vtkStructuredPoints> surfaceGrid, const HuxSurface& surface,
                                       const QString& attributeName)
    : row(surfaceRow), name(surfaceName), attribute(attributeName), grid(std::move(surfaceGrid)),
      deltaInline(positiveOr1(surface.deltaInline)), deltaCrossline(positiveOr1(surface.deltaCrossline))
{
  double b[8];
  surface.bounds(b);
  minInline = static_cast<int>(b[0]);
  maxInline = static_cast<int>(b[1]);
  minCrossline = static_cast<int>(b[2]);
  maxCrossline = static_cast<int>(b[3]);
  int dims[3];
  grid->GetDimensions(dims);
  makeArray(dims, static_cast<float>(grid->GetScalarTypeMax()));
  std::vector<HuxTargetPoint> points;
  points.reserve(static_cast<std::size_t>(surface.pointCount()));
  for (const HuxPoint& p : surface.points())
    points.push_back({p.iline(), p.crossline(), p.time(), p.amplitude()});
  groupByInline(std::move(points));
}

HuxAttributeTarget::HuxAttributeTarget(int surfaceRow, const QString& surfaceName, HuxGridBytes bytes,
                                       HuxSurfaceRecordPoints record, int surfaceDeltaInline,
                                       int surfaceDeltaCrossline, const QString& attributeName)
    : row(surfaceRow), name(surfaceName), attribute(attributeName), deltaInline(positiveOr1(surfaceDeltaInline)),
      deltaCrossline(positiveOr1(surfaceDeltaCrossline)), m_gridBytes(std::move(bytes))
{
  minInline = static_cast<int>(record.bounds[0]);
  maxInline = static_cast<int>(record.bounds[1]);
  minCrossline = static_cast<int>(record.bounds[2]);
  maxCrossline = static_cast<int>(record.bounds[3]);
  // The grids HuxGridBytes takes have float scalars: VTK's float maximum.
  makeArray(m_gridBytes.dimensions(), static_cast<float>(VTK_FLOAT_MAX));
  groupByInline(std::move(record.points));
}

void HuxAttributeTarget::makeArray(const int dims[3], float fillValue)
{
  std::copy(dims, dims + 3, m_dims);
  fill = fillValue;
  array = vtkSmartPointer<vtkFloatArray>::New();
  array->SetName(huxArrayName(attribute).constData());
  array->SetNumberOfComponents(1);
  array->SetNumberOfTuples(static_cast<vtkIdType>(dims[0]) * dims[1] * dims[2]);
  array->FillComponent(0, fill);
}

// The points grouped by inline, each inline's in the surface's order. Stored
// surfaces come inline by inline: then the points stay as they are.
void HuxAttributeTarget::groupByInline(std::vector<HuxTargetPoint> points)
{
  const std::size_t n = points.size();
  std::vector<std::size_t> runs; // first point of each run of one inline
  m_lines.clear();
  for (std::size_t k = 0; k < n; ++k)
    if (k == 0 || points[k].iline != points[k - 1].iline) {
      runs.push_back(k);
      m_lines.push_back(points[k].iline);
    }
  runs.push_back(n);
  if (std::adjacent_find(m_lines.begin(), m_lines.end(), std::greater_equal<int>()) == m_lines.end()) {
    // One run per inline, ascending: grouped already.
    m_lineStart = std::move(runs);
    m_points = std::move(points);
    return;
  }
  runs.pop_back();
  std::vector<int> runLine = m_lines;
  std::sort(m_lines.begin(), m_lines.end());
  m_lines.erase(std::unique(m_lines.begin(), m_lines.end()), m_lines.end());
  runs.push_back(n);
  std::vector<std::size_t> runIndex(runLine.size());
  m_lineStart.assign(m_lines.size() + 1, 0);
  for (std::size_t r = 0; r < runLine.size(); ++r) {
    runIndex[r] = static_cast<std::size_t>(std::lower_bound(m_lines.begin(), m_lines.end(), runLine[r]) -
                                           m_lines.begin());
    m_lineStart[runIndex[r] + 1] += runs[r + 1] - runs[r];
  }
  for (std::size_t k = 1; k < m_lineStart.size(); ++k)
    m_lineStart[k] += m_lineStart[k - 1];
  std::vector<std::size_t> next(m_lineStart.begin(), m_lineStart.end() - 1);
  m_points.resize(n);
  for (std::size_t r = 0; r < runLine.size(); ++r) {
    std::copy(points.begin() + std::ptrdiff_t(runs[r]), points.begin() + std::ptrdiff_t(runs[r + 1]),
              m_points.begin() + std::ptrdiff_t(next[runIndex[r]]));
    next[runIndex[r]] += runs[r + 1] - runs[r];
  }
}

HuxTargetLine HuxAttributeTarget::line(int iline) const
{
  const auto found = std::lower_bound(m_lines.begin(), m_lines.end(), iline);
  if (found == m_lines.end() || *found != iline)
    return {};
  const std::size_t k = static_cast<std::size_t>(found - m_lines.begin());
  return {m_points.data() + m_lineStart[k], m_points.data() + m_lineStart[k + 1]};
}

void HuxAttributeTarget::store(HuxDatabase& db, const QString& table) const
{
  const HuxAttributeTarget* self = this;
  storeAll(db, table, &self, 1);
}

void storeAttributeTargets(HuxDatabase& db, const QString& table, const std::vector<HuxAttributeTarget>& targets)
{
  std::vector<const HuxAttributeTarget*> all;
  for (const HuxAttributeTarget& target : targets)
    all.push_back(&target);
  storeAll(db, table, all.data(), all.size());
}

std::optional<HuxAttributeTarget> loadAttributeTarget(HuxDatabase& db, const QString& table, int row,
                                                     const QString& name, const QString& attribute)
{
  QByteArray recordBuffer;
  return loadAttributeTarget(db, table, row, name, attribute, recordBuffer);
}

std::optional<HuxAttributeTarget> loadAttributeTarget(HuxDatabase& db, const QString& table, int row,
                                                     const QString& name, const QString& attribute,
                                                     QByteArray& recordBuffer)
{
  const QString quoted = huxQuoteIdentifier(table);
  // Cells read straight into buffers; what that cannot read (NULL, a
  // missing row) goes the statement's way, as it always went.
  auto cell = [&](const char* column, QByteArray& bytes) {
    if (db.readBlobCell(table, QLatin1String(column), row, bytes))
      return;
    int size = 0;
    bytes = QByteArray();
    db.readBlob(QStringLiteral("SELECT %1 FROM %2 WHERE id=? ORDER BY id LIMIT 1").arg(QLatin1String(column), quoted),
                bytes, size, {row});
  };
  QByteArray gridBytes;
  cell("VTK_DATA", gridBytes);
  if (gridBytes.isEmpty())
    return std::nullopt;
  HuxGridBytes parsed;
  vtkSmartPointer<vtkStructuredPoints> grid;
  if (!parsed.parse(gridBytes)) {
    grid = vtkStructuredPoints::SafeDownCast(QByteArrayToVTKDataSet(gridBytes));
    if (!grid)
      return std::nullopt;
    huxNormaliseArrayNames(grid);
  }
  cell("RAW_DATA", recordBuffer);
  // The grid's own steps place its nodes, whatever the dataset says.
  int deltas[2] = {0, 0};
  db.surfaceDeltas(table, deltas[0], deltas[1]);
  if (db.object().isCube())
    db.gridDeltas(name, grid ? grid->GetSpacing() : parsed.spacing(), deltas[0], deltas[1]);
  if (grid) {
    // A grid in a form only VTK reads: the record as a surface, as ever.
    HuxSurface surface;
    surface.fromByteArray(recordBuffer);
    surface.deltaInline = deltas[0];
    surface.deltaCrossline = deltas[1];
    return HuxAttributeTarget(row, name, grid, surface, attribute);
  }
  HuxSurfaceRecordPoints record;
  readSurfaceRecordPoints(recordBuffer.constData(), static_cast<std::size_t>(recordBuffer.size()), record);
  return HuxAttributeTarget(row, name, std::move(parsed), std::move(record), deltas[0], deltas[1], attribute);
}

std::vector<HuxAttributeTarget> loadAttributeTargets(
    HuxDatabase& db, const QString& table, const QString& clause, const QString& attribute,
    const std::function<void(int, int, const QString&)>& before)
{
  const QList<int> rows = db.surfaceIds(table, clause);
  // The rows' blobs are read through a map of the file rather than copied
  // page by page (the connection keeps the setting).
  db.exec(QStringLiteral("PRAGMA mmap_size=1073741824"));
  std::vector<HuxAttributeTarget> targets;
  targets.reserve(static_cast<std::size_t>(rows.size()));
  QByteArray recordBuffer; // one for every row
  for (int i = 0; i < rows.size(); ++i) {
    QString name;
    db.surfaceName(table, rows[i], name);
    if (before)
      before(i, rows.size(), name);
    if (std::optional<HuxAttributeTarget> target =
            loadAttributeTarget(db, table, rows[i], name, attribute, recordBuffer))
      targets.push_back(std::move(*target));
  }
  return targets;
}

} // namespace Kalvor
