/*
 * Joins the tracking horizons of a seismic cube into surfaces and stores them, and holds the steps
 * that the point-by-point growing of the same class shares. A run opens the database, checks the
 * inputs, creates the output dataset and then reads the horizons into one map per kind, keyed by
 * snap mode. The line ranges must be set before that, because the slice ids and the spacing
 * written with the surfaces come from them. The work runs inside runReportingDatabaseErrors, so an
 * exception thrown there ends the run with a message instead of leaving the method.
 */
#include "HuxPickCubeSurf.h"

#include "HuxTrackingParameters.h"

#include "HuxSurfaceTrackingInputs.h"

#include "HuxDatasetParameters.h"
#include "HuxScopedDatabase.h"
#include "HuxSurfaceGeneration.h"

#include "DBaseSeismicCube.h"

#include <stdexcept>

namespace Kalvor {

namespace {

// Indexed by kind, so the order must match the dataset names in readTrackings and the lists in
// HuxKindLists.
const char* const KindNames[] = {"inline", "crossline", "inline diagonal", "crossline diagonal"};

} // namespace

HuxPickCubeSurf::HuxPickCubeSurf(DBaseRef<DBaseObject> object, std::string sliceInfo)
    : HuxPickCube(std::move(object), std::move(sliceInfo))
{
}

void HuxPickCubeSurf::updateRanges()
{
  if (object().isNull() || !object().is_a(DBaseSeismicCube::staticTypeName()))
    return;
  HuxPickCube::updateRanges();
  const int* il = inlineRange();
  const int* xl = crosslineRange();
  // The loops in sliceIds add the step until they pass the end of the range, so a step of 0 would
  // never finish.
  setInlineRange(il[0], il[1], std::max(1, il[2]));
  setCrosslineRange(xl[0], xl[1], std::max(1, xl[2]));
}

QString HuxPickCubeSurf::outputParameters() const
{
  return surfaceOutputParameters({inlineDataset, crosslineDataset, inlineDiagonalDataset, crosslineDiagonalDataset},
                                 inlineRange()[2], crosslineRange()[2], m_criteria.delSmall());
}

bool HuxPickCubeSurf::inputsPresent(HuxScopedDatabase& db)
{
  if (inlineDataset.isEmpty()) {
    updateMonitor(QStringLiteral("No inline tracking dataset is given: no surface is generated."));
    return false;
  }
  const QString refused =
      surfaceInputsRefusal(db, outputDataset, {inlineDataset, crosslineDataset, inlineDiagonalDataset, crosslineDiagonalDataset});
  if (refused.isEmpty())
    return true;
  updateMonitor(refused);
  return false;
}

void HuxPickCubeSurf::prepareOutput(HuxScopedDatabase& db)
{
  beginSurfaceOutput(db);
  db.createSurfaceTable(outputDataset);
  db.setParameters(outputDataset, outputParameters());
  updateMonitor(QStringLiteral("Surface generation..."));
  // The table of temporary surfaces only when they are to be stored.
  if (m_criteria.storeTemps())
    db.createTemporarySurfaceTable();
}

// Diagonals are named by the edge point they start from. With inlines 1 to 3 and crosslines 10 to
// 12, both in steps of 1, kind 2 gives 1-12, 1-11, 1-10, 2-10, 3-10 and kind 3 gives 1-10, 1-11,
// 1-12, 2-12, 3-12. The second loop of each starts one step in, because the first has already
// named the corner.
QStringList HuxPickCubeSurf::sliceIds(int kind) const
{
  const int* il = inlineRange();
  const int* xl = crosslineRange();
  QStringList ids;
  if (kind == 0)
    for (int i = il[0]; i <= il[1]; i += il[2])
      ids << QString::number(i);
  else if (kind == 1)
    for (int x = xl[0]; x <= xl[1]; x += xl[2])
      ids << QString::number(x);
  else if (kind == 2) {
    for (int x = xl[1]; x >= xl[0]; x -= xl[2])
      ids << QStringLiteral("%1-%2").arg(il[0]).arg(x);
    for (int i = il[0] + il[2]; i <= il[1]; i += il[2])
      ids << QStringLiteral("%1-%2").arg(i).arg(xl[0]);
  } else {
    for (int x = xl[0]; x <= xl[1]; x += xl[2])
      ids << QStringLiteral("%1-%2").arg(il[0]).arg(x);
    for (int i = il[0] + il[2]; i <= il[1]; i += il[2])
      ids << QStringLiteral("%1-%2").arg(i).arg(xl[1]);
  }
  return ids;
}

void HuxPickCubeSurf::readTracking(HuxScopedDatabase& db, int kind, const QString& table,
                                   QMap<int, QList<HuxHorizon>>& map)
{
  // Horizons are appended in slice order, so the inline list ascends by inline. Growing depends on
  // that: it walks the horizons of one inline as a consecutive run.
  for (const QString& id : sliceIds(kind)) {
    const HuxSlice slice = db.loadSlice(table, id);
    for (const HuxHorizon& h : slice.horizons())
      if (h.size() > 0) // the lookups take a horizon's key from its points
        map[h.snapMode()].append(h);
  }
  // The runs take snap modes 1 to 5. The contains test keeps map[mode] from inserting an empty
  // list for a mode without horizons.
  for (int mode = 1; mode <= 5; ++mode)
    if (map.contains(mode))
      updateMonitor(QStringLiteral("N %1 horizons for %2: %3").arg(QLatin1String(KindNames[kind])).arg(mode).arg(map[mode].size()));
}

bool HuxPickCubeSurf::openInputs(HuxScopedDatabase& db, std::array<QMap<int, QList<HuxHorizon>>, 4>& maps)
{
  db.open(false);
  // Checked before prepareOutput, so a refused run returns without having touched the output
  // dataset.
  if (!inputsPresent(db))
    return false;
  prepareOutput(db);
  readTrackings(db, maps);
  return true;
}

void HuxPickCubeSurf::readTrackings(HuxScopedDatabase& db, std::array<QMap<int, QList<HuxHorizon>>, 4>& maps)
{
  const QString names[4] = {inlineDataset, crosslineDataset, inlineDiagonalDataset, crosslineDiagonalDataset};
  // A diagonal or crossline dataset without a name leaves its map empty. The inline one needs no
  // test, as inputsPresent has refused an empty name.
  for (int kind = 0; kind < 4; ++kind)
    if (kind == 0 || !names[kind].isEmpty())
      readTracking(db, kind, names[kind], maps[std::size_t(kind)]);
}

void HuxPickCubeSurf::runReportingDatabaseErrors(const std::function<void()>& body)
{
  try {
    body();
  } catch (const std::exception& error) {
    // The caller's connection closes with the output's transaction open: it is rolled back.
    const QString text = QString::fromLocal8Bit(error.what());
    updateMonitor(text.isEmpty() ? QStringLiteral("Unknown exception") : text);
  }
}

void HuxPickCubeSurf::mergeSurfaces()
{
  // The conversion serves as the type check. It stands outside the reporting wrapper, so a wrong
  // object throws to the caller instead of becoming a message.
  const DBaseRef<DBaseSeismicCube> cube(object());
  HuxScopedDatabase db{HuxSeismicObject(object())};
  runReportingDatabaseErrors([&] {
    std::array<QMap<int, QList<HuxHorizon>>, 4> maps;
    if (!openInputs(db, maps))
      return;
    const int stride = HuxTrackingParameters::fromText(db.parameters(inlineDataset)).lineStride();
    unsigned int counter = 0;
    std::vector<HuxSurface> surfaces;
    // Each mode is generated from its own horizons, so horizons of different snap modes are not
    // joined. A kind without horizons of the mode gives an empty list.
    for (int mode = 1; mode <= 5; ++mode) {
      HuxHorizonsByKind byKind;
      for (int kind = 0; kind < 4; ++kind)
        byKind[kind] = maps[std::size_t(kind)].value(mode);
      generateSurfacesFromHorizons(byKind, m_criteria, inlineRange(), crosslineRange(), stride, mode, surfaces,
                                   counter);
    }
    for (HuxSurface& s : surfaces) {
      // The limit itself is too small: with a limit of 50, a surface of 50 points is dropped and
      // one of 51 is stored.
      if (s.pointCount() <= m_criteria.delSmall())
        continue;
      db.saveSurface(outputDataset, s, nullptr, false, -1);
      updateMonitor(QStringLiteral("%1 has been saved in database; size = %2.")
                        .arg(QString::fromStdString(s.name()))
                        .arg(s.pointCount()));
    }
    // The general reason is set first and replaced when a more specific one applies. It goes to
    // finishSurfaceOutput, and a message appears only if that returns text.
    QString why = QStringLiteral("No surface was generated: no merged surface has more than %1 points. Lower "
                                 "\"Delete small surface\" to keep smaller ones.")
                      .arg(m_criteria.delSmall());
    if (m_criteria.maxSurfs() < 1)
      why = QStringLiteral("No surface was generated: the maximum number of surfaces is %1.").arg(m_criteria.maxSurfs());
    else if (surfaces.empty())
      why = QStringLiteral("No surface was generated: the tracking horizons join into no surface of more than nine "
                           "points.");
    if (const QString none = finishSurfaceOutput(db, outputDataset, why); !none.isEmpty())
      updateMonitor(none);
    db.close();
  });
}

void HuxPickCubeSurf::saveGrownSurface(HuxScopedDatabase& db, HuxSurface& surface, int snapMode,
                                       unsigned int& counter)
{
  if (surface.pointCount() <= m_criteria.delSmall())
    return;
  // The number is taken after the size test, so names have no gaps. With a limit of 50 and the
  // counter at 0, a surface of 40 points changes nothing, and a following one of 60 becomes
  // surface0 and leaves the counter at 1.
  const unsigned int n = counter++;
  surface.setName(QStringLiteral("surface%1").arg(n).toStdString());
  surface.deltaInline = inlineRange()[2];
  surface.deltaCrossline = crosslineRange()[2];
  surface.snapMode = snapMode;
  db.saveSurface(outputDataset, surface, nullptr, false, -1);
  updateMonitor(QStringLiteral("Surface %1 has been created and saved in database, its size is %2.")
                    .arg(QString::fromStdString(surface.name()))
                    .arg(surface.pointCount()));
}

} // namespace Kalvor
