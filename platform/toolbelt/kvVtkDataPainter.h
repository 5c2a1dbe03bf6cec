#pragma once
// Builds a poly data point by point: points go into the open cell, whose VTK
// cell type is given with each point (1 vertex, 4 polyline); endCell closes it.
// Alternatively newCell opens a cell of a given type (2 poly vertex, 4
// polyline) that is kept even when no point follows, and points appended with
// the cell type -1 go into it. Point fields get one value per point through
// appendPointFieldData; data field values land in the poly data's field data.

#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <vector>

class vtkDataArray;
class vtkFloatArray;
class vtkPoints;

namespace Kalvor {

class kvVtkDataPainter {
public:
  // The coordinate type tells the display how to place the points; it is
  // carried along in the poly data's field data as "CoordinateType".
  explicit kvVtkDataPainter(int coordinateType = 0);
  ~kvVtkDataPainter();
  kvVtkDataPainter(const kvVtkDataPainter&) = delete;
  kvVtkDataPainter& operator=(const kvVtkDataPainter&) = delete;

  int coordinateType() const { return m_coordinateType; }

  void appendPoint(double x, double y, double z, int cellType);
  void appendPoint(double x, double y, double z, double value, int cellType);
  // A named point field of that VTK type (VTK_FLOAT, VTK_INT, VTK_DOUBLE); its index.
  int addPointField(const char* name, int vtkType);
  void appendPointFieldData(int field, double value);
  // Appends value to the one-component field data array of that name.
  void appendDataFieldValue(const char* name, double value);
  void newCell(int cellType);
  // Room for that many points (in the points and point fields) and poly
  // vertex cells, so that long runs do not grow them step by step. Only
  // before the first point; later calls change nothing.
  void reserve(vtkIdType points, vtkIdType vertexCells);

  // Closes the open cell; the argument is kept for callers that pass a cell tag.
  void endCell(int tag = -1);
  // The poly data built so far; with close, an open cell is ended first.
  vtkSmartPointer<vtkPolyData> getVtkPolyData(bool close = true);
  vtkIdType numberOfPoints() const;

private:
  void flushCell();

  int m_coordinateType;
  vtkSmartPointer<vtkPoints> m_points;
  vtkSmartPointer<vtkFloatArray> m_values;
  vtkSmartPointer<vtkPolyData> m_poly;
  std::vector<vtkSmartPointer<vtkDataArray>> m_fields;
  // The same fields where they are float arrays: the fast path of long runs.
  std::vector<vtkFloatArray*> m_floatFields;
  std::vector<vtkIdType> m_cell;
  bool m_explicitCell = false;
  int m_cellType = -1;
  bool m_hasValues = false;
};

} // namespace Kalvor
