// Tracking of a 2D line into its one-row tracking dataset, with the core
// library's line pick or the module's own line tracker.

#include "HuxTrackingJob.h"

#include "DBaseGenericVTKDataSet.h"
#include "DBaseSeismicLine.h"
#include "DBaseVTKDataSet.h"
#include "HuxDatabase.h"
#include "HuxJobMonitor.h"
#include "HuxJobOutput.h"
#include "HuxScopedDatabase.h"
#include "HuxLineTracker.h"
#include "HuxLineTrackerMonitor.h"
#include "HuxPickLine.h"

#include <limits>

namespace Kalvor {

namespace {

using DipImage = DBaseGenericVTKDataSet<vtkImageData, DBaseVTKDataSet>;

// The job's monitor as the line tracker's.
class LineMonitor : public HuxLineTrackerMonitor {
public:
  // A null monitor is accepted: the three overrides below test for it and drop the call, so the
  // line tracker can run with nobody listening.
  explicit LineMonitor(HuxJobMonitor* monitor) : m_monitor(monitor) {}
  void setInfoMessage(const QString& text) override
  {
    if (m_monitor)
      m_monitor->postInfo(text);
  }
  void setProgress(int percent, int type) override
  {
    if (m_monitor)
      m_monitor->postProgress(percent, type);
  }
  void showWarning(const QString& title, const QString& text) override
  {
    if (m_monitor)
      m_monitor->showWarning(title, text);
  }

private:
  HuxJobMonitor* m_monitor;
};

// Gives null when the dataset is not image data, which the line tracker then turns into its own
// "image is not set" exception. The returned smart pointer holds its own reference, so the image
// outlives the local data.
vtkSmartPointer<vtkImageData> imageOf(const DBaseRefIFace& ref)
{
  // Conversions throw DBaseException / DBaseNullRefException, as for the host.
  const DBaseRef<DBaseVTKDataSet> data(ref);
  return vtkImageData::SafeDownCast(data->getVtkData());
}

HuxLineInput lineInput(const DBaseRef<DBaseSeismicLine>& line)
{
  HuxLineInput in;
  in.seismic = imageOf(line->seismic());
  // The line numbers its traces from 1 while the vectors count from 0, so trace 1 lands in x[0]
  // and y[0].
  for (unsigned trace = 1; trace <= line->traceCount(); ++trace) {
    in.x.push_back(line->x(trace));
    in.y.push_back(line->y(trace));
  }
  in.firstSampleTime = line->zMin();
  in.zMax = line->zMax();
  in.sampleInterval = line->sampleInterval();
  return in;
}

} // namespace

// Tracks the line into one in-memory slice, then stores that slice as the row of a staged table
// and loads the result for display. A standard exception from any step inside the try block ends
// the run as an info message, so the caller sees no throw from there.
void HuxTrackingJob::trackLine(DBaseRef<DBaseSeismicLine> line, DBaseRef<DBaseObject> object)
{
  if (!checkOutputNames(object, true))
    return;
  HuxScopedDatabase db(object);
  try {
    db.open(false);
    // The earlier dataset stays until the line's row is stored.
    HuxStagedTable output(db, line2DDataset);
    db.createTrackingTable(output.table());
    info(QStringLiteral("2Dline tracking..."));
    HuxSlice slice(-1, -1);
    slice.setTrackingType(5);
    if (useNewLineTracker) {
      HuxLineTracker tracker;
      tracker.setLine(lineInput(line));
      // Needed whatever guidingEnabled says, because run() throws without a dip image; the pick in
      // the other branch gets it only when guiding is on.
      tracker.setDip(imageOf(dipGuide));
      tracker.setSnapMask(HuxLineTracker::snapMaskFromMode(snapMode));
      // A look-ahead of 1 makes run() skip its second linking phase.
      tracker.setLookAhead(stopCriteria.useLookAhead ? stopCriteria.lookAheadTraces : 1);
      // Smallest and largest number of points a horizon may have, both inclusive. With a limit of
      // 10, deleting short ones gives 10 to the int maximum, so 9 points are dropped and 10 kept;
      // deleting long ones gives 2 to 10.
      vec<int, 2> sizes(2, std::numeric_limits<int>::max());
      if (trackCriteria.deletion)
        sizes[trackCriteria.deleteLonger == 0 ? 0 : 1] = trackCriteria.deletionLimit;
      tracker.setSizeRange(sizes);
      tracker.setTimeTolerance(stopCriteria.useDT ? float(stopCriteria.maxDT) : 10.0f);
      // The tracker is handed a plain pointer, so this adapter must stay alive until run()
      // returns.
      LineMonitor lineMonitor(monitor());
      tracker.setMonitor(&lineMonitor);
      QString message;
      tracker.run(message, &slice);
    } else {
      HuxPickLine pick(line, lineAttribute, std::string());
      configurePick(pick);
      pick.setRunningPage(monitor());
      if (guidingEnabled) {
        pick.setGuiding(true);
        pick.setDip(HuxPickLine::DipImageRef(dipGuide));
      }
      pick.track2DLine(&slice);
    }
    info(QStringLiteral("generating vtk dataset..."));
    // Storing the row and publishing the table share one transaction, so the commit comes after
    // both.
    HuxTransaction transaction(db);
    db.addSlice(output.table(), slice);
    output.publish(trackingParameters(object, 6));
    transaction.commit();
    // Loaded by the published dataset name, hence after the commit and before the database is
    // closed.
    displayData = db.loadVtkData(line2DDataset, line.name(), QStringLiteral("SLICE_ID"));
    db.close();
  } catch (const std::exception& e) {
    db.rollbackTransaction();
    info(QString::fromLocal8Bit(e.what()));
  }
}

} // namespace Kalvor
