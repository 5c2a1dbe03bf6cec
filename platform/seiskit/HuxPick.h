#pragma once
// Tracks the horizons of one slice of seismic amplitudes with a snap mode and
// track and stop criteria. Where the amplitudes, the slice's outline and its
// guiding slices come from is told by the pick classes that know the host's
// objects, through the virtual operations. The tracking rules are those of
// HuxSectionTracker.
//
// A pick is used by one thread at a time and holds no shared state: parallel
// loops give every slice a pick of its own.
//
// Slice amplitudes (sliceData) run samples fastest: nx samples per trace, ny
// traces. The first sample lies at the time start and samples are the time
// step apart. Point positions, by the slice's tracking type:
//  - 0 inline: inline = the slice's id, crossline = the outline's scalar of
//    the trace (without an outline: first crossline + trace * crossline step);
//  - 1 crossline: crossline = the id, inline from the outline likewise;
//  - 2 / 3 diagonals: inline = id + trace * inline diagonal step, crossline =
//    second id + (2) or - (3) trace * crossline diagonal step;
//  - any other (a 2D line): crossline = the trace.
// On a brick slice (trackBrickSlice) the positions are brick-local: the
// slice's id stands in the inline field for types 0, 2 and 3 and in the
// crossline field for type 1, the trace in the other field, and times start at
// 0 with the first sample of the brick.
// Horizons always run in increasing trace order.

#include "HuxPickMonitor.h"
#include "HuxSlice.h"
#include "HuxStopCriteria.h"
#include "HuxTrackCriteria.h"

#include <vtkImageData.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Kalvor {

class HuxPick {
public:
  explicit HuxPick(std::string sliceInfo = std::string());
  virtual ~HuxPick();
  HuxPick(const HuxPick&) = delete;
  HuxPick& operator=(const HuxPick&) = delete;

  virtual void setTimeRange(const double range[3]);
  virtual void updateRanges();
  virtual void trackPickedSlice();
  virtual vtkSmartPointer<vtkPolyData> sliceOutline(int line);
  virtual void sliceData(std::vector<float>& amplitudes, unsigned int& nx, unsigned int& ny, int line,
                         int secondLine, double tmin, double tmax);
  virtual vtkSmartPointer<vtkImageData> dipSliceFromId(int line, int secondLine, double tmin, double tmax);
  virtual vtkSmartPointer<vtkImageData> aziSliceFromId(int line, int secondLine, double tmin, double tmax);
  // World position of a trace: the outline's point, 0 without one.
  virtual double x(int trace);
  virtual double y(int trace);
  virtual void trackSlice(HuxSlice* slice);

  // Tracks the slice's amplitudes between start and end (step = sample
  // interval) and appends the horizons to the slice. Snap modes 3 and 6 run
  // their two passes (1 and 2, 4 and 5) one after the other.
  void trackSlice(double start, double end, double step, HuxSlice* slice);
  // The same on the current slice of a brick, with brick-local positions;
  // with the guiding flag the projections follow the dip and azimuth slices.
  void trackBrickSlice(double start, double end, double step, HuxSlice* slice);

  // ("Inline", 120) from "Inline120" (or "...->Inline120"); the type is the
  // text before the number and the number is -1 when there is none.
  std::pair<std::string, int> slicetypeIdFromInfo() const;
  static std::pair<std::string, int> slicetypeIdFromText(const std::string& info);
  // A line on the running page, when there is one; safe from any thread.
  void updateMonitor(const QString& text) const;

  const std::string& sliceInfo() const { return m_sliceInfo; }
  // Directs a pick made without slice information to one slice ("Inline120").
  void setSliceInfo(std::string info) { m_sliceInfo = std::move(info); }
  int snapMode() const { return m_snapMode; }
  void setSnapMode(int mode) { m_snapMode = mode; }
  HuxStopCriteria& stopCriteria() { return m_stopCriteria; }
  HuxTrackCriteria& trackCriteria() { return m_trackCriteria; }
  const double* timeRange() const { return m_timeRange; }
  bool timeWindow() const { return m_timeWindow; }
  const int* diagonalSteps() const { return m_diagonalSteps; }
  void setDiagonalSteps(int inlineStep, int crosslineStep);
  vtkSmartPointer<vtkPolyData> outline() const { return m_outline; }
  void setOutline(vtkSmartPointer<vtkPolyData> outline) { m_outline = std::move(outline); }
  vtkSmartPointer<vtkPolyData> data() const { return m_result; }
  void setData(vtkSmartPointer<vtkPolyData> data) { m_result = std::move(data); }
  bool guiding() const { return m_guiding; }
  void setGuiding(bool on) { m_guiding = on; }
  double inlineSpacing() const { return m_inlineSpacing; }
  double crosslineSpacing() const { return m_crosslineSpacing; }
  HuxPickMonitor* runningPage() const { return m_runningPage; }
  void setRunningPage(HuxPickMonitor* page) { m_runningPage = page; }
  const int* inlineRange() const { return m_inlineRange; }
  const int* crosslineRange() const { return m_crosslineRange; }

protected:
  // trackSlice with the projections following a dip guide (none when empty).
  void trackSliceGuided(double start, double end, double step, HuxSlice* slice,
                        const std::function<double(int trace, double time)>& guide);
  // The pick classes set these from their objects.
  void setTimeRangeValues(double start, double end, double step);
  void setTimeWindow(bool on) { m_timeWindow = on; }
  void setLineSpacings(double inlineSpacing, double crosslineSpacing);
  void setInlineRange(int first, int last, int step);
  void setCrosslineRange(int first, int last, int step);

private:
  void trackPasses(const std::vector<float>& amplitudes, unsigned nx, unsigned ny, double timeOffset,
                   double step, const std::function<double(int, double)>& guide, QList<HuxHorizon>& out) const;
  void placeOnLines(QList<HuxHorizon>& horizons, const HuxSlice& slice) const;
  void placeInBrick(QList<HuxHorizon>& horizons, const HuxSlice& slice) const;
  int outlineLine(int trace, int first, int step) const;

  std::string m_sliceInfo;
  int m_snapMode = 1;
  HuxStopCriteria m_stopCriteria;
  HuxTrackCriteria m_trackCriteria;
  double m_timeRange[3] = {0.0, 0.0, 1.0};
  bool m_timeWindow = false;
  int m_diagonalSteps[2] = {1, 1};
  vtkSmartPointer<vtkPolyData> m_outline;
  vtkSmartPointer<vtkPolyData> m_result;
  bool m_guiding = false;
  double m_inlineSpacing = 1.0;
  double m_crosslineSpacing = 1.0;
  HuxPickMonitor* m_runningPage = nullptr;
  int m_inlineRange[3] = {0, 0, 1};
  int m_crosslineRange[3] = {0, 0, 1};
};

} // namespace Kalvor
