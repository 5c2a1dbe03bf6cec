#pragma once
// One section of a seismic cube or bricked cube in the 3D view: an inline, a
// crossline or a time slice drawn as a textured plane at its map position
// with z = time, coloured through a copy of the host's active seismic lookup
// table spanned over the clipped amplitudes. The section can be moved to any
// other slice of its cube; its slice type and number always name what is
// shown, so a pick on it names the slice.
//
// The slice number of a time slice is its time in whole milliseconds.

#include "KvPropCollection.h"
#include "SeismicCubeGeometry.h"

#include <vtkSmartPointer.h>

#include <memory>

class vtkActor;
class vtkImageData;
class vtkLookupTable;
class vtkPolyData;
class vtkTexture;

namespace Kalvor {

struct BrickSectionCache;

class KvSeismicSection : public KvPropCollection {
public:
  static KvSeismicSection* New();
  vtkTypeMacro(KvSeismicSection, KvPropCollection)

  // The amplitude percentile the colours are clipped at.
  static constexpr double ClipPercentile = 99.0;

  // Takes a cube or bricked cube; false for any other object.
  bool setCube(const DBaseRef<DBaseObject>& cube);
  const SeismicCubeGeometry& geometry() const { return m_geometry; }

  // Reads and shows the slice; false, with the shown slice kept, when the
  // slice is off the cube or cannot be read.
  bool showSlice(int sliceType, int number);
  // first, last, step of the slice numbers of a type (times for time slices).
  void sliceRange(int sliceType, int range[3]) const;
  // The slice in the middle of the range, on the grid.
  int middleSlice(int sliceType) const;
  // "Inline 60", "Crossline 12", "Time 1200 ms".
  QString sliceText() const;

  // Copies the host's active seismic lookup table again (after it changed).
  void applyActiveLookupTable();
  double clipAmplitude() const { return m_clip; }
  vtkLookupTable* lookupTable() const;
  vtkImageData* image() const;
  vtkActor* actor() const;

  // Moves a point picked on the section onto its extent: its time into the
  // shown samples, its map position onto the section's first and last traces.
  void clampToSection(double point[3]) const;

  // The section's world corners, at its first and last samples and traces:
  // origin, along image dimension 0, along dimension 1.
  void corners(double origin[3], double point1[3], double point2[3]) const;

protected:
  KvSeismicSection();
  ~KvSeismicSection() override;

private:
  KvSeismicSection(const KvSeismicSection&) = delete;
  void operator=(const KvSeismicSection&) = delete;

  vtkSmartPointer<vtkImageData> readSlice(int sliceType, int number) const;
  void place(int sliceType, int number, vtkImageData* image);

  SeismicCubeGeometry m_geometry;
  bool m_brick = false;
  // A bricked cube's bricks of the last slice, so that moving on inside them reads nothing.
  std::unique_ptr<BrickSectionCache> m_bricks;
  double m_clip = 0.0;
  vtkSmartPointer<vtkImageData> m_image;
  vtkSmartPointer<vtkPolyData> m_plane; // one quad from the first to the last sample and trace
  vtkSmartPointer<vtkTexture> m_texture;
  vtkSmartPointer<vtkLookupTable> m_table;
  vtkSmartPointer<vtkActor> m_actor;
};

} // namespace Kalvor
