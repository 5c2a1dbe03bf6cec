#pragma once
// One surface of a surface dataset while an attribute is computed for it: its
// stored grid, the lattice of its record and the new attribute array, which
// starts at the fill value everywhere. Nodes no value reaches keep the fill
// value and count as undefined.

#include "HuxPoint.h"

#include <QString>
#include <vtkFloatArray.h>
#include <vtkSmartPointer.h>
#include <vtkStructuredPoints.h>

#include <functional>
#include <map>
#include <vector>

namespace Kalvor {

class HuxDatabase;
class HuxSurface;

class HuxAttributeTarget {
public:
  // row: the surface's row id, -1 for a surface that is not stored.
  HuxAttributeTarget(int row, const QString& surfaceName, vtkSmartPointer<vtkStructuredPoints> surfaceGrid,
                     const HuxSurface& surface, const QString& attribute);

  // The grid node of a surface point, -1 when it lies outside the grid. With
  // flipY crosslines count down from the largest one, as the grid's rows do.
  vtkIdType pointId(int iline, int crossline, bool flipY) const;
  bool isFill(vtkIdType id) const { return array->GetValue(id) == fill; }
  // Adds the array to the grid, writes the grid back and the array's
  // minimum, maximum and mean into the MIN_, MAX_ and AVG_ columns, all on
  // the surface's own row (rows may share a name).
  void store(HuxDatabase& db, const QString& table) const;

  int row = -1;
  QString name;
  QString attribute;
  vtkSmartPointer<vtkStructuredPoints> grid;
  vtkSmartPointer<vtkFloatArray> array;
  float fill = 0.0f;
  int minInline = 0, maxInline = 0, minCrossline = 0, maxCrossline = 0;
  int deltaInline = 1, deltaCrossline = 1;
  // The points of each inline, in the surface's point order.
  std::map<int, std::vector<HuxPoint>> byInline;

private:
  int m_dims[3] = {0, 0, 0}; // the grid's, for ComputePointId's i + j * nx
};

// The targets of every surface row the clause selects, in the database's
// order; rows whose grid cannot be read are left out. before(i, n, name)
// runs ahead of loading row i of n.
std::vector<HuxAttributeTarget> loadAttributeTargets(
    HuxDatabase& db, const QString& table, const QString& clause, const QString& attribute,
    const std::function<void(int, int, const QString&)>& before);

} // namespace Kalvor
