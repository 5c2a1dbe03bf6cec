#pragma once
// Drapes images in the 3D view: an image along a 2D line's outline through a
// seismic display's lookup table.

class vtkImageData;
class vtkPolyData;
class vtkRenderer;

namespace Kalvor {

class KvSeismicDisplay;
class LODSeismic;

class LODManager {
public:
  // Shows the image along the outline in the renderer, registered with the
  // host's actor handling. Null for no image, no outline or no renderer.
  static LODSeismic* displaySeismic(KvSeismicDisplay& display, vtkImageData* image, vtkPolyData* outline,
                                    vtkRenderer* renderer);
};

} // namespace Kalvor
