/*
 * Builds one vtkPolyData from points appended one at a time, in either of two ways. Without
 * newCell, consecutive points of the same cell type form a line, vertices become cells at once,
 * and the values go to the "Scalars" array. After newCell, points given with type -1 gather in
 * that cell until it is flushed, and their values come through point fields. getVtkPolyData closes
 * the open cell on request and chooses the active scalars.
 */
#include "kvVtkDataPainter.h"

#include <vtkCellArray.h>
#include <vtkCellType.h>
#include <vtkDoubleArray.h>
#include <vtkFieldData.h>
#include <vtkFloatArray.h>
#include <vtkIntArray.h>
#include <vtkPointData.h>
#include <vtkPoints.h>

namespace Kalvor {

kvVtkDataPainter::kvVtkDataPainter(int coordinateType)
    : m_coordinateType(coordinateType), m_points(vtkSmartPointer<vtkPoints>::New()),
      m_values(vtkSmartPointer<vtkFloatArray>::New()), m_poly(vtkSmartPointer<vtkPolyData>::New())
{
  // Must stay double: appendPoint casts the point storage to vtkDoubleArray without a check.
  m_points->SetDataTypeToDouble();
  m_values->SetName("Scalars");
  m_poly->SetPoints(m_points);
  m_poly->SetVerts(vtkSmartPointer<vtkCellArray>::New());
  m_poly->SetLines(vtkSmartPointer<vtkCellArray>::New());
  auto type = vtkSmartPointer<vtkIntArray>::New();
  type->SetName("CoordinateType");
  type->InsertNextValue(coordinateType);
  m_poly->GetFieldData()->AddArray(type);
}

kvVtkDataPainter::~kvVtkDataPainter() = default;

void kvVtkDataPainter::appendPoint(double x, double y, double z, int cellType)
{
  appendPoint(x, y, z, 0.0, cellType);
}

void kvVtkDataPainter::appendPoint(double x, double y, double z, double value, int cellType)
{
  if (cellType == -1 && m_explicitCell) {
    // Cells opened by newCell carry their values in point fields.
    const double p[3] = {x, y, z};
    m_cell.push_back(static_cast<vtkDoubleArray*>(m_points->GetData())->InsertNextTypedTuple(p));
    return;
  }
  // A change of type ends the current run. flushCell resets m_cellType, so the new type is stored
  // only afterwards.
  if (cellType != m_cellType)
    flushCell();
  m_cellType = cellType;
  const vtkIdType id = m_points->InsertNextPoint(x, y, z);
  m_values->InsertNextValue(static_cast<float>(value));
  m_hasValues = true;
  if (cellType == VTK_VERTEX) {
    const vtkIdType vertex[1] = {id};
    m_poly->GetVerts()->InsertNextCell(1, vertex);
  } else {
    m_cell.push_back(id);
  }
}

int kvVtkDataPainter::addPointField(const char* name, int vtkType)
{
  vtkSmartPointer<vtkDataArray> array;
  array.TakeReference(vtkDataArray::CreateDataArray(vtkType));
  array->SetName(name);
  array->SetNumberOfComponents(1);
  m_fields.push_back(array);
  // Null for types other than float; the entry keeps both lists on the same index, which is the
  // number returned to the caller.
  m_floatFields.push_back(vtkFloatArray::SafeDownCast(array));
  m_poly->GetPointData()->AddArray(array);
  return static_cast<int>(m_fields.size()) - 1;
}

void kvVtkDataPainter::appendPointFieldData(int field, double value)
{
  const std::size_t k = static_cast<std::size_t>(field);
  // at() throws for an index that addPointField never returned, a negative one included, before
  // m_fields is used unchecked.
  if (vtkFloatArray* floats = m_floatFields.at(k))
    floats->InsertNextValue(static_cast<float>(value));
  else
    m_fields[k]->InsertNextTuple1(value);
}

void kvVtkDataPainter::appendDataFieldValue(const char* name, double value)
{
  vtkFieldData* fields = m_poly->GetFieldData();
  vtkDataArray* array = fields->GetArray(name);
  if (!array) {
    auto created = vtkSmartPointer<vtkDoubleArray>::New();
    created->SetName(name);
    fields->AddArray(created);
    // The raw pointer stays valid after created goes out of scope because the field data holds a
    // reference.
    array = created;
  }
  array->InsertNextTuple1(value);
}

void kvVtkDataPainter::reserve(vtkIdType points, vtkIdType vertexCells)
{
  // Allocation does not preserve existing content, so it is done only before the first point.
  // Fields must be added earlier to be reserved too.
  if (m_points->GetNumberOfPoints() > 0 || m_poly->GetVerts()->GetNumberOfCells() > 0)
    return;
  m_points->Allocate(points);
  for (const auto& field : m_fields)
    field->Allocate(points);
  m_poly->GetVerts()->AllocateExact(vertexCells, points);
}

void kvVtkDataPainter::newCell(int cellType)
{
  flushCell();
  m_cellType = cellType;
  m_explicitCell = true;
}

void kvVtkDataPainter::flushCell()
{
  // An explicit cell is written whatever its size. An implicit run becomes a line from two points,
  // a vertex from one, and nothing when empty.
  if (m_explicitCell) {
    vtkCellArray* cells = m_cellType == VTK_POLY_LINE || m_cellType == VTK_LINE ? m_poly->GetLines() : m_poly->GetVerts();
    cells->InsertNextCell(static_cast<vtkIdType>(m_cell.size()), m_cell.data());
    m_cell.clear();
    m_cellType = -1;
    m_explicitCell = false;
    return;
  }
  if (m_cell.size() >= 2)
    m_poly->GetLines()->InsertNextCell(static_cast<vtkIdType>(m_cell.size()), m_cell.data());
  else if (m_cell.size() == 1)
    m_poly->GetVerts()->InsertNextCell(1, m_cell.data());
  m_cell.clear();
  m_cellType = -1;
}

void kvVtkDataPainter::endCell(int /*tag*/) { flushCell(); }

vtkSmartPointer<vtkPolyData> kvVtkDataPainter::getVtkPolyData(bool close)
{
  if (close)
    flushCell();
  // Points of explicit cells add no value here, so mixed use leaves fewer values than points and
  // the first point field is made active instead.
  if (m_hasValues && !m_poly->GetPointData()->GetScalars() &&
      m_values->GetNumberOfTuples() == m_points->GetNumberOfPoints())
    m_poly->GetPointData()->SetScalars(m_values);
  else if (!m_fields.empty() && !m_poly->GetPointData()->GetScalars())
    m_poly->GetPointData()->SetActiveScalars(m_fields.front()->GetName());
  m_poly->Modified();
  // This is the painter's own object, not a copy: points appended later show up in it.
  return m_poly;
}

vtkIdType kvVtkDataPainter::numberOfPoints() const { return m_points->GetNumberOfPoints(); }

} // namespace Kalvor
