#pragma once
// A poly data built point by point, as the trackline tools show and store
// them: polylines or single points, a float scalar per point, named point
// and cell fields.

#include <QString>
#include <QStringList>
#include <vtkCellArray.h>
#include <vtkFloatArray.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <map>
#include <vector>

namespace Kalvor {

class HuxTracklinePolyData {
public:
  HuxTracklinePolyData();

  // A single-point cell.
  void addVertex(double x, double y, double z, float scalar);
  // Opens a polyline with its first point; appendPoint adds to it.
  void startLine(double x, double y, double z, float scalar);
  void appendPoint(double x, double y, double z, float scalar);
  void addPointField(const QString& name, int vtkType);
  void addCellField(const QString& name);
  // Of the point just added / the cell just started.
  void setPointField(const QString& name, double value);
  void setCellField(const QString& name, float value);
  const QStringList& cellFieldNames() const { return m_cellNames; }
  // Every field holds a value for each point and cell: unset ones are 0. A
  // polyline of one point becomes a vertex; as VTK numbers vertices before
  // lines, their cell fields come first.
  vtkSmartPointer<vtkPolyData> polyData();

private:
  void closeLine();

  vtkSmartPointer<vtkPoints> m_points;
  vtkSmartPointer<vtkFloatArray> m_scalars;
  vtkSmartPointer<vtkCellArray> m_verts, m_lines;
  std::vector<vtkIdType> m_open;
  QStringList m_pointNames, m_cellNames;
  std::map<QString, vtkSmartPointer<vtkDataArray>> m_pointFields;
  std::map<QString, vtkSmartPointer<vtkFloatArray>> m_cellFields;
  vtkIdType m_cells = 0;
  std::vector<char> m_isVertex; // per cell, in the order added
};

} // namespace Kalvor
