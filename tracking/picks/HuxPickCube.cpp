/*
 * Takes ranges and transform from a regular or a bricked cube behind one object reference, and
 * tracks a picked line by handing it to a temporary inline or crossline pick. That pick gets this
 * one's settings, fills a local slice, and its display data becomes this pick's result.
 * trackWithOutline is the shared step for direction classes: outline first, then the snap passes,
 * then display data if wanted.
 */
#include "HuxPickCube.h"

#include "HuxPickCubeCrl.h"
#include "HuxPickCubeInl.h"
#include "HuxSeismicObject.h"
#include "HuxSnapPasses.h"
#include "HuxTimeWindow.h"

#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "kvVtkDataPainter.h"

#include <vtkFloatArray.h>
#include <vtkPointData.h>

#include <memory>

namespace Kalvor {

namespace {

// Values go in horizon by horizon and point by point, since point data belongs to points by
// position: horizons of 3 and 2 points give 5 values, the fourth for the second horizon's first
// point.
vtkSmartPointer<vtkFloatArray> spArray(const HuxSlice& slice, bool crosslineSlice)
{
  auto sp = vtkSmartPointer<vtkFloatArray>::New();
  sp->SetName("SP");
  sp->SetNumberOfComponents(1);
  for (const HuxHorizon& h : slice.horizons())
    for (const HuxPoint& p : h.points())
      sp->InsertNextValue(float(crosslineSlice ? p.iline() : p.crossline()));
  return sp;
}

} // namespace

HuxPickCube::HuxPickCube(DBaseRef<DBaseObject> object, std::string sliceInfo) : HuxPick(std::move(sliceInfo))
{
  if (object.null())
    return;
  m_object = object;
  readObject(true);
}

HuxPickCube::~HuxPickCube() = default;

// Tests the type before converting the reference. On false the output arrays are left unset, so
// callers must not read them.
bool HuxPickCube::objectRanges(int inlines[3], int crosslines[3], double times[3], float amplitudes[2]) const
{
  if (m_object.null())
    return false;
  if (m_object.is_a(DBaseSeismicCube::staticTypeName())) {
    const DBaseRef<DBaseSeismicCube> cube(m_object);
    cube->inlineRange(inlines);
    cube->crosslineRange(crosslines);
    cube->timesliceRange(times);
    cube->amplitudeRange(amplitudes);
    return true;
  }
  if (m_object.is_a(DBaseSeismicBrickCube::staticTypeName())) {
    const DBaseRef<DBaseSeismicBrickCube> cube(m_object);
    cube->inlineRange(inlines);
    cube->crosslineRange(crosslines);
    cube->timesliceRange(times);
    cube->amplitudeRange(amplitudes);
    return true;
  }
  return false;
}

bool HuxPickCube::objectTransform(double tx[3], double ty[3]) const
{
  if (m_object.null())
    return false;
  if (m_object.is_a(DBaseSeismicCube::staticTypeName())) {
    const DBaseRef<DBaseSeismicCube> cube(m_object);
    cube->transX(tx);
    cube->transY(ty);
    return true;
  }
  if (m_object.is_a(DBaseSeismicBrickCube::staticTypeName())) {
    const DBaseRef<DBaseSeismicBrickCube> cube(m_object);
    cube->transX(tx);
    cube->transY(ty);
    return true;
  }
  return false;
}

// Puts the line and time ranges back to the object's whole extent; an object of another kind
// leaves everything as it was.
void HuxPickCube::readObject(bool amplitudes)
{
  int il[3], xl[3];
  double t[3];
  float amp[2];
  if (!objectRanges(il, xl, t, amp))
    return;
  setInlineRange(il[0], il[1], il[2]);
  setCrosslineRange(xl[0], xl[1], xl[2]);
  setTimeRangeValues(t[0], t[1], t[2]);
  if (amplitudes)
    stopCriteria().setAmplitudeRange(amp[0], amp[1]);
  stopCriteria().setStartTime(t[0]);
}

void HuxPickCube::setTimeRange(const double range[3])
{
  int il[3], xl[3];
  double own[3];
  float amp[2];
  if (!objectRanges(il, xl, own, amp))
    return;
  double t[3];
  // A false result keeps both the current range and the window flag as they are.
  if (!narrowedTimeWindow(timeRange(), own, range, t))
    return;
  setTimeRangeValues(t[0], t[1], t[2]);
  setTimeWindow(true);
}

void HuxPickCube::updateRanges()
{
  readObject(true);
}

// Gives an empty slice of 0 by 0; the direction classes override it with real amplitudes.
void HuxPickCube::sliceData(std::vector<float>& amplitudes, unsigned int& nx, unsigned int& ny, int, int, double,
                            double)
{
  amplitudes.clear();
  nx = ny = 0;
}

// The caller owns the slice, which is filled in place. Without display the tracked horizons are
// still in it, but the pick's data stays unchanged.
void HuxPickCube::trackWithOutline(HuxSlice* slice, vtkSmartPointer<vtkPolyData> outline, bool display)
{
  setOutline(outline);
  trackSnapPasses(*this, slice, false);
  if (!display)
    return;
  slice->createDisplayData(HuxSeismicObject(m_object).worldPosition());
  setData(slice->dataPainter()->getVtkPolyData(true));
}

void HuxPickCube::trackPickedSlice()
{
  if (m_object.null() || snapMode() == 3 || snapMode() == 6)
    return;
  const auto [type, id] = slicetypeIdFromInfo();
  std::unique_ptr<HuxPickCube> pick;
  if (type == "Inline")
    pick = std::make_unique<HuxPickCubeInl>(m_object, sliceInfo());
  else if (type == "Crossline")
    pick = std::make_unique<HuxPickCubeCrl>(m_object, sliceInfo());
  else
    return;
  // This pick's own slots read no slice: its direction pick tracks with this
  // pick's settings.
  pick->setSnapMode(snapMode());
  pick->stopCriteria() = stopCriteria();
  pick->trackCriteria() = trackCriteria();
  pick->setRunningPage(runningPage());
  // A new pick starts with the object's whole time range, so the window is handed on only when one
  // is set.
  if (timeWindow())
    pick->setTimeRange(timeRange());
  HuxSlice slice(id, -1);
  slice.setTrackingType(type == "Inline" ? 0 : 1);
  pick->trackSlice(&slice);
  vtkSmartPointer<vtkPolyData> result = pick->data();
  // Tracking may give no display data. The null result is still set below and replaces earlier
  // data, while the early returns above leave that data alone.
  if (result)
    result->GetPointData()->AddArray(spArray(slice, type == "Crossline"));
  setData(result);
}

} // namespace Kalvor
