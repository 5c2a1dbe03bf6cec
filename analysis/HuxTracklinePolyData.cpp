/*
 * Collects points, cells and fields, and assembles them into a vtkPolyData on request. A polyline
 * stays open in m_open until the next cell or polyData closes it, and only then is it known
 * whether it is a line or a vertex. Fields are written to the latest point or cell and filled up
 * with zeros, so they can be set sparsely.
 */
#include "HuxTracklinePolyData.h"

#include <vtkCellData.h>
#include <vtkDataArray.h>
#include <vtkFieldData.h>
#include <vtkIntArray.h>
#include <vtkIntArray.h>
#include <vtkPointData.h>

namespace Kalvor {

namespace {

// SetTuple1 and SetValue do not grow an array, so the setters call this before writing.
void pad(vtkDataArray* array, vtkIdType count)
{
  while (array->GetNumberOfTuples() < count)
    array->InsertNextTuple1(0.0);
}

} // namespace

HuxTracklinePolyData::HuxTracklinePolyData()
    : m_points(vtkSmartPointer<vtkPoints>::New()), m_scalars(vtkSmartPointer<vtkFloatArray>::New()),
      m_verts(vtkSmartPointer<vtkCellArray>::New()), m_lines(vtkSmartPointer<vtkCellArray>::New())
{
  m_points->SetDataTypeToFloat();
  m_scalars->SetName("Scalars");
}

void HuxTracklinePolyData::addVertex(double x, double y, double z, float scalar)
{
  // Has to come before the new cell is counted, because closeLine may change the last entry of
  // m_isVertex, which must still be that of the open line.
  closeLine();
  const vtkIdType id = m_points->InsertNextPoint(x, y, z);
  m_scalars->InsertNextValue(scalar);
  m_verts->InsertNextCell(1, &id);
  ++m_cells;
  m_isVertex.push_back(1);
}

void HuxTracklinePolyData::startLine(double x, double y, double z, float scalar)
{
  closeLine();
  ++m_cells;
  m_isVertex.push_back(0);
  appendPoint(x, y, z, scalar);
}

void HuxTracklinePolyData::appendPoint(double x, double y, double z, float scalar)
{
  // Needs a preceding startLine, which is what counts the cell; a point appended without one would
  // be missing from m_cells.
  m_open.push_back(m_points->InsertNextPoint(x, y, z));
  m_scalars->InsertNextValue(scalar);
}

void HuxTracklinePolyData::closeLine()
{
  // A line that never got a second point is stored as a vertex and its entry corrected, so that
  // its cell fields are sorted with the vertices.
  if (m_open.size() == 1) {
    m_verts->InsertNextCell(1, m_open.data());
    m_isVertex.back() = 1;
  } else if (!m_open.empty()) {
    m_lines->InsertNextCell(vtkIdType(m_open.size()), m_open.data());
  }
  m_open.clear();
}

void HuxTracklinePolyData::addPointField(const QString& name, int vtkType)
{
  vtkSmartPointer<vtkDataArray> array;
  if (vtkType == VTK_INT)
    array = vtkSmartPointer<vtkIntArray>::New();
  else
    array = vtkSmartPointer<vtkFloatArray>::New();
  array->SetName(name.toLatin1().constData());
  m_pointNames << name;
  m_pointFields[name] = array;
}

void HuxTracklinePolyData::addCellField(const QString& name)
{
  auto array = vtkSmartPointer<vtkFloatArray>::New();
  array->SetName(name.toLatin1().constData());
  m_cellNames << name;
  m_cellFields[name] = array;
}

void HuxTracklinePolyData::setPointField(const QString& name, double value)
{
  const auto it = m_pointFields.find(name);
  if (it == m_pointFields.end() || m_points->GetNumberOfPoints() == 0)
    return;
  // Points added since the last write get 0 here; the newest one then gets the value.
  pad(it->second, m_points->GetNumberOfPoints());
  it->second->SetTuple1(m_points->GetNumberOfPoints() - 1, value);
}

void HuxTracklinePolyData::setCellField(const QString& name, float value)
{
  const auto it = m_cellFields.find(name);
  if (it == m_cellFields.end() || m_cells == 0)
    return;
  pad(it->second, m_cells);
  it->second->SetValue(m_cells - 1, value);
}

vtkSmartPointer<vtkPolyData> HuxTracklinePolyData::polyData()
{
  // Points, scalars and point fields are shared with the returned object, not copied, so adding
  // more points afterwards also changes it.
  closeLine();
  auto poly = vtkSmartPointer<vtkPolyData>::New();
  poly->SetPoints(m_points);
  if (m_verts->GetNumberOfCells() > 0)
    poly->SetVerts(m_verts);
  if (m_lines->GetNumberOfCells() > 0)
    poly->SetLines(m_lines);
  poly->GetPointData()->SetScalars(m_scalars);
  for (const QString& name : m_pointNames) {
    pad(m_pointFields[name], m_points->GetNumberOfPoints());
    poly->GetPointData()->AddArray(m_pointFields[name]);
  }
  // Maps the final cell number to the order of adding, vertices first. Cells added as line,
  // vertex, line give 1, 0, 2.
  std::vector<vtkIdType> order;
  for (int vertex : {1, 0})
    for (vtkIdType c = 0; c < m_cells; ++c)
      if (m_isVertex[std::size_t(c)] == vertex)
        order.push_back(c);
  for (const QString& name : m_cellNames) {
    vtkFloatArray* added = m_cellFields[name];
    pad(added, m_cells);
    // Cell fields are copied in the new order; the collected arrays keep the order of adding,
    // which setCellField depends on.
    auto ordered = vtkSmartPointer<vtkFloatArray>::New();
    ordered->SetName(added->GetName());
    ordered->SetNumberOfValues(m_cells);
    for (vtkIdType c = 0; c < m_cells; ++c)
      ordered->SetValue(c, added->GetValue(order[std::size_t(c)]));
    poly->GetCellData()->AddArray(ordered);
  }
  auto coordinate = vtkSmartPointer<vtkIntArray>::New();
  coordinate->SetName("CoordinateType");
  coordinate->InsertNextValue(0);
  poly->GetFieldData()->AddArray(coordinate);
  return poly;
}

} // namespace Kalvor
