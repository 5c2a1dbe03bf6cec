#pragma once
// Surface generation on a regular seismic cube: reads the cube's tracking
// datasets (inline, crossline and the two diagonals) from its module
// database, builds surfaces from their horizons by merging whole horizons
// (mergeSurfaces) or by growing from seed points (growSurfaces), and stores
// them in a surface dataset. Runs in a job's thread with its own database
// connection; it reports only through updateMonitor.
//
// Before the output dataset is (re)created the inputs are checked: the object
// must be a seismic cube (else DBaseException), and an inline dataset must be
// named and every named tracking dataset must exist, else a line says which
// one is missing and nothing is written.

#include "HuxHorizonIndex.h"
#include "HuxLineGrid.h"
#include "HuxPickCube.h"
#include "HuxSurface.h"
#include "HuxSurfGenCriteria.h"

#include "DBaseRef.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kalvor {

class HuxScopedDatabase;

// The horizons of one snap mode by kind: inline, crossline, inline diagonal,
// crossline diagonal, with the grid whose line indexes key the diagonals.
struct HuxKindLists : std::array<QList<HuxHorizon>, 4> {
  HuxKindLists() = default;
  HuxKindLists(const std::array<QList<HuxHorizon>, 4>& kinds, const HuxLineGrid& lineGrid = HuxLineGrid())
      : std::array<QList<HuxHorizon>, 4>(kinds), grid(lineGrid)
  {
  }
  HuxLineGrid grid;
  // Built once the lists are final (buildIndex); lookups scan the lists without it.
  std::shared_ptr<const std::vector<HuxHorizonIndex>> index;
  void buildIndex()
  {
    auto built = std::make_shared<std::vector<HuxHorizonIndex>>();
    for (int k = 0; k < 4; ++k)
      built->emplace_back(k, (*this)[std::size_t(k)], grid);
    index = built;
  }
};
// A point of the lists waiting to join a grown surface, with its score.
using HuxGrowQueue = QList<QPair<const HuxPoint*, int>>;

class HuxPickCubeSurf : public HuxPickCube {
public:
  explicit HuxPickCubeSurf(DBaseRef<DBaseObject> object = DBaseRef<DBaseObject>(),
                           std::string sliceInfo = std::string());

  // Reads the ranges of a regular cube only; a step read as 0 counts as 1.
  void updateRanges() override;

  void mergeSurfaces();
  void growSurfaces();
  // Stores a surface with more points than the delete-small count under the
  // next number of the counter; smaller ones leave the counter as it is.
  void saveGrownSurface(HuxScopedDatabase& db, HuxSurface& surface, int snapMode, unsigned int& counter);

  // The point count points further along the horizon of its kind, or null.
  static const HuxPoint* nextOnInline(const HuxKindLists& lists, const HuxPoint& p, int count);
  static const HuxPoint* nextOnInlineDiagonal(const HuxKindLists& lists, const HuxPoint& p, int count);
  static const HuxPoint* nextOnCrossline(const HuxKindLists& lists, const HuxPoint& p, int count);
  static const HuxPoint* nextOnCrosslineDiagonal(const HuxKindLists& lists, const HuxPoint& p, int count);
  static const HuxPoint* previousOnInline(const HuxKindLists& lists, const HuxPoint& p, int count);
  static const HuxPoint* previousOnInlineDiagonal(const HuxKindLists& lists, const HuxPoint& p, int count);
  static const HuxPoint* previousOnCrossline(const HuxKindLists& lists, const HuxPoint& p, int count);
  static const HuxPoint* previousOnCrosslineDiagonal(const HuxKindLists& lists, const HuxPoint& p, int count);
  // Directions 0 to 7: east, north-east, north, north-west, west, south-west,
  // south, south-east (north is higher inline, east higher crossline).
  static const HuxPoint* neighbourInDirection(int direction, const HuxKindLists& lists, const HuxPoint& p,
                                              int count);
  static bool passesUTurnTest(int direction, const HuxKindLists& lists, const HuxPoint& centre,
                              const HuxPoint& neighbour, int length);
  // The number of neighbours confirmed well enough; with a queue, marks the
  // point visited, queues its confirmed axis neighbours and adds it to the surface.
  int growStep(const HuxPoint& p, const HuxKindLists& lists, std::vector<unsigned char>& visited,
               HuxSurface& surface, HuxGrowQueue* queue) const;

  HuxSurfGenCriteria& criteria() { return m_criteria; }
  const HuxSurfGenCriteria& criteria() const { return m_criteria; }

  QString inlineDataset;
  QString crosslineDataset;
  QString inlineDiagonalDataset;
  QString crosslineDiagonalDataset;
  QString outputDataset;

private:
  // Steps shared by merging and growing.
  bool inputsPresent(HuxScopedDatabase& db);
  void prepareOutput(HuxScopedDatabase& db);
  QString outputParameters() const;
  void readTrackings(HuxScopedDatabase& db, std::array<QMap<int, QList<HuxHorizon>>, 4>& maps);
  // Opens the database, checks the inputs, prepares the output and reads the
  // trackings; false when the run cannot go on.
  bool openInputs(HuxScopedDatabase& db, std::array<QMap<int, QList<HuxHorizon>>, 4>& maps);
  void readTracking(HuxScopedDatabase& db, int kind, const QString& table, QMap<int, QList<HuxHorizon>>& map);
  QStringList sliceIds(int kind) const;
  void growSnapMode(HuxScopedDatabase& db, const HuxKindLists& lists, int snapMode, unsigned int& counter);
  int cellOf(const HuxPoint& p) const;
  void runReportingDatabaseErrors(const std::function<void()>& body);

  HuxSurfGenCriteria m_criteria;
};

} // namespace Kalvor
