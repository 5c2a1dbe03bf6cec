/*
 * Computes one seismic attribute for the surfaces of a dataset and stores it as a point array on
 * their grids. run() copies the settings and runSettings() resolves the cube, refuses a name that
 * cannot be stored and picks the calculation. RMS and facies load all surfaces as targets, go
 * through the cube by inline and store everything at the end; the amplitude anomaly and the
 * external cube finish one surface after another inside a transaction. The ForSurface methods
 * handle a single surface: RMS and facies leave the array on the caller's grid, the anomaly writes
 * to the caller's database.
 */
#include "HuxAttributeCalJob.h"

#include "HuxAttributeTarget.h"
#include "HuxCubeRanges.h"
#include "HuxInlineSection.h"
#include "HuxRmsSweep.h"
#include "HuxRmsWindow.h"

#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "DBaseTypeName.h"
#include "HuxAttributeNames.h"
#include "HuxDatabase.h"
#include "HuxDatasetParameters.h"
#include "HuxJobOutput.h"
#include "HuxScopedDatabase.h"
#include "HuxSlice.h"
#include "HuxSurface.h"
#include "HuxSurfaceReference.h"
#include "JobProgressEvent.h"
#include "JobProgressEventType.h"
#include "HuxInlineHorizons.h"
#include "HuxNumericHelpers.h"

#include <QCoreApplication>
#include <vtkArrayCalculator.h>
#include <vtkDataSet.h>
#include <vtkPointData.h>

#include <algorithm>
#include <map>
#include <cmath>
#include <stdexcept>

