/*
 * Sends a resolved reference to the tracking function for its kind of object and holds what the
 * runs share. The cube and bricked cube runs check their output names first, configure each pick
 * through configurePick() and store the text of trackingParameters() with each dataset they
 * publish. All of this reads the job's public members, which must be filled before run() and left
 * alone while workers read them.
 */
#include "HuxTrackingJob.h"

#include "HuxDatasetType.h"
#include "HuxJobMonitor.h"
#include "HuxJobOutput.h"
#include "HuxScopedDatabase.h"
#include "HuxPick.h"
#include "HuxTrackingParameters.h"
#include "JobProgressEventType.h"
#include "HuxTrackingReference.h"

#include "DBase.h"
#include "Projects.h"

namespace Kalvor {

namespace {

// Serves the regular and the bricked cube alike, as both have the same range calls. Each array
// comes back as start, end and step.
template <class Cube>
void readRanges(const Cube& cube, HuxTrackingParameters& p)
{
  int il[3], xl[3];
  double t[3];
  cube.inlineRange(il);
  cube.crosslineRange(xl);
  cube.timesliceRange(t);
  p.hasRanges = true;
  p.inlines = {il[0], il[1], il[2]};
  p.crosslines = {xl[0], xl[1], xl[2]};
  p.timeStart = t[0];
  p.timeEnd = t[1];
  p.timeStep = t[2];
}

} // namespace

HuxTrackingJob::HuxTrackingJob(JobWizard* wizard, JobWizardRunningPage* runningPage)
    : MyJobWorker(wizard, runningPage)
{
}

HuxTrackingJob::~HuxTrackingJob() = default;

void HuxTrackingJob::setSettings(const HuxTrackingSettings& settings)
{
  snapMode = settings.snapMode;
  trackCriteria = settings.track;
  stopCriteria = settings.stop;
}

void HuxTrackingJob::info(const QString& line) const
{
  if (m_monitor)
    m_monitor->postInfo(line);
}

void HuxTrackingJob::progress(int percent) const
{
  if (m_monitor)
    m_monitor->postProgress(percent, JobProgressInStep);
}

void HuxTrackingJob::run() { run(resolveTrackingReference(seismicReference)); }

void HuxTrackingJob::run(const HuxTrackingReference& reference)
{
  // A cancel left over from an earlier run would otherwise stop this one at once; it also means
  // that a cancel set before the call has no effect.
  cancelRequested = false;
  displayData = nullptr; // a run that tracks nothing shows nothing
  if (!reference.projectLoaded) {
    // The project was closed after the wizard offered its objects.
    info(QStringLiteral("The project of %1 is not loaded.").arg(reference.text));
    return;
  }
  // The kind of object alone decides the path. An object of no listed kind is not tracked, but the
  // end of the run is still reported.
  const DBaseRef<DBaseObject>& object = reference.object;
  if (object.is_a(DBaseSeismicCube::staticTypeName()))
    trackCube(DBaseRef<DBaseSeismicCube>(object), reference.slice, object);
  else if (object.is_a(DBaseSeismicLine::staticTypeName()))
    trackLine(DBaseRef<DBaseSeismicLine>(object), object);
  else if (object.is_a(DBaseSeismicBrickCube::staticTypeName()))
    trackBrickCube(DBaseRef<DBaseSeismicBrickCube>(object), DBaseRef<DBaseSeismicBrickCube>(dipGuide), azimuthGuide,
                   reference.slice, object);
  if (m_monitor)
    m_monitor->runEnded();
}

QString HuxTrackingJob::trackingParameters(DBaseRef<DBaseObject> object, int type) const
{
  HuxTrackingParameters p;
  if (type != 6) {
    const bool brick = object.is_a(DBaseSeismicBrickCube::staticTypeName());
    // Type 4, for instance, gives an empty text, and so does type 5 on a 2D line. Type 6 skips
    // these tests and carries no ranges.
    const bool direction = (type >= 0 && type <= 3) || type == 5;
    if (!direction || (!brick && !object.is_a(DBaseSeismicCube::staticTypeName())))
      return QString();
    if (brick) {
      readRanges(*DBaseRef<DBaseSeismicBrickCube>(object).operator->(), p);
      p.hasExtraStep = true;
      p.extraStep = extraStep;
    } else {
      readRanges(*DBaseRef<DBaseSeismicCube>(object).operator->(), p);
    }
  }
  p.datasetType = HuxTrackingParameters::datasetTypeOf(type);
  p.snapMode = snapMode;
  p.criteriaText = QString::fromStdString(trackCriteria.asString()) + QString::fromStdString(stopCriteria.asString(snapMode));
  return p.toText();
}

const QString& HuxTrackingJob::outputName(int type) const
{
  // The order must match the types 0 to 3, which index the array directly; another type would read
  // outside it.
  const QString* const names[] = {&inlineDataset, &crosslineDataset, &inlineDiagonalDataset,
                                  &crosslineDiagonalDataset};
  return *names[type];
}

QString huxTrackingOutputClash(HuxDatabase& db, const QList<QPair<int, QString>>& outputs)
{
  // With inline and crossline both named "A", the first pass finds "earlier" empty and adds "A" to
  // it, so the second pass can report the clash inside the run itself. The first clash ends the
  // search.
  QStringList earlier;
  for (const QPair<int, QString>& output : outputs) {
    const QString clash = huxOutputNameClash(db, output.second, output.first, {}, earlier);
    if (!clash.isEmpty())
      return clash;
    earlier.append(output.second);
  }
  return QString();
}

bool HuxTrackingJob::checkOutputNames(const DBaseRef<DBaseObject>& object, bool line) const
{
  const bool enabled[] = {inlineEnabled, crosslineEnabled, inlineDiagonalEnabled, crosslineDiagonalEnabled};
  QList<QPair<int, QString>> outputs;
  // A 2D line has one output, and the direction switches play no part. With no direction enabled
  // the list is empty and nothing can clash.
  if (line)
    outputs.append({Tracking2D, line2DDataset});
  else
    for (int type = InlineTracking; type <= CrosslineDiagonalTracking; ++type)
      if (enabled[type])
        outputs.append({type, outputName(type)});
  QString clash;
  try {
    HuxScopedDatabase db(object);
    db.open(false);
    clash = huxTrackingOutputClash(db, outputs);
  } catch (const std::exception& e) {
    // A database that cannot be opened or queried is treated like a clash, so its error text
    // reaches the user before tracking begins.
    clash = QString::fromLocal8Bit(e.what());
  }
  if (clash.isEmpty())
    return true;
  info(QStringLiteral("Error: %1 Nothing is tracked.").arg(clash));
  return false;
}

void HuxTrackingJob::configurePick(HuxPick& pick) const
{
  pick.updateRanges();
  pick.setSnapMode(snapMode);
  // The run's criteria, but the object's start time and amplitude range,
  // which the pick has just read: the dT increase counts from the object's
  // start and the deviation test needs its amplitudes.
  HuxStopCriteria stop = stopCriteria;
  // The changes are made on a local copy, because the job's own criteria are shared by all workers
  // and must keep the user's values.
  stop.setStartTime(pick.stopCriteria().startTime());
  stop.setAmplitudeRange(pick.stopCriteria().amplitudeMinimum(), pick.stopCriteria().amplitudeMaximum());
  pick.stopCriteria() = stop;
  pick.trackCriteria() = trackCriteria;
}

} // namespace Kalvor
