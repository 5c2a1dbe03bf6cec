#include "HuxAttributeTarget.h"

#include "HuxDatabase.h"
#include "HuxSurface.h"

#include <vtkPointData.h>

namespace Kalvor {

HuxAttributeTarget::HuxAttributeTarget(int surfaceRow, const QString& surfaceName,
                                       vtkSmartPointer<vtkStructuredPoints> surfaceGrid, const HuxSurface& surface,
                                       const QString& attributeName)
    : row(surfaceRow), name(surfaceName), attribute(attributeName), grid(std::move(surfaceGrid)),
      array(vtkSmartPointer<vtkFloatArray>::New()), fill(static_cast<float>(grid->GetScalarTypeMax())),
      deltaInline(surface.deltaInline > 0 ? surface.deltaInline : 1),
      deltaCrossline(surface.deltaCrossline > 0 ? surface.deltaCrossline : 1)
{
  double b[8];
  surface.bounds(b);
  minInline = static_cast<int>(b[0]);
  maxInline = static_cast<int>(b[1]);
  minCrossline = static_cast<int>(b[2]);
  maxCrossline = static_cast<int>(b[3]);
  grid->GetDimensions(m_dims);
  const QByteArray latin = attribute.toLatin1();
  array->SetName(latin.constData());
  array->SetNumberOfComponents(1);
  array->SetNumberOfTuples(grid->GetNumberOfPoints());
  array->FillComponent(0, fill);
  for (const HuxPoint& p : surface.points())
    byInline[p.iline()].push_back(p);
}

vtkIdType HuxAttributeTarget::pointId(int iline, int crossline, bool flipY) const
{
  const int i = (iline - minInline) / deltaInline;
  const int j = flipY ? (maxCrossline - crossline) / deltaCrossline : (crossline - minCrossline) / deltaCrossline;
  if (i < 0 || j < 0 || i >= m_dims[0] || j >= m_dims[1])
    return -1;
  return static_cast<vtkIdType>(i) + static_cast<vtkIdType>(j) * m_dims[0];
}

void HuxAttributeTarget::store(HuxDatabase& db, const QString& table) const
{
  grid->GetPointData()->AddArray(array);
  db.updateSurfaceVtkDataById(table, row, grid);
  db.updateSurfaceAttributesById(table, row, grid, {attribute});
}

std::vector<HuxAttributeTarget> loadAttributeTargets(
    HuxDatabase& db, const QString& table, const QString& clause, const QString& attribute,
    const std::function<void(int, int, const QString&)>& before)
{
  const QList<int> rows = db.surfaceIds(table, clause);
  std::vector<HuxAttributeTarget> targets;
  targets.reserve(static_cast<std::size_t>(rows.size()));
  for (int i = 0; i < rows.size(); ++i) {
    QString name;
    db.surfaceName(table, rows[i], name);
    if (before)
      before(i, rows.size(), name);
    vtkSmartPointer<vtkStructuredPoints> grid = db.loadSurfaceVtkDataById(table, rows[i]);
    if (!grid)
      continue;
    targets.emplace_back(rows[i], name, grid, db.loadSurfaceById(table, rows[i]), attribute);
  }
  return targets;
}

} // namespace Kalvor
