#pragma once
// An image draped along a 2D line's outline in the 3D view (attribute grids
// of a line), shown through a lookup table that callers may replace.

#include "KvPropCollection.h"

class vtkImageData;
class vtkLookupTable;
class vtkPolyData;
class vtkTexture;

namespace Kalvor {

class ColorTable;

class LODSeismic : public KvPropCollection {
public:
  static LODSeismic* New();
  vtkTypeMacro(LODSeismic, KvPropCollection)

  // Shows the image along the outline: its first half the traces' tops, its
  // second half their bottoms (z = -time, as lines keep them). False for an
  // outline of fewer than two traces.
  bool drape(vtkImageData* image, vtkPolyData* outline, vtkLookupTable* table);

  // Colours the image through the colour table: its own absolute range for
  // range style 2, the image's values otherwise.
  void setColorTable(ColorTable* table);
  vtkLookupTable* lookupTable() const;

protected:
  LODSeismic();
  ~LODSeismic() override;

private:
  LODSeismic(const LODSeismic&) = delete;
  void operator=(const LODSeismic&) = delete;

  vtkSmartPointer<vtkImageData> m_image;
  vtkSmartPointer<vtkTexture> m_texture;
};

} // namespace Kalvor