namespace Kalvor {

namespace {

bool mustFlipY(const DBaseRef<DBaseObject>& object) { return cubeRanges(object).flipY; }

// Percent done at the k-th inline, counted from 0, where range holds first, last and step. For 100
// to 200 in steps of 2, k = 24 gives 25 * 2 * 100 / 100 = 50 with the step. A single inline has
// span 0 and reports 100 instead of dividing by it.
int inlineProgress(int k, const int range[3], bool withStep)
{
  const int span = range[1] - range[0];
  if (span == 0)
    return 100;
  return (k + 1) * (withStep ? range[2] : 1) * 100 / span;
}

// For references the job cannot do without: a missing cube throws, and what names its role in the
// message.
DBaseRef<DBaseObject> resolveCube(const QString& text, const char* what)
{
  DBaseRef<DBaseObject> object = resolveSeismicReference(text);
  if (object.null())
    throw std::runtime_error(QStringLiteral("The %1 %2 cannot be found.").arg(QLatin1String(what), text).toStdString());
  return object;
}

// Shows progress while the calling loop keeps the thread busy. The queue takes ownership of the
// event, and processEvents() delivers it at once. Other pending events are handled too, so their
// handlers can run in the middle of the caller's loop. A null receiver turns both off.
void postProgress(QObject* receiver, int percent)
{
  if (!receiver)
    return;
  QCoreApplication::postEvent(receiver, new JobProgressEvent(percent, JobProgressInStep));
  QCoreApplication::processEvents();
}

// Counts, for each node of the inline, the horizons that pass through the time window around the
// surface. The window is relative to the point's time and includes both ends: at time 1000 with
// top -20 and bottom 30, horizons at 985 and 1030 count and one at 1031 does not.
void faciesOnInline(const QList<HuxHorizon>& horizons, HuxAttributeTarget& target, int inlineNo, bool flipY,
                    const HuxAttributeJobSettings& s)
{
  for (const HuxTargetPoint& p : target.line(inlineNo)) {
    const vtkIdType id = target.pointId(inlineNo, p.crossline, flipY);
    // The first point that reaches a node decides its value.
    if (id < 0 || !target.isFill(id))
      continue;
    int count = 0;
    for (const HuxHorizon& h : horizons) {
      // A time of -1.0 marks a trace the horizon does not have, and must not count even if the
      // window reaches it.
      const double t = h.getPoint(inlineNo, p.crossline).time();
      count += t != -1.0 && p.time + s.windowTop <= t && t <= p.time + s.windowBottom;
    }
    // A count of 0 is stored as well, which sets a node without horizons apart from one that no
    // point reached.
    target.array->SetValue(id, static_cast<float>(count));
  }
}

// A dataset named in the settings wins; otherwise the surface dataset's own parameters name it.
// Every source other than "From Inline" reads the crossline key. An absent name throws, because
// facies cannot be counted without horizons.
QString faciesTrackingDataset(HuxDatabase& db, const QString& table, const HuxAttributeJobSettings& s)
{
  if (!s.trackingDataset.isEmpty())
    return s.trackingDataset;
  const QString key = s.trackingSource == QLatin1String("From Inline") ? QStringLiteral("INLINE_TRACKING_DATASET")
                                                                         : QStringLiteral("CROSSLINE_TRACKING_DATASET");
  const QString name = getInfoValue(db.parameters(table), key);
  if (name.isEmpty())
    throw std::runtime_error(
        QStringLiteral("The surface dataset %1 names no %2.").arg(table, key).toStdString());
  return name;
}

// A regular cube has its horizons in the slice named by the inline number; a brick cube has them
// collected into a temporary slice. An object of another type gives an empty list, for which
// faciesOnInline() counts 0.
QList<HuxHorizon> inlineHorizons(const DBaseRef<DBaseObject>& seismic, HuxDatabase& db, const QString& tracking,
                                 int inlineNo)
{
  if (seismic.is_a(dbase_typename<DBaseSeismicCube>()))
    return db.loadSlice(tracking, QString::number(inlineNo)).horizons();
  if (seismic.is_a(dbase_typename<DBaseSeismicBrickCube>())) {
    HuxSlice slice(-1, -1);
    collectInlineHorizons(DBaseRef<DBaseSeismicBrickCube>(seismic), &db, tracking, inlineNo, slice);
    return slice.horizons();
  }
  return {};
}

// Both cube types offer amp() but are tried one by one through dynamic_cast, which gives null for
// a null object or another type; the result is then false and values stays untouched.
bool externalAmplitudes(const DBaseRef<DBaseObject>& cube, int inlineNo, const QList<int>& crosslines,
                        const QList<double>& times, QList<float>& values)
{
  DBaseObject* held = cube.object();
  if (auto* regular = dynamic_cast<DBaseSeismicCube*>(held))
    return regular->amp(inlineNo, crosslines, times, values, false);
  if (auto* bricks = dynamic_cast<DBaseSeismicBrickCube*>(held))
    return bricks->amp(inlineNo, crosslines, times, values, false);
  return false;
}

// The points of one surface read at the external cube's traces nearest
// them, one call for each external inline; returns the points that have no
// trace within half a trace spacing (their nodes keep the fill value).
int readExternal(HuxAttributeTarget& target, const DBaseRef<DBaseObject>& external, const HuxExternalLattice& lattice,
                 bool flipY)
{
  int missing = 0;
  for (int inlineNo : target.inlines()) {
    // The line's points by the external inline their traces lie on.
    std::map<int, std::vector<const HuxTargetPoint*>> byInline;
    // Keyed by the points' addresses, so the line's points must stay in place until the reads
    // below are done.
    std::map<const HuxTargetPoint*, int> crosslineOf;
    for (const HuxTargetPoint& p : target.line(inlineNo)) {
      int il = 0, xl = 0;
      // The point lies on the surface's own cube; il and xl receive the matching trace of the
      // external one. Points of one inline can land on different external inlines, hence the
      // grouping.
      if (!lattice.trace(inlineNo, p.crossline, il, xl)) {
        ++missing;
        continue;
      }
      byInline[il].push_back(&p);
      crosslineOf[&p] = xl;
    }
    for (const auto& [externalInline, points] : byInline) {
      QList<int> crosslines;
      QList<double> times;
      for (const HuxTargetPoint* p : points) {
        crosslines << crosslineOf[p];
        times << p->time;
      }
      QList<float> values;
      // A failed read, or one whose values do not pair up with the points, skips this external
      // inline. Its nodes keep the fill value, but the points are not added to missing, which
      // counts only absent traces.
      if (!externalAmplitudes(external, externalInline, crosslines, times, values) ||
          values.size() != crosslines.size())
        continue;
      for (std::size_t k = 0; k < points.size(); ++k) {
        // There is no isFill() test here, unlike in faciesOnInline(): where several points reach
        // one node, the last one written stays.
        const vtkIdType id = target.pointId(inlineNo, points[k]->crossline, flipY);
        if (id >= 0)
          target.array->SetValue(id, values[int(k)]);
      }
    }
  }
  return missing;
}

QString noExternalTrace(int points, const QString& surface)
{
  return QStringLiteral("%1 points of surface %2 have no trace of the external cube within half a trace spacing: "
                        "their nodes keep no value.")
      .arg(points)
      .arg(surface);
}

// Written as a negated comparison so that NaN, for which every comparison is false, counts as
// undefined too.
bool undefined(double value) { return !(value <= HuxUndefinedThreshold); }

// The calculator's result as the attribute array: nodes where ABSAMP or TIME
// is undefined, and results that are no number, keep the fill value.
vtkSmartPointer<vtkFloatArray> anomalyArray(vtkDataArray* result, vtkDataArray* absAmp, vtkDataArray* time,
                                            const QByteArray& name, float fill)
{
  auto array = vtkSmartPointer<vtkFloatArray>::New();
  array->SetName(name.constData());
  // The length comes from absAmp, and the other two arrays are read at the same indexes, so all
  // three must belong to the same grid.
  array->SetNumberOfTuples(absAmp->GetNumberOfTuples());
  for (vtkIdType i = 0; i < array->GetNumberOfTuples(); ++i) {
    const double value = result->GetComponent(i, 0);
    // The source arrays are tested as well as the result, because the calculator replaces invalid
    // results with 0.0, which would otherwise pass as a real value.
    const bool defined = !undefined(absAmp->GetComponent(i, 0)) && !undefined(time->GetComponent(i, 0)) &&
                         std::isfinite(value);
    array->SetValue(i, defined ? static_cast<float>(value) : fill);
  }
  return array;
}

// The amplitude anomaly of the grid's ABSAMP and TIME as a point array of
// the grid; false when the grid lacks either array.
bool addAmplitudeAnomaly(vtkStructuredPoints* grid, const QString& attribute)
{
  vtkDataArray* absAmp = grid->GetPointData()->GetArray("ABSAMP");
  vtkDataArray* time = grid->GetPointData()->GetArray("TIME");
  if (!absAmp || !time)
    return false;
  double a[3], t[3];
  scalarRange(absAmp, a);
  scalarRange(time, t);
  const QByteArray name = huxArrayName(attribute);
  auto calculator = vtkSmartPointer<vtkArrayCalculator>::New();
  calculator->SetInputData(grid);
  calculator->AddScalarArrayName("ABSAMP", 0);
  calculator->AddScalarArrayName("TIME", 0);
  // Amplitude scaled to its range, divided by time scaled to its range, so strong and early nodes
  // score high. The 1 added to TIME keeps the earliest node from dividing by zero. With ABSAMP
  // from 0 to 10 and TIME from 1000 to 1100, a node of 5 at 1049 gives 0.5 / (50 / 100) = 1.
  const QString function = QStringLiteral("((ABSAMP-%1)/(%2-%1))/((1+TIME-%3)/(%4-%3))")
                               .arg(a[0], 0, 'g')
                               .arg(a[1], 0, 'g')
                               .arg(t[0], 0, 'g')
                               .arg(t[1], 0, 'g');
  // Held in a variable so that the character pointer stays valid during the call.
  const QByteArray functionText = function.toLatin1();
  calculator->SetFunction(functionText.constData());
  calculator->SetResultArrayName(name.constData());
  // Undefined nodes give no number; they get the fill value below.
  calculator->SetReplaceInvalidValues(true);
  calculator->SetReplacementValue(0.0);
  calculator->Update();
  vtkDataArray* result = calculator->GetDataSetOutput()->GetPointData()->GetArray(name.constData());
  if (!result)
    return false;
  // AddArray() replaces an array of the same name, so a repeated run leaves one copy on the grid.
  // The fill value is the largest value of the grid's scalar type.
  grid->GetPointData()->AddArray(
      anomalyArray(result, absAmp, time, name, static_cast<float>(grid->GetScalarTypeMax())));
  return true;
}

// A name the dataset cannot hold: refused before anything is computed, so
// that no surface is left half written.
QString storedNameRefusal(const DBaseRef<DBaseObject>& seismic, const HuxAttributeJobSettings& s)
{
  HuxScopedDatabase db(seismic);
  db.open(false);
  // An empty text means the name can be stored; runSettings() stops the job on any other.
  return huxAttributeStoreRefusal(db, s.surfaceDataset, s.attributeName);
}

} // namespace

HuxAttributeCalJob::HuxAttributeCalJob(JobWizard* wizard) : JobWorker(wizard), m_wizard(wizard) {}

HuxAttributeCalJob::~HuxAttributeCalJob() = default;

void HuxAttributeCalJob::run()
{
  // The job works on a copy, so settings changed after this point do not reach the calculation
  // halfway.
  const HuxAttributeJobSettings copied = settings;
  runReportingErrors([&] { runSettings(copied); });
}

void HuxAttributeCalJob::runSettings(const HuxAttributeJobSettings& s)
{
  // BETWEEN includes both ends, and only MIN_TIME is tested: with 1000 to 2000, a surface with
  // MIN_TIME 1990 is taken however far down it reaches.
  const QString clause = QStringLiteral("WHERE MIN_TIME BETWEEN %1 AND %2").arg(s.startTime).arg(s.endTime);
  const DBaseRef<DBaseObject> seismic = resolveCube(s.seismicReference, "seismic dataset");
  const QString refused = storedNameRefusal(seismic, s);
  if (!refused.isEmpty()) {
    updateRunningInfo(refused + tr(" Nothing was stored."));
    return;
  }
  switch (s.attributeType) {
  case HuxSeismicAttributeType::RMS:
    // Lists the name on its own connection: no second opening and closing.
    calculateRms(seismic, s.surfaceDataset, clause, s);
    return;
  case HuxSeismicAttributeType::Facies:
    calculateFacies(seismic, s.surfaceDataset, clause, s);
    break;
  case HuxSeismicAttributeType::AmplitudeAnomaly:
    calculateAmplitudeAnomaly(seismic, s.surfaceDataset, clause, s.attributeName, true);
    break;
  case HuxSeismicAttributeType::UserDefined:
    // Nothing was computed: the name must not promise an attribute.
    calculateUserDefined(seismic, s.surfaceDataset, clause, s);
    return;
  case HuxSeismicAttributeType::ExternalCube:
    calculateExternalCube(seismic, s.surfaceDataset, clause, s);
    break;
  }
  // Also where nothing was computed; where values were stored, the name went with them.
  HuxDatabase db(seismic);
  db.open(false);
  // The cases that break out of the switch have normally listed the name in their own transaction
  // already, so it is passed a second time here; it is new only where the external cube case
  // returned early.
  db.addAttributeNames(s.surfaceDataset, {s.attributeName});
  db.close();
}

void HuxAttributeCalJob::storeTargets(HuxDatabase& db, const QString& table,
                                      const std::vector<HuxAttributeTarget>& targets)
{
  storeAttributeTargets(db, table, targets);
}

// Loads all matching surfaces first, so that one sweep over the inlines can serve them together,
// and opens the transaction only after the long computation. The ranges and the flip come from the
// input cube even when the amplitudes come from an external one, since the surfaces lie on the
// input cube's lattice.
void HuxAttributeCalJob::calculateRms(DBaseRef<DBaseObject> seismic, const QString& table, const QString& clause,
                                      const HuxAttributeJobSettings& s)
{
  const bool external = !s.externalCube.isEmpty();
  // A named external cube that cannot be found throws here, before any surface is loaded;
  // calculateExternalCube() only reports it and returns.
  const DBaseRef<DBaseObject> source = external ? resolveCube(s.externalCube, "external cube") : seismic;
  const HuxCubeRanges r = cubeRanges(seismic);
  HuxScopedDatabase db(seismic);
  db.open(false);
  std::vector<HuxAttributeTarget> targets =
      loadAttributeTargets(db, table, clause, s.attributeName, [this](int i, int n, const QString& name) {
        updateRunningInfo(tr("loading surface %1").arg(name));
        updateRunningProgress(100 * (i + 1) / n, JobProgressOverItems);
      });
  // Called by either sweep with the running index k and the inline number y; r is captured by
  // reference and must outlive the sweep.
  const auto beforeInline = [this, &r](int k, int y) {
    updateRunningInfo(tr("calculating rms attribute on inline %1").arg(y));
    updateRunningProgress(inlineProgress(k, r.inlines, true), JobProgressInStep);
  };
  if (external) {
    // One count for each target, in the order of targets, which is why the loop below shares its
    // index between both.
    const std::vector<int> missing =
        rmsSweepExternal(source, HuxExternalLattice(seismic, source), r, r.flipY, targets, s, beforeInline);
    for (std::size_t t = 0; t < targets.size(); ++t)
      if (missing[t] > 0)
        updateRunningInfo(noExternalTrace(missing[t], targets[t].name));
  } else {
    rmsSweep(source, r, r.flipY, targets, s, beforeInline);
  }
  // The values and the attribute's name in ATTRIBUTES are stored together or not at all.
  HuxTransaction transaction(db);
  storeTargets(db, table, targets);
  db.addAttributeNames(table, {s.attributeName});
  transaction.commit();
}

// Goes through the inlines once and loads each inline's horizons a single time for all surfaces.
// The results gather in the targets and are written only when the last inline is done.
void HuxAttributeCalJob::calculateFacies(DBaseRef<DBaseObject> seismic, const QString& table, const QString& clause,
                                         const HuxAttributeJobSettings& s)
{
  HuxScopedDatabase db(seismic);
  db.open(false);
  // Resolved before the surfaces are loaded, so that a dataset without a tracking name fails
  // early.
  const QString tracking = faciesTrackingDataset(db, table, s);
  updateRunningInfo(tr("Initialize facies attribute..."));
  std::vector<HuxAttributeTarget> targets =
      loadAttributeTargets(db, table, clause, s.attributeName, [this](int i, int n, const QString&) {
        updateRunningProgress(100 * (i + 1) / n, JobProgressInStep);
      });
  const HuxCubeRanges r = cubeRanges(seismic);
  const std::vector<int> lines = inlineNumbers(r.inlines);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const int y = lines[k];
    updateRunningInfo(tr("calculating facies attribute on inline %1").arg(y));
    updateRunningProgress(inlineProgress(int(k), r.inlines, false), JobProgressInStep);
    // Without surfaces the loop still reports its progress, but reads no horizons.
    if (targets.empty())
      continue;
    const QList<HuxHorizon> horizons = inlineHorizons(seismic, db, tracking, y);
    for (HuxAttributeTarget& target : targets)
      faciesOnInline(horizons, target, y, r.flipY, s);
  }
  HuxTransaction transaction(db);
  storeTargets(db, table, targets);
  db.addAttributeNames(table, {s.attributeName});
  transaction.commit();
}

