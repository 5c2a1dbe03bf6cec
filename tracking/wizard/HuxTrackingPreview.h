#pragma once
// The live preview of the tracking parameters, without widgets: the section
// under preview (its image and its outline), the slice tracker that tracks
// it, the window of the section chosen with the plane widget, and the
// tracked horizons as poly data placed over the outline.
//
// The outline is one polyline of 2N points for N traces: the tops of the
// traces in trace order, then their bottoms in the same order, with the time
// as z. Plane points are in the same frame: x and y on the map, z a time.

#include "HuxTrackingReference.h"

#include <QString>
#include <vtkImageData.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <memory>

namespace Kalvor {

class HuxSliceTracker;

class HuxTrackingPreview {
public:
  HuxTrackingPreview();
  ~HuxTrackingPreview();

  // Loads the section of a picked cube slice or of a 2D line (its attribute
  // child when one of that name exists); anything else loads nothing and
  // keeps the previous section. Each section loaded gets a tracker of its
  // own, with the previous tracker's criteria.
  // Returns whether a section was loaded.
  bool loadSection(const HuxTrackingReference& ref, const QString& attribute);

  vtkImageData* image() const { return m_image; }
  vtkPolyData* outline() const { return m_outline; }
  HuxSliceTracker* tracker() const { return m_tracker.get(); }

  // Moves the plane's corners onto the section: x and y of the nearest trace
  // top, z within the section's times. False without an outline.
  bool snapToSection(double origin[3], double point1[3], double point2[3]) const;
  // Narrows the tracker to the window under the plane: traces between the
  // origin and point 2, samples between the origin and point 1.
  void setWindow(const double origin[3], const double point1[3], const double point2[3]);
  // The corners of a plane over the whole section (origin at the top of the
  // first trace, point 1 at its bottom, point 2 at the top of the last trace).
  bool sectionPlane(double origin[3], double point1[3], double point2[3]) const;

  // The tracker's last result, each horizon a polyline over its traces of the outline.
  vtkSmartPointer<vtkPolyData> horizons() const;

private:
  bool loadCubeSlice(const HuxTrackingReference& ref);
  bool loadLine(const HuxTrackingReference& ref, const QString& attribute);

  vtkSmartPointer<vtkImageData> m_image;
  vtkSmartPointer<vtkPolyData> m_outline;
  double m_sampleInterval = 1.0;
  std::unique_ptr<HuxSliceTracker> m_tracker;
};

} // namespace Kalvor
