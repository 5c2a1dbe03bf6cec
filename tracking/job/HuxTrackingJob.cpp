#include "HuxTrackingJob.h"

#include "HuxJobMonitor.h"
#include "HuxPick.h"
#include "HuxReferenceText.h"

#include "DBase.h"
#include "Projects.h"

namespace Kalvor {

namespace {

const char* directionName(int type)
{
  switch (type) {
  case 0:
    return "INLINE_TRACKING;";
  case 1:
    return "CROSSLINE_TRACKING;";
  case 2:
    return "INLINE_DIAGONAL_TRACKING;";
  case 3:
    return "CROSSLINE_DIAGONAL_TRACKING;";
  case 5:
    return "SURFACE;";
  default:
    return nullptr;
  }
}

template <class Cube>
QString rangeText(const Cube& cube)
{
  int il[3], xl[3];
  double t[3];
  cube.inlineRange(il);
  cube.crosslineRange(xl);
  cube.timesliceRange(t);
  return QStringLiteral("START_INLINE=%1;END_INLINE=%2;INT_INLINE=%3;").arg(il[0]).arg(il[1]).arg(il[2]) +
         QStringLiteral("START_CROSSLINE=%1;END_CROSSLINE=%2;INT_CROSSLINE=%3;").arg(xl[0]).arg(xl[1]).arg(xl[2]) +
         QStringLiteral("START_TIME=%1;END_TIME=%2;INT_TIME=%3;")
             .arg(t[0], 0, 'g', -1)
             .arg(t[1], 0, 'g', -1)
             .arg(t[2], 0, 'g', -1);
}

} // namespace

HuxTrackingJob::HuxTrackingJob(JobWizard* wizard, JobWizardRunningPage* runningPage)
    : MyJobWorker(wizard, runningPage)
{
}

HuxTrackingJob::~HuxTrackingJob() = default;

void HuxTrackingJob::info(const QString& line) const
{
  if (m_monitor)
    m_monitor->postInfo(line);
}

void HuxTrackingJob::progress(int percent) const
{
  if (m_monitor)
    m_monitor->postProgress(percent, 2235);
}

void HuxTrackingJob::run()
{
  cancelRequested = false;
  QString text = seismicReference;
  const QString slice = textAfterArrow(text);
  if (!slice.isEmpty())
    text.remove(QStringLiteral("->") + slice, Qt::CaseSensitive);
  const ProjectHolder holder = Projects::project(projectFromReference(text));
  if (!holder.isValid()) {
    // The project was closed after the wizard offered its objects.
    info(QStringLiteral("The project of %1 is not loaded.").arg(text));
    return;
  }
  const DBaseRef<DBaseObject> object = holder.project().get_ref(objectPathFromReference(text));
  if (object.is_a(DBaseSeismicCube::staticTypeName()))
    trackCube(DBaseRef<DBaseSeismicCube>(object), slice, object);
  else if (object.is_a(DBaseSeismicLine::staticTypeName()))
    trackLine(DBaseRef<DBaseSeismicLine>(object), object);
  else if (object.is_a(DBaseSeismicBrickCube::staticTypeName()))
    trackBrickCube(DBaseRef<DBaseSeismicBrickCube>(object), DBaseRef<DBaseSeismicBrickCube>(dipGuide), azimuthGuide,
                   slice, object);
  if (m_monitor)
    m_monitor->runEnded();
}

QString HuxTrackingJob::trackingParameters(DBaseRef<DBaseObject> object, int type) const
{
  QString text = QStringLiteral("DATASET_TYPE=");
  if (type == 6) {
    text += QStringLiteral("TRACKING_2D;");
  } else {
    const char* name = directionName(type);
    const bool brick = object.is_a(DBaseSeismicBrickCube::staticTypeName());
    if (!name || (!brick && !object.is_a(DBaseSeismicCube::staticTypeName())))
      return QString();
    text += QLatin1String(name);
    if (brick) {
      text += rangeText(*DBaseRef<DBaseSeismicBrickCube>(object).operator->());
      text += QStringLiteral("EXTRA_STEP=%1;").arg(extraStep);
    } else {
      text += rangeText(*DBaseRef<DBaseSeismicCube>(object).operator->());
    }
  }
  text += QStringLiteral("SNAP_MODE=%1;").arg(snapMode);
  text += QString::fromStdString(trackCriteria.asString());
  text += QString::fromStdString(stopCriteria.asString(snapMode));
  return text;
}

void HuxTrackingJob::configurePick(HuxPick& pick) const
{
  pick.updateRanges();
  pick.setSnapMode(snapMode);
  // The run's criteria, but the object's start time and amplitude range,
  // which the pick has just read: the dT increase counts from the object's
  // start and the deviation test needs its amplitudes.
  HuxStopCriteria stop = stopCriteria;
  stop.setStartTime(pick.stopCriteria().startTime());
  stop.setAmplitudeRange(pick.stopCriteria().amplitudeMinimum(), pick.stopCriteria().amplitudeMaximum());
  pick.stopCriteria() = stop;
  pick.trackCriteria() = trackCriteria;
}

} // namespace Kalvor