// Needs no seismic samples: the anomaly comes from arrays already on each grid. Surfaces are
// loaded, changed and written one by one, so only one grid is in use at a time, while the
// transaction spans them all.
void HuxAttributeCalJob::calculateAmplitudeAnomaly(DBaseRef<DBaseObject> seismic, const QString& table,
                                                   const QString& clause, const QString& attribute, bool listName)
{
  HuxScopedDatabase db(seismic);
  db.open(false);
  HuxTransaction transaction(db);
  const QList<int> rows = db.surfaceIds(table, clause);
  for (int i = 0; i < rows.size(); ++i) {
    QString name;
    db.surfaceName(table, rows[i], name);
    updateRunningInfo(tr("calculate amplitude anomaly for surface: %1").arg(name));
    // The division is reached only when there are rows. Three surfaces report 33, 66 and 100.
    updateRunningProgress(100 * (i + 1) / rows.size(), JobProgressOverItems);
    // A surface without a grid, or whose grid lacks ABSAMP or TIME, is passed over and the rest go
    // on.
    if (vtkSmartPointer<vtkStructuredPoints> grid = db.loadSurfaceVtkDataById(table, rows[i]))
      if (addAmplitudeAnomaly(grid, attribute)) {
        db.updateSurfaceVtkDataById(table, rows[i], grid);
        db.updateSurfaceAttributesById(table, rows[i], grid, {attribute});
      }
  }
  // The job lists the name with the values; a trial keeps its name out.
  if (listName)
    db.addAttributeNames(table, {attribute});
  transaction.commit();
}

