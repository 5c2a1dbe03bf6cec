#pragma once
// The tracking result of one brick of a bricked cube in one direction: the
// brick's id, the direction and the brick's tracked slices by slice id.

#include "HuxSeismicObject.h"

#include "HuxSlice.h"

#include <QByteArray>
#include <QList>

#include <boost/shared_ptr.hpp>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <map>

namespace Kalvor {

class HuxBrickTracking {
public:
  explicit HuxBrickTracking(int brickId = 0, int trackingType = 0) : m_brickId(brickId), m_trackingType(trackingType) {}

  int brickId() const { return m_brickId; }
  void setBrickId(int id) { m_brickId = id; }
  // 0 inline, 1 crossline, 2 inline diagonal, 3 crossline diagonal.
  int trackingType() const { return m_trackingType; }
  void setTrackingType(int type) { m_trackingType = type; }
  std::map<int, boost::shared_ptr<HuxSlice>>& slices() { return m_slices; }
  const std::map<int, boost::shared_ptr<HuxSlice>>& slices() const { return m_slices; }

  // Brick id, tracking type, slice count (qint32 each), then per slice in
  // ascending id its id (qint32) and the slice's stream form.
  QByteArray toByteArray() const;
  // Empty bytes give brick 0, type 0 and no slices. Damaged bytes throw
  // std::runtime_error and leave the record unchanged; of two slices under
  // one id the first stays.
  void fromByteArray(const QByteArray& bytes);

  // One poly data holding the lines of every slice, drawn on the cube.
  vtkSmartPointer<vtkPolyData> displayData(const HuxSeismicObject& cube);
  // The lines of one slice; empty poly data when no slice has the id.
  vtkSmartPointer<vtkPolyData> sliceDisplayData(const HuxSeismicObject& cube, int sliceId);
  // Appends copies of the horizons of every slice, slices in ascending id.
  void horizons(QList<HuxHorizon>& out) const;

private:
  int m_brickId;
  int m_trackingType;
  std::map<int, boost::shared_ptr<HuxSlice>> m_slices;
};

} // namespace Kalvor
