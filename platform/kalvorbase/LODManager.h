#pragma once
// Shows a grid of values draped on a 2D line in the 3D view: each column
// hangs between the two outline points of its index, rows evenly from the
// top point to the bottom point.

#include <memory>

#include <vtkSmartPointer.h>

class vtkActor;
class vtkImageData;
class vtkPolyData;
class vtkRenderer;

namespace Kalvor {

class ColorTable;
class KvSeismicDisplay;

class LODSeismic {
public:
  vtkActor* actor() const { return m_actor; }
  // Colours the values through the table, over its absolute range when its
  // range style asks for that.
  void setColorTable(const ColorTable& table);

private:
  friend class LODManager;
  vtkSmartPointer<vtkActor> m_actor;
  double m_dataRange[2] = {0.0, 1.0};
};

class LODManager {
public:
  // The image's first dimension runs down the columns, its second along the
  // outline's nx points per row. Null when the outline has not two rows of
  // nx points. Added to the renderer when one is given.
  static std::shared_ptr<LODSeismic> displaySeismic(KvSeismicDisplay* display, vtkImageData* image,
                                                    vtkPolyData* outline, vtkRenderer* renderer);
};

} // namespace Kalvor