// The same calculation for one surface, found by name. It uses the caller's database and neither
// starts a transaction nor lists the attribute's name, so both are up to the caller. A missing
// grid or source array returns without a message.
void HuxAttributeCalJob::calculateAmplitudeAnomalyForSurface(const QString& surface, const QString& table,
                                                             const QString& attribute, HuxDatabase& db)
{
  vtkSmartPointer<vtkStructuredPoints> grid = db.loadSurfaceVtkData(table, surface);
  if (!grid || !addAmplitudeAnomaly(grid, attribute))
    return;
  db.updateSurfaceVtkData(table, surface, grid);
  db.updateSurfaceAttributes(table, surface, grid, {attribute});
}

void HuxAttributeCalJob::calculateUserDefined(DBaseRef<DBaseObject> /*seismic*/, const QString& table,
                                              const QString& /*clause*/, const HuxAttributeJobSettings& s)
{
  updateRunningInfo(tr("User-defined functions are not evaluated: nothing was stored for %1 in %2.")
                        .arg(s.attributeName, table));
}

// Samples another cube along the surfaces. An empty reference, a cube that cannot be found or the
// input cube itself ends the calculation before the database is opened, without throwing.
void HuxAttributeCalJob::calculateExternalCube(DBaseRef<DBaseObject> seismic, const QString& table,
                                               const QString& clause, const HuxAttributeJobSettings& s)
{
  if (s.externalCube.isEmpty())
    return;
  const DBaseRef<DBaseObject> external = resolveSeismicReference(s.externalCube);
  if (external.null()) {
    updateRunningInfo(tr("The external cube %1 cannot be found: nothing was computed.").arg(s.externalCube));
    return;
  }
  if (external.equal(seismic)) {
    updateRunningInfo(tr("The external cube is the input cube itself: nothing was computed."));
    return;
  }
  // The flip belongs to the input cube, because its lattice is the one the surface grids follow.
  const bool flipY = mustFlipY(seismic);
  // Built once for all surfaces: it depends on the two cubes, not on a surface.
  const HuxExternalLattice lattice(seismic, external);
  HuxScopedDatabase db(seismic);
  db.open(false);
  HuxTransaction transaction(db);
  const QList<int> rows = db.surfaceIds(table, clause);
  for (int i = 0; i < rows.size(); ++i) {
    QString name;
    db.surfaceName(table, rows[i], name);
    updateRunningInfo(tr("loading surface %1").arg(name));
    updateRunningProgress(100 * (i + 1) / rows.size(), JobProgressInStep);
    std::optional<HuxAttributeTarget> target = loadAttributeTarget(db, table, rows[i], name, s.attributeName);
    // A surface that yields no target is skipped and does not stop the others.
    if (!target)
      continue;
    updateRunningInfo(tr("reading attribute from external cube."));
    const int missing = readExternal(*target, external, lattice, flipY);
    if (missing > 0)
      updateRunningInfo(noExternalTrace(missing, name));
    // Each surface is written as soon as it is read, so that only one target is held at a time;
    // the commit at the end covers them all.
    target->store(db, table);
  }
  db.addAttributeNames(table, {s.attributeName});
  transaction.commit();
}

