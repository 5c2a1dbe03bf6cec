#pragma once
// A pick on a regular seismic cube or, for inlines and crosslines, on a
// bricked cube read line by line. It reads the object's ranges and amplitude
// range and tells the tracker where a slice's amplitudes and outline come
// from; the direction classes say which slice.

#include "HuxPick.h"

#include "DBaseRef.h"

#include <string>

namespace Kalvor {

class HuxPickCube : public HuxPick {
public:
  HuxPickCube(DBaseRef<DBaseObject> object, std::string sliceInfo);
  ~HuxPickCube() override;

  // Narrows the time range where range asks for a later start, an earlier
  // end or a larger step than the object's own, and then reads slices only
  // inside that window.
  void setTimeRange(const double range[3]) override;
  void updateRanges() override;
  // Tracks the inline or crossline named by the slice info with display
  // data and adds the "SP" array of each point's crossline (inline on a
  // crossline). Nothing for snap modes 3 and 6 or another kind of slice.
  void trackPickedSlice() override;
  void sliceData(std::vector<float>& amplitudes, unsigned int& nx, unsigned int& ny, int line, int secondLine,
                 double tmin, double tmax) override;

  const DBaseRef<DBaseObject>& object() const { return m_object; }

protected:
  // The object's ranges; false (and nothing read) for another kind of object.
  bool objectRanges(int inlines[3], int crosslines[3], double times[3], float amplitudes[2]) const;
  bool objectTransform(double tx[3], double ty[3]) const;
  // Sets the outline, runs the passes of the snap mode into the slice and,
  // with display, keeps the slice's display data as the result.
  void trackWithOutline(HuxSlice* slice, vtkSmartPointer<vtkPolyData> outline, bool display);

private:
  void readObject(bool amplitudes);

  DBaseRef<DBaseObject> m_object;
};

} // namespace Kalvor
