#pragma once
// One surface of a surface dataset while an attribute is computed for it: its
// stored grid, the lattice of its record and the new attribute array, which
// starts at the fill value everywhere. Nodes no value reaches keep the fill
// value and count as undefined. A target loaded from a stored row keeps the
// grid's bytes and is written back from them where their form allows, with
// no VTK round trip; the bytes stored are the same either way.

#include "HuxGridBytes.h"
#include "HuxGridRows.h"
#include "HuxSurfaceRecordPoints.h"
#include "HuxPoint.h"

#include <QString>
#include <vtkFloatArray.h>
#include <vtkSmartPointer.h>
#include <vtkStructuredPoints.h>

#include <functional>
#include <optional>
#include <vector>

namespace Kalvor {

class HuxDatabase;
class HuxSurface;
// A point as the record holds it (inline, crossline, time, amplitude): a
// record grouped by inline already becomes the target's points as it is.
using HuxTargetPoint = HuxRecordPoint;

// The points of one inline, in the surface's point order.
struct HuxTargetLine {
  const HuxTargetPoint* first = nullptr;
  const HuxTargetPoint* last = nullptr;
  const HuxTargetPoint* begin() const { return first; }
  const HuxTargetPoint* end() const { return last; }
  bool empty() const { return first == last; }
};

class HuxAttributeTarget {
public:
  // row: the surface's row id, -1 for a surface that is not stored.
  HuxAttributeTarget(int row, const QString& surfaceName, vtkSmartPointer<vtkStructuredPoints> surfaceGrid,
                     const HuxSurface& surface, const QString& attribute);
  // A stored row: the grid's bytes in the form HuxGridBytes takes, its record's points.
  HuxAttributeTarget(int row, const QString& surfaceName, HuxGridBytes gridBytes, HuxSurfaceRecordPoints record,
                     int deltaInline, int deltaCrossline, const QString& attribute);

  // The grid node of a surface point, -1 when it lies outside the grid: the
  // node the grid's writer gave the point (flipY: the surface's cube is
  // mirrored, and the grid's rows run from its largest crossline).
  vtkIdType pointId(int iline, int crossline, bool flipY) const
  {
    HuxGridLattice lattice;
    lattice.minInline = minInline;
    lattice.minCrossline = minCrossline;
    lattice.deltaInline = deltaInline;
    lattice.deltaCrossline = deltaCrossline;
    lattice.nx = m_dims[0];
    lattice.ny = m_dims[1];
    lattice.flipY = flipY;
    return lattice.node(iline, crossline);
  }
  bool isFill(vtkIdType id) const { return array->GetValue(id) == fill; }
  HuxTargetLine line(int iline) const;
  // The inlines that hold points, ascending.
  const std::vector<int>& inlines() const { return m_lines; }
  // The grid's stored bytes, null when the grid is held by VTK.
  const HuxGridBytes* gridBytes() const { return grid ? nullptr : &m_gridBytes; }
  // Adds the array to the grid, writes the grid back and the array's
  // minimum, maximum and mean into the MIN_, MAX_ and AVG_ columns, all on
  // the surface's own row (rows may share a name).
  void store(HuxDatabase& db, const QString& table) const;

  int row = -1;
  QString name;
  QString attribute;
  vtkSmartPointer<vtkStructuredPoints> grid; // null while the grid is held as bytes
  vtkSmartPointer<vtkFloatArray> array;
  float fill = 0.0f;
  int minInline = 0, maxInline = 0, minCrossline = 0, maxCrossline = 0;
  int deltaInline = 1, deltaCrossline = 1;

private:
  void groupByInline(std::vector<HuxTargetPoint> points);
  void makeArray(const int dims[3], float fillValue);

  HuxGridBytes m_gridBytes;
  int m_dims[3] = {0, 0, 0}; // the grid's, for ComputePointId's i + j * nx
  std::vector<int> m_lines;
  std::vector<std::size_t> m_lineStart; // m_lines.size() + 1 offsets into m_points
  std::vector<HuxTargetPoint> m_points;
};

// The target of one surface row, none when its grid cannot be read.
// Throws on a damaged record or a dataset without grid steps.
std::optional<HuxAttributeTarget> loadAttributeTarget(HuxDatabase& db, const QString& table, int row,
                                                     const QString& name, const QString& attribute);
// The same with a buffer for the record's bytes that a caller keeps for many rows.
std::optional<HuxAttributeTarget> loadAttributeTarget(HuxDatabase& db, const QString& table, int row,
                                                     const QString& name, const QString& attribute,
                                                     QByteArray& recordBuffer);

// The targets of every surface row the clause selects, in the database's
// order; rows whose grid cannot be read are left out. before(i, n, name)
// runs ahead of loading row i of n.
std::vector<HuxAttributeTarget> loadAttributeTargets(
    HuxDatabase& db, const QString& table, const QString& clause, const QString& attribute,
    const std::function<void(int, int, const QString&)>& before);

// Stores every target (see HuxAttributeTarget::store) in one transaction:
// a failure leaves every row as it was.
void storeAttributeTargets(HuxDatabase& db, const QString& table, const std::vector<HuxAttributeTarget>& targets);

} // namespace Kalvor