// Computes RMS on the caller's grid and stores nothing in a database. Only the inlines the surface
// has are read, each as its own section.
void HuxAttributeCalJob::calculateRmsForSurface(DBaseRef<DBaseObject> seismic, vtkSmartPointer<vtkStructuredPoints> grid,
                                                HuxSurface surface, const HuxAttributeJobSettings& s,
                                                const QString& attribute, QObject* progressReceiver)
{
  const HuxCubeRanges r = cubeRanges(seismic);
  HuxAttributeTarget target(-1, QString::fromStdString(surface.name()), grid, surface, attribute);
  // Kept outside the loop and handed to each inline, so the storage can be used again.
  std::vector<double> buffer;
  const int count = static_cast<int>(target.inlines().size());
  int k = 0;
  for (int line : target.inlines()) {
    postProgress(progressReceiver, 100 * (k + 1) / count);
    ++k;
    const HuxInlineSection section = readInlineSection(seismic, line);
    // An inline without an image is passed over, and its nodes keep what the new target gave them.
    if (section.image)
      rmsOnInline(section, target, line, r, r.flipY, s, false, buffer);
  }
  // The values reach the caller's grid only here, after the last inline.
  grid->GetPointData()->AddArray(target.array);
}

// Counts facies on the caller's grid; the database is only read, for the horizons. The default
// tracking dataset serves when the settings name none.
void HuxAttributeCalJob::calculateFaciesForSurface(DBaseRef<DBaseObject> seismic,
                                                   const QString& defaultTrackingDataset,
                                                   vtkSmartPointer<vtkStructuredPoints> grid, HuxSurface surface,
                                                   const HuxAttributeJobSettings& s, const QString& attribute,
                                                   QObject* progressReceiver)
{
  const QString tracking = s.trackingDataset.isEmpty() ? defaultTrackingDataset : s.trackingDataset;
  const bool flipY = mustFlipY(seismic);
  HuxAttributeTarget target(-1, QString::fromStdString(surface.name()), grid, surface, attribute);
  HuxScopedDatabase db(seismic);
  db.open(false);
  // Both ends count: inlines 100 to 110 give 11, so progress starts at 100 / 11 = 9 and ends at
  // 100.
  const int span = target.maxInline - target.minInline + 1;
  for (int y = target.minInline; y <= target.maxInline; ++y) {
    postProgress(progressReceiver, (y - target.minInline + 1) * 100 / span);
    // Inlines between the ends may hold no points; testing first saves loading their slices.
    if (!target.line(y).empty())
      faciesOnInline(db.loadSlice(tracking, QString::number(y)).horizons(), target, y, flipY, s);
  }
  grid->GetPointData()->AddArray(target.array);
}

} // namespace Kalvor
