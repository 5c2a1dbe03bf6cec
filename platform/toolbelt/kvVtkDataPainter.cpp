#include "kvVtkDataPainter.h"

#include <vtkCellArray.h>
#include <vtkCellType.h>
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

void kvVtkDataPainter::flushCell()
{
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
  if (m_hasValues && !m_poly->GetPointData()->GetScalars())
    m_poly->GetPointData()->SetScalars(m_values);
  m_poly->Modified();
  return m_poly;
}

vtkIdType kvVtkDataPainter::numberOfPoints() const { return m_points->GetNumberOfPoints(); }

} // namespace Kalvor
